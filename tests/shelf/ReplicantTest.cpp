// Replicants on the shelf: the calculator's archive rebuilt through its registered add-on, used
// with real input and through assistive technology and archived back; drops from other programs;
// archives refused in one line while the others go on; removal from the handle's menu, also with
// the options dialog open; moves by the handle.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/ArchiveBounds.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"
#include "platform/shelf/ShelfDragger.h"
#include "platform/shelf/ShelfView.h"
#include "platform/shelf/ShelfWindow.h"
#include "tests/platform/HostileArchives.h"
#include "tests/shelf/ShelfTestSupport.h"
#include "tests/view/ViewInputSupport.h"

namespace {

// Runs the shelf from end to end with the calculator as its replicant. Archives go in by
// AddReplicant or by a simulated drop, the views they become get clicks, keys and accessibility
// actions, and the results are read from display texts, frames, the shelf's archive and its lines
// on stderr. The fixture registers the calculator's add-on and starts the shelf before each test
// body. Direct calls to AddReplicant and RemoveReplicant are made with the shelf window locked,
// and events are run before looking at results that may come later. The two sizes are the
// calculator's width and height in units, one less than its pixels.
constexpr float kWidth = 220;
constexpr float kHeight = 140;

class ReplicantTest : public ShelfFixture {
protected:
	void SetUp() override
	{
		ShelfFixture::SetUp();
		// A fatal failure in the base SetUp returns only from that function, so it has to be asked
		// for here before going on.
		if (HasFatalFailure())
			return;
		RegisterCalculator();
		StartShelf();
	}

	void ClickKeys(BView* replicant, const std::vector<std::string>& labels)
	{
		for (const std::string& label : labels)
			ClickKey(replicant, label);
	}

	// Opens the handle's menu with the secondary button and chooses "Remove Replicant".
	void RemoveByHandle(BView* replicant)
	{
		// In place before the click, so that it is there when the menu opens.
		PopUpDriver driver(QStringLiteral("Remove Replicant"));
		Click(Handle(replicant), BPoint(3, 3), Qt::RightButton);
		EXPECT_TRUE(driver.Opened()) << "the handle opened no menu";
		// The whole list is compared: the handle's menu offers this one entry.
		EXPECT_EQ(driver.Labels(), QStringList({"Remove Replicant"}));
		// Callers look at the shelf straight afterwards, so pending work is finished first.
		ProcessEvents();
	}

	// Presses the primary button on the handle at a screen point, moves the pointer through the
	// points and lets go at the last, as the desktop delivers them: every event goes to the
	// handle, which holds the implicit grab from the press.
	void DragHandle(BView* replicant, QPointF from, const std::vector<QPointF>& through)
	{
		// The list of points must not be empty, since the release uses its last one.
		QWidget* handle = QtAccess::Widget(Handle(replicant));
		const auto send = [handle](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
			// The local position is worked out anew for each event, because the handle moves along
			// with its replicant while the screen points stay fixed.
			QMouseEvent event(type, handle->mapFromGlobal(global), global, Qt::LeftButton, buttons,
			                  Qt::NoModifier);
			QApplication::sendEvent(handle, &event);
		};
		send(QEvent::MouseButtonPress, from, Qt::LeftButton);
		for (QPointF point : through)
			send(QEvent::MouseMove, point, Qt::LeftButton);
		// Qt reports the buttons still held after the event, so a release of the only one carries
		// none.
		send(QEvent::MouseButtonRelease, through.back(), Qt::NoButton);
		ProcessEvents();
	}

	static void Toggle(BCheckBox* box)
	{
		// click() acts as a user's click and emits its signals; setting the checked state directly
		// would leave out clicked().
		qobject_cast<QAbstractButton*>(QtAccess::Widget(box))->click();
	}
};

TEST_F(ReplicantTest, ArchivedViewComesBackLiveAndArchivesAsItCameIn)
{
	BView* replicant = AddCalculator(BPoint(40, 30));
	ASSERT_NE(replicant, nullptr);
	ASSERT_EQ(fShelf->CountReplicants(), 1);
	EXPECT_EQ(replicant->Frame(), BRect(40, 30, 40 + kWidth, 30 + kHeight));
	BView* handle = Handle(replicant);
	ASSERT_NE(dynamic_cast<ShelfDragger*>(handle), nullptr) << "the shelf's own handle";
	// The handle takes the last 7 units each way: 213 to 220 and 133 to 140.
	EXPECT_EQ(handle->Frame(), BRect(kWidth - 7, kHeight - 7, kWidth, kHeight));

	ClickKeys(replicant, {"7", "+", "2", "="});
	EXPECT_EQ(DisplayText(replicant), " 9");
	EXPECT_TRUE(QtAccess::Widget(replicant)->hasFocus()) << "a click gives the replicant the focus";
	// Typed into the focus the clicks gave, going on from the 9 on the display: 9 * 3 is 27.
	Type(replicant, "*3=");
	EXPECT_EQ(DisplayText(replicant), "27")
	    << "results are printed nine wide, so only one digit keeps a space";

	BMessage shelf;
	ASSERT_EQ(fShelf->ArchiveReplicants(&shelf), B_OK);
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(shelf.GetInfo("replicant", &type, &count), B_OK);
	EXPECT_EQ(count, 1) << "one replicant, one archive";
	BMessage stored;
	ASSERT_EQ(shelf.FindMessage("replicant", &stored), B_OK);
	// Only what the user changed differs from the archive that came in; the handle is not in it.
	BMessage expected = CalculatorArchive();
	// The dropped position shows in the frame, 40 to 260 by 30 to 170. The stored text is the one
	// on the display.
	ASSERT_EQ(expected.ReplaceRect("_frame", BRect(40, 30, 40 + kWidth, 30 + kHeight)), B_OK);
	ASSERT_EQ(expected.ReplaceString("displayText", "27"), B_OK);
	// Comparing flattened bytes also catches a field that was added, lost or put in another place.
	EXPECT_EQ(Flattened(stored), Flattened(expected));
}

TEST_F(ReplicantTest, ReplicantIsAsAccessibleAsTheCalculator)
{
	BView* replicant = AddCalculator(BPoint(40, 30));
	ASSERT_NE(replicant, nullptr);
	QWidget* widget = QtAccess::Widget(replicant);
	QAccessibleInterface* calculator = QAccessible::queryAccessibleInterface(widget);
	ASSERT_NE(calculator, nullptr);
	// indexOfChild gives -1 for an interface that is not a child.
	EXPECT_GE(
	    QAccessible::queryAccessibleInterface(QtAccess::Widget(fShelf))->indexOfChild(calculator),
	    0)
	    << "the shelf holds the replicant";
	EXPECT_EQ(calculator->text(QAccessible::Name), "Calculator");
	EXPECT_TRUE(calculator->state().focusable);
	// The display, twenty keys and the shelf's handle.
	ASSERT_EQ(calculator->childCount(), 22);
	EXPECT_EQ(calculator->child(21)->text(QAccessible::Name), "Replicant handle");
	EXPECT_EQ(calculator->child(20)->text(QAccessible::Name), "Clear");
	// The keys form a grid of five columns, 220 / 5 = 44 wide, and the height splits into five
	// rows of 140 / 5 = 28. The display has the top row, so the first key starts at y = 28.
	EXPECT_EQ(calculator->child(1)->rect(),
	          QRect(widget->mapToGlobal(QPoint(0, 28)), QSize(44, 28)));

	for (int index : {1, 14, 12, 19}) // "7", "+", "2", "Equals"
		calculator->child(index)->actionInterface()->doAction(
		    QAccessibleActionInterface::pressAction());
	// Keys pressed without a pointer must give the same result as clicked ones.
	EXPECT_EQ(DisplayText(replicant), " 9");
	EXPECT_EQ(calculator->child(0)->textInterface()->text(0, -1), " 9");
	EXPECT_TRUE(widget->hasFocus()) << "a pressed key gives the replicant the focus";

	PopUpDriver driver(QString{});
	// Shift+F10 is the usual keyboard way to a context menu.
	QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
	ASSERT_TRUE(driver.Opened());
	EXPECT_EQ(driver.Labels(), QStringList({"About Calculator...", "Options..."}));
	// With no pointer position to go by, the menu opens at the middle: 220 / 2 and 140 / 2.
	EXPECT_EQ(driver.Position(), widget->mapToGlobal(QPoint(110, 70)));
}

TEST_F(ReplicantTest, DropFromAnotherProgramBecomesAReplicantAtTheDropPoint)
{
	const BMessage archive = CalculatorArchive();
	// Filled by hand and not by MimeDataFromMessage, whose result the shelf does not host, as the
	// end of this test shows.
	QMimeData fromElsewhere;
	fromElsewhere.setData(kArchivedObjectMimeType, QByteArray::fromStdString(Flattened(archive)));
	fromElsewhere.setData(kMessageMimeType, QByteArray::fromStdString(Flattened(archive)));
	ASSERT_TRUE(DropOnShelf(fromElsewhere, BPoint(100, 50)));
	ASSERT_EQ(fShelf->CountReplicants(), 1);
	EXPECT_EQ(fShelf->ReplicantAt(0)->Frame().LeftTop(), BPoint(100, 50));

	// Near the far corner the replicant is kept whole on the shelf.
	const BRect bounds = fShelf->Bounds();
	// Only 10 units are left to the right of this point and below it, too few for 220 by 140, so
	// the replicant is shifted until its right bottom corner meets the shelf's.
	ASSERT_TRUE(DropOnShelf(fromElsewhere, BPoint(bounds.right - 10, bounds.bottom - 10)));
	ASSERT_EQ(fShelf->CountReplicants(), 2);
	EXPECT_EQ(fShelf->ReplicantAt(1)->Frame().RightBottom(), bounds.RightBottom());
	ClickKeys(fShelf->ReplicantAt(1), {"4", "*", "5", "="});
	EXPECT_EQ(DisplayText(fShelf->ReplicantAt(1)), "20");
	EXPECT_EQ(DisplayText(fShelf->ReplicantAt(0)), "") << "each replicant has its own display";

	// What this process drags itself (a replicant's own drag) is not hosted again.
	const std::unique_ptr<QMimeData> fromHere = MimeDataFromMessage(archive);
	DropOnShelf(*fromHere, BPoint(300, 50));
	EXPECT_EQ(fShelf->CountReplicants(), 2);
}

// Each case changes the calculator's archive; the shelf refuses the result with one line and
// goes on with the replicant it has.
TEST_F(ReplicantTest, RefusedArchiveIsOneLineAndTheOtherReplicantsGoOn)
{
	// This entry leads to a library that does exist, so a refusal of "../x" must come from the
	// check of the signature and not from a failed lookup or load.
	Register("../x", std::string(NUMILO_VIEW_LIBRARY) + "\n");
	Register("application/x-vnd.broken", Home() + "/data/missing.so\n");
	const std::string refused = "numilo-shelf: replicant refused: ";
	const auto replaced = [](const char* name, const char* value) {
		// Removing the name first leaves the new string as its only value, whatever was there
		// before.
		return [name, value](BMessage* archive) {
			archive->RemoveName(name);
			archive->AddString(name, value);
		};
	};
	// Declared ahead of the cases because one of them keeps a pointer into it. Only its first 80
	// characters may appear in the line, which stops an archive from flooding the log; likewise a
	// line break in a name is printed as "?" to keep the refusal on one line.
	const std::string longName(300, 'V');
	// A label for failures, the change to a fresh archive, and the text expected after the common
	// prefix.
	const struct {
		const char* what;
		std::function<void(BMessage*)> change;
		std::string line;
	} cases[] = {
	    {"no class", [](BMessage* a) { a->RemoveName("class"); }, "the archive names no class"},
	    {"class of another type",
	     [](BMessage* a) {
		     // A field with the right name but another type has to count as missing, so the line
		     // is the same as in the case before.
		     a->RemoveName("class");
		     a->AddInt32("class", 7);
	     },
	     "the archive names no class"},
	    {"no add-on", [](BMessage* a) { a->RemoveName("add_on"); },
	     "the archive of \"CalcView\" names no add-on"},
	    {"unregistered signature", replaced("add_on", "application/x-vnd.nobody"),
	     "\"application/x-vnd.nobody\": no add-on is registered for its signature"},
	    {"path as signature", replaced("add_on", "../x"),
	     "\"../x\": the add-on signature is not valid"},
	    {"absolute path as signature", replaced("add_on", NUMILO_VIEW_LIBRARY),
	     "\"" + std::string(NUMILO_VIEW_LIBRARY) + "\": the add-on signature is not valid"},
	    {"add-on that does not load", replaced("add_on", "application/x-vnd.broken"),
	     "\"application/x-vnd.broken\": its add-on could not be loaded: " + Home() +
	         "/data/missing.so: cannot open shared object file: No such file or directory"},
	    {"unknown class", replaced("class", "NoSuchView"),
	     "unknown class \"NoSuchView\" in add-on \"application/x-vnd.zentrel-numilo\""},
	    {"class name with a line break", replaced("class", "Calc\nView"),
	     "unknown class \"Calc?View\" in add-on \"application/x-vnd.zentrel-numilo\""},
	    {"long class name", replaced("class", longName.c_str()),
	     "unknown class \"" + longName.substr(0, 80) +
	         "\" in add-on \"application/x-vnd.zentrel-numilo\""},
	    {"no calcDesc", [](BMessage* a) { a->RemoveName("calcDesc"); },
	     "\"CalcView\" could not be rebuilt from its archive"},
	    {"calcDesc of another type",
	     [](BMessage* a) {
		     // As with the class, a wrong type ends in the same line as a missing field.
		     a->RemoveName("calcDesc");
		     a->AddInt32("calcDesc", 1);
	     },
	     "\"CalcView\" could not be rebuilt from its archive"},
	    {"a class that is not a view", replaced("class", "BWindow"), "\"BWindow\" is not a view"},
	    {"thirty thousand child views", [](BMessage* a) { AddChildViews(a, 30000); },
	     "the archive of \"CalcView\" holds more views or larger ones than a replicant may"},
	    {"a frame larger than any screen",
	     [](BMessage* a) { a->ReplaceRect("_frame", BRect(0, 0, 10000, 100)); },
	     "the archive of \"CalcView\" holds more views or larger ones than a replicant may"},
	    // Told by its bounds before its add-on is loaded, which would run the add-on's code.
	    {"thirty thousand child views for an add-on that does not load",
	     [&](BMessage* a) {
		     // This add-on would give a "could not be loaded" line if it were tried, so the line
		     // about the bounds shows which check comes first.
		     replaced("add_on", "application/x-vnd.broken")(a);
		     AddChildViews(a, 30000);
	     },
	     "the archive of \"CalcView\" holds more views or larger ones than a replicant may"},
	};

	// Stays on the shelf through the whole table and proves after each refusal that the shelf
	// still works.
	BView* first = AddCalculator(BPoint(10, 10));
	ASSERT_NE(first, nullptr);
	int digit = 1;
	std::string typed;
	for (const auto& c : cases) {
		BMessage archive = CalculatorArchive();
		c.change(&archive);
		// Started after the archive is made and new for each case, so the comparison below means
		// exactly one line per refusal.
		StreamCapture capture(stderr);
		fWindow->Lock();
		BView* added = fShelf->AddReplicant(&archive, BPoint(300, 10));
		fWindow->Unlock();
		ProcessEvents();
		EXPECT_EQ(added, nullptr) << c.what;
		EXPECT_EQ(ShelfLines(capture), std::vector<std::string>{refused + c.line}) << c.what;
		ASSERT_EQ(fShelf->CountReplicants(), 1) << c.what;
		// The replicant already there still takes input.
		ClickKey(first, std::to_string(digit % 10));
		// The digits run from 1 to 9, then 0, then from 1 again. Each case adds one, so a key lost
		// or doubled in any pass shows in the final text.
		typed += std::to_string(digit % 10);
		++digit;
	}
	EXPECT_EQ(DisplayText(first), typed);
}

// The shelf's replicants together keep to the bounds of one archive: here the area, with
// replicants of a quarter of it each.
TEST_F(ReplicantTest, ReplicantThatWouldTakeTheShelfBeyondItsBoundsIsRefused)
{
	BMessage large = CalculatorArchive();
	// 3839 by 2159 units are 3840 by 2160 pixels with both edges counted. Four of these fit, and
	// the fifth is one too many.
	large.ReplaceRect("_frame", BRect(0, 0, 3839, 2159));
	for (int i = 0; i < 4; i++) {
		fWindow->Lock();
		EXPECT_NE(fShelf->AddReplicant(&large), nullptr) << i;
		fWindow->Unlock();
	}
	StreamCapture capture(stderr);
	fWindow->Lock();
	EXPECT_EQ(fShelf->AddReplicant(&large), nullptr);
	fWindow->Unlock();
	// The line differs from that for an oversized archive: this one is acceptable by itself, and
	// only the sum is too large.
	EXPECT_EQ(ShelfLines(capture),
	          std::vector<std::string>{
	              "numilo-shelf: replicant refused: the shelf is full: \"CalcView\" would pass its "
	              "bounds"});
	// Removing one makes room again.
	fWindow->Lock();
	// Both calls are made under one lock, so the removal has to free its share at once, without
	// events being run in between.
	fShelf->RemoveReplicant(fShelf->ReplicantAt(0));
	EXPECT_NE(fShelf->AddReplicant(&large), nullptr);
	fWindow->Unlock();
	EXPECT_EQ(fShelf->CountReplicants(), 4);
}

TEST_F(ReplicantTest, DamagedDropIsRefusedInOneLineAndTheShelfGoesOn)
{
	BView* first = AddCalculator(BPoint(10, 10));
	ASSERT_NE(first, nullptr);
	const std::string bytes = Flattened(CalculatorArchive());
	// Half a message, and bytes that never were one.
	std::vector<std::string> damagedBytes = {bytes.substr(0, bytes.size() / 2),
	                                         "not a message at all"};
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
	// Only the checksum catches a changed byte in a string, and fuzzing builds do not test it.
	std::string flipped = bytes;
	// An exclusive or with a value other than zero is sure to change the byte, while the length
	// stays right, so no check of sizes can notice it.
	flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
	damagedBytes.push_back(flipped);
#endif
	for (const std::string& damaged : damagedBytes) {
		QMimeData data;
		data.setData(kArchivedObjectMimeType, QByteArray::fromStdString(damaged));
		data.setData(kMessageMimeType, QByteArray::fromStdString(damaged));
		StreamCapture capture(stderr);
		EXPECT_FALSE(DropOnShelf(data, BPoint(300, 10)));
		// The line is the same whichever way the bytes are damaged.
		EXPECT_EQ(ShelfLines(capture), std::vector<std::string>{"numilo-shelf: replicant refused: "
		                                                        "the dropped archive is damaged"});
		EXPECT_EQ(fShelf->CountReplicants(), 1);
	}
	ClickKeys(first, {"6", "/", "3", "="});
	EXPECT_EQ(DisplayText(first), " 2");
}

TEST_F(ReplicantTest, RemoveReplicantDestroysTheViewAndLeavesTheOthers)
{
	BView* first = AddCalculator(BPoint(10, 10));
	BView* second = AddCalculator(BPoint(300, 10));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	// A QPointer turns null when its widget is destroyed; the plain pointer to the view must not
	// be used after the removal.
	QPointer<QWidget> firstWidget = QtAccess::Widget(first);

	RemoveByHandle(first);
	EXPECT_TRUE(firstWidget.isNull()) << "the view was not destroyed";
	ASSERT_EQ(fShelf->CountReplicants(), 1);
	EXPECT_EQ(fShelf->ReplicantAt(0), second);
	ClickKeys(second, {"8", "-", "1", "="});
	EXPECT_EQ(DisplayText(second), " 7");

	QuitShelf();
	BMessage archive;
	// B_BAD_INDEX, not B_NAME_NOT_FOUND, is expected: the name must still exist with the remaining
	// replicant at index 0, and only index 1 may be missing.
	EXPECT_EQ(StoredShelf().FindMessage("replicant", 1, &archive), B_BAD_INDEX)
	    << "the removed replicant is not stored";
}

// The dialog writes into the view's options when it ends; under AddressSanitizer a write into
// the removed view's freed record is reported.
TEST_F(ReplicantTest, RemovedWhileItsOptionsDialogIsOpen)
{
	BView* replicant = AddCalculator(BPoint(10, 10));
	ASSERT_NE(replicant, nullptr);
	{
		// The block ends this driver before RemoveByHandle sets up its own for the next menu.
		PopUpDriver driver(QStringLiteral("Options..."));
		Click(replicant, BPoint(100, 80), Qt::RightButton);
		ASSERT_TRUE(driver.Opened()) << "the replicant opened no menu";
	}
	ProcessEvents();
	const std::vector<BWindow*> dialogs = OptionsWindows();
	ASSERT_EQ(dialogs.size(), 1u) << "no options dialog";
	BWindow* dialog = dialogs.front();
	// Changes an option, so that the dialog has something to write back when it ends.
	Toggle(dynamic_cast<BCheckBox*>(dialog->FindView("audioFeedbackCheckBox")));

	RemoveByHandle(replicant);
	ASSERT_EQ(fShelf->CountReplicants(), 0);
	ASSERT_EQ(OptionsWindows().size(), 1u) << "the dialog stays open";

	// Accepting destroys the dialog, so its end is watched through the widget and not through the
	// window pointer.
	QPointer<QWidget> dialogWidget = QtAccess::Widget(dialog);
	// The replicant is gone by now, so the dialog has to finish without the view it was opened
	// for.
	ASSERT_TRUE(QtAccess::Press(dynamic_cast<BButton*>(dialog->FindView("okButton"))));
	EXPECT_TRUE(QTest::qWaitFor([&] { return dialogWidget.isNull(); }, 5000));
	ProcessEvents();
	EXPECT_EQ(fShelf->CountReplicants(), 0);
}

TEST_F(ReplicantTest, OptionsAreTheReplicantsOwnCopy)
{
	BView* changed = AddCalculator(BPoint(10, 10));
	BView* other = AddCalculator(BPoint(300, 10));
	ASSERT_NE(other, nullptr);
	{
		PopUpDriver driver(QStringLiteral("Options..."));
		Click(changed, BPoint(100, 80), Qt::RightButton);
		ASSERT_TRUE(driver.Opened());
	}
	ProcessEvents();
	ASSERT_EQ(OptionsWindows().size(), 1u);
	BWindow* dialog = OptionsWindows().front();
	Toggle(dynamic_cast<BCheckBox*>(dialog->FindView("autoNumLockCheckBox")));
	// The dialog is closed without its OK button, and the changed option still has to take effect.
	ASSERT_TRUE(CloseAndWait(dialog));
	ProcessEvents();

	// Reads the options from a shallow archive of the replicant. The fallback text is longer than
	// two bytes, so a missing or wrongly sized field can never equal an expected value.
	const auto options = [](BView* replicant) {
		BMessage archive;
		const void* data = nullptr;
		ssize_t size = 0;
		if (replicant->Archive(&archive, false) != B_OK ||
		    archive.FindData("options", B_RAW_TYPE, &data, &size) != B_OK || size != 2)
			return std::string("(none)");
		// Built with an explicit length, because a zero byte would otherwise end the string; the
		// expected values below need the same.
		return std::string(static_cast<const char*>(data), 2);
	};
	// The first byte went from 1 to 0 in the replicant whose box was toggled, while the other
	// keeps the 1 it came with.
	EXPECT_EQ(options(changed), std::string("\0\0", 2));
	EXPECT_EQ(options(other), std::string("\1\0", 2));
}

TEST_F(ReplicantTest, DraggingTheHandleMovesTheReplicantKeptOnTheShelf)
{
	BView* replicant = AddCalculator(BPoint(100, 100));
	ASSERT_NE(replicant, nullptr);
	const QPointF grip = QtAccess::Widget(Handle(replicant))->mapToGlobal(QPointF(3, 3));
	// Both points are offsets from the press, not steps to be added up: the last one counts,
	// giving 100 + 50 and 100 + 20. Adding the two would give 180 and 130.
	DragHandle(replicant, grip, {grip + QPointF(30, 10), grip + QPointF(50, 20)});
	EXPECT_EQ(replicant->Frame().LeftTop(), BPoint(150, 120));

	// The handle went along with its replicant, so the place to grip it has moved by the same
	// amount.
	const QPointF moved = grip + QPointF(50, 20);
	// Far past the left top corner, where the replicant has to stop at the origin.
	DragHandle(replicant, moved, {moved - QPointF(1000, 1000)});
	EXPECT_EQ(replicant->Frame().LeftTop(), BPoint(0, 0)) << "kept on the shelf";
	const BRect bounds = fShelf->Bounds();
	// The grip is looked up again, because the replicant stopped at the edge while the pointer
	// went on, and the old screen point is no longer on the handle.
	DragHandle(replicant, QtAccess::Widget(Handle(replicant))->mapToGlobal(QPointF(3, 3)),
	           {QPointF(5000, 5000)});
	EXPECT_EQ(replicant->Frame().RightBottom(), bounds.RightBottom()) << "kept on the shelf";
	ASSERT_EQ(fShelf->CountReplicants(), 1) << "moving is no drag of a new replicant";

	ClickKeys(replicant, {"9", "="});
	EXPECT_EQ(DisplayText(replicant), " 9") << "the moved replicant still takes input";
}

} // namespace
