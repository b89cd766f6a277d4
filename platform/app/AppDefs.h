// The platform's message codes: four characters read as a big-endian number.
#pragma once

#include "platform/support/SupportDefs.h"

inline constexpr uint32 B_QUIT_REQUESTED = four_char_code("_QRQ");
inline constexpr uint32 B_ABOUT_REQUESTED = four_char_code("_ABR");
inline constexpr uint32 B_READY_TO_RUN = four_char_code("_RTR");
inline constexpr uint32 B_ARGV_RECEIVED = four_char_code("_ARG");
inline constexpr uint32 B_SAVE_REQUESTED = four_char_code("_SVR");
inline constexpr uint32 B_KEY_DOWN = four_char_code("_KYD");
inline constexpr uint32 B_KEY_UP = four_char_code("_KYU");
inline constexpr uint32 B_MOUSE_DOWN = four_char_code("_MDN");
inline constexpr uint32 B_MOUSE_UP = four_char_code("_MUP");
inline constexpr uint32 B_MOUSE_MOVED = four_char_code("_MMV");
// To the focus view from the keyboard's pop-up menu keys, with "where", the point of the view
// (its centre) where the menu opens.
inline constexpr uint32 B_POP_UP_MENU_REQUESTED = four_char_code("_PMR");
inline constexpr uint32 B_CUT = four_char_code("CCUT");
inline constexpr uint32 B_COPY = four_char_code("COPY");
inline constexpr uint32 B_PASTE = four_char_code("PSTE");
inline constexpr uint32 B_SIMPLE_DATA = four_char_code("DATA");
inline constexpr uint32 B_MIME_DATA = four_char_code("MIME");
inline constexpr uint32 B_ARCHIVED_OBJECT = four_char_code("ARCV");

static_assert(B_CUT == 0x43435554u && B_COPY == 0x434F5059u && B_PASTE == 0x50535445u);
static_assert(B_ABOUT_REQUESTED == 0x5F414252u && B_MIME_DATA == 0x4D494D45u);
static_assert(B_KEY_DOWN == 0x5f4b5944u && B_MOUSE_DOWN == 0x5f4d444eu);
