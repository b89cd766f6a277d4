// BString: an owned, growable string of 8-bit characters that is always NUL-terminated.
#pragma once

#include <string>
#include <string_view>

#include "platform/support/SharedBytes.h"
#include "platform/support/SupportDefs.h"

// Lengths are in bytes. A null `const char*` argument counts as the empty string. The text
// itself never holds a NUL: every operation that takes characters stops at the first one.
// Copies share the text until one of them changes, and so do the messages it is stored in and
// taken from, so that a long text costs its bytes once however often it is passed on.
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

	const char* String() const { return fBytes.IsEmpty() ? "" : fBytes.Data(); }
	int32 Length() const { return fBytes.IsEmpty() ? 0 : static_cast<int32>(fBytes.Size() - 1); }
	bool IsEmpty() const { return Length() == 0; }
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
	bool operator==(const BString& other) const { return View() == other.View(); }
	bool operator==(const char* other) const { return Compare(other) == 0; }
	bool operator<(const BString& other) const { return View() < other.View(); }

private:
	friend class BMessage;

	// textAndNul: the text followed by its NUL, holding no NUL before it.
	explicit BString(SharedBytes textAndNul);
	std::string_view View() const { return {String(), static_cast<size_t>(Length())}; }
	// The text followed by its NUL, as a message stores it; empty for the empty string.
	const SharedBytes& TextAndNul() const { return fBytes; }
	// Runs change on the text, this string's own; the NUL is put back after it.
	template <typename Change>
	BString& ChangeText(Change change);
	bool HoldsBytes(const char* bytes) const;
	BString& Assign(const char* bytes, size_t size);
	BString& AppendBytes(const char* bytes, size_t size);

	SharedBytes fBytes;
};
