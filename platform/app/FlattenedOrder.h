// The byte order of items in a message's flattened form: every number is little-endian,
// whatever the host, so a file reads back the same on every machine.
#pragma once

#include <bit>
#include <cstddef>

#include "platform/support/SupportDefs.h"

// Reverses the bytes of every number in size bytes of items of type (int16, int32, int64,
// float, double, and the floats of a point or a rect) when host is big-endian: that turns them
// from the host's order into the flattened form's, and back. Leaves them alone on a
// little-endian host, and for types whose items are plain bytes.
void ConvertFlattenedItems(type_code type, char* items, size_t size,
                           std::endian host = std::endian::native);
