// CalcView: key entry and evaluation, drawing, mouse and pop-up menu, clipboard and drops, and
// the view's archive.
#include "view/CalcView.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/Parser.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BClipboard.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/KeyboardLocks.h"
#include "platform/media/PlaySound.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/entry_ref.h"
#include "view/CalcOptionsWindow.h"
#include "view/CalcSignature.h"
#include "view/FormatResult.h"

namespace {

constexpr float kDisplayHeightRatio = 0.2f;
constexpr float kTextSizeRatio = 0.6f;
// The baseline sits half of the text size's complement above the bottom of its strip or cell.
constexpr double kBaselineRatio = double(1.0f - kTextSizeRatio) * 0.5;

// White; its alpha of 0 plays no part in copy mode, so the text is opaque.
constexpr rgb_color kTextColor = {255, 255, 255, 0};
constexpr rgb_color kDefaultArchiveColor = {128, 128, 128, 0};

BArchivableRegistrar sRegistrar("CalcView", CalcView::Instantiate);

// What the display shows besides the keys' codes: results ("-1.5", "2e+20", "inf", "nan")
// and "error!".
constexpr char kResultCharacters[] = "0123456789.-+ einfaro!";

// The accessible children: the display strip, then the keys.
constexpr int32 kDisplayChild = 0;
constexpr int32 kFirstKeyChild = 1;

uint8 LightChannel(uint8 c)
{
	double v = c * 1.25 + 0.5;
	return v > 255 ? 255 : uint8(v);
}

uint8 DarkChannel(uint8 c)
{
	return uint8(c * 0.75 + 0.5);
}

// The text message that the view drags and puts on the clipboard.
void AddTextField(BMessage* message, const BString& text)
{
	message->what = B_MIME_DATA;
	message->AddData("text/plain", B_MIME_TYPE, text.String(), text.Length());
}

// The feedback sounds: a key's click, and the sound of "=".
constexpr char kKeySound[] = "key.AIFF";
constexpr char kEqualsSound[] = "zimp.AIFF";

// The feedback sound's file: in the working directory first, where the program has always
// looked; else among the sounds installed with the program, wherever it was started from.
entry_ref FeedbackSoundRef(const char* soundFile)
{
	entry_ref ref;
	BEntry entry(soundFile, false);
	BPath data;
	if (!entry.Exists() && find_directory(B_SYSTEM_DATA_DIRECTORY, &data) == B_OK) {
		BPath installed(data.Path(), "numilo/sounds");
		installed.Append(soundFile);
		if (BEntry(installed.Path(), false).Exists())
			entry.SetTo(installed.Path(), false);
	}
	entry.GetRef(&ref);
	return ref;
}

// The characters the display may show, each once: the printable ASCII of the keys' codes and
// of results.
std::string DisplayCharacters(const CalcKeypad& keypad)
{
	std::string characters;
	auto add = [&characters](char c) {
		if (c >= ' ' && c <= '~' && characters.find(c) == std::string::npos)
			characters += c;
	};
	for (int32 i = 0; i < keypad.CountKeys(); i++) {
		for (const char* c = keypad.KeyAt(i).code; *c != '\0'; c++)
			add(*c);
	}
	for (const char c : std::string_view(kResultCharacters))
		add(c);
	return characters;
}

} // namespace

CalcView::CalcView(BRect frame, const char* calcDesc, rgb_color baseColor)
    : BView(frame, "calcView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      fColumns(5), fRows(4), fBaseColor(baseColor), fWidth(frame.Width()), fHeight(frame.Height()),
      fCalcDesc(nullptr), fKeypad(nullptr), fDisplayText(nullptr), fAboutItem(nullptr),
      fOptionsItem(nullptr), fPopUpMenu(nullptr), fOptions(nullptr), fOptionsWindow(nullptr)
{
	fCalcDesc = new BString(calcDesc);
	ParseCalcDesc(calcDesc);
	fOptions = new CalcOptions;
	Colorize();
	SetViewColor(B_TRANSPARENT_32_BIT);
	fDisplayText = new BString;
	CreatePopUpMenu();
	BecomeAccessible();
}

CalcView::CalcView(BMessage* archive)
    : BView(archive), fColumns(5), fRows(4), fWidth(0), fHeight(0), fCalcDesc(nullptr),
      fKeypad(nullptr), fDisplayText(nullptr), fAboutItem(nullptr), fOptionsItem(nullptr),
      fPopUpMenu(nullptr), fOptions(nullptr), fOptionsWindow(nullptr)
{
	// Instantiate refuses an archive without "calcDesc"; a direct caller gets an empty keypad.
	fCalcDesc = new BString;
	archive->FindString("calcDesc", fCalcDesc);

	// A grid side outside 1 ... kMaxGridSide counts as missing.
	int16 side;
	if (archive->FindInt16("cols", &side) == B_OK && side >= 1 && side <= kMaxGridSide)
		fColumns = side;
	if (archive->FindInt16("rows", &side) == B_OK && side >= 1 && side <= kMaxGridSide)
		fRows = side;

	const void* data;
	ssize_t size;
	if (archive->FindData("rgbBaseColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK &&
	    size >= ssize_t(sizeof(rgb_color))) {
		std::memcpy(&fBaseColor, data, sizeof(rgb_color));
	} else {
		fBaseColor = kDefaultArchiveColor;
		puts("Missing rgbBaseColor from CalcView archive!\n");
	}

	fOptions = new CalcOptions;
	if (archive->FindData("options", B_RAW_TYPE, &data, &size) == B_OK) {
		const uint8* bytes = static_cast<const uint8*>(data);
		if (size >= 1)
			fOptions->autoNumLock = bytes[0];
		if (size >= 2)
			fOptions->audioFeedback = bytes[1];
	} else {
		puts("Missing options from CalcView archive.\n");
	}

	fDisplayText = new BString;
	if (archive->FindString("displayText", fDisplayText) != B_OK)
		puts("Missing display text from CalcView archive.\n");

	BRect frame = Frame();
	fWidth = frame.Width();
	fHeight = frame.Height();

	ParseCalcDesc(fCalcDesc->String());
	Colorize();
	SetViewColor(B_TRANSPARENT_32_BIT);
	CreatePopUpMenu();
	BecomeAccessible();
}

CalcView::~CalcView()
{
	// An options window still open must not write into the record after it is gone.
	CalcOptionsWindow::ForgetOptions(fOptions);
	delete fKeypad;
	delete fDisplayText;
	delete fOptions;
	delete fCalcDesc;
	delete fPopUpMenu;
}

BArchivable* CalcView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "CalcView"))
		return nullptr;
	// A view without its keypad cannot be rebuilt; the caller falls back as for any bad archive.
	const char* calcDesc;
	if (archive->FindString("calcDesc", &calcDesc) != B_OK) {
		puts("Missing calcDesc from CalcView archive!\n");
		return nullptr;
	}
	return new CalcView(archive);
}

status_t CalcView::Archive(BMessage* into, bool deep) const
{
	status_t status = BView::Archive(into, deep);
	if (status != B_OK)
		return status;

	bool added =
	    into->AddString("class", "CalcView") == B_OK &&
	    into->AddString("add_on", sAppSig) == B_OK && into->AddInt16("cols", fColumns) == B_OK &&
	    into->AddInt16("rows", fRows) == B_OK && into->AddFloat("width", fWidth) == B_OK &&
	    into->AddFloat("height", fHeight) == B_OK &&
	    into->AddData("rgbBaseColor", B_RGB_COLOR_TYPE, &fBaseColor, sizeof(rgb_color)) == B_OK &&
	    into->AddData("rgbDisplay", B_RGB_COLOR_TYPE, &fDisplayColor, sizeof(rgb_color)) == B_OK &&
	    into->AddData("options", B_RAW_TYPE, fOptions, sizeof(CalcOptions)) == B_OK &&
	    into->AddString("displayText", *fDisplayText) == B_OK &&
	    into->AddString("calcDesc", *fCalcDesc) == B_OK;
	return added ? B_OK : B_ERROR;
}

// Builds the key table for the current grid.
void CalcView::ParseCalcDesc(const char* calcDesc)
{
	delete fKeypad;
	fKeypad = new CalcKeypad(calcDesc, fColumns, fRows);
}

void CalcView::Colorize()
{
	fLightColor = {LightChannel(fBaseColor.red), LightChannel(fBaseColor.green),
	               LightChannel(fBaseColor.blue), 255};
	fDarkColor = {DarkChannel(fBaseColor.red), DarkChannel(fBaseColor.green),
	              DarkChannel(fBaseColor.blue), 255};
	fDisplayColor = {0, 0, 0, 255};
}

void CalcView::CreatePopUpMenu()
{
	fAboutItem = new BMenuItem("About Calculator...", new BMessage(B_ABOUT_REQUESTED));
	fOptionsItem = new BMenuItem("Options...", new BMessage(kMsgOptions));
	fPopUpMenu = new BPopUpMenu("pop-up", false, false, B_ITEMS_IN_COLUMN);
	fPopUpMenu->AddItem(fAboutItem);
	fPopUpMenu->AddItem(fOptionsItem);
}

void CalcView::BecomeAccessible()
{
	SetAccessibleName("Calculator");
	// Views archived before it took the focus like a control come back taking it as well.
	SetFlags(Flags() | B_NAVIGABLE);
}

CalcView::Geometry CalcView::Layout() const
{
	Geometry layout;
	layout.displayHeight = fHeight * kDisplayHeightRatio;
	layout.keyWidth = fWidth / fColumns;
	layout.keyHeight = (fHeight - layout.displayHeight) / fRows;
	return layout;
}

BRect CalcView::DisplayRect() const
{
	return Layout().DisplayRect(fWidth);
}

BRect CalcView::KeypadRect() const
{
	return Layout().KeypadRect(fWidth, fHeight);
}

void CalcView::PressKey(int index)
{
	const CalcKey& key = fKeypad->KeyAt(index);
	int32 kept = 0;
	if (std::strcmp(key.label, "BS") == 0) {
		if (fDisplayText->IsEmpty()) {
			beep();
			return;
		}
		kept = fDisplayText->Length() - 1;
		fDisplayText->Truncate(kept);
	} else if (std::strcmp(key.label, "C") == 0) {
		*fDisplayText = "";
	} else {
		kept = fDisplayText->Length();
		fDisplayText->Append(key.code);
		if (key.code[0] == '\n') {
			// A result is on the strip already; drawing it again would only cost the key its
			// time. Only an error, told to assistive technology already, is left to draw.
			if (!Evaluate())
				Draw(DisplayRect());
			return;
		}
		if (fOptions->audioFeedback)
			PlayFeedback(kKeySound, true);
	}
	DisplayTextChanged(kept);
}

void CalcView::PressKey(const char* label)
{
	const int32 index = fKeypad->IndexOfLabel(label);
	if (index >= 0)
		PressKey(index);
}

void CalcView::KeyDown(const char* bytes, int32 numBytes)
{
	if (const char* face = KeypadFace()) {
		bytes = face;
		numBytes = 1;
	}
	// Characters of more than one byte type nothing.
	if (numBytes != 1)
		return;
	const int32 index = fKeypad->IndexOfKeyByte(uint8(bytes[0]));
	if (index >= 0)
		PressKey(index);
}

void CalcView::PrepareAudioFeedback()
{
	const entry_ref sounds[] = {FeedbackSoundRef(kKeySound), FeedbackSoundRef(kEqualsSound)};
	prepare_sound_output(sounds, int32(std::size(sounds)));
}

// With Audio Feedback on, the sound output is readied after the first frame, so that the
// first key does not wait for it.
void CalcView::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (fOptions->audioFeedback)
		PrepareAudioFeedback();
}

void CalcView::MakeFocus(bool focus)
{
	if (focus && fOptions->autoNumLock) {
		const uint32 locks = (modifiers() & (B_CAPS_LOCK | B_SCROLL_LOCK)) | B_NUM_LOCK;
		fKeypadByPosition = set_keyboard_locks(locks) != B_OK;
	}
	BView::MakeFocus(focus);
}

const char* CalcView::KeypadFace() const
{
	// Where Auto Num Lock could not switch Num Lock on (a Wayland client cannot, nor an X11
	// client of Xwayland), the keypad's keys type what their faces show, whatever the lock state.
	const char* face = nullptr;
	if (fKeypadByPosition && fOptions->autoNumLock && Window() != nullptr &&
	    Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindString("keypad", &face);
	return face;
}

bool CalcView::Evaluate()
{
	if (fDisplayText->IsEmpty()) {
		beep();
		return false;
	}
	if (fOptions->audioFeedback)
		PlayFeedback(kEqualsSound, false);

	std::string text(fDisplayText->String());
	ParseInfo info;
	info.text = text.data();
	info.first = text.data();
	info.last = text.data() + text.size() - 1;
	info.interpreter = nullptr;

	double result;
	try {
		FunctionInterpreter interpreter(&info);
		result = interpreter.Evaluate();
	} catch (const ParseErrorMsg&) {
		// Any engine error shows "error!"; the error's position is not used.
		puts("Error!\n");
		*fDisplayText = "error!";
		AccessibleTextChanged(kDisplayChild, *fDisplayText, 0, B_ACCESSIBLE_TEXT_RESULT);
		return false;
	}
	*fDisplayText = FormatResult(result).c_str();
	DisplayTextChanged(0, B_ACCESSIBLE_TEXT_RESULT);
	return true;
}

// The menu item reaches the view; the application that hosts it says what it is.
void CalcView::AboutRequested()
{
	if (be_app != nullptr)
		be_app->PostMessage(B_ABOUT_REQUESTED);
}

void CalcView::PlayFeedback(const char* soundFile, bool background) const
{
	// A missing sound file is not reported; the request is made all the same.
	const entry_ref ref = FeedbackSoundRef(soundFile);
	play_sound(&ref, true, false, background);
}

void CalcView::Draw(BRect updateRect)
{
	BRect frame = Frame();
	const bool resized = frame.Width() != fWidth || frame.Height() != fHeight;
	fWidth = frame.Width();
	fHeight = frame.Height();
	const Geometry layout = Layout();
	if (resized)
		AccessibleChildrenChanged();

	SetFont(be_bold_font, B_FONT_ALL);
	if (updateRect.Intersects(layout.DisplayRect(fWidth)))
		DrawDisplay(updateRect, layout);
	if (updateRect.Intersects(layout.KeypadRect(fWidth, fHeight)))
		DrawKeypad(updateRect, layout);
}

void CalcView::DrawDisplay(BRect updateRect, const Geometry& layout)
{
	SetHighColor(fDisplayColor);
	FillRect(updateRect & layout.DisplayRect(fWidth), B_SOLID_HIGH);

	SetHighColor(kTextColor);
	SetLowColor(fDisplayColor);
	SetDrawingMode(B_OP_COPY);
	const float textSize = layout.displayHeight * kTextSizeRatio;
	SetFontSize(textSize);
	// So that the first keys, each with glyphs new at their place, draw as fast as later ones.
	if (textSize != fPreparedTextSize) {
		PrepareGlyphs(DisplayCharacters(*fKeypad).c_str());
		fPreparedTextSize = textSize;
	}
	// Flush right; of a long text the platform lays out only the end that shows.
	DrawStringFlushRight(fDisplayText->String(), fDisplayText->Length(), DisplayTextEnd(layout));
}

BPoint CalcView::DisplayTextEnd(const Geometry& layout) const
{
	return BPoint(fWidth, float(layout.displayHeight - layout.displayHeight * kBaselineRatio));
}

// Only what meets the update rectangle is drawn again, in a band of its rows that spans two unit
// rows at least (a line one unit long is a dot): the vertical lines across the band, the
// horizontal lines in it, and the labels whose ink may reach it. So the strip's updates, whose
// rectangle meets the keypad only in its top row, draw the lines there and no label unless the
// keys are too small for their ink to stay clear of that row; a full update draws everything.
void CalcView::DrawKeypad(BRect updateRect, const Geometry& layout)
{
	SetHighColor(fBaseColor);
	FillRect(updateRect & layout.KeypadRect(fWidth, fHeight), B_SOLID_HIGH);
	BRect band = updateRect;
	band.bottom =
	    std::min(fHeight, std::max(band.bottom, std::max(layout.displayHeight, band.top) + 1));
	DrawGrid(band, layout);
	DrawLabels(band, layout);
}

// Horizontal lines a unit beyond the band are drawn too, so that rounding to pixels leaves none
// under the vertical lines' ends.
void CalcView::DrawGrid(BRect band, const Geometry& layout)
{
	const float top = layout.displayHeight;
	const float from = std::max(top, band.top);
	auto near = [&](float y) { return y >= band.top - 1 && y <= band.bottom + 1; };
	BeginLineArray(4 * (fColumns + fRows));
	AddLine(BPoint(0, from), BPoint(0, band.bottom), fLightColor);
	for (int i = 1; i < fColumns; i++) {
		const float x = layout.keyWidth * i;
		AddLine(BPoint(x - 1, from), BPoint(x - 1, band.bottom), fDarkColor);
		AddLine(BPoint(x, from), BPoint(x, band.bottom), fLightColor);
	}
	const float right = layout.keyWidth * fColumns;
	AddLine(BPoint(right, from), BPoint(right, band.bottom), fDarkColor);
	for (int j = 0; j < fRows; j++) {
		const float y = top + layout.keyHeight * j;
		if (!near(y - 1) && !near(y))
			continue;
		AddLine(BPoint(0, y - 1), BPoint(fWidth, y - 1), fDarkColor);
		AddLine(BPoint(0, y), BPoint(fWidth, y), fLightColor);
	}
	const float bottom = top + layout.keyHeight * fRows;
	if (near(bottom))
		AddLine(BPoint(0, bottom), BPoint(fWidth, bottom), fDarkColor);
	EndLineArray();
}

// A label's ink lies within the font's height around its baseline, and a unit for the glyphs'
// soft edges; the rows whose ink comes within two units of the band are drawn.
void CalcView::DrawLabels(BRect band, const Geometry& layout)
{
	SetHighColor(kTextColor);
	SetLowColor(fBaseColor);
	SetDrawingMode(B_OP_COPY);
	SetFontSize(layout.keyHeight * kTextSizeRatio);
	BFont font;
	GetFont(&font);
	font_height ink;
	font.GetHeight(&ink);
	const float top = layout.displayHeight;
	for (int r = 0; r < fRows; r++) {
		const float y = float(top + layout.keyHeight * (r + 1) - layout.keyHeight * kBaselineRatio);
		if (y - ink.ascent - 1 > band.bottom + 2 || y + ink.descent + 1 < band.top - 2)
			continue;
		for (int c = 0; c < fColumns; c++) {
			const char* label = fKeypad->KeyAt(r * fColumns + c).label;
			const float width = StringWidth(label);
			const float x = layout.keyWidth * c + layout.keyWidth * 0.5f - width * 0.5f;
			DrawString(label, BPoint(x, y));
		}
	}
}

void CalcView::MouseDown(BPoint where)
{
	MakeFocus(true);

	int32 buttons = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0) {
		ShowPopUpMenu(where);
		return;
	}

	const Geometry layout = Layout();
	if (where.y - layout.displayHeight < 0) {
		DragDisplayText(layout);
		return;
	}
	const int column = int(where.x / layout.keyWidth);
	const int row = int((where.y - layout.displayHeight) / layout.keyHeight);
	if (column < 0 || column >= fColumns || row < 0 || row >= fRows)
		return;
	PressKey(row * fColumns + column);
}

void CalcView::ShowPopUpMenu(BPoint where)
{
	BMenuItem* chosen = fPopUpMenu->Go(ConvertToScreen(where), false, false, false);
	if (chosen != nullptr && chosen->Message() != nullptr)
		MessageReceived(chosen->Message());
}

void CalcView::DragDisplayText(const Geometry& layout)
{
	if (fDisplayText->Length() < 1)
		return;
	BMessage message;
	AddTextField(&message, *fDisplayText);
	SetFontSize(layout.displayHeight * kTextSizeRatio);
	const float left = fWidth - FlushRightStringWidth(fDisplayText->String(), fWidth);
	DragMessage(&message, BRect(left, 0, fWidth, layout.displayHeight));
}

void CalcView::MessageReceived(BMessage* message)
{
	if (message->WasDropped()) {
		// Our own drags (the display text dropped back on the view) are ignored.
		if (message->IsSourceRemote())
			Paste(message);
		return;
	}
	switch (message->what) {
	case B_CUT:
		Cut();
		break;
	case B_COPY:
		Copy();
		break;
	case B_PASTE:
		if (be_clipboard->Lock()) {
			Paste(be_clipboard->Data());
			be_clipboard->Unlock();
		}
		break;
	case B_ABOUT_REQUESTED:
		AboutRequested();
		break;
	case kMsgOptions:
		OpenOptionsWindow();
		break;
	case B_POP_UP_MENU_REQUESTED: {
		BPoint where;
		if (message->FindPoint("where", &where) == B_OK)
			ShowPopUpMenu(where);
		break;
	}
	default:
		BView::MessageReceived(message);
		break;
	}
}

void CalcView::OpenOptionsWindow()
{
	fOptionsWindow = new CalcOptionsWindow(BRect(30, 50, 230, 200), fOptions);
	// The dialog belongs to the window of the view it edits; the application deletes windows
	// newest first, so the dialog goes before that window does.
	fOptionsWindow->AddToSubset(Window());
	fOptionsWindow->Show();
}

// The display is emptied only once its text is on the clipboard: a failed copy loses nothing.
void CalcView::Cut()
{
	if (!CopyDisplayText())
		return;
	*fDisplayText = "";
	DisplayTextChanged(0);
}

void CalcView::Copy()
{
	CopyDisplayText();
}

// A copy that fails beeps and leaves the clipboard as it was.
bool CalcView::CopyDisplayText()
{
	if (!be_clipboard->Lock()) {
		beep();
		return false;
	}
	be_clipboard->Clear();
	AddTextField(be_clipboard->Data(), *fDisplayText);
	const bool committed = be_clipboard->Commit() == B_OK;
	be_clipboard->Unlock();
	if (!committed)
		beep();
	return committed;
}

void CalcView::Paste(BMessage* data)
{
	const void* bytes;
	ssize_t size;
	// A colour field shorter than one colour counts as no colour.
	if (data->FindData("RGBColor", B_RGB_COLOR_TYPE, &bytes, &size) == B_OK &&
	    size >= ssize_t(sizeof(rgb_color))) {
		const BPoint point = ConvertFromScreen(data->DropPoint());
		if (KeypadRect().Contains(point)) {
			std::memcpy(&fBaseColor, bytes, sizeof(rgb_color));
			Colorize();
			Draw(KeypadRect());
		}
		return;
	}
	const int32 kept = fDisplayText->Length();
	if (data->FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK) {
		if (size_t(fDisplayText->Length()) + size_t(size) > MaxDisplayLength()) {
			beep();
			return;
		}
		fDisplayText->Append(static_cast<const char*>(bytes), int32(size));
	}
	DisplayTextChanged(kept);
}

// The settings file is one flattened message of at most BMessage::kMaxFlattenedSize bytes.
size_t CalcView::MaxDisplayLength() const
{
	const size_t taken = kArchiveRoom + size_t(fCalcDesc->Length());
	const size_t total = size_t(BMessage::kMaxFlattenedSize);
	return total > taken ? total - taken : 0;
}

void CalcView::DisplayTextChanged(int32 keptBytes, accessible_text_change cause)
{
	Draw(DisplayRect());
	AccessibleTextChanged(kDisplayChild, *fDisplayText, keptBytes, cause);
}

int32 CalcView::CountAccessibleChildren() const
{
	return kFirstKeyChild + fKeypad->CountKeys();
}

bool CalcView::GetAccessibleChild(int32 index, accessible_child* child) const
{
	const Geometry layout = Layout();
	if (index == kDisplayChild) {
		child->role = B_ACCESSIBLE_TEXT;
		child->name = "Display";
		child->frame = layout.StripRect(fWidth);
		child->state = B_ACCESSIBLE_READ_ONLY;
		BFont font(*be_bold_font);
		font.SetSize(layout.displayHeight * kTextSizeRatio);
		child->line = accessible_text_line{font, DisplayTextEnd(layout)};
		return true;
	}
	const int32 key = index - kFirstKeyChild;
	if (key < 0 || key >= fKeypad->CountKeys())
		return false;
	child->role = B_ACCESSIBLE_BUTTON;
	child->name = CalcKeypad::SpokenName(fKeypad->KeyAt(key).label);
	child->frame = layout.KeyRect(key % fColumns, key / fColumns);
	child->actions = B_ACCESSIBLE_PRESS;
	return true;
}

BString CalcView::AccessibleChildText(int32 index) const
{
	return index == kDisplayChild ? *fDisplayText : BString();
}

void CalcView::PerformAccessibleAction(int32 index, uint32 action)
{
	const int32 key = index - kFirstKeyChild;
	if (action != B_ACCESSIBLE_PRESS || key < 0 || key >= fKeypad->CountKeys())
		return;
	MakeFocus(true);
	PressKey(key);
}

BString CalcView::AccessibleChildKeys(int32 index) const
{
	const int32 key = index - kFirstKeyChild;
	if (key < 0 || key >= fKeypad->CountKeys())
		return BString();
	return BString(fKeypad->KeyBytesOf(key).c_str());
}
