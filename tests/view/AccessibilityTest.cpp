// The calculator to assistive technology: a focusable panel named "Calculator" holding its
// display strip as read-only text and every key as a push button with a spoken name over the
// key's rectangle, for the default keypad and an odd one; keys pressed through their press
// action as by a click, and each change of the display text announced.
#include <QAccessible>
#include <QWidget>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/AccessibilityRecorder.h"
#include "tests/view/ViewTestSupport.h"

namespace {

// Interfaces are looked up again on each call instead of being kept in the fixture, so the helpers
// still work after a test has put another view in fView.
class CalcAccessibilityTest : public CalcViewFixture {
protected:
	QAccessibleInterface* View() const
	{
		return QAccessible::queryAccessibleInterface(QtAccess::Widget(fView));
	}
	QAccessibleInterface* Display() const { return View()->child(0); }
	// Child 0 is the display, so key indexes are shifted by one. Keys count row by row from the
	// top left: in the default five columns Key(6) is child 7, the "5" in the second row and
	// second column.
	QAccessibleInterface* Key(int index) const { return View()->child(1 + index); }
	// A rectangle of the view's units on the screen, in pixels.
	QRect OnScreen(QRect rect) const
	{
		// Accessible rectangles are in screen coordinates, so the view's origin is mapped and
		// added to the expected one.
		return rect.translated(QtAccess::Widget(fView)->mapToGlobal(QPoint(0, 0)));
	}
	// Presses the named keys in order, looking each one up just before its press. An unknown name
	// fails the test but returns only from this helper: the keys after it stay unpressed and the
	// calling test runs on.
	void PressByAction(const std::string& names)
	{
		for (const std::string& name : Words(names)) {
			QAccessibleInterface* key = KeyNamed(name);
			ASSERT_NE(key, nullptr) << name;
			key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
		}
	}
	QAccessibleInterface* KeyNamed(const std::string& name) const
	{
		// Starts at 1 to pass over the display. The first key with the name wins, and null means
		// that no key has it.
		for (int index = 1; index < View()->childCount(); ++index) {
			if (View()->child(index)->text(QAccessible::Name).toStdString() == name)
				return View()->child(index);
		}
		return nullptr;
	}
	// Rebuilds the view from its archive with another grid, as only an archive can give one.
	void MakeGridView(const char* desc, int16 columns, int16 rows, BRect frame)
	{
		// The description is set through an ordinary view first; only the two grid fields are then
		// overwritten in its archive, so all else the new view reads is what Archive wrote.
		MakeView(desc, kDefaultBase, frame);
		BMessage archive;
		ASSERT_EQ(fView->Archive(&archive), B_OK);
		archive.ReplaceInt16("cols", columns);
		archive.ReplaceInt16("rows", rows);
		auto* view = dynamic_cast<CalcView*>(CalcView::Instantiate(&archive));
		ASSERT_NE(view, nullptr);
		AdoptView(view);
	}
};

TEST_F(CalcAccessibilityTest, ViewIsAFocusablePanelNamedCalculator)
{
	QAccessibleInterface* view = View();
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->text(QAccessible::Name), "Calculator");
	EXPECT_EQ(view->role(), QAccessible::Grouping);
	EXPECT_TRUE(view->state().focusable);
	// The display and 5 × 4 keys.
	EXPECT_EQ(view->childCount(), 21);
}

TEST_F(CalcAccessibilityTest, DefaultKeysArePushButtonsNamedForListenersOverTheirKeys)
{
	const char* const names[] = {"7", "8", "9", "(", ")", "4", "5", "6",         "*",      "/",
	                             "1", "2", "3", "+", "-", "0", ".", "Backspace", "Equals", "Clear"};
	// 220 × 140: a strip 28 high, keys 44 wide and 28 high.
	for (int index = 0; index < 20; ++index) {
		SCOPED_TRACE(names[index]);
		QAccessibleInterface* key = Key(index);
		EXPECT_EQ(key->text(QAccessible::Name), names[index]);
		EXPECT_EQ(key->role(), QAccessible::Button);
		// For index 6 the column is 6 % 5 = 1 and the row 6 / 5 = 1, which gives x = 44 and y = 28
		// + 28 = 56.
		EXPECT_EQ(key->rect(), OnScreen(QRect(44 * (index % 5), 28 + 28 * (index / 5), 44, 28)));
		EXPECT_EQ(key->textInterface(), nullptr);
		EXPECT_EQ(key->actionInterface()->actionNames(),
		          QStringList{QAccessibleActionInterface::pressAction()});
	}
}

TEST_F(CalcAccessibilityTest, DisplayIsReadOnlyTextHoldingTheDisplayText)
{
	QAccessibleInterface* display = Display();
	EXPECT_EQ(display->text(QAccessible::Name), "Display");
	EXPECT_EQ(display->role(), QAccessible::EditableText);
	EXPECT_TRUE(display->state().readOnly);
	// The width is 221 because a view from 0 to 220 includes both edges. The height stays 28, as
	// row y = 28 already belongs to the first keys.
	EXPECT_EQ(display->rect(), OnScreen(QRect(0, 0, 221, 28)));
	EXPECT_TRUE(display->actionInterface()->actionNames().isEmpty());
	ASSERT_NE(display->textInterface(), nullptr);
	EXPECT_EQ(display->textInterface()->characterCount(), 0);
	Press("1 2 + 3");
	EXPECT_EQ(display->textInterface()->text(0, -1), "12+3");

	// Flat review finds the characters where they are drawn: flush right inside the strip.
	const QRect strip = display->rect();
	// A null rectangle united with a box gives that box, so the union starts out right without a
	// special first step.
	QRect characters;
	for (int offset = 0; offset < 4; ++offset) {
		const QRect box = display->textInterface()->characterRect(offset);
		EXPECT_TRUE(strip.contains(box)) << offset;
		EXPECT_GT(box.width(), 0) << offset;
		characters |= box;
	}
	EXPECT_NEAR(characters.right(), strip.right(), 1);
	// "12+3" is short enough to stay in the right half; boxes spread over the whole strip would
	// fail here.
	EXPECT_GT(characters.left(), strip.center().x());
}

TEST_F(CalcAccessibilityTest, OddKeypadHasOneColumnOfCutLabelsNamedAsTheyShow)
{
	// Labels are cut to seven characters, and the spoken name follows the cut: "Backspace" becomes
	// "Backspa" and is an ordinary label here, while "=" and "C" still get their spoken names.
	MakeGridView("Backspace SQRTROOT = C 123456789", 1, 5, BRect(0, 0, 100, 250));
	ASSERT_EQ(View()->childCount(), 6);
	// 100 × 250: a strip 50 high, keys 100 wide and 40 high.
	const char* const names[] = {"Backspa", "SQRTROO", "Equals", "Clear", "1234567"};
	for (int index = 0; index < 5; ++index) {
		SCOPED_TRACE(names[index]);
		EXPECT_EQ(Key(index)->text(QAccessible::Name), names[index]);
		EXPECT_EQ(Key(index)->role(), QAccessible::Button);
		EXPECT_EQ(Key(index)->rect(), OnScreen(QRect(0, 50 + 40 * index, 100, 40)));
	}
	EXPECT_EQ(Display()->rect(), OnScreen(QRect(0, 0, 101, 50)));

	// The key types its cut label, and a lone number evaluates to itself, so the text is the same
	// after Equals.
	PressByAction("1234567 Equals");
	EXPECT_EQ(Display()->textInterface()->text(0, -1), "1234567");
	PressByAction("Clear");
	EXPECT_EQ(Display()->textInterface()->characterCount(), 0);
}

TEST_F(CalcAccessibilityTest, KeysFollowTheViewsSize)
{
	// Fetched before the resize on purpose: the same interface must report the new rectangle, not
	// one stored when it was made.
	QAccessibleInterface* key = Key(6);
	fView->ResizeTo(440, 280);
	EXPECT_EQ(key->rect(), OnScreen(QRect(88, 56 + 56, 88, 56)));
}

TEST_F(CalcAccessibilityTest, EachKeysActionNamesTheKeysThatTypeIt)
{
	const struct {
		const char* key;
		QStringList keys;
	} bindings[] = {
	    {"Equals", {"Return", "KP_Enter", "="}},
	    {"Clear", {"Escape", "space", "C", "c"}},
	    {"Backspace", {"BackSpace", "Left"}},
	    {"(", {"(", "[", "{"}},
	    {".", {",", "."}},
	    {"7", {"7"}},
	    {"*", {"*"}},
	};
	for (const auto& binding : bindings) {
		QAccessibleInterface* key = KeyNamed(binding.key);
		ASSERT_NE(key, nullptr) << binding.key;
		// The lists are compared in order, so the sequence of the bindings matters as well as
		// their content.
		EXPECT_EQ(
		    key->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
		    binding.keys)
		    << binding.key;
	}
}

TEST_F(CalcAccessibilityTest, PressActionPressesTheKeyAsAClickDoes)
{
	// Focus is taken away first; otherwise the check after the presses would prove nothing.
	fView->MakeFocus(false);
	ASSERT_FALSE(fView->IsFocus());
	PressByAction("7 + 2 Equals");
	EXPECT_EQ(Display()->textInterface()->text(0, -1), " 9");
	EXPECT_EQ(std::string(fView->DisplayText().String()), " 9");
	EXPECT_TRUE(fView->IsFocus()) << "a pressed key takes the focus, as a click does";
	// A one-digit result carries a leading space, so emptying " 9" takes two presses.
	PressByAction("Backspace Backspace");
	EXPECT_EQ(std::string(fView->DisplayText().String()), "");
}

TEST_F(CalcAccessibilityTest, EveryChangeOfTheDisplayTextIsAnnouncedOnce)
{
	QAccessibleInterface* display = Display();
	AccessibilityRecorder recorder;
	const auto paste = [this](const char* text, bool dropped) {
		BMessage message(B_MIME_DATA);
		message.AddData("text/plain", B_MIME_TYPE, text, ssize_t(strlen(text)));
		if (!dropped) {
			fView->Paste(&message);
			return;
		}
		// The drop is handed straight to MessageReceived, not posted, so the display has changed
		// by the time the step reads the recorded events.
		message.SetDropInfo(fView->ConvertToScreen(BPoint(100, 10)), B_ORIGIN, true);
		fView->MessageReceived(&message);
	};
	struct Step {
		const char* what;
		std::function<void()> change;
		int position;
		const char* removed;
		const char* inserted;
	};
	// Each step starts from the text the one before left, so their order matters. An announcement
	// leaves out the unchanged beginning: "12+3" becoming "15" keeps the "1", hence position 1,
	// "2+3" removed and "5" inserted. With nothing in common, as from "7+" to "error!", the whole
	// text is replaced at 0.
	const Step steps[] = {
	    {"key", [&] { PressByAction("7"); }, 0, "", "7"},
	    {"key", [&] { PressByAction("+"); }, 1, "", "+"},
	    {"error", [&] { PressByAction("Equals"); }, 0, "7+", "error!"},
	    {"clear", [&] { PressByAction("Clear"); }, 0, "error!", ""},
	    {"paste", [&] { paste("12", false); }, 0, "", "12"},
	    {"drop", [&] { paste("+3", true); }, 2, "", "+3"},
	    {"evaluation", [&] { PressByAction("Equals"); }, 1, "2+3", "5"},
	    {"typed key", [&] { fView->KeyDown("\x08", 1); }, 1, "5", ""},
	    {"cut", [&] { fView->Cut(); }, 0, "1", ""},
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.what);
		// Cleared before each change so that the count of one covers this step alone.
		recorder.events.clear();
		step.change();
		const auto updates = recorder.Of(QAccessible::TextUpdated);
		ASSERT_EQ(updates.size(), 1u);
		EXPECT_EQ(updates[0].target, display);
		EXPECT_EQ(updates[0].position, step.position);
		EXPECT_EQ(updates[0].removed, step.removed);
		EXPECT_EQ(updates[0].inserted, step.inserted);
	}
	recorder.events.clear();
	PressByAction("Backspace");
	EXPECT_TRUE(recorder.Of(QAccessible::TextUpdated).empty()) << "nothing left to remove";
}

TEST_F(CalcAccessibilityTest, EveryEvaluationPresentsItsResultOnceAndTypingTakesItBack)
{
	AccessibilityRecorder recorder;
	struct Step {
		const char* keys;
		// The notification's name once it shows; null where none shows.
		const char* presented;
	};
	// The steps build on each other. The second Equals evaluates " 9" to the same text and must
	// still present it, although the display does not change. The last step presses five keys, of
	// which only Equals may present anything.
	const Step steps[] = {
	    {"7 + 2", nullptr}, {"Equals", " 9"},     {"Equals", " 9"},
	    {"+", nullptr},     {"Equals", "error!"}, {"Clear 1 / 0 Equals", "error!"},
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.keys);
		recorder.events.clear();
		PressByAction(step.keys);
		const auto shown = recorder.Of(QAccessible::ObjectShow);
		if (step.presented == nullptr) {
			EXPECT_TRUE(shown.empty());
			continue;
		}
		ASSERT_EQ(shown.size(), 1u);
		EXPECT_EQ(shown[0].target->role(), QAccessible::Notification);
		EXPECT_EQ(shown[0].target->text(QAccessible::Name), step.presented);
		// The notification must be the target of the step's last event, so any text update caused
		// by the same press has to come before it.
		EXPECT_EQ(shown[0].target, recorder.events.back().target) << "told last";
	}
	recorder.events.clear();
	// The last step left "error!" presented, so there is a notification for this key to hide. It
	// is typed through KeyDown, not the press action, to show that typing hides it too.
	fView->KeyDown("5", 1);
	ASSERT_EQ(recorder.Of(QAccessible::ObjectHide).size(), 1u);
	EXPECT_TRUE(recorder.Of(QAccessible::ObjectHide)[0].target->state().invisible);
}

} // namespace
