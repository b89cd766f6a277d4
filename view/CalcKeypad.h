// CalcKeypad: the key table a keypad description gives, and the lookups of key entry by label
// and by typed byte. It knows nothing of views, drawing or the engine.
#pragma once

#include <memory>
#include <string>

#include "platform/support/SupportDefs.h"

// One key of the keypad: the label drawn on it, the text a press appends ("\n" for "="), and
// the keyboard character that presses it (0 for none).
struct CalcKey {
	char label[8];
	char code[8];
	char keyChar;
};

class CalcKeypad {
public:
	// Reads the labels of columns × rows keys from the description, in reading order and
	// separated by whitespace. Keys the description does not reach stay empty: no label, no
	// code, no keyboard character; tokens beyond the table are ignored.
	CalcKeypad(const char* calcDesc, int16 columns, int16 rows);

	int32 CountKeys() const { return fCount; }
	// index is in 0 ... CountKeys() - 1: row index / columns, column index % columns.
	const CalcKey& KeyAt(int32 index) const { return fKeys[index]; }

	// The first key whose label is label, or -1.
	int32 IndexOfLabel(const char* label) const;
	// The key that a typed byte presses, or -1: the platform's key bytes and a few characters
	// press the keys they stand for ("BS", "=", "C", "(", ")"), any other byte the first key
	// whose keyboard character it is.
	int32 IndexOfKeyByte(uint8 byte) const;
	// Every byte of one character that presses the key at index, in ascending order.
	std::string KeyBytesOf(int32 index) const;

	// What a screen reader says for a key: a word for the keys whose label is an abbreviation
	// or a sign read badly aloud ("BS" is "Backspace", "C" "Clear", "=" "Equals"), else the
	// label itself (digits, operators, labels the view does not know).
	static const char* SpokenName(const char* label);

private:
	std::unique_ptr<CalcKey[]> fKeys;
	int32 fCount;
};
