// The calculator's default view as the screen shows it, for end-to-end tests that read it back
// by screenshot.
#pragma once

#include <QImage>
#include <QPoint>

#include <initializer_list>
#include <optional>

// Colours as 0xRRGGBB, as the screenshot's pixels are compared.
inline constexpr QRgb kDisplay = 0x000000;
inline constexpr QRgb kKeypad = 0x336698; // 51, 102, 152
inline constexpr QRgb kLight = 0x4080be;  // 64, 128, 190
inline constexpr QRgb kDark = 0x264d72;   // 38, 77, 114

// The colour at (x, y) of a screenshot, or 0xdeadbeef, which no pixel has, outside it.
QRgb PixelOf(const QImage& shot, int x, int y);

// One pixel a test expects, at a position relative to an origin, and what it shows.
struct ExpectedPixel {
	int x, y;
	QRgb colour;
	const char* what;
};

// Expects each pixel at origin + (x, y) of the screenshot.
void ExpectPixels(const QImage& shot, QPoint origin, std::initializer_list<ExpectedPixel> pixels);

// Expects the default 220 × 140 view drawn with its top-left corner at origin: the black
// display strip, the keypad colour, and the light and dark bevels of the keys and the edges.
void ExpectDefaultView(const QImage& shot, QPoint origin);
// The top-left corner of the first place, row by row, where the screenshot shows the default
// view as ExpectDefaultView expects it; for screens where the compositor places the window.
std::optional<QPoint> FindDefaultView(const QImage& shot);
