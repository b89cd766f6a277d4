// Implemented: signature checks, the XDG data directories, registration files read from them,
// and loading with dlopen once per signature.
#include "platform/shelf/AddOnRegistry.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

// Maps an application signature to a shared library and loads it into the process. load_add_on
// calls find_add_on, which checks the signature, lowers its case and tries that name as a file
// under each data directory until a registration yields a path. The directories are worked out
// from the environment again on each lookup, while loaded handles stay in one map for the whole
// process, keyed by the lowered signature.
constexpr size_t kMaxSignaturePart = 127;
const char* const sAddOnDirectory = "numilo/add-ons";

bool IsSignatureChar(char c)
{
	// The cast matters: isalnum is undefined for a negative char other than EOF, which a byte
	// above 127 may be.
	return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr(".+-_", c) != nullptr;
}

bool IsValidPart(std::string_view part)
{
	if (part.empty() || part.size() > kMaxSignaturePart ||
	    std::isalnum(static_cast<unsigned char>(part.front())) == 0)
		return false;
	for (char c : part) {
		if (!IsSignatureChar(c))
			return false;
	}
	return true;
}

std::string Lowered(const char* text)
{
	std::string lowered(text);
	for (char& c : lowered)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return lowered;
}

bool IsAbsolute(const char* path)
{
	return path != nullptr && path[0] == '/';
}

std::string ProgramDirectory()
{
	char path[4096];
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	std::string program(path, static_cast<size_t>(length));
	// For "/opt/bin/shelf" this gives "/opt/bin". readlink adds no terminating zero, so the string
	// is built from the returned length.
	return program.substr(0, program.rfind('/'));
}

// The first line that is neither blank nor a comment, without surrounding blanks.
std::string RegisteredPath(const std::string& registration)
{
	std::ifstream file(registration);
	std::string line;
	while (std::getline(file, line)) {
		const size_t first = line.find_first_not_of(" \t\r");
		if (first == std::string::npos || line[first] == '#')
			continue;
		const size_t last = line.find_last_not_of(" \t\r");
		std::string path = line.substr(first, last - first + 1);
		if (path[0] == '/')
			return path;
		// The slash is kept: "lib.so" registered in "/a/application/x" becomes
		// "/a/application/lib.so".
		return registration.substr(0, registration.rfind('/') + 1) + path;
	}
	return std::string();
}

std::map<std::string, void*>& LoadedAddOns()
{
	static std::map<std::string, void*> loaded;
	return loaded;
}

} // namespace

bool is_valid_signature(const char* signature)
{
	if (signature == nullptr)
		return false;
	const std::string_view text(signature);
	const size_t slash = text.find('/');
	// A second slash falls into the subtype and is refused there, since '/' is no signature
	// character. A part cannot be ".." either, as its first character must be a letter or digit.
	return slash != std::string_view::npos && IsValidPart(text.substr(0, slash)) &&
	       IsValidPart(text.substr(slash + 1));
}

std::vector<std::string> add_on_data_directories()
{
	std::vector<std::string> directories;
	const char* dataHome = getenv("XDG_DATA_HOME");
	const char* home = getenv("HOME");
	if (IsAbsolute(dataHome))
		directories.emplace_back(dataHome);
	else if (IsAbsolute(home))
		directories.push_back(std::string(home) + "/.local/share");

	const char* dataDirs = getenv("XDG_DATA_DIRS");
	std::string list =
	    dataDirs != nullptr && dataDirs[0] != '\0' ? dataDirs : "/usr/local/share:/usr/share";
	size_t start = 0;
	// With "/a:/b" (size 5) start goes 0, 3, 6 and the loop ends. Empty and relative entries are
	// skipped.
	while (start <= list.size()) {
		size_t end = list.find(':', start);
		if (end == std::string::npos)
			end = list.size();
		const std::string directory = list.substr(start, end - start);
		if (IsAbsolute(directory.c_str()))
			directories.push_back(directory);
		start = end + 1;
	}

	if (const std::string program = ProgramDirectory(); !program.empty())
		directories.push_back(program + "/../share");
	return directories;
}

status_t find_add_on(const char* signature, std::string* libraryPath)
{
	if (!is_valid_signature(signature))
		return B_BAD_VALUE;
	const std::string leaf = Lowered(signature);
	for (const std::string& directory : add_on_data_directories()) {
		const std::string registration = directory + '/' + sAddOnDirectory + '/' + leaf;
		// An unreadable registration, or one without a path, does not end the search; a later
		// directory may still supply the add-on.
		if (access(registration.c_str(), R_OK) != 0)
			continue;
		std::string path = RegisteredPath(registration);
		if (path.empty())
			continue;
		*libraryPath = std::move(path);
		return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

status_t load_add_on(const char* signature, std::string* error)
{
	std::string path;
	if (const status_t status = find_add_on(signature, &path); status != B_OK) {
		*error = status == B_BAD_VALUE ? "the add-on signature is not valid"
		                               : "no add-on is registered for its signature";
		return status;
	}
	// Lowered as in find_add_on, so spellings that differ only in case share one handle.
	const std::string key = Lowered(signature);
	std::map<std::string, void*>& loaded = LoadedAddOns();
	if (loaded.count(key) != 0)
		return B_OK;
	// RTLD_NOW makes unresolved functions fail here instead of at their first call. The library's
	// static initialisers run before dlopen returns.
	void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (handle == nullptr) {
		const char* reason = dlerror();
		*error = std::string("its add-on could not be loaded: ") + (reason ? reason : path);
		return B_ERROR;
	}
	// Only successes are recorded, so a failed load is tried again on the next call.
	loaded.emplace(key, handle);
	return B_OK;
}
