// CalcView: the calculator itself, a one-line display strip above a grid of keys read from a
// keypad description; key entry, evaluation through the engine, drawing, mouse, clipboard,
// drops and its archive.
#pragma once

#include "platform/interface/BView.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/support/BString.h"
#include "view/CalcKeypad.h"

class BMenuItem;
class BPopUpMenu;
class CalcOptionsWindow;

// The two user options, two bytes in the order of the archive field "options".
struct CalcOptions {
	uint8 autoNumLock = 1;
	uint8 audioFeedback = 0;
};

static_assert(sizeof(CalcOptions) == 2, "archived as two raw bytes");

// The message of the pop-up menu's "Options..." item.
inline constexpr uint32 kMsgOptions = four_char_code("opts");

class CalcView : public BView {
public:
	// Largest number of columns or rows a view accepts; an archive beyond it is refused.
	static constexpr int16 kMaxGridSide = 64;
	// Room in the settings file for all but the display text and the keypad description: the
	// window's and the view's other fields, and the nested messages' headers, take a few
	// hundred bytes. A paste or drop that would leave less is refused (MaxDisplayLength).
	static constexpr size_t kArchiveRoom = 64 * 1024;

	CalcView(BRect frame, const char* calcDesc, rgb_color baseColor);
	// Rebuilds a view from its archive; Instantiate checks the archive first.
	explicit CalcView(BMessage* archive);
	~CalcView() override;

	status_t Archive(BMessage* into, bool deep = true) const override;
	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	virtual void AboutRequested();

	// To assistive technology the view is "Calculator", a panel of its display strip (child
	// 0, read-only text holding the display text) and its keys (children 1 on, in reading
	// order, push buttons named as CalcKeypad::SpokenName says); pressing a key does what a
	// click on it does, and its keys are those that KeyDown maps to it.
	int32 CountAccessibleChildren() const override;
	bool GetAccessibleChild(int32 index, accessible_child* child) const override;
	BString AccessibleChildText(int32 index) const override;
	void PerformAccessibleAction(int32 index, uint32 action) override;
	BString AccessibleChildKeys(int32 index) const override;

	static BArchivable* Instantiate(BMessage* archive);
	// Readies the sound output and decodes the feedback sounds, after the first frame, so that
	// neither the first key nor the first "=" with Audio Feedback on waits for them.
	static void PrepareAudioFeedback();

	void PressKey(int index);
	void PressKey(const char* label);
	// Evaluates the display text and shows the result, or "error!" (left for the caller to
	// draw); true when it showed a result, false when it beeped or set "error!".
	bool Evaluate();
	void Cut();
	void Copy();
	// Appends the text of data's "text/plain" field to the display, or takes its "RGBColor"
	// as the keypad's colour. A text that would take the display beyond MaxDisplayLength is
	// refused with a beep, the display keeping what it had.
	void Paste(BMessage* data);
	// The longest display text that the settings file can still store with this view.
	size_t MaxDisplayLength() const;

	// Recomputes the light, dark and display colours from the base colour.
	void Colorize();

	const BString& DisplayText() const { return *fDisplayText; }
	int16 Columns() const { return fColumns; }
	int16 Rows() const { return fRows; }
	const CalcKey& KeyAt(int32 index) const { return fKeypad->KeyAt(index); }
	rgb_color BaseColor() const { return fBaseColor; }
	rgb_color LightColor() const { return fLightColor; }
	rgb_color DarkColor() const { return fDarkColor; }
	rgb_color DisplayColor() const { return fDisplayColor; }
	CalcOptions* Options() const { return fOptions; }
	const char* CalcDesc() const { return fCalcDesc->String(); }

private:
	// The view's layout from its last drawn size: the display strip across the top fifth and
	// the key grid below it, sharing the row y = displayHeight.
	struct Geometry {
		float displayHeight;
		float keyWidth;
		float keyHeight;
		BRect DisplayRect(float width) const { return BRect(0, 0, width, displayHeight); }
		BRect KeypadRect(float width, float height) const
		{
			return BRect(0, displayHeight, width, height);
		}
		// The points that MouseDown maps onto the key, and onto the strip above the keys.
		BRect KeyRect(int column, int row) const
		{
			const float top = displayHeight + keyHeight * float(row);
			return BRect(keyWidth * float(column), top, keyWidth * float(column + 1) - 1,
			             top + keyHeight - 1);
		}
		BRect StripRect(float width) const { return BRect(0, 0, width, displayHeight - 1); }
	};

	Geometry Layout() const;
	BRect DisplayRect() const;
	BRect KeypadRect() const;
	void ParseCalcDesc(const char* calcDesc);
	void CreatePopUpMenu();
	void BecomeAccessible();
	// Copy: true when the display text is on the clipboard, false after a beep.
	bool CopyDisplayText();
	// Shows the new display text at once and tells assistive technology of it and why; its
	// first keptBytes bytes are as they were.
	void DisplayTextChanged(int32 keptBytes,
	                        accessible_text_change cause = B_ACCESSIBLE_TEXT_EDITED);
	void DrawDisplay(BRect updateRect, const Geometry& layout);
	// Where the display text's line ends, flush right on its baseline.
	BPoint DisplayTextEnd(const Geometry& layout) const;
	void DrawKeypad(BRect updateRect, const Geometry& layout);
	void DrawGrid(BRect band, const Geometry& layout);
	void DrawLabels(BRect band, const Geometry& layout);
	void DragDisplayText(const Geometry& layout);
	void ShowPopUpMenu(BPoint where);
	void OpenOptionsWindow();
	void PlayFeedback(const char* soundFile, bool background) const;
	// The face of the keypad key being pressed when the keypad is read by position, else null.
	const char* KeypadFace() const;

	int16 fColumns;
	int16 fRows;
	rgb_color fBaseColor;
	rgb_color fLightColor;
	rgb_color fDarkColor;
	rgb_color fDisplayColor;
	float fWidth;
	float fHeight;
	// A string, so that a long description is shared with the archive it came from and goes to.
	BString* fCalcDesc;
	CalcKeypad* fKeypad;
	BString* fDisplayText;
	BMenuItem* fAboutItem;
	BMenuItem* fOptionsItem;
	BPopUpMenu* fPopUpMenu;
	CalcOptions* fOptions;
	CalcOptionsWindow* fOptionsWindow;
	// Auto Num Lock could not set the keyboard's locks when the view last took the focus.
	bool fKeypadByPosition = false;
	// The display's font size whose glyphs were last readied (0 for none).
	float fPreparedTextSize = 0;
};
