// The keypad's pixels at the device pixel ratio this process runs at (CTest runs it at 1, 1.5
// and 2): every bevel line and every grip dot of the handle is as many device pixels wide as
// any other of its kind.
#include "tests/view/ViewTestSupport.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/interface/BDragger.h"
#include "platform/qt/QtAccess.h"

namespace {

constexpr QRgb kHandleLight = qRgb(255, 255, 255);
constexpr QRgb kHandleShadow = qRgb(128, 128, 128);
constexpr QRgb kHandleGrip = qRgb(64, 64, 64);

// A line one unit wide covers the whole device pixels of a unit, and at least one.
int ExpectedLineWidth(const QImage& image)
{
	return std::max(1, static_cast<int>(std::floor(image.devicePixelRatio())));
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
		const bool inside = i < length && (alongRow ? Is(image, i, index, colour)
		                                            : Is(image, index, i, colour));
		if (inside) {
			++run;
		} else if (run > 0) {
			runs.push_back(run);
			run = 0;
		}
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
				for (QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1),
				                    p - QPoint(0, 1)}) {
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

struct GridCase {
	BRect frame;
	int columns;
	int rows;
};

class LineWidthTest : public CalcViewFixture, public testing::WithParamInterface<GridCase> {};

// Vertical lines are read along a row a tenth of a key below the first row's top edge,
// horizontal ones along a column a tenth of a key right of the left edge: clear of labels.
TEST_P(LineWidthTest, EveryBevelLineIsOneLineWidth)
{
	const GridCase& grid = GetParam();
	MakeView(kDefaultDesc, kDefaultBase, grid.frame);
	const QImage image = Image();
	const qreal dpr = image.devicePixelRatio();
	const float displayHeight = grid.frame.Height() * 0.2f;
	const float keyWidth = grid.frame.Width() / grid.columns;
	const float keyHeight = (grid.frame.Height() - displayHeight) / grid.rows;
	const int row = static_cast<int>((displayHeight + keyHeight * 0.1f) * dpr);
	const int column = static_cast<int>(keyWidth * 0.1f * dpr);
	const std::vector<int> one = {ExpectedLineWidth(image)};
	auto each = [](std::vector<int> runs) {
		runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
		return runs;
	};
	EXPECT_EQ(Runs(image, row, true, kDefaultLight).size(), size_t(grid.columns));
	EXPECT_EQ(Runs(image, row, true, kDefaultDark).size(), size_t(grid.columns));
	EXPECT_EQ(each(Runs(image, row, true, kDefaultLight)), one);
	EXPECT_EQ(each(Runs(image, row, true, kDefaultDark)), one);
	EXPECT_EQ(Runs(image, column, false, kDefaultLight).size(), size_t(grid.rows));
	EXPECT_EQ(Runs(image, column, false, kDefaultDark).size(), size_t(grid.rows + 1));
	EXPECT_EQ(each(Runs(image, column, false, kDefaultLight)), one);
	EXPECT_EQ(each(Runs(image, column, false, kDefaultDark)), one);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LineWidthTest,
                         testing::Values(GridCase{BRect(0, 0, 220, 140), 5, 4},
                                         GridCase{BRect(0, 0, 331, 217), 5, 4},
                                         GridCase{BRect(0, 0, 1003, 611), 5, 4}));

TEST_F(CalcViewFixture, HandleEdgesAndGripDotsAreOneLineWidth)
{
	auto* handle = new BDragger(BRect(213, 133, 220, 140), fView, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fView->AddChild(handle);
	handle->Draw(handle->Bounds());
	const QImage image = QtAccess::BackingImage(handle);
	ASSERT_FALSE(image.isNull());
	const int width = ExpectedLineWidth(image);
	// Unit row and column 6 hold no dot: only the edges cross them.
	const int inside = static_cast<int>(6.5 * image.devicePixelRatio());
	for (bool alongRow : {true, false}) {
		EXPECT_EQ(Runs(image, inside, alongRow, kHandleLight), std::vector<int>{width});
		EXPECT_EQ(Runs(image, inside, alongRow, kHandleShadow), std::vector<int>{width});
	}
	EXPECT_EQ(PatchSizes(image, kHandleGrip), std::vector<int>(3, width * width));
}

} // namespace
