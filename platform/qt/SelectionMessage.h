// SelectionMessage: the data message that another X program's selection gives, read through
// SelectionReader, for a paste of its clipboard or a drop from it.
#pragma once

#include "platform/app/BMessage.h"

class SelectionReader;

// The types the views use, each read only when offered: the flattened message of this
// platform's programs, else "RGBColor" from application/x-color and "text/plain" from the first
// text type offered. An empty message (no fields) when the owner offers none of them; what 0
// and no fields when it stops answering before it offered any. A selection longer than any
// message is refused unread.
BMessage MessageFromSelection(SelectionReader& reader, const char* selection);
