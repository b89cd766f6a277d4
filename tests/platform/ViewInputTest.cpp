// Input reaching a view's hooks: keys as bytes in KeyDown, the edit shortcuts as B_CUT, B_COPY
// and B_PASTE and the pop-up menu keys in MessageReceived, mouse presses in MouseDown with the
// current message's fields, and messages built by hand dispatched the same way.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <utility>

#include "platform/interface/KeyboardLocks.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

// Feeds input to a shown view and checks what its hooks recorded. Input takes two ways in: Qt
// events sent to the view's widget, which are delivered before the call returns and can be checked
// at once, and messages posted to the window, which arrive later and need WaitUntil. The view
// keeps its record in keys, keyMessages, received, mouseDowns and mouseMessages. These lists grow
// during a test, so a test that sends several rounds clears them in between or counts the earlier
// entries too.
class InputTest : public ShownViewFixture {
protected:
	// Looks the widget up through fView at each call, so it serves as long as fView points to a
	// live view.
	QWidget* ViewWidget() const { return QtAccess::Widget(fView); }
};

// The text goes into the Qt event as UTF-8, and bytes is what KeyDown must get. The two differ
// where the key decides: Return has the text "\r" but gives 0x0a, and the arrows have no text but
// give 0x1c to 0x1f.
struct KeyCase {
	Qt::Key key;
	Qt::KeyboardModifiers modifiers;
	const char* text;
	std::string bytes;
};

class KeyBytesTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBytesTest, ReachKeyDown)
{
	const KeyCase& c = GetParam();
	// Click sends a press and a release, so the single entry expected below also shows that the
	// release adds no key. The text is passed explicitly because the cases need texts that differ
	// from the expected bytes.
	QTest::sendKeyEvent(QTest::Click, ViewWidget(), c.key, QString::fromUtf8(c.text), c.modifiers);
	ASSERT_EQ(fView->keys.size(), 1u);
	// A character of several bytes arrives in one call: the two bytes of the last case make one
	// entry, not two.
	EXPECT_EQ(fView->keys[0], c.bytes);
	EXPECT_TRUE(fView->received.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyBytesTest,
                         ::testing::Values(KeyCase{Qt::Key_Backspace, Qt::NoModifier, "\b", "\x08"},
                                           KeyCase{Qt::Key_Return, Qt::NoModifier, "\r", "\x0a"},
                                           KeyCase{Qt::Key_Enter, Qt::KeypadModifier, "\r", "\x0a"},
                                           KeyCase{Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
                                           KeyCase{Qt::Key_Left, Qt::NoModifier, "", "\x1c"},
                                           KeyCase{Qt::Key_Right, Qt::NoModifier, "", "\x1d"},
                                           KeyCase{Qt::Key_Up, Qt::NoModifier, "", "\x1e"},
                                           KeyCase{Qt::Key_Down, Qt::NoModifier, "", "\x1f"},
                                           KeyCase{Qt::Key_Delete, Qt::NoModifier, "\x7f", "\x7f"},
                                           KeyCase{Qt::Key_Space, Qt::NoModifier, " ", " "},
                                           KeyCase{Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
                                           KeyCase{Qt::Key_7, Qt::KeypadModifier, "7", "7"},
                                           KeyCase{Qt::Key_C, Qt::NoModifier, "c", "c"},
                                           KeyCase{Qt::Key_BraceLeft, Qt::ShiftModifier, "{", "{"},
                                           KeyCase{Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9",
                                                   "\xc3\xa9"}));

struct ModifierCase {
	Qt::KeyboardModifiers held;
	int32 bits;
};

class KeyModifiersTest : public InputTest, public ::testing::WithParamInterface<ModifierCase> {};

// Each modifier has its own bit (Alt is the command key, Super the option key); the keypad and
// layout-group flags of the event are not modifiers. The locks are not in a key's message:
// modifiers() reports them.
TEST_P(KeyModifiersTest, KeyMessageCarriesBytesAndModifierBits)
{
	// Plus belongs to no edit shortcut, so the cases with Control held also arrive as a key and
	// not as a command.
	QTest::sendKeyEvent(QTest::Click, ViewWidget(), Qt::Key_Plus, QStringLiteral("+"),
	                    GetParam().held);
	ASSERT_EQ(fView->keyMessages.size(), 1u);
	const BMessage& message = fView->keyMessages[0];
	EXPECT_EQ(message.what, B_KEY_DOWN);
	const char* bytes = nullptr;
	ASSERT_EQ(message.FindString("bytes", &bytes), B_OK);
	EXPECT_STREQ(bytes, "+");
	int32 modifiers = 0;
	ASSERT_EQ(message.FindInt32("modifiers", &modifiers), B_OK);
	// The whole value is compared, not single bits, so a stray bit from the keypad or group flag
	// would fail here: group switch with Shift must give B_SHIFT_KEY alone.
	EXPECT_EQ(modifiers, GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyModifiersTest,
    ::testing::Values(
        ModifierCase{Qt::NoModifier, 0}, ModifierCase{Qt::ShiftModifier, B_SHIFT_KEY},
        ModifierCase{Qt::ControlModifier, B_CONTROL_KEY},
        ModifierCase{Qt::AltModifier, B_COMMAND_KEY}, ModifierCase{Qt::MetaModifier, B_OPTION_KEY},
        ModifierCase{Qt::KeypadModifier, 0},
        ModifierCase{Qt::GroupSwitchModifier | Qt::ShiftModifier, B_SHIFT_KEY},
        ModifierCase{Qt::ShiftModifier | Qt::AltModifier, B_SHIFT_KEY | B_COMMAND_KEY},
        ModifierCase{Qt::ControlModifier | Qt::MetaModifier, B_CONTROL_KEY | B_OPTION_KEY},
        ModifierCase{Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                     B_SHIFT_KEY | B_CONTROL_KEY | B_COMMAND_KEY | B_OPTION_KEY}));

// A hook may delete its own view: the adapter that delivered the press is gone when it
// returns, and the window still shows what the hook left.
TEST_F(InputTest, ViewDeletedByItsOwnMouseDownLeavesTheWindowWorking)
{
	QWidget* const window = QtAccess::Widget(fWindow);
	// The hook lives in the view it deletes: nothing of it is touched afterwards.
	fView->onMouseDown = [this] {
		// The pointer moves into a local first, since deleting the view also destroys this closure
		// and its captured this. The last use of the capture is the RemoveChild call; the delete
		// then needs the local alone. The null left in fView also tells the test that the hook
		// ran.
		BView* const view = std::exchange(fView, nullptr);
		fWindow->RemoveChild(view);
		delete view;
	};
	// A press without a release: after the hook there is no view left whose widget could take one.
	QTest::mousePress(ViewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
	EXPECT_EQ(fView, nullptr);
	EXPECT_EQ(fWindow->CountChildren(), 0);
	// Lets events still queued from the press run while the view is gone, before the window is
	// checked.
	ProcessEvents();
	EXPECT_TRUE(window->isVisible());
}

// Shift and Control matter as part of another key's event. Pressed alone they must produce neither
// a KeyDown nor a message.
TEST_F(InputTest, ModifierKeysAloneGiveNothing)
{
	QTest::keyClick(ViewWidget(), Qt::Key_Shift);
	QTest::keyClick(ViewWidget(), Qt::Key_Control);
	EXPECT_TRUE(fView->keys.empty());
	EXPECT_TRUE(fView->received.empty());
}

struct ShortcutCase {
	Qt::Key key;
	Qt::KeyboardModifiers modifiers;
	uint32 command;
};

class EditShortcutTest : public InputTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(EditShortcutTest, ReachMessageReceivedInsteadOfKeyDown)
{
	const ShortcutCase& c = GetParam();
	// The text is empty, so the command has to come from the key and the modifiers.
	QTest::sendKeyEvent(QTest::Click, ViewWidget(), c.key, QString(), c.modifiers);
	EXPECT_TRUE(fView->keys.empty());
	// One message for a press and its release: the command isn't sent a second time when the key
	// goes up.
	ASSERT_EQ(fView->received.size(), 1u);
	EXPECT_EQ(fView->received[0].what, c.command);
}

// Each command has three forms: a letter with Control, an Insert or Delete combination, and a key
// of its own. Insert shows that the modifier decides: with Control it copies, with Shift it
// pastes.
INSTANTIATE_TEST_SUITE_P(Shortcuts, EditShortcutTest,
                         ::testing::Values(ShortcutCase{Qt::Key_X, Qt::ControlModifier, B_CUT},
                                           ShortcutCase{Qt::Key_Delete, Qt::ShiftModifier, B_CUT},
                                           ShortcutCase{Qt::Key_Cut, Qt::NoModifier, B_CUT},
                                           ShortcutCase{Qt::Key_C, Qt::ControlModifier, B_COPY},
                                           ShortcutCase{Qt::Key_Insert, Qt::ControlModifier,
                                                        B_COPY},
                                           ShortcutCase{Qt::Key_Copy, Qt::NoModifier, B_COPY},
                                           ShortcutCase{Qt::Key_V, Qt::ControlModifier, B_PASTE},
                                           ShortcutCase{Qt::Key_Insert, Qt::ShiftModifier, B_PASTE},
                                           ShortcutCase{Qt::Key_Paste, Qt::NoModifier, B_PASTE}));

// The modifiers must match exactly. Control+C and the Copy key alone are shortcuts, but Shift
// added to the first or Control added to the second makes neither of them a command.
TEST_F(InputTest, ShortcutWithAnExtraModifierIsAKey)
{
	QTest::keyClick(ViewWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
	QTest::sendKeyEvent(QTest::Click, ViewWidget(), Qt::Key_Copy, QString(), Qt::ControlModifier);
	EXPECT_TRUE(fView->received.empty());
}

// A key as X11 and Wayland deliver it, with its position as the native scan code (the Linux
// key code plus 8).
struct PositionedKeyCase {
	// An int, as QKeyEvent takes it, because the cases hold character codes such as 0x427 as well
	// as Qt::Key names.
	int key;
	const char* text;
	quint32 scanCode;
	uint32 command; // 0: no edit command
};

class PositionedShortcutTest : public InputTest,
                               public ::testing::WithParamInterface<PositionedKeyCase> {};

TEST_P(PositionedShortcutTest, LetterOfAnotherScriptCountsByPosition)
{
	const PositionedKeyCase& c = GetParam();
	// Built by hand so that the event carries a scan code, which is what these cases turn on.
	// Position 54 gives B_COPY with key 0x421 but no command with Key_J, so the position counts
	// only when the key is not a Latin letter.
	QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier, c.scanCode, 0, 0,
	                QString::fromUtf8(c.text));
	QApplication::sendEvent(ViewWidget(), &press);
	// For these cases it is enough that no command arrives; what KeyDown gets is left open.
	if (c.command == 0) {
		EXPECT_TRUE(fView->received.empty());
		return;
	}
	ASSERT_EQ(fView->received.size(), 1u);
	EXPECT_EQ(fView->received[0].what, c.command);
	EXPECT_TRUE(fView->keys.empty());
}

// Cyrillic letters at the positions of X, C and V; a Latin letter at C's position (as on a
// Dvorak layout) is that letter, and a Cyrillic letter elsewhere is no shortcut.
INSTANTIATE_TEST_SUITE_P(Layouts, PositionedShortcutTest,
                         ::testing::Values(PositionedKeyCase{0x427, "\x17", 53, B_CUT},
                                           PositionedKeyCase{0x421, "\x03", 54, B_COPY},
                                           PositionedKeyCase{0x41c, "\x16", 55, B_PASTE},
                                           PositionedKeyCase{Qt::Key_J, "\x0a", 54, 0},
                                           PositionedKeyCase{0x424, "\x01", 38, 0}));

// The scan code picks the face, whatever key and text come with it: 90 gives "0" both as Key_0 and
// as Key_Insert, and 91 gives "." as a period, a comma or Delete.
struct KeypadCase {
	quint32 scanCode; // the Linux key code plus 8
	Qt::Key key;
	const char* text;
	const char* face;
};

class KeypadFaceTest : public InputTest, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(KeypadFaceTest, KeyMessageCarriesTheFaceWhateverTheLockState)
{
	const KeypadCase& c = GetParam();
	// No keypad modifier is set, so the face has to be found from the position alone.
	QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.scanCode, 0, 0,
	                QString::fromLatin1(c.text));
	QApplication::sendEvent(ViewWidget(), &press);
	ASSERT_EQ(fView->keyMessages.size(), 1u);
	const char* face = nullptr;
	ASSERT_EQ(fView->keyMessages[0].FindString("keypad", &face), B_OK);
	EXPECT_STREQ(face, c.face);
}

// Num Lock on, then the same keys with it off, the decimal key as a comma (German) and the
// operators, which no lock changes.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeypadFaceTest,
    ::testing::Values(
        KeypadCase{90, Qt::Key_0, "0", "0"}, KeypadCase{83, Qt::Key_4, "4", "4"},
        KeypadCase{81, Qt::Key_9, "9", "9"}, KeypadCase{91, Qt::Key_Period, ".", "."},
        KeypadCase{90, Qt::Key_Insert, "", "0"}, KeypadCase{87, Qt::Key_End, "", "1"},
        KeypadCase{88, Qt::Key_Down, "", "2"}, KeypadCase{89, Qt::Key_PageDown, "", "3"},
        KeypadCase{83, Qt::Key_Left, "", "4"}, KeypadCase{84, Qt::Key_Clear, "", "5"},
        KeypadCase{85, Qt::Key_Right, "", "6"}, KeypadCase{79, Qt::Key_Home, "", "7"},
        KeypadCase{80, Qt::Key_Up, "", "8"}, KeypadCase{81, Qt::Key_PageUp, "", "9"},
        KeypadCase{91, Qt::Key_Delete, "\x7f", "."}, KeypadCase{91, Qt::Key_Comma, ",", "."},
        KeypadCase{106, Qt::Key_Slash, "/", "/"}, KeypadCase{63, Qt::Key_Asterisk, "*", "*"},
        KeypadCase{82, Qt::Key_Minus, "-", "-"}, KeypadCase{86, Qt::Key_Plus, "+", "+"}));

TEST_F(InputTest, KeysOffTheKeypadCarryNoFace)
{
	// The arrow key and the main row's 4 by their positions, and a keypad key without one.
	QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, 113, 0, 0, QString());
	QApplication::sendEvent(ViewWidget(), &left);
	// The same key and text as a keypad 4, which has scan code 83; at 13 it must carry no face.
	QKeyEvent four(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, 13, 0, 0, QStringLiteral("4"));
	QApplication::sendEvent(ViewWidget(), &four);
	// This helper passes no scan code, and the keypad modifier by itself doesn't yield a face.
	QTest::keyClick(ViewWidget(), Qt::Key_7, Qt::KeypadModifier);
	ASSERT_EQ(fView->keyMessages.size(), 3u);
	const char* face = nullptr;
	for (const BMessage& message : fView->keyMessages)
		EXPECT_NE(message.FindString("keypad", &face), B_OK);
	// The missing face costs nothing else: the three keys still arrive with their bytes, in the
	// order sent.
	EXPECT_EQ(fView->keys, (std::vector<std::string>{"\x1c", "4", "7"}));
}

TEST_F(InputTest, PopUpMenuKeysAskForTheMenuAtTheViewsCentre)
{
	const std::pair<Qt::Key, Qt::KeyboardModifiers> menuKeys[] = {{Qt::Key_Menu, Qt::NoModifier},
	                                                              {Qt::Key_F10, Qt::ShiftModifier}};
	for (const auto& [key, modifiers] : menuKeys) {
		// Each round expects exactly one message, so the one from the round before has to go.
		fView->received.clear();
		QTest::keyClick(ViewWidget(), key, modifiers);
		ASSERT_EQ(fView->received.size(), 1u) << key;
		EXPECT_EQ(fView->received[0].what, B_POP_UP_MENU_REQUESTED);
		BPoint where;
		ASSERT_EQ(fView->received[0].FindPoint("where", &where), B_OK);
		// The key has no position of its own, so the message carries half the view's width and
		// height: 220 / 2 and 140 / 2.
		EXPECT_EQ(where, BPoint(110, 70));
	}
	// Checked before the near misses below, which are not menu keys and may count as ordinary
	// ones.
	EXPECT_TRUE(fView->keys.empty());

	fView->received.clear();
	// Near misses: F10 lacks Shift, then has Control besides, and Menu has Alt. As with the edit
	// shortcuts, the modifiers must match exactly.
	QTest::keyClick(ViewWidget(), Qt::Key_F10);
	QTest::keyClick(ViewWidget(), Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
	QTest::keyClick(ViewWidget(), Qt::Key_Menu, Qt::AltModifier);
	EXPECT_TRUE(fView->received.empty());
}

struct MouseCase {
	Qt::MouseButton button;
	Qt::KeyboardModifiers modifiers;
	int32 buttons;
	int32 modifierBits;
};

class MouseDownTest : public InputTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseDownTest, ReachesMouseDownWithTheCurrentMessage)
{
	const MouseCase& c = GetParam();
	// The press and release give one mouse-down. The same point must show up twice below, as the
	// hook's argument and as "where" in the message.
	QTest::mouseClick(ViewWidget(), c.button, c.modifiers, QPoint(43, 60));
	ASSERT_EQ(fView->mouseDowns.size(), 1u);
	EXPECT_EQ(fView->mouseDowns[0], BPoint(43, 60));
	ASSERT_EQ(fView->mouseMessages.size(), 1u);
	const BMessage& message = fView->mouseMessages[0];
	EXPECT_EQ(message.what, B_MOUSE_DOWN);
	int32 buttons = 0;
	// Starts at -1 because 0 is an expected result here; the expected buttons and clicks are
	// nonzero, so 0 serves for them.
	int32 modifiers = -1;
	int32 clicks = 0;
	BPoint where;
	EXPECT_EQ(message.FindInt32("buttons", &buttons), B_OK);
	EXPECT_EQ(message.FindInt32("modifiers", &modifiers), B_OK);
	EXPECT_EQ(message.FindInt32("clicks", &clicks), B_OK);
	EXPECT_EQ(message.FindPoint("where", &where), B_OK);
	EXPECT_EQ(buttons, c.buttons);
	EXPECT_EQ(modifiers, c.modifierBits);
	EXPECT_EQ(clicks, 1);
	EXPECT_EQ(where, BPoint(43, 60));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MouseDownTest,
    ::testing::Values(MouseCase{Qt::LeftButton, Qt::NoModifier, B_PRIMARY_MOUSE_BUTTON, 0},
                      MouseCase{Qt::RightButton, Qt::NoModifier, B_SECONDARY_MOUSE_BUTTON, 0},
                      MouseCase{Qt::MiddleButton, Qt::NoModifier, B_TERTIARY_MOUSE_BUTTON, 0},
                      MouseCase{Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                                B_PRIMARY_MOUSE_BUTTON, B_SHIFT_KEY | B_CONTROL_KEY},
                      MouseCase{Qt::LeftButton, Qt::AltModifier | Qt::MetaModifier,
                                B_PRIMARY_MOUSE_BUTTON, B_COMMAND_KEY | B_OPTION_KEY}));

// A button pressed while another is held joins the press: one mouse-down, with the buttons
// of the first. Either button may come first.
TEST_F(InputTest, ButtonPressedWhileAnotherIsHeldGivesNoSecondMouseDown)
{
	const struct {
		Qt::MouseButton first;
		Qt::MouseButton second;
		int32 buttons;
	} chords[] = {
	    {Qt::LeftButton, Qt::RightButton, B_PRIMARY_MOUSE_BUTTON},
	    {Qt::RightButton, Qt::LeftButton, B_SECONDARY_MOUSE_BUTTON},
	    {Qt::LeftButton, Qt::MiddleButton, B_PRIMARY_MOUSE_BUTTON},
	};
	for (const auto& chord : chords) {
		fView->mouseMessages.clear();
		// The presses nest: the second button goes down and up while the first is held. Both are
		// released by the end, so the next round starts with no button down.
		QTest::mousePress(ViewWidget(), chord.first, Qt::NoModifier, QPoint(43, 60));
		QTest::mousePress(ViewWidget(), chord.second, Qt::NoModifier, QPoint(43, 60));
		QTest::mouseRelease(ViewWidget(), chord.second, Qt::NoModifier, QPoint(43, 60));
		QTest::mouseRelease(ViewWidget(), chord.first, Qt::NoModifier, QPoint(43, 60));
		ASSERT_EQ(fView->mouseMessages.size(), 1u) << chord.buttons;
		int32 buttons = 0;
		EXPECT_EQ(fView->mouseMessages[0].FindInt32("buttons", &buttons), B_OK);
		// Left then right gives the primary button alone, not both bits, since the message belongs
		// to the first press.
		EXPECT_EQ(buttons, chord.buttons);
	}
	// Once both are up, the next press is a press again.
	QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(43, 60));
	// Two, because the message of the last chord was not cleared and this click adds one.
	EXPECT_EQ(fView->mouseMessages.size(), 2u);
}

TEST_F(InputTest, DoubleClickCountsTwoClicks)
{
	QTest::mouseDClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
	// Just the last message is examined, the one that completes the double click, so the number of
	// mouse-downs before it doesn't matter.
	ASSERT_FALSE(fView->mouseMessages.empty());
	int32 clicks = 0;
	fView->mouseMessages.back().FindInt32("clicks", &clicks);
	EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, CurrentMessageIsNullOutsideADispatch)
{
	// The test body runs outside the window's dispatching, so there is no current message. A hook
	// that needs its fields has to read them during its own call.
	EXPECT_EQ(fWindow->CurrentMessage(), nullptr);
}

TEST_F(InputTest, MessagesBuiltByHandAreDispatchedLikeInput)
{
	BMessage key(B_KEY_DOWN);
	// Bytes alone are enough for a key message to reach KeyDown; no modifiers field is added.
	key.AddString("bytes", "5");
	// Posted without a target, so it goes to the view that has the focus, while the mouse message
	// below names its view.
	fWindow->PostMessage(&key);
	BMessage mouse(B_MOUSE_DOWN);
	// The half unit shows that the point passes through unrounded, which a Qt event at whole
	// pixels could not show.
	mouse.AddPoint("where", BPoint(3.5f, 7));
	mouse.AddInt32("buttons", B_SECONDARY_MOUSE_BUTTON);
	fWindow->PostMessage(&mouse, fView);
	// Waits for the message posted second. The key was posted first, so it must have been
	// dispatched by then and can be checked without another wait.
	ASSERT_TRUE(WaitUntil([&] { return !fView->mouseDowns.empty(); }));
	ASSERT_EQ(fView->keys.size(), 1u);
	EXPECT_EQ(fView->keys[0], "5");
	EXPECT_EQ(fView->mouseDowns[0], BPoint(3.5f, 7));
}

TEST_F(InputTest, KeyDownWithoutAFocusViewReachesTheWindow)
{
	// With no focus view, a key message posted without a target has the window itself as its
	// receiver.
	fView->MakeFocus(false);
	EXPECT_EQ(fWindow->CurrentFocus(), nullptr);
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", "5");
	fWindow->PostMessage(&key);
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->received.empty(); }));
	EXPECT_EQ(fWindow->received[0].what, B_KEY_DOWN);
	// Checked after the window has received the key, so the message has been dispatched and did
	// not go to the view as well.
	EXPECT_TRUE(fView->keys.empty());
}

TEST_F(InputTest, FocusViewHasQtsKeyboardFocus)
{
	EXPECT_TRUE(fView->IsFocus());
	EXPECT_EQ(fWindow->CurrentFocus(), fView);
	// Asks the window's widget which of its children holds the focus, which doesn't depend on the
	// window being the active one on the desktop.
	EXPECT_EQ(QtAccess::Widget(fWindow)->focusWidget(), ViewWidget());
}

TEST_F(InputTest, UnhandledMessagesPassToTheParentAndWindow)
{
	// A plain BView has no handling of its own for the message, so what is posted to it has to
	// move on to fView, its parent.
	auto* child = new BView(BRect(0, 0, 10, 10), "plain child", B_FOLLOW_NONE, 0);
	fView->AddChild(child);
	BMessage message(four_char_code("tst1"));
	fWindow->PostMessage(&message, child);
	// The arrival in the parent's record is the proof, as the message was addressed to the child
	// alone.
	ASSERT_TRUE(WaitUntil([&] { return !fView->received.empty(); }));
	EXPECT_EQ(fView->received[0].what, four_char_code("tst1"));
}

} // namespace
