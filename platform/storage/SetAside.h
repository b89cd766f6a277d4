// SetAside: keeps a file that a program cannot use under a name of its own beside it, so that
// nothing the program writes in its place afterwards destroys what the user made.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

// A copy is named after the file: "<file>.bad" for one that is damaged or refused, and
// "<file>.v<version>" for one written by another version of the program, which that version
// can read again. The newest copy has the plain name; older ones of the same name shift to
// "<name>.1", "<name>.2", ... up to "<name>.<kOlderCopies>", and the oldest beyond that goes.
// Only a regular file that holds bytes is set aside: an empty one holds nothing to keep. So is
// only one the user may read and write: BAtomicFile never replaces a protected one, which
// therefore stays where it is.
//
//   const std::string copy = SetAside::AsDamaged(settingsPath);
//   if (!copy.empty()) ...say where the copy is...
class SetAside {
public:
	static constexpr int32 kOlderCopies = 4;

	// Renames path to "<path>.bad"; returns the copy's path, or "" when nothing was renamed.
	static std::string AsDamaged(const std::string& path);
	// Renames path to "<path>.v<version>"; the same result.
	static std::string AsVersion(const std::string& path, int32 version);
	// The path a copy of path named with suffix gets when it is older copy number age (0 the
	// newest): "<path><suffix>", then "<path><suffix>.<age>".
	static std::string CopyPath(const std::string& path, const std::string& suffix, int32 age);

private:
	static std::string Rename(const std::string& path, const std::string& suffix);
};
