// BString: an owned, growable string of 8-bit characters that is always NUL-terminated.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

// Lengths are in bytes. A null `const char*` argument counts as the empty string. The text
// itself never holds a NUL: every operation that takes characters stops at the first one.
class BString {
public:
	BString() = default;
	BString(const char* string);
	BString(const char* string, int32 maxLength);
	BString(const BString& other) = default;
	BString(BString&& other) noexcept = default;
	~BString() = default;

	BString& operator=(const BString& other) = default;
	BString& operator=(BString&& other) noexcept = default;
	BString& operator=(const char* string);
	BString& operator=(char c);

	const char* String() const { return fText.c_str(); }
	int32 Length() const { return static_cast<int32>(fText.size()); }
	bool IsEmpty() const { return fText.empty(); }
	// The byte at index, or 0 outside the string.
	BString& SetTo(const char* string);
	// Takes at most maxLength bytes of string, fewer when a NUL comes first.
	BString& SetTo(const char* string, int32 maxLength);

	BString& Append(const BString& string);
	BString& Append(const char* string);
	// Appends at most length bytes of string, fewer when a NUL comes first.
	BString& Append(const char* string, int32 length);
	BString& Append(char c, int32 count);
	BString& operator+=(const BString& string);
	BString& operator+=(const char* string);
	BString& operator+=(char c);

	// Keeps the first newLength bytes; a longer or negative length changes nothing.
	BString& Truncate(int32 newLength);
	// Removes up to count bytes starting at from.
	BString& Remove(int32 from, int32 count);

	int Compare(const BString& other) const;
	int Compare(const char* other) const;
	bool operator==(const BString& other) const { return fText == other.fText; }
	bool operator==(const char* other) const { return Compare(other) == 0; }
	bool operator<(const BString& other) const { return fText < other.fText; }

private:
	std::string fText;
};
