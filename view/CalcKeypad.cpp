// CalcKeypad: the parse of a keypad description into its key table, the table's lookups and
// the keys' spoken names.
#include "view/CalcKeypad.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/interface/InterfaceDefs.h"

namespace {

bool IsKeypadSpace(char c)
{
	return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Fills one key from the token [token, token + length); labels longer than the field are cut.
void FillKey(CalcKey& key, const char* token, size_t length)
{
	length = std::min(length, sizeof(key.label) - 1);
	std::memcpy(key.label, token, length);
	key.label[length] = '\0';
	if (std::strcmp(key.label, "=") == 0)
		std::strcpy(key.code, "\n");
	else
		std::strcpy(key.code, key.label);
	key.keyChar = length == 1 ? key.label[0] : 0;
}

// The label that a key byte without a key of its own presses, or null.
const char* LabelForKeyByte(uint8 byte)
{
	switch (byte) {
	case B_BACKSPACE:
	case B_LEFT_ARROW:
		return "BS";
	case B_ENTER:
		return "=";
	case B_ESCAPE:
	case B_SPACE:
	case 'c':
		return "C";
	case '[':
	case '{':
		return "(";
	case ']':
	case '}':
		return ")";
	case ',':
		// The decimal comma of many layouts (and their keypads) is the engine's decimal point.
		return ".";
	default:
		return nullptr;
	}
}

struct SpokenLabel {
	const char* label;
	const char* name;
};

const SpokenLabel sSpokenLabels[] = {
    {"BS", "Backspace"},
    {"C", "Clear"},
    {"=", "Equals"},
};

} // namespace

CalcKeypad::CalcKeypad(const char* calcDesc, int16 columns, int16 rows)
    : fKeys(nullptr), fCount(int32(columns) * rows)
{
	fKeys = std::make_unique<CalcKey[]>(size_t(fCount));
	const char* position = calcDesc;
	for (int32 index = 0; index < fCount; index++) {
		const char* end = position;
		while (*end != '\0' && !IsKeypadSpace(*end))
			end++;
		FillKey(fKeys[index], position, size_t(end - position));
		position = end;
		while (IsKeypadSpace(*position))
			position++;
		if (*position == '\0')
			break;
	}
}

int32 CalcKeypad::IndexOfLabel(const char* label) const
{
	for (int32 index = 0; index < fCount; index++) {
		if (std::strcmp(fKeys[index].label, label) == 0)
			return index;
	}
	return -1;
}

int32 CalcKeypad::IndexOfKeyByte(uint8 byte) const
{
	if (const char* label = LabelForKeyByte(byte))
		return IndexOfLabel(label);
	for (int32 index = 0; index < fCount; index++) {
		if (fKeys[index].keyChar != 0 && uint8(fKeys[index].keyChar) == byte)
			return index;
	}
	return -1;
}

std::string CalcKeypad::KeyBytesOf(int32 index) const
{
	// A typed character of more than one byte presses nothing.
	std::string bytes;
	for (int byte = 1; byte < 0x80; byte++) {
		if (IndexOfKeyByte(uint8(byte)) == index)
			bytes += char(byte);
	}
	return bytes;
}

const char* CalcKeypad::SpokenName(const char* label)
{
	for (const SpokenLabel& spoken : sSpokenLabels) {
		if (std::strcmp(spoken.label, label) == 0)
			return spoken.name;
	}
	return label;
}
