// BString over std::string; every input stops at its first NUL so the text never holds one.
#include "platform/support/BString.h"

#include <cstring>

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

BString::BString(const char* string) : fText(string == nullptr ? "" : string)
{
}

BString::BString(const char* string, int32 maxLength)
    : fText(string == nullptr ? "" : string, BoundedLength(string, maxLength))
{
}

BString& BString::operator=(const char* string)
{
	return SetTo(string);
}

BString& BString::operator=(char c)
{
	fText.clear();
	if (c != '\0')
		fText.push_back(c);
	return *this;
}

BString& BString::SetTo(const char* string)
{
	fText.assign(string == nullptr ? "" : string, SafeLength(string));
	return *this;
}

BString& BString::SetTo(const char* string, int32 maxLength)
{
	fText.assign(string == nullptr ? "" : string, BoundedLength(string, maxLength));
	return *this;
}

BString& BString::Append(const BString& string)
{
	fText += string.fText;
	return *this;
}

BString& BString::Append(const char* string)
{
	if (string != nullptr)
		fText.append(string);
	return *this;
}

BString& BString::Append(const char* string, int32 length)
{
	if (string != nullptr)
		fText.append(string, BoundedLength(string, length));
	return *this;
}

BString& BString::Append(char c, int32 count)
{
	if (c != '\0' && count > 0)
		fText.append(static_cast<size_t>(count), c);
	return *this;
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
	if (newLength >= 0 && newLength < Length())
		fText.resize(static_cast<size_t>(newLength));
	return *this;
}

BString& BString::Remove(int32 from, int32 count)
{
	if (from >= 0 && from < Length() && count > 0)
		fText.erase(static_cast<size_t>(from), static_cast<size_t>(count));
	return *this;
}

int BString::Compare(const BString& other) const
{
	return fText.compare(other.fText);
}

int BString::Compare(const char* other) const
{
	return fText.compare(other == nullptr ? "" : other);
}
