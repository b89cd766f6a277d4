// BPath: absolute, lexically normalised path texts.
#include "platform/storage/BPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unistd.h>

#include "platform/storage/entry_ref.h"

namespace {

// Adds the parts of text to normal, an absolute path without a trailing slash ("" for the
// root): empty parts and "." are skipped, and ".." takes away the last part (none at the root).
void AppendParts(std::string& normal, std::string_view text)
{
	while (!text.empty()) {
		const size_t slash = text.find('/');
		const std::string_view part = text.substr(0, slash);
		text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
		if (part.empty() || part == ".")
			continue;
		if (part == "..")
			normal.erase(normal.empty() ? 0 : normal.rfind('/'));
		else
			normal.append("/").append(part);
	}
}

// The current working directory; empty when it cannot be read (it was removed, or it is out
// of reach). A buffer on the stack serves all but the deepest directories: the allocating
// form of getcwd costs more than the system call.
std::string WorkingDirectory()
{
	char directory[PATH_MAX];
	if (getcwd(directory, sizeof directory) != nullptr)
		return directory;
	if (errno != ERANGE)
		return {};
	const std::unique_ptr<char, decltype(&free)> deep(getcwd(nullptr, 0), &free);
	return deep ? deep.get() : std::string();
}

// The absolute, normalised form of text, without a trailing slash; empty when text is relative
// and the working directory cannot be read. Written out rather than through std::filesystem,
// whose path objects a key click would make several of.
std::string Normalise(std::string_view text)
{
	std::string normal;
	if (text.front() != '/') {
		const std::string directory = WorkingDirectory();
		if (directory.empty())
			return {};
		AppendParts(normal, directory);
	}
	AppendParts(normal, text);
	return normal.empty() ? "/" : normal;
}

} // namespace

BPath::BPath(const char* path, const char* leaf)
{
	SetTo(path, leaf);
}

BPath::BPath(const entry_ref* ref)
{
	SetTo(ref);
}

status_t BPath::SetTo(const char* path, const char* leaf)
{
	if (path == nullptr || *path == '\0' || (leaf != nullptr && *leaf == '/')) {
		Unset();
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	// Built before the old path is dropped: path may point into it.
	std::string full(path);
	if (leaf != nullptr)
		full.append("/").append(leaf);
	fPath = Normalise(full);
	fStatus = fPath.empty() ? B_BAD_VALUE : B_OK;
	return fStatus;
}

status_t BPath::SetTo(const entry_ref* ref)
{
	if (ref == nullptr || !ref->IsSet()) {
		Unset();
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	return SetTo(ref->Path());
}

void BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t BPath::Append(const char* path)
{
	if (fStatus != B_OK)
		return fStatus;
	// Unlike a bad SetTo, a refused argument leaves the old path and status in place.
	if (path == nullptr || *path == '/')
		return B_BAD_VALUE;
	return SetTo(fPath.c_str(), path);
}

const char* BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	// The path is absolute, so rfind always finds a slash: in "/usr/share" it is at 4 and the leaf
	// starts at 5.
	return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::GetParent(BPath* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	size_t slash = fPath.rfind('/');
	// For "/usr" the slash is at 0 and substr would give an empty text, which SetTo refuses, hence
	// "/".
	return parent->SetTo(slash == 0 ? "/" : fPath.substr(0, slash).c_str());
}
