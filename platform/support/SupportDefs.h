// Basic types of the platform layer: sized integers, status codes and the four-character type
// codes that tag the items of a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

// Microseconds.
using bigtime_t = int64;

// B_OK, or one of the negative error codes below.
using status_t = int32;

// Tags the items of a message field: four characters read as a big-endian number.
using type_code = uint32;

// The 32-bit value of a four-character code such as "CSTR": the first character is the most
// significant byte. Written as a function because multi-character literals are
// implementation-defined and warn.
constexpr uint32 four_char_code(const char (&code)[5])
{
	return static_cast<uint32>(static_cast<uint8>(code[0])) << 24 |
	       static_cast<uint32>(static_cast<uint8>(code[1])) << 16 |
	       static_cast<uint32>(static_cast<uint8>(code[2])) << 8 |
	       static_cast<uint32>(static_cast<uint8>(code[3]));
}

// Status codes. Errors are negative; each group starts at its own base.
inline constexpr status_t B_OK = 0;
inline constexpr status_t B_ERROR = -1;

inline constexpr status_t B_GENERAL_ERROR_BASE = INT32_MIN;
inline constexpr status_t B_NO_MEMORY = B_GENERAL_ERROR_BASE + 0;
inline constexpr status_t B_IO_ERROR = B_GENERAL_ERROR_BASE + 1;
inline constexpr status_t B_PERMISSION_DENIED = B_GENERAL_ERROR_BASE + 2;
inline constexpr status_t B_BAD_INDEX = B_GENERAL_ERROR_BASE + 3;      // no item at that index
inline constexpr status_t B_BAD_TYPE = B_GENERAL_ERROR_BASE + 4;       // field of another type
inline constexpr status_t B_BAD_VALUE = B_GENERAL_ERROR_BASE + 5;      // argument out of range
inline constexpr status_t B_NAME_NOT_FOUND = B_GENERAL_ERROR_BASE + 6; // no such field
inline constexpr status_t B_BAD_DATA = B_GENERAL_ERROR_BASE + 7;       // damaged input
inline constexpr status_t B_NOT_ALLOWED = B_GENERAL_ERROR_BASE + 8;
inline constexpr status_t B_NO_INIT = B_GENERAL_ERROR_BASE + 9; // object not set up
inline constexpr status_t B_BUSY = B_GENERAL_ERROR_BASE + 10;
inline constexpr status_t B_TIMED_OUT = B_GENERAL_ERROR_BASE + 11;
inline constexpr status_t B_INTERRUPTED = B_GENERAL_ERROR_BASE + 12;
inline constexpr status_t B_UNSUPPORTED = B_GENERAL_ERROR_BASE + 13;

inline constexpr status_t B_STORAGE_ERROR_BASE = B_GENERAL_ERROR_BASE + 0x6000;
inline constexpr status_t B_FILE_ERROR = B_STORAGE_ERROR_BASE + 0;
inline constexpr status_t B_FILE_EXISTS = B_STORAGE_ERROR_BASE + 2;
inline constexpr status_t B_ENTRY_NOT_FOUND = B_STORAGE_ERROR_BASE + 3; // 0x80006003
inline constexpr status_t B_NAME_TOO_LONG = B_STORAGE_ERROR_BASE + 4;
inline constexpr status_t B_NOT_A_DIRECTORY = B_STORAGE_ERROR_BASE + 5;
inline constexpr status_t B_IS_A_DIRECTORY = B_STORAGE_ERROR_BASE + 6;
inline constexpr status_t B_DEVICE_FULL = B_STORAGE_ERROR_BASE + 7;
inline constexpr status_t B_READ_ONLY_DEVICE = B_STORAGE_ERROR_BASE + 8;
inline constexpr status_t B_LINK_LIMIT = B_STORAGE_ERROR_BASE + 9;

static_assert(static_cast<uint32>(B_ENTRY_NOT_FOUND) == 0x80006003u);

// Type codes of message items.
inline constexpr type_code B_ANY_TYPE = four_char_code("ANYT"); // matches every type in a query
inline constexpr type_code B_BOOL_TYPE = four_char_code("BOOL");
inline constexpr type_code B_INT8_TYPE = four_char_code("BYTE");
inline constexpr type_code B_INT16_TYPE = four_char_code("SHRT");
inline constexpr type_code B_INT32_TYPE = four_char_code("LONG");
inline constexpr type_code B_INT64_TYPE = four_char_code("LLNG");
inline constexpr type_code B_FLOAT_TYPE = four_char_code("FLOT");
inline constexpr type_code B_DOUBLE_TYPE = four_char_code("DBLE");
inline constexpr type_code B_STRING_TYPE = four_char_code("CSTR");
inline constexpr type_code B_POINT_TYPE = four_char_code("BPNT");
inline constexpr type_code B_RECT_TYPE = four_char_code("RECT");
inline constexpr type_code B_RGB_COLOR_TYPE = four_char_code("RGBC");
inline constexpr type_code B_RAW_TYPE = four_char_code("RAWT");
inline constexpr type_code B_MIME_TYPE = four_char_code("MIME");
inline constexpr type_code B_MESSAGE_TYPE = four_char_code("MSGG");

static_assert(B_RGB_COLOR_TYPE == 0x52474243u && B_RAW_TYPE == 0x52415754u);
static_assert(B_MIME_TYPE == 0x4D494D45u);
