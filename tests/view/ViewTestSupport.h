// Shared fixture of the view tests: one application for the whole run, and a calculator view
// in a window of its own, locked as the platform locks it around every hook.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "platform/interface/BWindow.h"
#include "view/CalcView.h"

inline constexpr rgb_color kDefaultBase = {51, 102, 152, 255};
// The bevel colours that the default base colour gives.
inline constexpr QRgb kDefaultLight = qRgb(64, 128, 190);
inline constexpr QRgb kDefaultDark = qRgb(38, 77, 114);
inline constexpr const char* kDefaultDesc =
    "7   8   9   (   )  \n4   5   6   *   /  \n1   2   3   +   -  \n0   .   BS  =   C  \n";

class CalcViewFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Replaces the view with a new one, or with one rebuilt from an archive.
	void MakeView(const char* desc, rgb_color base = kDefaultBase,
	              BRect frame = BRect(0, 0, 220, 140));
	void AdoptView(CalcView* view);
	// Presses the keys named by the blank-separated labels.
	void Press(const std::string& labels);
	std::string Display() const { return fView->DisplayText().String(); }
	QImage Image() const;

	BWindow* fWindow = nullptr;
	CalcView* fView = nullptr;
};

std::vector<std::string> Words(const std::string& text);
