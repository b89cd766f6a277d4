// BPath: absolute, lexically normalised path texts.
#include "platform/storage/BPath.h"

#include <filesystem>

#include "platform/storage/entry_ref.h"

namespace {

// The absolute, normalised form of text, without a trailing slash; empty when it has none.
std::string Normalise(const std::filesystem::path& text)
{
	// The error_code overload keeps a failure, such as an unreadable working directory, from
	// throwing; the empty text returned instead becomes B_BAD_VALUE in SetTo.
	std::error_code error;
	std::filesystem::path absolute = std::filesystem::absolute(text, error);
	if (error)
		return {};
	std::string normal = absolute.lexically_normal().string();
	// lexically_normal can leave a trailing slash: "/a/b/.." becomes "/a/". Without stripping it,
	// Leaf would give "" and equal paths would compare unequal. The size test keeps the root "/".
	while (normal.size() > 1 && normal.back() == '/')
		normal.pop_back();
	return normal;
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
	// An absolute leaf is refused because operator/= would let it replace path altogether.
	if (path == nullptr || *path == '\0' || (leaf != nullptr && *leaf == '/')) {
		Unset();
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	// Built before the old path is dropped: path may point into it.
	std::filesystem::path full(path);
	if (leaf != nullptr)
		full /= leaf;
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
