// Drawing into a view's backing image, read back pixel by pixel: rectangles and lines with both
// edges, colours drawn opaque in copy mode, patterns, text inside its box, the platform's own
// redraws and the copy that reaches the screen.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/interface/BFont.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

constexpr QRgb sWhite = 0xffffffff;
constexpr QRgb sRed = 0xffff0000;
constexpr QRgb sBlack = 0xff000000;
constexpr QRgb sGreen = 0xff00ff00;
constexpr QRgb sBlue = 0xff0000ff;

class DrawingTest : public ShownViewFixture {
protected:
	// The pixel at (x, y) of units of what the view's window last put on the screen, as opaque
	// RGB: the offscreen platform's copy of the window's backing store.
	QRgb ScreenPixel(int x, int y) const
	{
		QWidget* widget = QtAccess::Widget(fView);
		const QImage screen = widget->screen()->grabWindow(widget->window()->winId()).toImage();
		const QPoint at = widget->mapTo(widget->window(), QPoint(x, y));
		return UnitPixel(screen, at.x(), at.y());
	}

	// Runs drawing with the window locked, as inside a hook.
	void Paint(const std::function<void(BView*)>& drawing)
	{
		fWindow->Lock();
		drawing(fView);
		fWindow->Unlock();
	}

	// Fills rect (units) with one opaque colour, with the window locked.
	void PaintFill(BRect rect, uint8 red, uint8 green, uint8 blue)
	{
		Paint([&](BView* view) {
			view->SetHighColor(red, green, blue);
			view->FillRect(rect);
		});
	}
};

// The rectangle as passed to FillRect, in view coordinates, and the block of pixels it must
// colour, whose corners are both part of it.
struct RectCase {
	BRect rect;
	QRect pixels;
};

class FillRectTest : public DrawingTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(FillRectTest, CoversBothEdgesAndNothingOutside)
{
	const RectCase& c = GetParam();
	PaintFill(c.rect, 255, 0, 0);
	for (int y = c.pixels.top() - 1; y <= c.pixels.bottom() + 1; ++y) {
		for (int x = c.pixels.left() - 1; x <= c.pixels.right() + 1; ++x) {
			const QRgb expected = c.pixels.contains(x, y) ? sRed : sWhite;
			EXPECT_EQ(Pixel(x, y), expected) << "at " << x << ", " << y;
		}
	}
}

// The third case fixes the rounding: each edge goes to the nearest pixel and a half goes up, so
// 10.4 becomes 10, 20.5 becomes 21, 12.5 becomes 13 and 22.49 becomes 22. The second has width and
// height 0 and still covers one pixel. In the last, the ring of white around the block takes in
// column 220 and row 140, the last ones of the view.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, FillRectTest,
    ::testing::Values(
        RectCase{BRect(10, 20, 13, 22), QRect(QPoint(10, 20), QPoint(13, 22))},
        RectCase{BRect(5, 5, 5, 5), QRect(QPoint(5, 5), QPoint(5, 5))},
        RectCase{BRect(10.4f, 20.5f, 12.5f, 22.49f), QRect(QPoint(10, 21), QPoint(13, 22))},
        RectCase{BRect(200, 130, 219, 139), QRect(QPoint(200, 130), QPoint(219, 139))}));

TEST_F(DrawingTest, FillReachesTheLastPixelOfTheBounds)
{
	PaintFill(fView->Bounds(), 255, 0, 0);
	EXPECT_EQ(Image().width(), 221 * Image().devicePixelRatio());
	EXPECT_EQ(Pixel(220, 140), sRed);
	EXPECT_EQ(Pixel(0, 0), sRed);
}

TEST_F(DrawingTest, InvalidRectangleDrawsNothing)
{
	PaintFill(BRect(10, 10, 9, 20), 255, 0, 0);
	EXPECT_EQ(Pixel(10, 10), sWhite);
	EXPECT_EQ(Pixel(9, 10), sWhite);
}

TEST_F(DrawingTest, AlphaZeroIsOpaqueInCopyMode)
{
	Paint([](BView* view) {
		view->SetDrawingMode(B_OP_COPY);
		view->SetHighColor(128, 128, 128, 0);
		view->FillRect(BRect(0, 0, 20, 20));
	});
	const QImage image = Image();
	// The raw pixel is compared without masking, so the alpha of 255 is part of what is tested.
	EXPECT_EQ(image.pixel(10, 10), qRgba(128, 128, 128, 255));
}

// A line from start to end, with sample pixels that it must colour and neighbours that it must
// leave white.
struct LineCase {
	BPoint start;
	BPoint end;
	std::vector<QPoint> covered;
	std::vector<QPoint> uncovered;
};

class LineTest : public DrawingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, CoversBothEndPoints)
{
	const LineCase& c = GetParam();
	Paint([&](BView* view) {
		view->BeginLineArray(1);
		// The colour has alpha 0, yet the line must come out black. Blended by its alpha it would
		// leave the white ground as it was.
		view->AddLine(c.start, c.end, make_color(0, 0, 0, 0));
		view->EndLineArray();
	});
	for (const QPoint& p : c.covered)
		EXPECT_EQ(Pixel(p.x(), p.y()), sBlack) << "at " << p.x() << ", " << p.y();
	for (const QPoint& p : c.uncovered)
		EXPECT_EQ(Pixel(p.x(), p.y()), sWhite) << "at " << p.x() << ", " << p.y();
}

// The first case samples the columns on both sides and the row above the start, so the line must
// be one pixel wide and not begin early. The third runs from bottom to top, which must not lose
// either end. The last has equal ends and gives a single pixel with its four neighbours white.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(
        LineCase{BPoint(43, 28),
                 BPoint(43, 140),
                 {{43, 28}, {43, 80}, {43, 140}},
                 {{42, 80}, {44, 80}, {43, 27}}},
        LineCase{BPoint(0, 27), BPoint(220, 27), {{0, 27}, {220, 27}}, {{0, 26}, {0, 28}}},
        LineCase{BPoint(220, 140), BPoint(220, 28), {{220, 140}, {220, 28}}, {{219, 100}}},
        LineCase{BPoint(10, 10),
                 BPoint(20, 20),
                 {{10, 10}, {15, 15}, {20, 20}},
                 {{21, 21}, {9, 9}, {15, 10}}},
        LineCase{BPoint(7, 7), BPoint(7, 7), {{7, 7}}, {{6, 7}, {8, 7}, {7, 6}, {7, 8}}}));

TEST_F(DrawingTest, LaterLinesLieOnTop)
{
	Paint([](BView* view) {
		// Room for four lines is asked for but two are added, so an array that is not full must
		// draw as well.
		view->BeginLineArray(4);
		view->AddLine(BPoint(0, 50), BPoint(100, 50), make_color(255, 0, 0));
		view->AddLine(BPoint(50, 0), BPoint(50, 100), make_color(0, 0, 0));
		view->EndLineArray();
	});
	// The lines cross at (50, 50), where the second one wins. The pixel to its left belongs to the
	// first line alone.
	EXPECT_EQ(Pixel(50, 50), sBlack);
	EXPECT_EQ(Pixel(49, 50), sRed);
}

TEST_F(DrawingTest, PatternTakesHighAndLowColours)
{
	Paint([](BView* view) {
		view->SetHighColor(255, 0, 0);
		view->SetLowColor(0, 0, 0);
		view->FillRect(BRect(0, 0, 7, 7), B_MIXED_COLORS);
	});
	// The pattern alternates pixel by pixel: where x + y is even the high colour shows, where it
	// is odd the low colour.
	EXPECT_EQ(Pixel(0, 0), sRed);
	EXPECT_EQ(Pixel(1, 0), sBlack);
	EXPECT_EQ(Pixel(0, 1), sBlack);
	EXPECT_EQ(Pixel(1, 1), sRed);
}

TEST_F(DrawingTest, OverModeLeavesThePatternsLowPixels)
{
	Paint([](BView* view) {
		view->SetDrawingMode(B_OP_OVER);
		view->SetHighColor(255, 0, 0);
		view->SetLowColor(0, 0, 0);
		view->FillRect(BRect(0, 0, 7, 7), B_MIXED_COLORS);
		// This pattern consists of low pixels only, so in over mode the whole fill leaves no
		// trace.
		view->FillRect(BRect(10, 0, 17, 7), B_SOLID_LOW);
	});
	EXPECT_EQ(Pixel(0, 0), sRed);
	EXPECT_EQ(Pixel(1, 0), sWhite);
	EXPECT_EQ(Pixel(12, 3), sWhite);
}

TEST_F(DrawingTest, TextLiesInsideItsBox)
{
	constexpr float kSize = 16.8f;
	const BPoint baseline(20, 50.4f);
	float width = 0;
	Paint([&](BView* view) {
		view->SetHighColor(0, 0, 0);
		// On a black ground, each pixel that is not black must come from the text, including the
		// faint ones at the edges of the glyphs.
		view->FillRect(view->Bounds());
		view->SetFont(be_bold_font);
		view->SetFontSize(kSize);
		view->SetHighColor(255, 255, 255, 0);
		width = view->StringWidth("8+");
		view->DrawString("8+", baseline);
	});
	BFont font = *be_bold_font;
	font.SetSize(kSize);
	const QFontMetricsF metrics(ReferenceQFont(font));
	const qreal scale = ReferenceScale(font);
	// The baseline lies inside the box: the ascent reaches up from it and the descent down. The
	// scale turns the metrics of the reference font into view units, and one unit is added on each
	// side for the soft edges.
	const QRectF box(baseline.x - 1, baseline.y - metrics.ascent() * scale - 1, width + 2,
	                 (metrics.ascent() + metrics.descent()) * scale + 2);
	int lit = 0;
	for (int y = 0; y <= 140; ++y) {
		for (int x = 0; x <= 220; ++x) {
			if (Pixel(x, y) == sBlack)
				continue;
			++lit;
			// The centre of the pixel is tested, half a unit in from its corner.
			EXPECT_TRUE(box.contains(x + 0.5, y + 0.5))
			    << "text pixel outside its box at " << x << ", " << y;
		}
	}
	// Without these two checks a text that was not drawn at all would pass, as the loop would find
	// no pixel to test. The width must exceed 16.8 * 0.8 = 13.44 units for the two characters.
	EXPECT_GT(lit, 20);
	EXPECT_GT(width, kSize * 0.8f);
}

// In copy mode a glyph's edges blend white against the low colour (blue), not against the red
// below, so drawing the text again over itself changes no pixel. Over mode blends against the
// image.
TEST_F(DrawingTest, CopyModeTextBlendsAgainstTheLowColourAndRedrawsAlike)
{
	auto draw = [&](drawing_mode mode) {
		Paint([&](BView* view) {
			view->SetDrawingMode(mode);
			view->SetFont(be_bold_font);
			view->SetFontSize(16.8f);
			view->SetHighColor(255, 255, 255);
			view->SetLowColor(0, 0, 255);
			view->DrawString("8+x", BPoint(20.3f, 50.4f));
		});
	};
	auto fillRed = [&] { PaintFill(fView->Bounds(), 255, 0, 0); };
	fillRed();
	draw(B_OP_COPY);
	const QImage once = Image();
	int inked = 0;
	for (int y = 0; y < once.height(); ++y) {
		for (int x = 0; x < once.width(); ++x) {
			const QRgb pixel = once.pixel(x, y) | 0xff000000u;
			if (pixel == sRed)
				continue;
			++inked;
			EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qBlue(pixel) == 255)
			    << "not between blue and white at " << x << ", " << y;
		}
	}
	EXPECT_GT(inked, 20);
	draw(B_OP_COPY);
	EXPECT_EQ(Image(), once);

	fillRed();
	draw(B_OP_OVER);
	const QImage over = Image();
	draw(B_OP_OVER);
	EXPECT_NE(Image(), over) << "over mode blends the edges against what is there";
}

// Copy-mode text over its own low colour (the usual case, drawn straight into the image) gives
// the same ink as over anything else (drawn through layers), also where only the glyphs' ink,
// not the whole line box, lies on the low colour, or where another colour crosses the ink: the
// pixels outside the ink keep what was under it.
TEST_F(DrawingTest, CopyModeTextInksAlikeOverItsLowColourAndOverAnythingElse)
{
	// Fills the view by under, then draws the text in copy mode with blue as its low colour.
	auto drawOver = [&](const std::function<void(BView*)>& under) {
		Paint([&](BView* view) {
			under(view);
			view->SetDrawingMode(B_OP_COPY);
			view->SetFont(be_bold_font);
			view->SetFontSize(16.8f);
			view->SetHighColor(255, 255, 255);
			view->SetLowColor(0, 0, 255);
			view->DrawString("8+x", BPoint(20.3f, 50.4f));
			view->SetDrawingMode(B_OP_OVER);
		});
		return Image();
	};
	auto fill = [](rgb_color color, BRect rect = BRect()) {
		return [color, rect](BView* view) {
			view->SetHighColor(color);
			view->FillRect(rect.IsValid() ? rect : view->Bounds());
		};
	};
	const rgb_color blue = make_color(0, 0, 255);
	const rgb_color red = make_color(255, 0, 0);
	const QImage overBlue = drawOver(fill(blue));
	QRect ink;
	for (int y = 0; y < overBlue.height(); ++y)
		for (int x = 0; x < overBlue.width(); ++x)
			if ((overBlue.pixel(x, y) | 0xff000000u) != sBlue)
				ink |= QRect(x, y, 1, 1);
	ASSERT_FALSE(ink.isEmpty());
	const qreal dpr = overBlue.devicePixelRatio();
	// The ink's box with three pixels to spare, in units: less than the line box above the "8".
	const BRect aroundInk(float((ink.left() - 3) / dpr), float((ink.top() - 3) / dpr),
	                      float((ink.right() + 3) / dpr), float((ink.bottom() + 3) / dpr));
	const float middle = float(ink.center().y() / dpr);
	const struct {
		const char* name;
		std::function<void(BView*)> under;
	} cases[] = {
	    {"red", fill(red)},
	    {"blue round the ink in red",
	     [&](BView* view) {
		     fill(red)(view);
		     fill(blue, aroundInk)(view);
	     }},
	    {"blue crossed by red",
	     [&](BView* view) {
		     fill(blue)(view);
		     fill(red, BRect(0, middle, 220, middle))(view);
	     }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// What lies under the text, and the text over it.
		Paint(c.under);
		const QImage under = Image();
		const QImage over = drawOver(c.under);
		for (int y = 0; y < over.height(); ++y) {
			for (int x = 0; x < over.width(); ++x) {
				const QRgb reference = overBlue.pixel(x, y) | 0xff000000u;
				const QRgb expected =
				    reference == sBlue ? under.pixel(x, y) | 0xff000000u : reference;
				ASSERT_EQ(over.pixel(x, y) | 0xff000000u, expected) << "at " << x << ", " << y;
			}
		}
	}
}

// Text is painted through a view of the image's pixels that lasts from one drawing to the next:
// a copy of the image taken between two drawings keeps what it showed, and after a resize the
// text goes into the new image.
TEST_F(DrawingTest, TextGoesIntoTheCurrentImageOnly)
{
	auto drawEights = [&](BPoint at) {
		Paint([&](BView* view) {
			view->SetHighColor(255, 0, 0);
			view->SetFont(be_bold_font);
			view->SetFontSize(20);
			view->DrawString("88", at);
		});
	};
	// Whether a red pixel lies in the box, given in units.
	auto inked = [](const QImage& image, QRect units) {
		const qreal dpr = image.devicePixelRatio();
		// Built from two corners, because the right and bottom of a QRect belong to it. At a ratio
		// of 2 the columns 120 to 159 become 240 to 318.
		const QRect box(QPoint(qRound(units.left() * dpr), qRound(units.top() * dpr)),
		                QPoint(qRound(units.right() * dpr), qRound(units.bottom() * dpr)));
		for (int y = box.top(); y <= box.bottom(); ++y)
			for (int x = box.left(); x <= box.right(); ++x)
				if ((image.pixel(x, y) | 0xff000000u) == sRed)
					return true;
		return false;
	};
	drawEights(BPoint(20, 60));
	// A QImage shares its pixels with its copies until one of them is written through Qt, so this
	// one may still refer to the view's memory. The copy() below has pixels of its own and serves
	// as the record of what was shown.
	const QImage taken = QtAccess::BackingImage(fView);
	const QImage takenPixels = taken.copy();
	drawEights(BPoint(120, 60));
	EXPECT_EQ(taken, takenPixels) << "the drawing reached a copy of the image";
	EXPECT_TRUE(inked(Image(), QRect(120, 40, 40, 25)));

	Paint([](BView* view) { view->ResizeTo(300, 200); });
	ASSERT_EQ(Image().width(), qRound(301 * Image().devicePixelRatio()));
	// The position lies outside the old image of 221 x 141 units, so red can only be found here if
	// the text went into the enlarged one.
	drawEights(BPoint(250, 190));
	EXPECT_TRUE(inked(Image(), QRect(250, 170, 40, 25)));
}

TEST_F(DrawingTest, FontSizesAreFractionalUnits)
{
	BFont small = *be_bold_font;
	small.SetSize(16.8f);
	BFont large = *be_bold_font;
	large.SetSize(33.6f);
	const float smallWidth = small.StringWidth("1234567890");
	const float largeWidth = large.StringWidth("1234567890");
	EXPECT_FLOAT_EQ(largeWidth / smallWidth, 2.0f);
	BFont nearby = small;
	nearby.SetSize(17.4f);
	// 16.8 and 17.4 would both round to 17, so a wider text proves that sizes are not rounded to
	// whole numbers. The ratio above could not show that, as 17 and 34 also differ by a factor of
	// 2.
	EXPECT_GT(nearby.StringWidth("1234567890"), smallWidth);
	font_height smallHeight, largeHeight;
	small.GetHeight(&smallHeight);
	large.GetHeight(&largeHeight);
	// The ascent must exceed 16.8 * 0.6 = 10.08 units.
	EXPECT_GT(smallHeight.ascent, 16.8f * 0.6f);
	EXPECT_GT(smallHeight.descent, 0);
	EXPECT_FLOAT_EQ(largeHeight.ascent, 2 * smallHeight.ascent);
	EXPECT_FLOAT_EQ(largeHeight.descent, 2 * smallHeight.descent);
}

// As when the desktop's font setting changes while the program runs.
TEST_F(DrawingTest, TextFollowsAChangeOfTheApplicationFont)
{
	BFont font = *be_bold_font;
	font.SetSize(16.8f);
	const char* const text = "Wide iiii MMMM";
	const QString family = QFontInfo(ReferenceQFont(font)).family();
	const float width = font.StringWidth(text);
	const QFont original = QGuiApplication::font();
	QFont serif = original;
	serif.setFamily(QStringLiteral("DejaVu Serif"));
	// QFontInfo tells which family is really used, not which was asked for. If the serif family is
	// not installed and Qt falls back to the same one, there is no change to observe.
	if (QFontInfo(serif).family() == QFontInfo(original).family())
		GTEST_SKIP() << "no second font family to change to";

	// The font belongs to the whole process, so it is changed only while the two values are taken
	// and put back before they are checked.
	QGuiApplication::setFont(serif);
	const QString changedFamily = QFontInfo(ReferenceQFont(font)).family();
	const float changedWidth = font.StringWidth(text);
	QGuiApplication::setFont(original);
	EXPECT_EQ(changedFamily, QFontInfo(serif).family());
	EXPECT_NE(changedWidth, width);
	// The same BFont must also follow the change back, so nothing may be kept from the time of the
	// serif font.
	EXPECT_EQ(QFontInfo(ReferenceQFont(font)).family(), family);
	EXPECT_FLOAT_EQ(font.StringWidth(text), width);
}

TEST_F(DrawingTest, ScreenShowsTheBackingImage)
{
	PaintFill(BRect(30, 40, 60, 70), 0, 0, 255);
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(45, 55) == sBlue; }));
	EXPECT_EQ(ScreenPixel(29, 55), sWhite);
	EXPECT_EQ(ScreenPixel(60, 70), sBlue);
	EXPECT_EQ(ScreenPixel(61, 70), sWhite);
}

// The image asks Qt once for the box around the changes before a paint event: what comes after
// that paint event is asked for again, also inside the box, and changes apart from each other
// both reach the screen.
TEST_F(DrawingTest, EveryChangeReachesTheScreen)
{
	PaintFill(BRect(10, 10, 100, 100), 0, 0, 255);
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(50, 50) == sBlue; }));
	PaintFill(BRect(40, 40, 60, 60), 255, 0, 0);
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(50, 50) == sRed; }));
	EXPECT_EQ(ScreenPixel(39, 50), sBlue);

	Paint([](BView* view) {
		view->SetHighColor(0, 255, 0);
		view->FillRect(BRect(0, 0, 5, 5));
		view->FillRect(BRect(120, 120, 125, 125));
		view->SetHighColor(0, 0, 0);
		view->FillRect(BRect(50, 50, 52, 52));
	});
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(122, 122) == sGreen; }));
	EXPECT_EQ(ScreenPixel(2, 2), sGreen);
	EXPECT_EQ(ScreenPixel(51, 51), sBlack);
	EXPECT_EQ(ScreenPixel(53, 53), sRed);
}

// Readying glyphs draws nothing into any view, changes nothing the text draws afterwards, and
// the readying, which runs later, outlives the view that asked for it.
TEST_F(DrawingTest, PreparedGlyphsLeaveTheViewAsItWasAndOutliveIt)
{
	auto drawText = [](BView* view) {
		view->SetFont(be_bold_font);
		view->SetFontSize(16.8f);
		view->SetHighColor(255, 255, 255);
		view->SetLowColor(0, 0, 255);
		view->DrawString("8+x", BPoint(20.3f, 50.4f));
	};
	Paint([&](BView* view) {
		view->SetHighColor(0, 0, 255);
		view->FillRect(view->Bounds());
		drawText(view);
	});
	const QImage unprepared = Image();
	Paint([](BView* view) {
		view->SetHighColor(0, 0, 255);
		view->FillRect(view->Bounds());
		view->SetFontSize(16.8f);
		view->PrepareGlyphs("8+x");
		view->PrepareGlyphs("");
		view->PrepareGlyphs(nullptr);
	});
	const QImage filled = Image();
	ProcessEvents();
	EXPECT_EQ(Image(), filled);
	Paint(drawText);
	EXPECT_EQ(Image(), unprepared);

	auto* gone = new RecordingView(BRect(0, 0, 50, 50), "gone");
	fWindow->Lock();
	fWindow->AddChild(gone);
	gone->SetFontSize(30);
	gone->PrepareGlyphs("0123456789");
	fWindow->RemoveChild(gone);
	fWindow->Unlock();
	delete gone;
	ProcessEvents();
}

TEST_F(DrawingTest, DrawingOutsideAWindowDoesNothing)
{
	// This view is never added to a window. Its drawing calls must be harmless and must not create
	// an image.
	RecordingView loose(BRect(0, 0, 10, 10), "loose");
	loose.SetHighColor(255, 0, 0);
	loose.FillRect(loose.Bounds());
	loose.BeginLineArray(1);
	loose.AddLine(BPoint(0, 0), BPoint(5, 5), make_color(0, 0, 0));
	loose.EndLineArray();
	EXPECT_TRUE(QtAccess::BackingImage(&loose).isNull());
}

struct EraseCase {
	rgb_color viewColor;
	QRgb expected;
};

class PlatformRedrawTest : public ::testing::TestWithParam<EraseCase> {};

// The first Show draws the whole view once, after erasing it with the view colour unless that
// is transparent.
TEST_P(PlatformRedrawTest, FirstShowErasesThenDrawsTheBounds)
{
	RecordingWindow window(BRect(10, 10, 110, 60));
	auto* view = new RecordingView(BRect(0, 0, 100, 50), "erased");
	view->SetViewColor(GetParam().viewColor);
	// Has to be set before Show, which already runs the first drawing.
	view->painter = [](BView* self) {
		self->SetHighColor(255, 0, 0);
		self->FillRect(BRect(0, 0, 9, 9));
	};
	window.AddChild(view);
	EXPECT_TRUE(view->draws.empty());
	window.Show();
	ASSERT_EQ(view->draws.size(), 1u);
	EXPECT_EQ(view->draws[0], BRect(0, 0, 100, 50));
	const QImage image = QtAccess::BackingImage(view);
	EXPECT_EQ(image.pixel(5, 5), sRed);
	// The point lies outside the red square of 0 to 9, so it shows what the erasing left there.
	EXPECT_EQ(image.pixel(50, 30) | 0xff000000u, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ViewColours, PlatformRedrawTest,
                         ::testing::Values(EraseCase{make_color(0, 0, 255), sBlue},
                                           EraseCase{B_TRANSPARENT_32_BIT, sWhite}));

TEST(ViewWithoutWillDraw, IsFilledWithItsViewColourAndNeverDrawn)
{
	RecordingWindow window(BRect(10, 10, 110, 60));
	auto* view = new RecordingView(BRect(0, 0, 100, 50), "plain", B_FOLLOW_ALL_SIDES, 0);
	view->SetViewColor(0, 255, 0);
	window.AddChild(view);
	window.Show();
	EXPECT_TRUE(view->draws.empty());
	EXPECT_EQ(QtAccess::BackingImage(view).pixel(50, 25), sGreen);
}

} // namespace
