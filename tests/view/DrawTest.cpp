// Drawing, read back from the view's backing image: the display strip, the bevelled key grid
// and its labels, in the view's colours and scaled to its size.
#include "tests/view/ViewTestSupport.h"

#include <QColor>

#include <string>

#include "platform/app/BMessage.h"
#include "tests/platform/ImageDifference.h"

namespace {

constexpr QRgb kLight = kDefaultLight;
constexpr QRgb kDark = kDefaultDark;
constexpr QRgb kBase = qRgb(51, 102, 152);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kMarker = qRgb(255, 0, 255);

// In the 220 x 140 view: display height 28, keys 44 x 28.
const int kLightColumns[] = {0, 44, 88, 132, 176};
const int kDarkColumns[] = {43, 87, 131, 175, 220};
const int kLightRows[] = {28, 56, 84, 112};
const int kDarkRows[] = {27, 55, 83, 111, 140};

class DrawTest : public CalcViewFixture {
protected:
	QRgb Pixel(int x, int y) const { return Image().pixel(x, y) | 0xff000000u; }

	// True when some pixel of the box is close to white: label or display text ink.
	bool HasInk(const QImage& image, QRect box) const
	{
		for (int y = box.top(); y <= box.bottom(); y++)
			for (int x = box.left(); x <= box.right(); x++)
				if (qGray(image.pixel(x, y)) > 200)
					return true;
		return false;
	}

	// The rows of a cell that hold ink.
	int InkHeight(const QImage& image, QRect box) const
	{
		int top = -1;
		int bottom = -1;
		for (int y = box.top(); y <= box.bottom(); y++)
			for (int x = box.left(); x <= box.right(); x++)
				if (qGray(image.pixel(x, y)) > 200) {
					if (top < 0)
						top = y;
					bottom = y;
				}
		return top < 0 ? 0 : bottom - top + 1;
	}

	// The display strip after text was pasted into the emptied display.
	QImage StripShowing(const std::string& text)
	{
		fView->PressKey("C");
		BMessage paste(B_MIME_DATA);
		paste.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
		fView->Paste(&paste);
		const QImage image = Image();
		return image.copy(0, 0, image.width(), 28);
	}

	void PaintStripMarker()
	{
		fView->SetHighColor(255, 0, 255);
		fView->FillRect(BRect(0, 0, 220, 26));
	}
};

TEST_F(DrawTest, BackingImageCoversBothEdges)
{
	EXPECT_EQ(Image().size(), QSize(221, 141));
}

TEST_F(DrawTest, BevelLinesSitWhereTheWorkedExampleSays)
{
	// y = 70 is inside the second key row, x = 5 inside the first column, away from labels.
	for (int x : kLightColumns)
		EXPECT_EQ(Pixel(x, 70), kLight) << "light column " << x;
	for (int x : kDarkColumns)
		EXPECT_EQ(Pixel(x, 70), kDark) << "dark column " << x;
	for (int y : kLightRows)
		EXPECT_EQ(Pixel(5, y), kLight) << "light row " << y;
	for (int y : kDarkRows)
		EXPECT_EQ(Pixel(5, y), kDark) << "dark row " << y;
}

TEST_F(DrawTest, StripIsBlackAndKeysAreFilledWithTheBaseColour)
{
	EXPECT_EQ(Pixel(5, 5), kBlack);
	EXPECT_EQ(Pixel(110, 26), kBlack);
	EXPECT_EQ(Pixel(5, 35), kBase);
	EXPECT_EQ(Pixel(215, 135), kBase);
	// Where lines cross, the later one lies on top: the horizontal light line over the dark
	// vertical one.
	EXPECT_EQ(Pixel(43, 56), kLight);
	EXPECT_EQ(Pixel(44, 55), kDark);
}

TEST_F(DrawTest, EveryLabelIsDrawnInWhiteAroundItsCellCentre)
{
	const QImage image = Image();
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 5; c++) {
			// Around the cell's centre, between its bevel lines.
			QRect box(44 * c + 12, 28 * r + 33, 21, 18);
			EXPECT_TRUE(HasInk(image, box)) << "key row " << r << " column " << c;
		}
	}
}

TEST_F(DrawTest, DisplayTextIsFlushRight)
{
	Press("7 + 2 =");
	const QImage image = Image();
	EXPECT_TRUE(HasInk(image, QRect(205, 4, 16, 22))) << "the 9 ends at the right edge";
	EXPECT_FALSE(HasInk(image, QRect(0, 0, 195, 27)));
}

TEST_F(DrawTest, WideDisplayTextShowsItsEnd)
{
	Press("1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0");
	const QImage image = Image();
	EXPECT_TRUE(HasInk(image, QRect(0, 4, 10, 22)));
	EXPECT_TRUE(HasInk(image, QRect(205, 4, 16, 22)));
}

// A pasted text of thousands of characters shows in the strip what its end alone shows (the
// platform's flush-right drawing is checked against whole drawing in its own tests): plain
// ASCII, and other left-to-right text, cut after a character. In a narrow view, and in one wider
// than the shortest end the platform measures.
TEST_F(DrawTest, LongPastedTextShowsItsEnd)
{
	const struct {
		const char* what;
		const char* piece;
	} cases[] = {
	    {"ASCII", "98-7.6+"},
	    {"accents, minus and times signs", "\u00e9\u22127\u00d78+"},
	};
	for (const auto& c : cases) {
		std::string text;
		while (text.size() < 100000)
			text += c.piece;
		text += "12+34.5*(6-7)/890";
		size_t endStart = text.size() - 3000;
		while ((static_cast<unsigned char>(text[endStart]) & 0xC0) == 0x80)
			endStart++;
		for (const float width : {220.0f, 4000.0f}) {
			MakeView(kDefaultDesc, kDefaultBase, BRect(0, 0, width, 140));
			EXPECT_LE(LargestDifference(StripShowing(text), StripShowing(text.substr(endStart))),
			          72)
			    << c.what << ", in a view " << width << " wide";
		}
	}
}

// A long text whose first letter is Hebrew runs right to left as a whole, with that letter at
// the right end and the numbers after it to its left, their end next to it: a digit typed at
// the end shows there.
TEST_F(DrawTest, LongTextStartingRightToLeftShowsItsLetterAndItsEnd)
{
	std::string text;
	while (text.size() < 100000)
		text += "98-7.6+";
	const QImage rightToLeft = StripShowing("\u05d0" + text);
	EXPECT_GT(LargestDifference(rightToLeft, StripShowing(text)), 64);
	Press("1");
	EXPECT_GT(LargestDifference(Image().copy(0, 0, Image().width(), 28), rightToLeft), 64)
	    << "the digit typed shows";
}

TEST_F(DrawTest, DisplayRectangleRedrawEqualsAFullOneWithinIt)
{
	Press("1 + 2");
	const QImage full = Image();
	fView->SetHighColor(255, 0, 255);
	fView->FillRect(fView->Bounds());
	fView->Draw(BRect(0, 0, 220, 28));
	const QImage strip = Image();
	// The strip's fill reaches the shared row y = 28, whose lines are drawn again; the keypad
	// below it is neither refilled nor drawn on.
	EXPECT_EQ(strip.copy(0, 0, 221, 29), full.copy(0, 0, 221, 29));
	EXPECT_EQ(strip.pixel(5, 35) | 0xff000000u, kMarker);
	EXPECT_EQ(strip.pixel(5, 56) | 0xff000000u, kMarker);
	EXPECT_EQ(strip.pixel(43, 70) | 0xff000000u, kMarker);
	EXPECT_FALSE(HasInk(strip, QRect(0, 29, 221, 112))) << "a label was drawn again";
}

TEST_F(DrawTest, UpdateBelowTheStripLeavesTheStripAlone)
{
	PaintStripMarker();
	fView->Draw(BRect(0, 60, 220, 140));
	EXPECT_EQ(Pixel(5, 5), kMarker);
	EXPECT_EQ(Pixel(0, 70), kLight);
}

TEST_F(DrawTest, UpdateFromTheSharedRowRepaintsBothParts)
{
	PaintStripMarker();
	fView->SetHighColor(255, 0, 255);
	fView->FillRect(BRect(0, 28, 220, 28));
	fView->Draw(BRect(0, 28, 220, 140));
	EXPECT_EQ(Pixel(5, 28), kLight);
	EXPECT_EQ(Pixel(5, 27), kDark) << "the display strip's dark lower border";
	EXPECT_EQ(Pixel(5, 5), kMarker);
}

TEST_F(DrawTest, BackspaceOnAnEmptyDisplayDrawsNothing)
{
	PaintStripMarker();
	Press("BS");
	EXPECT_EQ(Pixel(5, 5), kMarker);
	Press("7");
	EXPECT_EQ(Pixel(5, 5), kBlack);
}

// A view that counts how often it draws its strip.
class StripCountingView : public CalcView {
public:
	using CalcView::CalcView;
	void Draw(BRect updateRect) override
	{
		if (updateRect.top < 28)
			fStripDraws++;
		CalcView::Draw(updateRect);
	}
	int fStripDraws = 0;
};

// The equals key shows a result or "error!" with one drawing of the strip, the same pixels as
// the text shown any other way.
TEST_F(DrawTest, EqualsDrawsItsResultOrErrorOnce)
{
	auto* view = new StripCountingView(BRect(0, 0, 220, 140), kDefaultDesc, kDefaultBase);
	AdoptView(view);
	for (const char* keys : {"2 * 3", "1 / 0", "7 ("}) {
		SCOPED_TRACE(keys);
		Press("C");
		Press(keys);
		PaintStripMarker();
		view->fStripDraws = 0;
		Press("=");
		EXPECT_EQ(view->fStripDraws, 1);
		const std::string shown = Display();
		const QImage strip = Image().copy(0, 0, Image().width(), 28);
		EXPECT_EQ(strip, StripShowing(shown)) << shown;
	}
}

TEST_F(DrawTest, TransparentBaseColourPaintsOpaque)
{
	MakeView(kDefaultDesc, {128, 128, 128, 0});
	EXPECT_EQ(Image().pixel(5, 35), qRgba(128, 128, 128, 255));
	EXPECT_EQ(Image().pixel(0, 70), qRgba(160, 160, 160, 255));
	EXPECT_EQ(Image().pixel(43, 70), qRgba(96, 96, 96, 255));
}

TEST_F(DrawTest, OneColumnHasNoInnerVerticalLines)
{
	BMessage archive;
	ASSERT_EQ(fView->Archive(&archive), B_OK);
	ASSERT_EQ(archive.ReplaceInt16("cols", 1), B_OK);
	AdoptView(static_cast<CalcView*>(CalcView::Instantiate(&archive)));
	ASSERT_EQ(fView->Columns(), 1);
	EXPECT_EQ(Pixel(0, 70), kLight);
	EXPECT_EQ(Pixel(220, 70), kDark);
	for (int x : {43, 44, 87, 88, 131, 132, 175, 176})
		EXPECT_EQ(Pixel(x, 70), kBase) << "column " << x;
}

TEST_F(DrawTest, FontsFollowTheViewSize)
{
	const int small = InkHeight(Image(), QRect(1, 29, 42, 26));
	MakeView(kDefaultDesc, kDefaultBase, BRect(0, 0, 440, 280));
	const int large = InkHeight(Image(), QRect(2, 57, 84, 54));
	ASSERT_GT(small, 0);
	EXPECT_NEAR(double(large) / small, 2.0, 0.25) << small << " rows of ink, then " << large;
}

} // namespace
