// The program's constants: the default keypad, the application signature (the view's), the
// default window's title and size, the smallest restored window, and the name of the settings
// file.
#pragma once

#include "view/CalcSignature.h"

inline constexpr const char* sCalcDesc =
    "7   8   9   (   )  \n4   5   6   *   /  \n1   2   3   +   -  \n0   .   BS  =   C  \n";
inline constexpr const char* sCalcName = "Numilo";
inline constexpr const char* PREFS_FILE_NAME = "Numilo_settings";
inline constexpr float DEFAULT_WIDTH = 220.0f;
inline constexpr float DEFAULT_HEIGHT = 140.0f;
// The smallest window side a restored window keeps: none that a person makes by hand is smaller.
inline constexpr float MIN_WINDOW_SIDE = 20.0f;
