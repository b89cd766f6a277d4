// LoadGuard: tells a start that follows ones which ended abnormally while loading a file, so
// that no file can make a program unstartable, and no single interrupted start costs the file.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

// While a guard lives it holds a mark beside the file, "<file>.loading", locked; the mark counts
// the starts in a row that ended while loading the file (a crash, a kill). A mark that no one
// holds when a guard is made was left by such starts. After kInterruptedLoadsTolerated of them
// the file is loaded again, since a start killed by a logout says nothing of the file; after
// more the file is set aside as damaged (SetAside, "<file>.bad") and the program starts as
// without it. A mark held by another process (a start that is loading now) is left alone. The
// mark goes with the guard; without a writable directory there is none.
//
//   LoadGuard guard(settingsPath);
//   if (guard.MovedAside()) ...report guard.CopyPath()...
//   ...read the file, build from it...
class LoadGuard {
public:
	static constexpr int32 kInterruptedLoadsTolerated = 1;

	explicit LoadGuard(const std::string& path);
	~LoadGuard();
	LoadGuard(const LoadGuard&) = delete;
	LoadGuard& operator=(const LoadGuard&) = delete;

	// Whether the file was set aside, and where it went.
	bool MovedAside() const { return !fCopyPath.empty(); }
	const std::string& CopyPath() const { return fCopyPath; }

private:
	std::string MarkPath() const { return fPath + ".loading"; }
	int32 HoldMark();
	void Count(int32 interruptedLoads);

	std::string fPath;
	std::string fCopyPath;
	int fMark = -1;
};
