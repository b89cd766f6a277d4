// AboutWindow: a view that draws the lines of text, and the button that closes the window.
#include "app/AboutWindow.h"

#include <algorithm>
#include <string>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BView.h"
#include "platform/interface/InterfaceDefs.h"

namespace {

struct AboutLine {
	const char* text;
	const BFont* font;
	float size;
	// The label the line belongs to: the name and the version make one, which screen readers
	// say as they say a sentence (they pass over labels of a word or two, as those of controls).
	int32 label;
};

const std::string sVersionLine = std::string("Version ") + NUMILO_VERSION;
const AboutLine sLines[] = {
    {"Numilo", be_bold_font, 18, 0},
    {sVersionLine.c_str(), be_plain_font, 12, 0},
    {"A small desk calculator with a keypad, the clipboard and key click sounds.", be_plain_font,
     12, 1},
    {"Free software under the MIT licence, copyright The Numilo authors.", be_plain_font, 12, 2},
};
constexpr int32 kLabels = 3;

constexpr float kMargin = 16;
constexpr float kLineSpacing = 1.6f;

// The distance from the top of one line to the top of the next: 28.8 for the size 18 heading and
// 19.2 for a size 12 line.
float LineHeight(const AboutLine& line)
{
	return line.size * kLineSpacing;
}

float TextWidth()
{
	float width = 0;
	for (const AboutLine& line : sLines) {
		// Measures with a copy, since the table's fonts are const and shared, and StringWidth must
		// see the size that Draw uses.
		BFont font(*line.font);
		font.SetSize(line.size);
		width = std::max(width, font.StringWidth(line.text));
	}
	return width;
}

float TextHeight()
{
	// With the four lines above this gives 28.8 + 3 * 19.2 = 86.4.
	float height = 0;
	for (const AboutLine& line : sLines)
		height += LineHeight(line);
	return height;
}

// The lines, drawn top to bottom in the desktop's colours for a window; to assistive technology
// each is a label, which a screen reader says when the window opens.
class AboutView : public BView {
public:
	explicit AboutView(BRect frame) : BView(frame, "aboutView", B_FOLLOW_ALL, B_WILL_DRAW) {}

	void Draw(BRect) override
	{
		const rgb_color background = ui_color(B_PANEL_BACKGROUND_COLOR);
		SetHighColor(background);
		FillRect(Bounds());
		SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
		SetLowColor(background);
		for (const AboutLine& line : sLines) {
			SetFont(line.font);
			SetFontSize(line.size);
			DrawString(line.text, BPoint(kMargin, Baseline(line)));
		}
	}

	int32 CountAccessibleChildren() const override { return kLabels; }
	bool GetAccessibleChild(int32 index, accessible_child* child) const override
	{
		if (index < 0 || index >= kLabels)
			return false;
		child->role = B_ACCESSIBLE_LABEL;
		for (const AboutLine& line : sLines) {
			if (line.label != index)
				continue;
			if (child->name.Length() > 0)
				child->name.Append("\n");
			child->name.Append(line.text);
			child->frame = child->frame.IsValid() ? child->frame | Frame(line) : Frame(line);
		}
		return true;
	}

private:
	static BRect Frame(const AboutLine& line)
	{
		BFont font(*line.font);
		font.SetSize(line.size);
		font_height height;
		font.GetHeight(&height);
		const float baseline = Baseline(line);
		return BRect(kMargin, baseline - height.ascent, kMargin + font.StringWidth(line.text),
		             baseline + height.descent);
	}

	static float Baseline(const AboutLine& of)
	{
		float baseline = kMargin;
		for (const AboutLine& line : sLines) {
			baseline += line.size;
			if (&line == &of)
				break;
			baseline += LineHeight(line) - line.size;
		}
		return baseline;
	}
};

// The "OK" button at its preferred size, as the default button.
BButton* NewOkButton()
{
	// The 40 by 40 frame is only a starting value; ResizeToPreferred() sets the size that
	// CentredFrame() later reads.
	auto* button = new BButton(BRect(0, 0, 40, 40), "okButton", "OK",
	                           new BMessage(B_QUIT_REQUESTED), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	button->MakeDefault(true);
	button->ResizeToPreferred();
	return button;
}

// The text, then the button below it at the right, centred on the main screen.
BRect CentredFrame(BRect button)
{
	const float width = std::max(TextWidth(), button.Width()) + 2 * kMargin;
	const float height = TextHeight() + button.Height() + 2 * kMargin;
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// A BRect's Width() is right minus left, one less than the pixels it covers, hence the + 1. On
	// a screen from 0 to 1919 a width of 432 gives left = (1920 - 432) / 2 = 744.
	const float left = screen.left + ((screen.Width() + 1) - width) * 0.5f;
	const float top = screen.top + ((screen.Height() + 1) - height) * 0.5f;
	return BRect(left, top, left + width, top + height);
}

} // namespace

AboutWindow::AboutWindow() : AboutWindow(NewOkButton())
{
}

AboutWindow::AboutWindow(BButton* okButton)
    : BWindow(CentredFrame(okButton->Frame()), "About Numilo", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)
{
	const BRect bounds = Bounds();
	AddChild(new AboutView(bounds));
	// Leaves one margin to the right and below. As the window's height is the text, the button and
	// two margins, the button's top falls exactly where the text block ends.
	okButton->MoveTo(bounds.right - kMargin - okButton->Frame().Width(),
	                 bounds.bottom - kMargin - okButton->Frame().Height());
	AddChild(okButton);
	SetCancelButton(okButton);
}

// Lets the window close. Unlike CalcWindow it posts nothing to the application, so the calculator
// keeps running.
bool AboutWindow::QuitRequested()
{
	return true;
}
