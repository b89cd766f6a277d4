// Implemented: the hostile files, their fingerprints, and dropping the effective user and
// group.
#include "tests/platform/HostileFiles.h"

#include <cassert>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Makes awkward files from a table of small functions, sums up whatever lies at a path as one
// string, and lowers the effective ids so that permission bits count. GiveAway has to run before
// an AsUnprivilegedUser is made, since it does nothing once the effective user is no longer root.
constexpr uid_t kNobody = 65534;

void MakeWithMode(const fs::path& path, mode_t mode)
{
	// The temporary stream closes at the end of this statement, so the content is on file before
	// the mode can forbid writing.
	std::ofstream(path) << kHostileContent;
	chmod(path.c_str(), mode);
}

} // namespace

const HostileFile kHostileFiles[5] = {
    {"Fifo", [](const fs::path& p) { mkfifo(p.c_str(), 0644); }, false},
    {"Directory", [](const fs::path& p) { fs::create_directory(p); }, false},
    {"ReadOnly", [](const fs::path& p) { MakeWithMode(p, 0444); }, true},
    {"WriteOnly", [](const fs::path& p) { MakeWithMode(p, 0200); }, false},
    {"NoAccess", [](const fs::path& p) { MakeWithMode(p, 0); }, false},
};

std::string Fingerprint(const fs::path& path)
{
	struct stat info;
	// lstat looks at a symbolic link itself, so a link put in the file's place changes the print.
	if (lstat(path.c_str(), &info) != 0)
		return "missing";
	std::ostringstream print;
	print << std::oct << info.st_mode;
	if (S_ISREG(info.st_mode)) {
		// Read as root: the content is compared whatever the mode.
		std::ifstream in(path, std::ios::binary);
		print << " " << in.rdbuf();
	}
	return print.str();
}

AsUnprivilegedUser::AsUnprivilegedUser()
{
	if (geteuid() != 0)
		return;
	// The group goes first: without root's rights the process could no longer change it.
	[[maybe_unused]] const bool dropped = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
	assert(dropped && "could not drop to the user nobody");
	fDropped = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
	if (fDropped) {
		// The reverse order, as the group can be set back only once the user is root again.
		[[maybe_unused]] const bool restored = seteuid(0) == 0 && setegid(0) == 0;
		assert(restored && "could not return to root");
	}
}

void AsUnprivilegedUser::GiveAway(const fs::path& path)
{
	if (geteuid() != 0)
		return;
	std::error_code ignored;
	lchown(path.c_str(), kNobody, kNobody);
	// is_directory follows links, so the second test keeps a link to a directory from being
	// walked.
	if (fs::is_directory(path, ignored) && !fs::is_symlink(path, ignored)) {
		for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
			lchown(entry.path().c_str(), kNobody, kNobody);
	}
}
