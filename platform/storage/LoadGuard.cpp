// Implemented: the mark, locked with flock while its guard lives and holding the count of
// interrupted loads, and setting the file aside once the count passes what is tolerated.
#include "platform/storage/LoadGuard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/SetAside.h"

namespace {

int OpenMark(const std::string& path, int flags)
{
	return open(path.c_str(), flags | O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

// The count a mark left behind holds. A mark is written just after it is made, so one without
// a readable count was left by a start that ended at once: it counts as one.
int32 ReadCount(int mark)
{
	char text[16] = {};
	const ssize_t size = pread(mark, text, sizeof(text) - 1, 0);
	const long count = size > 0 ? std::strtol(text, nullptr, 10) : 0;
	return count >= 1 && count < 1000 ? static_cast<int32>(count) : 1;
}

} // namespace

LoadGuard::LoadGuard(const std::string& path) : fPath(path)
{
	const int32 interrupted = HoldMark();
	if (fMark < 0)
		return;
	if (interrupted > kInterruptedLoadsTolerated) {
		fCopyPath = SetAside::AsDamaged(fPath);
		Count(1);
	} else {
		Count(interrupted + 1);
	}
}

LoadGuard::~LoadGuard()
{
	if (fMark >= 0) {
		unlink(MarkPath().c_str());
		close(fMark);
	}
}

// Takes the mark, a regular file that no other start holds, and returns how many starts in a
// row ended while holding it before: 0 for a mark made now.
int32 LoadGuard::HoldMark()
{
	fMark = OpenMark(MarkPath(), 0);
	const bool leftBehind = fMark >= 0;
	if (!leftBehind && errno == ENOENT)
		fMark = OpenMark(MarkPath(), O_CREAT | O_EXCL);
	struct stat info;
	if (fMark >= 0 && (fstat(fMark, &info) != 0 || !S_ISREG(info.st_mode) ||
	                   flock(fMark, LOCK_EX | LOCK_NB) != 0)) {
		close(fMark);
		fMark = -1;
	}
	return fMark >= 0 && leftBehind ? ReadCount(fMark) : 0;
}

// Counts this start as one more that may end while loading.
void LoadGuard::Count(int32 interruptedLoads)
{
	const std::string text = std::to_string(interruptedLoads);
	// Best effort: a mark without its count still counts as one interrupted start.
	if (ftruncate(fMark, 0) == 0) {
		[[maybe_unused]] const ssize_t written = pwrite(fMark, text.data(), text.size(), 0);
	}
}
