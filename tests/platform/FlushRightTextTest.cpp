// Text drawn flush right, which the platform lays out only from the part that shows: the picture
// is the one that drawing the whole text gives, for long texts of either direction and of scripts
// that join, combine or need surrogates, and the width it covers is the whole text's up to the
// limit.
#include <QImage>

#include <functional>
#include <string>

#include "platform/interface/BFont.h"
#include "tests/platform/ImageDifference.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

constexpr float kSize = 16.8f;
constexpr BPoint kEnd(220, 50);

class FlushRightTextTest : public ShownViewFixture {
protected:
	// The view's picture after text was drawn in white on black, the low colour, by drawing.
	QImage Drawn(const std::function<void(BView*)>& drawing)
	{
		fWindow->Lock();
		fView->SetHighColor(0, 0, 0);
		fView->SetLowColor(0, 0, 0);
		fView->FillRect(fView->Bounds());
		fView->SetFont(be_bold_font);
		fView->SetFontSize(kSize);
		fView->SetHighColor(255, 255, 255);
		drawing(fView);
		fWindow->Unlock();
		return Image();
	}

	QImage FlushRight(const std::string& text)
	{
		return Drawn([&](BView* view) { view->DrawStringFlushRight(text.c_str(), kEnd); });
	}

	// The whole text measured and drawn from its start.
	QImage Whole(const std::string& text)
	{
		return Drawn([&](BView* view) {
			const float width = view->StringWidth(text.c_str());
			view->DrawString(text.c_str(), BPoint(kEnd.x - width, kEnd.y));
		});
	}
};

// start, then piece repeated to at least size bytes, then end.
std::string Repeated(const std::string& start, const std::string& piece, size_t size,
                     const std::string& end = "")
{
	std::string text = start;
	while (text.size() < size)
		text += piece;
	return text + end;
}

struct TextCase {
	const char* what;
	std::string start;
	std::string piece;
	std::string end;
};

const TextCase kTexts[] = {
    {"ASCII", "", "98-7.6+", "12+34.5*(6-7)/890"},
    {"accents, minus and times signs", "", "\u00e9\u22127\u00d78+", "1"},
    {"a Hebrew letter, then numbers", "\u05d0", "98-7.6+", "7"},
    {"Hebrew words and numbers", "", "\u05d1\u05d2 98-7.6+ ", "\u05d3"},
    {"Arabic, which joins, with Arabic-Indic digits", "", "\u0628\u0633\u0645 \u0661\u0662+",
     "\u0663"},
    {"a Latin letter, then Hebrew", "x", "\u05d0\u05d1 ", "12"},
    {"Latin, ending in Hebrew and numbers", "", "ab 12 ", "\u05d0\u05d1\u05d2 34+5"},
    {"Hebrew, ending in Latin", "", "\u05d0\u05d1 ", "xyz 7"},
    {"a Latin word after Hebrew, then numbers", "x\u05d0\u05d1 y", "98-7.6+", "1"},
    {"the word of an error, then digits", "error!", "1234567890", ""},
    {"surrogate pairs", "", "\U0001F600\u4e2d1+", "\U0001F601"},
    {"combining accents", "", "e\u0301", "9"},
};

TEST_F(FlushRightTextTest, LongTextShowsWhatDrawingItWholeShows)
{
	// Lengths below, between and beyond the parts the platform looks at on each side.
	for (const size_t size : {size_t(300), size_t(3000), size_t(40000), size_t(90000)}) {
		for (const TextCase& c : kTexts) {
			const std::string text = Repeated(c.start, c.piece, size, c.end);
			EXPECT_LE(LargestDifference(FlushRight(text), Whole(text)), 72)
			    << c.what << ", " << text.size() << " bytes";
		}
	}
}

TEST_F(FlushRightTextTest, ShortTextIsDrawnAsWhole)
{
	for (const char* text : {"7", "12+3", "\u05d0\u05d1+1", "x\u05d0 12"})
		EXPECT_EQ(FlushRight(text), Whole(text)) << text;
}

TEST_F(FlushRightTextTest, WidthIsTheWholeTextsUpToTheLimit)
{
	fWindow->Lock();
	fView->SetFont(be_bold_font);
	fView->SetFontSize(kSize);
	for (const char* text : {"7", "12+3", "\u05d0\u05d1+1"})
		EXPECT_FLOAT_EQ(fView->FlushRightStringWidth(text, 220), fView->StringWidth(text)) << text;
	for (const TextCase& c : kTexts)
		EXPECT_FLOAT_EQ(
		    fView->FlushRightStringWidth(Repeated(c.start, c.piece, 90000, c.end).c_str(), 220),
		    220)
		    << c.what;
	EXPECT_FLOAT_EQ(fView->FlushRightStringWidth("", 220), 0);
	// Wider than any room: as far as it is looked at, each end of a text of either direction,
	// whose ends hold characters of different lengths, and whose first strong letter lies
	// beyond the start that is looked at.
	const std::string texts[] = {
	    Repeated("\u05d0", "\u05d1", 50000) + Repeated("", "1", 50000),
	    Repeated("", "1", 50000) + Repeated("", "\u05d1", 50000),
	    Repeated("", "\u2212", 45000) + Repeated("\u05d0", "1", 50000),
	};
	for (const std::string& text : texts) {
		const float width = fView->FlushRightStringWidth(text.c_str(), 1e9f);
		EXPECT_GT(width, 0);
		EXPECT_LE(width, fView->StringWidth(text.c_str()));
	}
	fWindow->Unlock();
}

} // namespace
