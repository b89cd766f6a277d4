// The keypad's pixels at the device pixel ratio this process runs at (CTest runs it at 1, 1.25,
// 1.5, 1.75, 2, 2.5 and 3): after any use, the keypad is what a fresh view of its size and
// colour shows; every bevel line and grip dot of the handle is as wide as a unit pixel; the
// outer lines reach the view's edges, and each light line meets the dark line before it.
#include "tests/view/ViewTestSupport.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BDragger.h"
#include "platform/qt/QtAccess.h"

void PrintTo(const BRect& rect, std::ostream* out)
{
	*out << rect.Width() << " x " << rect.Height();
}

namespace {

constexpr QRgb kHandleLight = qRgb(255, 255, 255);
constexpr QRgb kHandleShadow = qRgb(128, 128, 128);
constexpr QRgb kHandleGrip = qRgb(64, 64, 64);

// A line one unit wide covers the device pixels of its unit pixel: at a fractional ratio one of
// the two whole numbers around it, by where the pixel lies.
std::vector<int> UnitPixelWidths(const QImage& image)
{
	const qreal dpr = image.devicePixelRatio();
	const int narrow = std::max(1, static_cast<int>(std::floor(dpr)));
	const int wide = std::max(1, static_cast<int>(std::ceil(dpr)));
	return narrow == wide ? std::vector<int>{narrow} : std::vector<int>{narrow, wide};
}

// Whether every value of values is one of allowed.
bool AllAmong(const std::vector<int>& values, const std::vector<int>& allowed)
{
	return std::all_of(values.begin(), values.end(), [&](int value) {
		return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
	});
}

bool Is(const QImage& image, int x, int y, QRgb colour)
{
	return (image.pixel(x, y) | 0xff000000u) == colour;
}

// The lengths of the runs of one colour along a row (or a column) of device pixels.
std::vector<int> Runs(const QImage& image, int index, bool alongRow, QRgb colour)
{
	std::vector<int> runs;
	const int length = alongRow ? image.width() : image.height();
	int run = 0;
	for (int i = 0; i <= length; ++i) {
		const bool inside =
		    i < length && (alongRow ? Is(image, i, index, colour) : Is(image, index, i, colour));
		if (inside) {
			++run;
		} else if (run > 0) {
			runs.push_back(run);
			run = 0;
		}
	}
	return runs;
}

struct ColourRun {
	QRgb colour;
	int length;
};

// The runs of colours along a row (or a column) of device pixels, in order.
std::vector<ColourRun> ColourRuns(const QImage& image, int index, bool alongRow)
{
	std::vector<ColourRun> runs;
	const int length = alongRow ? image.width() : image.height();
	for (int i = 0; i < length; ++i) {
		const QRgb colour = (alongRow ? image.pixel(i, index) : image.pixel(index, i)) | 0xff000000u;
		if (!runs.empty() && runs.back().colour == colour)
			++runs.back().length;
		else
			runs.push_back({colour, 1});
	}
	return runs;
}

// The number of pixels in each 4-connected patch of one colour.
std::vector<int> PatchSizes(QImage image, QRgb colour)
{
	std::vector<int> sizes;
	for (int y = 0; y < image.height(); ++y) {
		for (int x = 0; x < image.width(); ++x) {
			if (!Is(image, x, y, colour))
				continue;
			int size = 0;
			std::vector<QPoint> open = {QPoint(x, y)};
			image.setPixel(x, y, 0);
			while (!open.empty()) {
				const QPoint p = open.back();
				open.pop_back();
				++size;
				for (QPoint next :
				     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
					if (image.rect().contains(next) && Is(image, next.x(), next.y(), colour)) {
						image.setPixel(next, 0);
						open.push_back(next);
					}
				}
			}
			sizes.push_back(size);
		}
	}
	return sizes;
}

// One thing a user does to the view.
struct Step {
	enum Kind { kPress, kType, kPaste, kCut, kDropText, kDropColour, kResize } kind;
	std::string text;
	rgb_color colour = {};
	float width = 0;
	float height = 0;
};

Step Press(std::string labels)
{
	return {Step::kPress, std::move(labels)};
}
Step Type(std::string bytes)
{
	return {Step::kType, std::move(bytes)};
}
Step PasteText(std::string text)
{
	return {Step::kPaste, std::move(text)};
}
Step Cut()
{
	return {Step::kCut, {}};
}
Step DropText(std::string text)
{
	return {Step::kDropText, std::move(text)};
}
Step DropColour(rgb_color colour)
{
	return {Step::kDropColour, {}, colour};
}
// To a size in parts of the starting one.
Step Resize(float widthFactor, float heightFactor)
{
	return {Step::kResize, {}, {}, widthFactor, heightFactor};
}

struct Sequence {
	const char* name;
	std::vector<Step> steps;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
	*out << sequence.name;
}

const Sequence sSequences[] = {
    {"keysEvaluationsAndAPaste",
     {Press("7 8 9 + 4 5 6 = * 2 - 1 0 / 5 = C ( 1 + 2 ) * 3 ="),
      Press("BS BS 5 . 2 5 + 0 . 7 5 ="), PasteText("12*3"), Press("+ 1 ( ) BS BS 9 BS")}},
    {"typedBytesAndErrors", {Type("12+34*5\n"), Type("\x08\x08(("), Type("\n"), Type("1/0\n")}},
    {"longPasteThenKeys", {PasteText(std::string(500, '7') + "+1"), Press("= + 1 ="), Cut()}},
    {"dropsOfTextAndColour",
     {DropText("2^10"), Press("="), DropColour({200, 10, 20, 255}), Press("+ 1"),
      DropColour({128, 128, 128, 0}), Press("=")}},
    {"resizesBetweenKeys",
     {Press("1 + 2"), Resize(1.5f, 1.25f), Press("= * 3"), Resize(0.75f, 1.1f), Press("="),
      Resize(1, 1), Press("C 4")}},
};

int DifferingPixels(const QImage& a, const QImage& b)
{
	if (a.size() != b.size())
		return a.width() * a.height();
	int count = 0;
	for (int y = 0; y < a.height(); ++y) {
		for (int x = 0; x < a.width(); ++x)
			count += a.pixel(x, y) != b.pixel(x, y);
	}
	return count;
}

// A starting size and a sequence.
using SequenceCase = std::tuple<BRect, Sequence>;

class UsedKeypadTest : public CalcViewFixture, public testing::WithParamInterface<SequenceCase> {
protected:
	void Do(const Step& step, BRect start)
	{
		switch (step.kind) {
		case Step::kPress:
			CalcViewFixture::Press(step.text);
			break;
		case Step::kType:
			for (char byte : step.text)
				fView->KeyDown(&byte, 1);
			break;
		case Step::kPaste:
		case Step::kDropText:
		case Step::kDropColour: {
			BMessage data(B_MIME_DATA);
			if (step.kind == Step::kDropColour)
				data.AddData("RGBColor", B_RGB_COLOR_TYPE, &step.colour, sizeof(step.colour));
			else
				data.AddData("text/plain", B_MIME_TYPE, step.text.data(),
				             ssize_t(step.text.size()));
			if (step.kind == Step::kPaste) {
				fView->Paste(&data);
				break;
			}
			const BRect bounds = fView->Bounds();
			const BPoint onKeypad(bounds.Width() / 2, bounds.Height() * 0.6f);
			data.SetDropInfo(fView->ConvertToScreen(onKeypad), BPoint(0, 0), true);
			fView->MessageReceived(&data);
			break;
		}
		case Step::kCut: {
			BMessage cut(B_CUT);
			fView->MessageReceived(&cut);
			break;
		}
		case Step::kResize:
			fView->ResizeTo(std::round(start.Width() * step.width),
			                std::round(start.Height() * step.height));
			break;
		}
	}

	// The archive of a fresh view of that grid.
	static BMessage Archived(BRect frame, const char* desc, int16 columns, int16 rows)
	{
		BMessage archive;
		CalcView(frame, desc, kDefaultBase).Archive(&archive, true);
		archive.ReplaceInt16("cols", columns);
		archive.ReplaceInt16("rows", rows);
		return archive;
	}

	// How many keypad pixels of the view rebuilt from archive differ, after the steps, from a
	// view rebuilt afresh at its last size and in its last colour.
	int PixelsChangedByUse(BMessage archive, BRect frame, const std::vector<Step>& steps)
	{
		auto rebuilt = [&] { return static_cast<CalcView*>(CalcView::Instantiate(&archive)); };
		AdoptView(rebuilt());
		for (const Step& step : steps)
			Do(step, frame);
		const BRect bounds = fView->Bounds();
		const QImage used = Keypad(Image(), bounds.Height());
		const rgb_color base = fView->BaseColor();
		archive.ReplaceRect("_frame", bounds);
		archive.ReplaceData("rgbBaseColor", B_RGB_COLOR_TYPE, &base, sizeof(base));
		AdoptView(rebuilt());
		const QImage fresh = Keypad(Image(), bounds.Height());
		EXPECT_FALSE(fresh.isNull());
		return DifferingPixels(used, fresh);
	}

	// The device rows of the keypad: from its top row, the light line at y = display height.
	static QImage Keypad(const QImage& image, float height)
	{
		const int top = static_cast<int>(std::floor(height * 0.2f * image.devicePixelRatio()));
		return image.copy(0, top, image.width(), image.height() - top);
	}
};

TEST_P(UsedKeypadTest, IsWhatAFreshViewShows)
{
	const auto& [frame, sequence] = GetParam();
	EXPECT_EQ(PixelsChangedByUse(Archived(frame, kDefaultDesc, 5, 4), frame, sequence.steps), 0);
}

// Keys of the largest grid are so small that the strip's updates draw the first rows' labels
// again, over themselves.
TEST_P(UsedKeypadTest, OfTheLargestGridIsWhatAFreshViewShows)
{
	const auto& [frame, sequence] = GetParam();
	std::string desc;
	for (int key = 0; key < CalcView::kMaxGridSide * CalcView::kMaxGridSide; key++)
		desc += std::string(1, "1+2=3*"[key % 6]) + " ";
	const BMessage archive =
	    Archived(frame, desc.c_str(), CalcView::kMaxGridSide, CalcView::kMaxGridSide);
	EXPECT_EQ(PixelsChangedByUse(archive, frame, sequence.steps), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, UsedKeypadTest,
                         testing::Combine(testing::Values(BRect(0, 0, 220, 140),
                                                          BRect(0, 0, 1100, 700)),
                                          testing::ValuesIn(sSequences)),
                         [](const auto& info) {
	                         return std::string(std::get<1>(info.param).name) + "At" +
	                                std::to_string(int(std::get<0>(info.param).Width()));
                         });

struct GridCase {
	BRect frame;
	int columns;
	int rows;
};

void PrintTo(const GridCase& grid, std::ostream* out)
{
	*out << grid.frame.Width() << " x " << grid.frame.Height();
}

// Vertical lines are read along a row a tenth of a key below the first row's top edge,
// horizontal ones along a column a tenth of a key right of the left edge: clear of labels.
class LineWidthTest : public CalcViewFixture, public testing::WithParamInterface<GridCase> {
protected:
	void SetUp() override
	{
		CalcViewFixture::SetUp();
		const GridCase& grid = GetParam();
		MakeView(kDefaultDesc, kDefaultBase, grid.frame);
		fImage = Image();
		const qreal dpr = fImage.devicePixelRatio();
		const float displayHeight = grid.frame.Height() * 0.2f;
		const float keyWidth = grid.frame.Width() / grid.columns;
		const float keyHeight = (grid.frame.Height() - displayHeight) / grid.rows;
		fRow = static_cast<int>((displayHeight + keyHeight * 0.1f) * dpr);
		fColumn = static_cast<int>(keyWidth * 0.1f * dpr);
	}

	QImage fImage;
	int fRow = 0;
	int fColumn = 0;
};

TEST_P(LineWidthTest, EveryBevelLineIsAsWideAsAUnitPixel)
{
	const GridCase& grid = GetParam();
	const std::vector<int> widths = UnitPixelWidths(fImage);
	EXPECT_EQ(Runs(fImage, fRow, true, kDefaultLight).size(), size_t(grid.columns));
	EXPECT_EQ(Runs(fImage, fRow, true, kDefaultDark).size(), size_t(grid.columns));
	EXPECT_TRUE(AllAmong(Runs(fImage, fRow, true, kDefaultLight), widths));
	EXPECT_TRUE(AllAmong(Runs(fImage, fRow, true, kDefaultDark), widths));
	EXPECT_EQ(Runs(fImage, fColumn, false, kDefaultLight).size(), size_t(grid.rows));
	EXPECT_EQ(Runs(fImage, fColumn, false, kDefaultDark).size(), size_t(grid.rows + 1));
	EXPECT_TRUE(AllAmong(Runs(fImage, fColumn, false, kDefaultLight), widths));
	EXPECT_TRUE(AllAmong(Runs(fImage, fColumn, false, kDefaultDark), widths));
}

// Across the keys: light at the first device column, dark at the last, and each light line right
// after a dark one. Down the first column: the display's dark border right under the display,
// each light line right after a dark one, and dark at the last device row.
TEST_P(LineWidthTest, OuterLinesReachTheEdgesAndEveryLightLineMeetsItsDarkLine)
{
	const QRgb base = qRgb(kDefaultBase.red, kDefaultBase.green, kDefaultBase.blue);
	const QRgb display = qRgb(0, 0, 0);
	for (bool alongRow : {true, false}) {
		SCOPED_TRACE(alongRow ? "along a row" : "down a column");
		const std::vector<ColourRun> runs = ColourRuns(fImage, alongRow ? fRow : fColumn, alongRow);
		ASSERT_GE(runs.size(), 3u);
		size_t first = 0;
		if (!alongRow) {
			EXPECT_EQ(runs[0].colour, display);
			EXPECT_EQ(runs[1].colour, kDefaultDark);
			first = 2;
		}
		EXPECT_EQ(runs[first].colour, kDefaultLight);
		EXPECT_EQ(runs.back().colour, kDefaultDark);
		for (size_t i = first; i < runs.size(); ++i) {
			const QRgb colour = runs[i].colour;
			EXPECT_TRUE(colour == base || colour == kDefaultLight || colour == kDefaultDark)
			    << "at run " << i;
			if (colour == kDefaultLight && i > first) {
				EXPECT_EQ(runs[i - 1].colour, kDefaultDark) << "before light run " << i;
			}
			if (colour == kDefaultDark && i + 1 < runs.size()) {
				EXPECT_EQ(runs[i + 1].colour, kDefaultLight) << "after dark run " << i;
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Sizes, LineWidthTest,
                         testing::Values(GridCase{BRect(0, 0, 220, 140), 5, 4},
                                         GridCase{BRect(0, 0, 331, 217), 5, 4},
                                         GridCase{BRect(0, 0, 1003, 611), 5, 4}));

TEST_F(CalcViewFixture, HandleEdgesAndGripDotsAreAsWideAsAUnitPixel)
{
	auto* handle = new BDragger(BRect(213, 133, 220, 140), fView, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fView->AddChild(handle);
	handle->Draw(handle->Bounds());
	const QImage image = QtAccess::BackingImage(handle);
	ASSERT_FALSE(image.isNull());
	const std::vector<int> widths = UnitPixelWidths(image);
	std::vector<int> areas;
	for (int across : widths) {
		for (int down : widths)
			areas.push_back(across * down);
	}
	// Unit row and column 6 hold no dot: only the edges cross them.
	const int inside = static_cast<int>(6.5 * image.devicePixelRatio());
	for (bool alongRow : {true, false}) {
		const std::vector<int> light = Runs(image, inside, alongRow, kHandleLight);
		const std::vector<int> shadow = Runs(image, inside, alongRow, kHandleShadow);
		EXPECT_EQ(light.size(), 1u);
		EXPECT_EQ(shadow.size(), 1u);
		EXPECT_TRUE(AllAmong(light, widths));
		EXPECT_TRUE(AllAmong(shadow, widths));
	}
	const std::vector<int> dots = PatchSizes(image, kHandleGrip);
	EXPECT_EQ(dots.size(), 3u);
	EXPECT_TRUE(AllAmong(dots, areas));
}

} // namespace
