// Implemented: shifting the older copies of one name, then renaming the file to the newest.
#include "platform/storage/SetAside.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that holds bytes and that BAtomicFile would replace: a protected one never is.
bool HoldsReplaceableBytes(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
	       faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

bool Exists(const std::string& path)
{
	struct stat info;
	return lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string SetAside::AsDamaged(const std::string& path)
{
	return Rename(path, ".bad");
}

std::string SetAside::AsVersion(const std::string& path, int32 version)
{
	return Rename(path, ".v" + std::to_string(version));
}

std::string SetAside::CopyPath(const std::string& path, const std::string& suffix, int32 age)
{
	std::string copy = path + suffix;
	if (age > 0)
		copy += "." + std::to_string(age);
	return copy;
}

// The oldest copy is replaced by the one before it, and so on down to the newest; a copy that
// cannot shift (something else holds the next name) keeps its place, and the file is then not
// renamed over it.
std::string SetAside::Rename(const std::string& path, const std::string& suffix)
{
	if (!HoldsReplaceableBytes(path))
		return "";
	for (int32 age = kOlderCopies; age > 0; age--) {
		const std::string older = CopyPath(path, suffix, age - 1);
		if (Exists(older))
			std::rename(older.c_str(), CopyPath(path, suffix, age).c_str());
	}
	const std::string newest = CopyPath(path, suffix, 0);
	if (Exists(newest) || std::rename(path.c_str(), newest.c_str()) != 0)
		return "";
	return newest;
}
