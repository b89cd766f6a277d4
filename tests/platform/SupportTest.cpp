// The value types: BString's editing as the calculator's display uses it, and BRect's
// geometry with both edges included.
#include "platform/interface/BRect.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/support/BString.h"

#include <gtest/gtest.h>

namespace {

// Checks text editing, rectangle arithmetic and colour comparison by building small values,
// changing them and comparing the result with literals. The string tests edit one value step by
// step, so each expectation depends on the edits before it and a step can't be moved alone. The
// rectangle tests lean on edge coordinates being the size: 0 to 220 is 220 wide.
TEST(String, AppendWithLengthStopsAtTheLengthOrAnEmbeddedNul)
{
	BString text("3+");
	text.Append("12345", 2);
	EXPECT_STREQ(text.String(), "3+12");
	// The octal escape ends before the 8, so the literal holds '7', a NUL and '8'. Length 3 spans
	// them, yet just the 7 is added.
	text.Append("7\08", 3);
	EXPECT_STREQ(text.String(), "3+127");
	EXPECT_EQ(text.Length(), 5);
	// A null text, a zero length and a negative length each leave the text as it was.
	text.Append(nullptr, 4);
	text.Append("x", 0);
	text.Append("y", -1);
	EXPECT_EQ(text, "3+127");
}

TEST(String, AssignTruncateAndRemoveEditTheText)
{
	BString text;
	EXPECT_TRUE(text.IsEmpty());
	EXPECT_STREQ(text.String(), "");
	text = "error!";
	text.Truncate(text.Length() - 1);
	EXPECT_EQ(text, "error");
	// A length beyond the end doesn't pad, and a negative one doesn't empty the text.
	text.Truncate(10);
	text.Truncate(-1);
	EXPECT_EQ(text, "error");
	text.Remove(0, 2);
	EXPECT_EQ(text, "ror");
	// The count is cut to what is left: from index 2 of "ror" one character goes.
	text.Remove(2, 100);
	EXPECT_EQ(text, "ro");
	text = static_cast<const char*>(nullptr);
	EXPECT_EQ(text.Length(), 0);
	text += "ab";
	text += 'c';
	text += BString("d");
	EXPECT_EQ(text, "abcd");
	EXPECT_EQ(BString("abcdef", 3), "abc");
	EXPECT_LT(BString("a").Compare("b"), 0);
}

// Copies share their text until one of them changes; a change never shows in another copy,
// and a text may be edited with pieces of itself.
TEST(String, ACopyIsIndependentOfTheStringItCameFrom)
{
	BString original("12345");
	BString copy = original;
	copy.Append("6");
	EXPECT_EQ(original, "12345");
	EXPECT_EQ(copy, "123456");
	BString another = original;
	original.Truncate(2);
	EXPECT_EQ(another, "12345");
	original = another;
	another.Remove(0, 1);
	another += 'x';
	EXPECT_EQ(original, "12345");
	EXPECT_EQ(another, "2345x");

	BString text("12");
	text.Append(text);
	EXPECT_EQ(text, "1212");
	// The source lies inside the text being grown: "1212" from index 1 is "212", of which two
	// characters are added.
	text.Append(text.String() + 1, 2);
	EXPECT_EQ(text, "121221");
	text.SetTo(text.String() + 3);
	EXPECT_EQ(text, "221");
	text.SetTo(text.String(), 1);
	EXPECT_EQ(text, "2");
	text.Truncate(0);
	EXPECT_TRUE(text.IsEmpty());
	EXPECT_STREQ(text.String(), "");
}

TEST(Rect, WidthAndHeightAreEdgeDifferences)
{
	BRect rect(402, 314, 622, 454);
	EXPECT_EQ(rect.Width(), 220);
	EXPECT_EQ(rect.Height(), 140);
	EXPECT_TRUE(rect.IsValid());
	EXPECT_FALSE(BRect().IsValid());
}

TEST(Rect, OffsetAndInsetKeepOrChangeTheSize)
{
	BRect frame(402.5f, 314, 622.5f, 454);
	frame.OffsetTo(B_ORIGIN);
	EXPECT_EQ(frame, BRect(0, 0, 220, 140));
	frame.OffsetBy(10, -5);
	EXPECT_EQ(frame, BRect(10, -5, 230, 135));
	frame.InsetBy(1, 2);
	EXPECT_EQ(frame, BRect(11, -3, 229, 133));
	EXPECT_EQ(frame.OffsetToCopy(0, 0).LeftTop(), B_ORIGIN);
	// The inset frame is 218 by 136, so a left top of (1, 1) puts the right bottom at (219, 137).
	EXPECT_EQ(frame.OffsetToCopy(1, 1).RightBottom(), BPoint(219, 137));
}

struct ContainsCase {
	BPoint point;
	bool inside;
};

TEST(Rect, ContainsIncludesBothEdges)
{
	// The keypad rectangle of a 220 x 140 view: a point on the row y = 28 is inside.
	BRect keypad(0, 28, 220, 140);
	const ContainsCase cases[] = {
	    {{0, 28}, true},        {{220, 140}, true},    {{110, 27.9f}, false},
	    {{220.1f, 100}, false}, {{-0.1f, 100}, false}, {{110, 140.1f}, false},
	};
	for (const ContainsCase& item : cases)
		EXPECT_EQ(keypad.Contains(item.point), item.inside) << item.point.x << "," << item.point.y;
	EXPECT_TRUE(keypad.Contains(BRect(0, 28, 0, 28)));
	EXPECT_FALSE(keypad.Contains(BRect(0, 27, 10, 30)));
}

TEST(Rect, IntersectionAndUnion)
{
	BRect display(0, 0, 220, 28);
	BRect keypad(0, 28, 220, 140);
	// The two share the row y = 28, which is enough to intersect: the common part has height 0 and
	// is still valid.
	EXPECT_TRUE(display.Intersects(keypad));
	EXPECT_EQ(display & keypad, BRect(0, 28, 220, 28));
	EXPECT_EQ(display | keypad, BRect(0, 0, 220, 140));
	EXPECT_FALSE(display.Intersects(BRect(0, 29, 220, 140)));
	// Top 29 lies below bottom 28, so nothing is shared.
	EXPECT_FALSE((display & BRect(0, 29, 220, 140)).IsValid());
	EXPECT_FALSE(display.Intersects(BRect()));
}

TEST(Color, ComparesAllFourBytes)
{
	EXPECT_EQ(make_color(51, 102, 152), (rgb_color{51, 102, 152, 255}));
	EXPECT_NE(make_color(1, 2, 3, 0), make_color(1, 2, 3, 255));
}

} // namespace
