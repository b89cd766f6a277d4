// The keyboard services away from X11: on Qt's offscreen platform they report no modifiers,
// change nothing and say that they cannot, and the bell is harmless. The X11 side is tested end to
// end under Xvfb.
#include "platform/interface/KeyboardLocks.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <thread>

namespace {

TEST(KeyboardLocksOffscreen, ReportNothingAndChangeNothing)
{
	EXPECT_EQ(modifiers(), 0u);
	EXPECT_EQ(set_keyboard_locks(B_NUM_LOCK), B_UNSUPPORTED);
	beep();
	int argc = 1;
	char name[] = "platform_keyboard_test";
	char* argv[] = {name, nullptr};
	QApplication application(argc, argv);
	EXPECT_EQ(set_keyboard_locks(B_NUM_LOCK | B_CAPS_LOCK), B_UNSUPPORTED);
	EXPECT_EQ(modifiers(), 0u);
	beep();
	std::thread([] { EXPECT_EQ(set_keyboard_locks(B_NUM_LOCK), B_UNSUPPORTED); }).join();
	EXPECT_EQ(modifiers(), 0u);
}

} // namespace
