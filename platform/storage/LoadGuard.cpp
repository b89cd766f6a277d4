// Implemented: the mark, locked with flock while its guard lives, and moving the file aside.
#include "platform/storage/LoadGuard.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenMark(const std::string& path, int flags)
{
	return open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

} // namespace

LoadGuard::LoadGuard(const std::string& path) : fPath(path)
{
	fMovedAside = MarkLeftBehind() && rename(fPath.c_str(), BadPath().c_str()) == 0;
	HoldMark();
}

LoadGuard::~LoadGuard()
{
	if (fMark >= 0) {
		unlink(MarkPath().c_str());
		close(fMark);
	}
}

// A regular file at the mark's place whose lock no one holds.
bool LoadGuard::MarkLeftBehind() const
{
	const int mark = OpenMark(MarkPath(), O_RDONLY);
	if (mark < 0)
		return false;
	struct stat info;
	const bool left =
	    fstat(mark, &info) == 0 && S_ISREG(info.st_mode) && flock(mark, LOCK_EX | LOCK_NB) == 0;
	close(mark);
	return left;
}

// A start that is loading now holds the mark already; this one then goes without.
void LoadGuard::HoldMark()
{
	fMark = OpenMark(MarkPath(), O_WRONLY | O_CREAT);
	struct stat info;
	if (fMark >= 0 && (fstat(fMark, &info) != 0 || !S_ISREG(info.st_mode) ||
	                   flock(fMark, LOCK_EX | LOCK_NB) != 0)) {
		close(fMark);
		fMark = -1;
	}
}
