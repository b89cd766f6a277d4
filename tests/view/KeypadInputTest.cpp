// Keypad keys as the desktop delivers them through Qt. The offscreen platform, like Wayland,
// cannot set the keyboard's locks, so there Auto Num Lock reads the keypad by position.
#include "tests/view/ViewTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/qt/QtAccess.h"

namespace {

// A keypad key as X11 and Wayland deliver it: its position is the native scan code, the Linux
// key code plus 8.
struct KeypadKey {
	quint32 scanCode;
	Qt::Key key;
	const char* text;
};

// Num Lock off: the keys 4, 5, 7, the decimal key and 0 arrive as Left, Clear (Begin), Home,
// Delete and Insert.
const std::vector<KeypadKey> kLockOff = {{83, Qt::Key_Left, ""},
                                         {84, Qt::Key_Clear, ""},
                                         {79, Qt::Key_Home, ""},
                                         {91, Qt::Key_Delete, "\x7f"},
                                         {90, Qt::Key_Insert, ""}};
// Num Lock on with a German layout: the decimal key types a comma; no lock changes "+".
const std::vector<KeypadKey> kGermanLockOn = {{91, Qt::Key_Comma, ","}, {86, Qt::Key_Plus, "+"}};

struct KeypadCase {
	uint8 autoNumLock;
	const std::vector<KeypadKey>* keys;
	const char* display; // after "1 2" and the keys
};

class KeypadInputTest : public CalcViewFixture, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(KeypadInputTest, KeysTypeTheirFacesWhereAutoNumLockCannotSetTheLock)
{
	const KeypadCase& c = GetParam();
	fView->Options()->autoNumLock = c.autoNumLock;
	fView->MakeFocus(true);
	Press("1 2");
	for (const KeypadKey& key : *c.keys) {
		QKeyEvent press(QEvent::KeyPress, key.key, Qt::KeypadModifier, key.scanCode, 0, 0,
		                QString::fromLatin1(key.text));
		QApplication::sendEvent(QtAccess::Widget(fView), &press);
	}
	EXPECT_EQ(Display(), c.display);
}

// Without Auto Num Lock the keys mean what the lock state makes of them: Left deletes.
INSTANTIATE_TEST_SUITE_P(Locks, KeypadInputTest,
                         ::testing::Values(KeypadCase{1, &kLockOff, "12457.0"},
                                           KeypadCase{1, &kGermanLockOn, "12.+"},
                                           KeypadCase{0, &kLockOff, "1"},
                                           KeypadCase{0, &kGermanLockOn, "12.+"}));

} // namespace
