// find_directory: the XDG locations of the user's files, and the running installation's data.
#include "platform/storage/FindDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/storage/BPath.h"
#include "platform/support/ErrnoStatus.h"

namespace {

bool IsAbsolute(const char* path)
{
	return path != nullptr && path[0] == '/';
}

// $HOME when it is absolute, else the home directory of the user's account entry.
std::string HomeDirectory()
{
	const char* home = getenv("HOME");
	if (IsAbsolute(home))
		return home;
	long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
	std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
	struct passwd entry;
	struct passwd* found = nullptr;
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
	    found != nullptr && IsAbsolute(found->pw_dir))
		return found->pw_dir;
	return {};
}

// Makes path and its missing parents with mode 0700, as the XDG rules ask.
status_t MakeDirectories(const std::string& path)
{
	for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
		std::string prefix = path.substr(0, slash);
		if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
			return status_from_errno(errno);
		if (slash == std::string::npos)
			break;
	}
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return status_from_errno(errno);
	return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

// A relative $XDG_CONFIG_HOME is invalid and ignored.
std::string SettingsDirectory()
{
	const char* configHome = getenv("XDG_CONFIG_HOME");
	if (IsAbsolute(configHome))
		return configHome;
	if (std::string home = HomeDirectory(); !home.empty())
		return home + "/.config";
	return {};
}

// "share" beside the directory of the running program's file, links resolved, as the kernel
// reports it.
std::string FindDataDirectory()
{
	std::vector<char> buffer(4096);
	const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
	if (length <= 0 || static_cast<size_t>(length) >= buffer.size())
		return {};
	const std::string program(buffer.data(), static_cast<size_t>(length));
	const size_t programSlash = program.rfind('/');
	const size_t prefixSlash = program.rfind('/', programSlash == 0 ? 0 : programSlash - 1);
	if (programSlash == std::string::npos || prefixSlash == std::string::npos)
		return {};
	return program.substr(0, prefixSlash) + "/share";
}

// The program's file does not move while it runs, so it is looked up once, not at every sound.
const std::string& DataDirectory()
{
	static const std::string sDataDirectory = FindDataDirectory();
	return sDataDirectory;
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool createIt)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	std::string directory;
	switch (which) {
	case B_USER_SETTINGS_DIRECTORY:
		directory = SettingsDirectory();
		break;
	case B_SYSTEM_DATA_DIRECTORY:
		directory = DataDirectory();
		break;
	default:
		return B_BAD_VALUE;
	}
	if (directory.empty())
		return B_ENTRY_NOT_FOUND;
	status_t status = path->SetTo(directory.c_str());
	if (status == B_OK && createIt && which == B_USER_SETTINGS_DIRECTORY)
		status = MakeDirectories(path->Path());
	return status;
}
