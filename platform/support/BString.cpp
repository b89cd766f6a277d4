// BString over shared bytes; every input stops at its first NUL so the text never holds one.
#include "platform/support/BString.h"

#include <cstring>
#include <functional>

namespace {

// The length of string, at most maxLength, stopping at the first NUL.
size_t BoundedLength(const char* string, int32 maxLength)
{
	if (string == nullptr || maxLength <= 0)
		return 0;
	return strnlen(string, static_cast<size_t>(maxLength));
}

size_t SafeLength(const char* string)
{
	return string == nullptr ? 0 : strlen(string);
}

} // namespace

BString::BString(const char* string)
{
	SetTo(string);
}

BString::BString(const char* string, int32 maxLength)
{
	SetTo(string, maxLength);
}

// The bytes are taken as they stand: the closing NUL must already be there, as nothing is added
// here.
BString::BString(SharedBytes textAndNul) : fBytes(std::move(textAndNul))
{
}

// Edits go through here to keep one rule: fBytes is either empty or the text followed by one NUL.
// The NUL is taken off first, so change sees just the text, and is put back after. Appending "c"
// to "ab" goes from "ab" plus NUL to "ab", "abc", then "abc" plus NUL. A text left empty goes back
// to default bytes instead of holding a lone NUL.
template <typename Change>
BString& BString::ChangeText(Change change)
{
	std::string& text = fBytes.Own();
	if (!text.empty())
		text.pop_back();
	change(text);
	if (text.empty())
		fBytes = SharedBytes();
	else
		text.push_back('\0');
	return *this;
}

BString& BString::operator=(const char* string)
{
	return SetTo(string);
}

BString& BString::operator=(char c)
{
	return ChangeText([c](std::string& text) {
		text.clear();
		if (c != '\0')
			text.push_back(c);
	});
}

BString& BString::SetTo(const char* string)
{
	return Assign(string, SafeLength(string));
}

BString& BString::SetTo(const char* string, int32 maxLength)
{
	return Assign(string, BoundedLength(string, maxLength));
}

BString& BString::Append(const BString& string)
{
	return AppendBytes(string.String(), static_cast<size_t>(string.Length()));
}

BString& BString::Append(const char* string)
{
	return AppendBytes(string, SafeLength(string));
}

BString& BString::Append(const char* string, int32 length)
{
	return AppendBytes(string, BoundedLength(string, length));
}

BString& BString::Append(char c, int32 count)
{
	// A NUL inside the text would break the rule that the text never holds one.
	if (c == '\0' || count <= 0)
		return *this;
	return ChangeText([c, count](std::string& text) { text.append(static_cast<size_t>(count), c); });
}

// Bytes of this string's own text may go with its buffer when it is made its own, so they are
// copied first.
bool BString::HoldsBytes(const char* bytes) const
{
	// std::less_equal orders pointers into unrelated buffers too, where the built-in comparison
	// promises no result. The position of the closing NUL counts as inside.
	const std::less_equal<const char*> notAfter;
	return bytes != nullptr && notAfter(String(), bytes) && notAfter(bytes, String() + Length());
}

BString& BString::Assign(const char* bytes, size_t size)
{
	// A null pointer arrives with size 0, so it clears the string.
	if (size == 0) {
		fBytes = SharedBytes();
		return *this;
	}
	if (HoldsBytes(bytes)) {
		const std::string copy(bytes, size);
		// The copy lies outside this string's bytes, so the second call goes straight to
		// ChangeText.
		return Assign(copy.data(), size);
	}
	return ChangeText([bytes, size](std::string& text) { text.assign(bytes == nullptr ? "" : bytes, size); });
}

BString& BString::AppendBytes(const char* bytes, size_t size)
{
	if (size == 0)
		return *this;
	// Reached when a string is appended to itself, for example.
	if (HoldsBytes(bytes)) {
		const std::string copy(bytes, size);
		return AppendBytes(copy.data(), size);
	}
	return ChangeText([bytes, size](std::string& text) { text.append(bytes, size); });
}

BString& BString::operator+=(const BString& string)
{
	return Append(string);
}

BString& BString::operator+=(const char* string)
{
	return Append(string);
}

BString& BString::operator+=(char c)
{
	return Append(c, 1);
}

BString& BString::Truncate(int32 newLength)
{
	// Only shortens: a length at or past the end changes nothing and never pads.
	if (newLength < 0 || newLength >= Length())
		return *this;
	return ChangeText([newLength](std::string& text) { text.resize(static_cast<size_t>(newLength)); });
}

BString& BString::Remove(int32 from, int32 count)
{
	if (from < 0 || from >= Length() || count <= 0)
		return *this;
	// A count that runs past the end is cut by erase: from 3, count 10 on "hello" leaves "hel".
	return ChangeText([from, count](std::string& text) {
		text.erase(static_cast<size_t>(from), static_cast<size_t>(count));
	});
}

int BString::Compare(const BString& other) const
{
	return View().compare(other.View());
}

int BString::Compare(const char* other) const
{
	// Null compares as the empty string.
	return View().compare(other == nullptr ? "" : other);
}
