// The accessibility hook: a view's described parts as Qt accessible interfaces (roles, names,
// rectangles on the screen, states, the press action, a read-only text) after its child views,
// and the events that tell assistive technology of their changes.
#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "platform/interface/BDragger.h"
#include "platform/interface/BFont.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/AccessibilityRecorder.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

// A view that draws a text strip over a row of buttons and describes them: the text first,
// then the buttons in order.
class PartsView : public BView {
public:
	// A BRect includes its right and bottom edges, so 0 to 199 by 0 to 99 is 200 by 100 units.
	explicit PartsView(std::vector<std::string> buttons)
	    : BView(BRect(0, 0, 199, 99), "parts", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	      fButtons(std::move(buttons))
	{
		// The role tests show the effect: this named view with parts is a Grouping, while the
		// plain BView at the end is a Client.
		SetAccessibleName("Parts");
	}

	// One more than the buttons, for the strip at index 0; button n of the vector is part n + 1.
	int32 CountAccessibleChildren() const override { return int32(fButtons.size()) + 1; }
	bool GetAccessibleChild(int32 index, accessible_child* child) const override
	{
		// The last valid index equals the number of buttons, because the strip takes index 0.
		if (index < 0 || index > int32(fButtons.size()))
			return false;
		if (index == 0) {
			child->role = B_ACCESSIBLE_TEXT;
			child->name = "Strip";
			child->frame = BRect(0, 0, 199, 19);
			child->state = B_ACCESSIBLE_READ_ONLY;
			// Without a line the part still has its text, but its characters have no rectangles.
			if (lineSize > 0) {
				BFont font(*be_plain_font);
				font.SetSize(lineSize);
				child->line = accessible_text_line{font, BPoint(189, 15)};
			}
			return true;
		}
		// Reached with an index from 1 to the number of buttons, so there is at least one button
		// and the division is sound. Three buttons are 66.67 units wide.
		const float width = 200.0f / float(fButtons.size());
		child->role = B_ACCESSIBLE_BUTTON;
		child->name = fButtons[size_t(index - 1)].c_str();
		child->description = "a button";
		// The right edge is one less than the next button's left edge because BRect includes it.
		// The second of three buttons runs from 66.67 to 132.33.
		child->frame = BRect(width * float(index - 1), 20, width * float(index) - 1, 99);
		child->actions = B_ACCESSIBLE_PRESS;
		// Read at each call, so a test can change the member and see the new state without
		// announcing it.
		child->state = disabled == index ? uint32(B_ACCESSIBLE_DISABLED) : 0u;
		return true;
	}
	BString AccessibleChildText(int32 index) const override
	{
		return index == 0 ? BString(text.c_str()) : BString();
	}
	// The last button is pressed by Enter, Backspace, Left, Escape, Space and "=" too.
	BString AccessibleChildKeys(int32 index) const override
	{
		// Checked ahead of the general rule, so the last button does not answer to its own first
		// letter: "Equals" has no "E".
		if (index == int32(fButtons.size()))
			return BString("\n\x08\x1c\x1b =");
		// Other buttons answer to the first character of their label, "Plus" to "P"; the strip has
		// no key.
		return index > 0 ? BString(fButtons[size_t(index - 1)].substr(0, 1).c_str()) : BString();
	}
	void PerformAccessibleAction(int32 index, uint32 action) override
	{
		actions.emplace_back(index, action);
		// Sampled inside the hook, because the lock is released again by the time doAction()
		// returns to the test.
		lockedDuringAction = Window() != nullptr && Window()->IsLocked();
	}

	void SetButtons(std::vector<std::string> buttons)
	{
		fButtons = std::move(buttons);
		// Must come after the new labels are in place, since the view is asked for its parts again
		// to find what changed.
		AccessibleChildrenChanged();
	}

	// Tests assign this directly and then call AccessibleTextChanged(0) when they want the change
	// announced.
	std::string text = "12+3";
	// The strip's text is drawn flush right to x = 189 in a font of this size; 0: not placed.
	float lineSize = 12;
	// Index of the part shown as disabled; -1 matches none.
	int32 disabled = -1;
	std::vector<std::pair<int32, uint32>> actions;
	bool lockedDuringAction = false;

private:
	std::vector<std::string> fButtons;
};

class AccessibleViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new BWindow(BRect(60, 40, 259, 139), "Parts", B_TITLED_WINDOW, 0);
		// Makes five accessible children with the view added below: the strip at 0, the buttons at
		// 1 to 3 and the child view at 4.
		fView = new PartsView({"7", "Plus", "Equals"});
		fWindow->AddChild(fView);
		// Lies in the corner of the "Equals" button, so the hit test has a point where a part and
		// a child view overlap.
		fDragger = new BView(BRect(190, 90, 197, 97), "handle", B_FOLLOW_NONE, B_WILL_DRAW);
		fView->AddChild(fDragger);
		fWindow->Show();
		// Screen rectangles are compared later, so the window has to be on the screen before a
		// test begins.
		ASSERT_TRUE(QTest::qWaitForWindowExposed(QtAccess::Widget(fWindow)));
		fAccessible = QAccessible::queryAccessibleInterface(QtAccess::Widget(fView));
		ASSERT_NE(fAccessible, nullptr);
	}
	// Deletes the views along with the window. A test that deletes the window itself must set the
	// pointer to null, which makes this do nothing.
	void TearDown() override { delete fWindow; }

	QAccessibleInterface* Child(int index) const { return fAccessible->child(index); }
	// A rectangle of the view's units on the screen, in pixels.
	QRect OnScreen(QRect rect) const
	{
		// Maps the view's origin when called, so the window manager may place the window anywhere.
		return rect.translated(QtAccess::Widget(fView)->mapToGlobal(QPoint(0, 0)));
	}

	BWindow* fWindow = nullptr;
	PartsView* fView = nullptr;
	BView* fDragger = nullptr;
	QAccessibleInterface* fAccessible = nullptr;
};

TEST_F(AccessibleViewTest, ViewIsANamedPanelOfItsPartsThenItsChildViews)
{
	EXPECT_EQ(fAccessible->role(), QAccessible::Grouping);
	EXPECT_EQ(fAccessible->text(QAccessible::Name), "Parts");
	ASSERT_EQ(fAccessible->childCount(), 5);
	EXPECT_EQ(Child(4)->object(), QtAccess::Widget(fDragger));
	for (int index = 0; index < 5; ++index) {
		// Checks the way back as well: a child found by index must name this view as its parent
		// and return the same index.
		EXPECT_EQ(Child(index)->parent(), fAccessible) << index;
		EXPECT_EQ(fAccessible->indexOfChild(Child(index)), index);
	}
	// The same part is the same interface each time it is asked for.
	EXPECT_EQ(Child(1), Child(1));
	EXPECT_EQ(QAccessible::uniqueId(Child(2)), QAccessible::uniqueId(Child(2)));
}

TEST_F(AccessibleViewTest, PartsCarryTheirRoleNameDescriptionAndScreenRectangle)
{
	struct Expected {
		int index;
		QAccessible::Role role;
		const char* name;
		const char* description;
		QRect rect;
	};
	const Expected parts[] = {
	    {0, QAccessible::EditableText, "Strip", "", QRect(0, 0, 200, 20)},
	    {1, QAccessible::Button, "7", "a button", QRect(0, 20, 67, 80)},
	    {2, QAccessible::Button, "Plus", "a button", QRect(67, 20, 66, 80)},
	    {3, QAccessible::Button, "Equals", "a button", QRect(133, 20, 67, 80)},
	};
	for (const Expected& part : parts) {
		QAccessibleInterface* child = Child(part.index);
		EXPECT_EQ(child->role(), part.role) << part.name;
		EXPECT_EQ(child->text(QAccessible::Name), part.name);
		EXPECT_EQ(child->text(QAccessible::Description), part.description);
		// The fractional edges 66.67 and 133.33 become 67 and 133, which gives widths of 67, 66
		// and 67: together 200, with no gap or overlap.
		EXPECT_EQ(child->rect(), OnScreen(part.rect)) << part.name;
		EXPECT_EQ(child->window(), QtAccess::Widget(fWindow)->windowHandle());
	}
}

TEST_F(AccessibleViewTest, HitTestFindsChildViewsOverParts)
{
	const QPoint origin = QtAccess::Widget(fView)->mapToGlobal(QPoint(0, 0));
	EXPECT_EQ(fAccessible->childAt(origin.x() + 100, origin.y() + 50), Child(2));
	EXPECT_EQ(fAccessible->childAt(origin.x() + 5, origin.y() + 5), Child(0));
	// This point lies in both the "Equals" button and the child view; the child view wins, as it
	// is drawn on top.
	EXPECT_EQ(fAccessible->childAt(origin.x() + 193, origin.y() + 93), Child(4));
	EXPECT_EQ(fAccessible->childAt(origin.x() + 300, origin.y() + 50), nullptr);
}

TEST_F(AccessibleViewTest, PressActionReachesTheHookWithTheWindowLocked)
{
	QAccessibleActionInterface* action = Child(2)->actionInterface();
	ASSERT_NE(action, nullptr);
	EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
	action->doAction(QAccessibleActionInterface::pressAction());
	// Not among the offered actions, so it must be ignored; the count below would be 2 if it
	// reached the hook.
	action->doAction(QAccessibleActionInterface::toggleAction());
	ASSERT_EQ(fView->actions.size(), 1u);
	EXPECT_EQ(fView->actions[0], std::make_pair(int32(2), uint32(B_ACCESSIBLE_PRESS)));
	EXPECT_TRUE(fView->lockedDuringAction);
	EXPECT_FALSE(fWindow->IsLocked());
}

TEST_F(AccessibleViewTest, PressActionNamesEveryKeyThatPressesThePart)
{
	const QString press = QAccessibleActionInterface::pressAction();
	EXPECT_EQ(Child(1)->actionInterface()->keyBindingsForAction(press), QStringList{"7"});
	// The view gives six characters but seven names come out, because Enter stands for both Return
	// and KP_Enter.
	EXPECT_EQ(Child(3)->actionInterface()->keyBindingsForAction(press),
	          (QStringList{"Return", "KP_Enter", "BackSpace", "Left", "Escape", "space", "="}));
	EXPECT_TRUE(Child(3)->actionInterface()->keyBindingsForAction("toggle").isEmpty());
	EXPECT_TRUE(Child(0)->actionInterface()->keyBindingsForAction(press).isEmpty());
}

TEST_F(AccessibleViewTest, DisabledPartOffersNoAction)
{
	fView->disabled = 3;
	EXPECT_TRUE(Child(3)->state().disabled);
	EXPECT_TRUE(Child(3)->actionInterface()->actionNames().isEmpty());
	EXPECT_TRUE(Child(3)
	                ->actionInterface()
	                ->keyBindingsForAction(QAccessibleActionInterface::pressAction())
	                .isEmpty());
	// An assistive tool may still call an action that is no longer offered, so the press has to be
	// refused here as well and must not reach the hook.
	Child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
	EXPECT_TRUE(fView->actions.empty());
	EXPECT_FALSE(Child(2)->state().disabled);
}

TEST_F(AccessibleViewTest, TextPartIsReadOnlyTextWithItsContent)
{
	QAccessibleInterface* strip = Child(0);
	EXPECT_TRUE(strip->state().readOnly);
	EXPECT_FALSE(strip->state().editable);
	QAccessibleTextInterface* text = strip->textInterface();
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(text->characterCount(), 4);
	// An end of -1 stands for the end of the text; otherwise the end is excluded, so 1 to 3 gives
	// two characters.
	EXPECT_EQ(text->text(0, -1), "12+3");
	EXPECT_EQ(text->text(1, 3), "2+");
	EXPECT_EQ(text->selectionCount(), 0);
	EXPECT_EQ(Child(1)->textInterface(), nullptr);

	// The root sign takes three bytes in UTF-8, while offsets count characters, so 0 to 2 must
	// return it whole together with the "2". The interface obtained earlier reads the new text
	// without being told.
	fView->text = "√2 = 1.41";
	EXPECT_EQ(text->text(0, 2), "√2");
}

TEST_F(AccessibleViewTest, CharactersOfAPlacedTextLieSideBySideUpToTheLinesEnd)
{
	QAccessibleTextInterface* text = Child(0)->textInterface();
	font_height height;
	BFont font(*be_plain_font);
	// Must equal the view's default lineSize, or the expected heights and widths would belong to
	// another font size.
	font.SetSize(12);
	font.GetHeight(&height);
	// The line's end: x = 189, on the baseline y = 15.
	const QPoint end = OnScreen(QRect(189, 15, 1, 1)).topLeft();
	for (const std::string shown : {"12+3", "1/3=0.333333", "√2"}) {
		SCOPED_TRACE(shown);
		fView->text = shown;
		const int count = text->characterCount();
		// The text is drawn flush right, so the walk starts at the line's end and goes backwards,
		// with the left edge of one character serving as the expected right edge of the one before
		// it.
		int right = end.x();
		for (int offset = count - 1; offset >= 0; --offset) {
			const QRect box = text->characterRect(offset);
			ASSERT_FALSE(box.isEmpty()) << offset;
			// QRect::right() is the last pixel inside the box, hence the + 1. One pixel of
			// tolerance covers rounding, and since right is taken anew from the box, the rounding
			// does not add up along the text.
			EXPECT_NEAR(box.right() + 1, right, 1) << offset;
			EXPECT_NEAR(box.top(), end.y() - height.ascent, 1);
			EXPECT_NEAR(box.bottom() + 1, end.y() + height.descent, 1);
			right = box.left();
		}
		EXPECT_NEAR(end.x() - right, font.StringWidth(shown.c_str()), 1)
		    << "the characters span the text's width";
		// Offsets 0 to count - 1 have a box; the place after the last character has none.
		EXPECT_TRUE(text->characterRect(count).isEmpty());
		EXPECT_TRUE(text->characterRect(-1).isEmpty());
	}

	// Of a text wider than the view, what lies beyond its left edge has no place.
	fView->text = std::string(400, '7');
	// 400 digits ending at x = 189 start far to the left of the view, so the first has no box
	// while the last one does.
	EXPECT_TRUE(text->characterRect(0).isEmpty());
	EXPECT_FALSE(text->characterRect(399).isEmpty());
	fView->lineSize = 0;
	EXPECT_TRUE(text->characterRect(399).isEmpty()) << "a text that says not how it is drawn";
}

TEST_F(AccessibleViewTest, TextChangeIsAnnouncedAsWhatWentAndWhatCameAfterTheCommonStart)
{
	// Asking for the strip matters: changes to parts nobody asked for are not announced.
	QAccessibleInterface* strip = Child(0);
	AccessibilityRecorder recorder;
	struct Change {
		const char* text;
		int position;
		const char* removed;
		const char* inserted;
	};
	// Each row starts from the text the row before it left, the first from "12+3". "12+34" shares
	// four characters with it, so "4" is inserted at 4. " 15" begins with a space and shares
	// nothing with "12+3", so the whole text is replaced at 0.
	const Change changes[] = {
	    {"12+34", 4, "", "4"},
	    {"12+3", 4, "4", ""},
	    {" 15", 0, "12+3", " 15"},
	    {"", 0, " 15", ""},
	};
	for (const Change& change : changes) {
		recorder.events.clear();
		fView->text = change.text;
		fView->AccessibleTextChanged(0);
		// Asserted, because the next line reads the first event.
		ASSERT_EQ(recorder.events.size(), 1u) << change.text;
		const AccessibilityRecorder::Event& event = recorder.events[0];
		EXPECT_EQ(event.type, QAccessible::TextUpdated);
		EXPECT_EQ(event.target, strip);
		EXPECT_EQ(event.position, change.position) << change.text;
		EXPECT_EQ(event.removed, change.removed) << change.text;
		EXPECT_EQ(event.inserted, change.inserted) << change.text;
	}
	recorder.events.clear();
	fView->AccessibleTextChanged(0);
	EXPECT_TRUE(recorder.events.empty()) << "an unchanged text is not announced";
}

TEST_F(AccessibleViewTest, AResultShowsAsANotificationEachTimeAndAnEditHidesIt)
{
	const int parts = fAccessible->childCount();
	AccessibilityRecorder recorder;
	// Returns the types seen since the last call and empties the list, so a check of an event's
	// target has to come before it.
	const auto types = [&recorder] {
		std::vector<QAccessible::Event> seen;
		for (const AccessibilityRecorder::Event& event : recorder.events)
			seen.push_back(event.type);
		recorder.events.clear();
		return seen;
	};
	using Events = std::vector<QAccessible::Event>;

	fView->text = " 15";
	fView->AccessibleTextChanged(0, B_ACCESSIBLE_TEXT_RESULT);
	// The result adds a child at the end, after the child view too, so the indexes of the existing
	// children do not shift.
	ASSERT_EQ(fAccessible->childCount(), parts + 1) << "the notification comes after the parts";
	QAccessibleInterface* notification = Child(parts);
	EXPECT_EQ(recorder.events.back().target, notification);
	EXPECT_EQ(types(), (Events{QAccessible::ObjectCreated, QAccessible::NameChanged,
	                           QAccessible::ObjectShow}))
	    << "a text nobody asked for changes nothing else";
	EXPECT_EQ(notification->role(), QAccessible::Notification);
	EXPECT_EQ(notification->text(QAccessible::Name), " 15");
	EXPECT_FALSE(notification->state().invisible);
	EXPECT_TRUE(notification->rect().isEmpty()) << "flat review does not read it again";
	EXPECT_EQ(notification->parent(), fAccessible);
	EXPECT_EQ(fAccessible->indexOfChild(notification), parts);

	// The same result again shows again; another one is renamed first.
	fView->AccessibleTextChanged(0, B_ACCESSIBLE_TEXT_RESULT);
	// No NameChanged, as the text is the same; hiding and showing is what lets an equal result be
	// noticed again.
	EXPECT_EQ(types(), (Events{QAccessible::ObjectHide, QAccessible::ObjectShow}));
	fView->text = "error!";
	fView->AccessibleTextChanged(0, B_ACCESSIBLE_TEXT_RESULT);
	EXPECT_EQ(types(),
	          (Events{QAccessible::ObjectHide, QAccessible::NameChanged, QAccessible::ObjectShow}));
	EXPECT_EQ(notification->text(QAccessible::Name), "error!");

	// From here on the strip's text has been asked for, so the edit below gives a TextUpdated,
	// which the results above did not.
	ASSERT_NE(Child(0)->textInterface(), nullptr);
	fView->text = "error!7";
	fView->AccessibleTextChanged(0);
	EXPECT_EQ(types(), (Events{QAccessible::TextUpdated, QAccessible::ObjectHide}));
	EXPECT_TRUE(notification->state().invisible);
	fView->AccessibleTextChanged(0);
	// The text is unchanged and the notification already hidden, so there is nothing left to tell.
	EXPECT_TRUE(types().empty());
}

TEST_F(AccessibleViewTest, ChangedPartsAreAnnouncedAndGonePartsDropped)
{
	QAccessibleInterface* plus = Child(2);
	QAccessibleInterface* equals = Child(3);
	// The id is kept because the interface is destroyed by the change below; afterwards the old
	// pointer is just compared, not used.
	const QAccessible::Id equalsId = QAccessible::uniqueId(equals);
	AccessibilityRecorder recorder;

	fView->SetButtons({"7", "Minus"});
	// The strip, two buttons and the child view.
	ASSERT_EQ(fAccessible->childCount(), 4);
	// Parts are matched by index, not by name: index 2 keeps its interface and is renamed from
	// "Plus" to "Minus", while index 3 is gone.
	EXPECT_EQ(Child(2), plus) << "a part that stays keeps its interface";
	EXPECT_EQ(Child(2)->text(QAccessible::Name), "Minus");
	EXPECT_EQ(QAccessible::accessibleInterface(equalsId), nullptr);

	const auto destroyed = recorder.Of(QAccessible::ObjectDestroyed);
	ASSERT_EQ(destroyed.size(), 1u);
	EXPECT_EQ(destroyed[0].target, equals);
	const auto renamed = recorder.Of(QAccessible::NameChanged);
	ASSERT_EQ(renamed.size(), 1u);
	EXPECT_EQ(renamed[0].target, plus);
	// "7" widened too, but assistive technology never asked for it.
	const auto moved = recorder.Of(QAccessible::LocationChanged);
	// With two buttons the widths grow from 66.67 to 100, so index 2 now starts at 100 instead of
	// 66.67.
	ASSERT_EQ(moved.size(), 1u);
	EXPECT_EQ(moved[0].target, plus);
	ASSERT_EQ(recorder.Of(QAccessible::ObjectReorder).size(), 1u);
	EXPECT_EQ(recorder.Of(QAccessible::ObjectReorder)[0].target, fAccessible);
}

TEST_F(AccessibleViewTest, PartsNobodyAskedForAreNotAnnouncedAndNewOnesAre)
{
	AccessibilityRecorder recorder;
	fView->SetButtons({"1", "2", "3", "4"});
	// SetUp asked for the view itself but for none of its parts, so even a change in their number
	// stays silent.
	EXPECT_TRUE(recorder.events.empty());

	ASSERT_EQ(Child(0)->text(QAccessible::Name), "Strip");
	fView->SetButtons({"1", "2", "3", "4", "5"});
	// Having read the strip, the test now gets the change in the list of parts, but no move or
	// rename: the strip kept its place and name, and the buttons were not asked for.
	ASSERT_EQ(recorder.events.size(), 1u);
	EXPECT_EQ(recorder.events[0].type, QAccessible::ObjectReorder);
	EXPECT_EQ(Child(5)->text(QAccessible::Name), "5");
	recorder.events.clear();
	fView->AccessibleChildrenChanged();
	EXPECT_TRUE(recorder.events.empty()) << "nothing changed";
}

TEST_F(AccessibleViewTest, PartsOfADeletedViewAreDeleted)
{
	// Ids are compared instead of pointers, since a lookup by id can tell that an interface is
	// gone without touching it.
	const QAccessible::Id strip = QAccessible::uniqueId(Child(0));
	const QAccessible::Id button = QAccessible::uniqueId(Child(1));
	fView->AccessibleTextChanged(0, B_ACCESSIBLE_TEXT_RESULT);
	// The notification created by the result above is the last child.
	const QAccessible::Id notification =
	    QAccessible::uniqueId(Child(fAccessible->childCount() - 1));
	delete fWindow;
	// Keeps TearDown() from deleting the window a second time.
	fWindow = nullptr;
	EXPECT_EQ(QAccessible::accessibleInterface(strip), nullptr);
	EXPECT_EQ(QAccessible::accessibleInterface(button), nullptr);
	EXPECT_EQ(QAccessible::accessibleInterface(notification), nullptr);
}

TEST_F(AccessibleViewTest, WindowIsAWindowNamedByItsTitleAndHandlesAreNamed)
{
	QAccessibleInterface* window = QAccessible::queryAccessibleInterface(QtAccess::Widget(fWindow));
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->role(), QAccessible::Window);
	EXPECT_EQ(window->text(QAccessible::Name), "Parts");
	// Checks that the view is among the window's children, without fixing its position there.
	EXPECT_GE(window->indexOfChild(fAccessible), 0);

	// Added after SetUp, so its accessible name has to come from BDragger itself; nothing here
	// sets one. The view owns it from AddChild() on.
	auto* handle = new BDragger(BRect(0, 90, 7, 97), fView);
	fView->AddChild(handle);
	QAccessibleInterface* accessible =
	    QAccessible::queryAccessibleInterface(QtAccess::Widget(handle));
	EXPECT_EQ(accessible->text(QAccessible::Name), "Replicant handle");
	EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
}

TEST(AccessibleView, PlainViewIsAClientWithItsChildViewsOnly)
{
	// On the stack, so the window takes its views with it at the end of the test.
	BWindow window(BRect(60, 40, 259, 139), "Plain", B_TITLED_WINDOW, 0);
	auto* view = new BView(BRect(0, 0, 199, 99), "plain", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	window.AddChild(view);
	view->AddChild(new BView(BRect(0, 0, 9, 9), "inner", B_FOLLOW_NONE, B_WILL_DRAW));
	QAccessibleInterface* accessible =
	    QAccessible::queryAccessibleInterface(QtAccess::Widget(view));
	ASSERT_NE(accessible, nullptr);
	EXPECT_EQ(accessible->role(), QAccessible::Client);
	// A plain BView describes no parts, which leaves the inner view as the one child.
	EXPECT_EQ(accessible->childCount(), 1);
	// Both calls must simply return on a view without parts, even though index 0 names no part
	// here.
	view->AccessibleTextChanged(0);
	view->AccessibleChildrenChanged();
}

} // namespace
