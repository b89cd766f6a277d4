// CalcApplication: the messages of the first start, the centred default window, the settings
// file written at the end and read at the next start, every way a settings file is refused,
// the ways the program quits, and a failed write that must leave the old file whole.
#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QWidget>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "app/CalcWindow.h"
#include "app/Numilo.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BDragger.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/HostileArchives.h"
#include "tests/platform/HostileFiles.h"
#include "view/CalcView.h"

namespace fs = std::filesystem;

namespace {

// The second half of kFirstStartOutput. The line about a missing file is absent because here a
// file was found but not used.
constexpr const char* kDefaultOutput = "No settings available: create as default.\n\n";

// Each edge is its own expectation, so a failure shows every edge that is wrong. The comparison
// allows for float rounding only, so half pixels count.
void ExpectFrame(BRect frame, float left, float top, float right, float bottom)
{
	EXPECT_FLOAT_EQ(frame.left, left);
	EXPECT_FLOAT_EQ(frame.top, top);
	EXPECT_FLOAT_EQ(frame.right, right);
	EXPECT_FLOAT_EQ(frame.bottom, bottom);
}

// If the field is missing the test is marked as failed but goes on with the message as it is.
BMessage WindowArchive(const BMessage& settings)
{
	BMessage window;
	EXPECT_EQ(settings.FindMessage("window", &window), B_OK);
	return window;
}

// Takes a window's archive, not the whole settings message. The default window stores a single
// view, the calculator's.
BMessage ViewArchive(const BMessage& window)
{
	BMessage view;
	EXPECT_EQ(window.FindMessage("_views", &view), B_OK);
	return view;
}

// The line that names the copy a settings file was kept as.
std::string SetAsideLine(const char* copy, const char* why)
{
	// The directory is read from the environment at the time of the call, so it is the running
	// test's own. With ".v199" and "it is of version 199" the line ends in "/Numilo_settings.v199:
	// it is of version 199."
	return std::string("Numilo_settings set aside as ") + getenv("XDG_CONFIG_HOME") +
	       "/Numilo_settings" + copy + ": " + why + ".\n";
}

using CalcApplicationTest = AppFixture;

TEST_F(CalcApplicationTest, FirstStartReportsTheMissingFileAndShowsTheDefaultWindow)
{
	const CapturedText text = Start();
	EXPECT_EQ(text.error, kFirstStartError);
	EXPECT_EQ(text.output, kFirstStartOutput);
	CalcWindow* window = fApp->MainWindow();
	ASSERT_NE(window, nullptr);
	// The default window is 220 × 140 and centred: (1024 - 220) / 2 = 402 and (768 - 140) / 2 =
	// 314, which puts the other edges at 622 and 454.
	ExpectFrame(window->Frame(), 402, 314, 622, 454);
	EXPECT_STREQ(window->Title(), "Numilo");
	EXPECT_FALSE(window->IsHidden());
	EXPECT_EQ(window->Workspaces(), B_CURRENT_WORKSPACE);
	EXPECT_EQ(be_app, fApp.get());
	EXPECT_EQ(be_app->CountWindows(), 1);
}

// A screen size and the left and top edges expected on it. The other two edges follow from the
// fixed default size.
struct CentringCase {
	int width, height;
	float left, top;
};

class CentringTest : public AppFixture, public ::testing::WithParamInterface<CentringCase> {};

TEST_P(CentringTest, DefaultWindowIsCentredWithoutRoundingOrClamping)
{
	const CentringCase& c = GetParam();
	Start(c.width, c.height);
	ExpectFrame(fApp->MainWindow()->Frame(), c.left, c.top, c.left + 220, c.top + 140);
}

// An odd screen size keeps its half: (1025 - 220) / 2 = 402.5. A screen smaller than the window
// gives negative edges, (200 - 220) / 2 = -10 and (100 - 140) / 2 = -20, which are not moved to 0.
INSTANTIATE_TEST_SUITE_P(
    Screens, CentringTest,
    ::testing::Values(CentringCase{1024, 768, 402, 314}, CentringCase{640, 480, 210, 170},
                      CentringCase{1025, 768, 402.5f, 314}, CentringCase{1024, 769, 402, 314.5f},
                      CentringCase{200, 100, -10, -20}),
    [](const auto& info) {
	    // Names each case by its screen, such as "1024x768". GoogleTest needs these names to be
	    // unique within the suite.
	    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(CalcApplicationTest, EndWritesTheWindowThenTheVersion)
{
	Start();
	const CapturedText text = End();
	EXPECT_EQ(text.output, "");
	EXPECT_EQ(text.error, "");

	const BMessage settings = ReadSettings();
	EXPECT_EQ(settings.what, 0u);
	// Two names in all, so the checks by index below cover the whole message as well as the order
	// of its fields.
	EXPECT_EQ(settings.CountNames(B_ANY_TYPE), 2);
	const char* name = nullptr;
	type_code type = 0;
	ASSERT_EQ(settings.GetInfo(B_ANY_TYPE, 0, &name, &type), B_OK);
	EXPECT_STREQ(name, "window");
	EXPECT_EQ(type, B_MESSAGE_TYPE);
	ASSERT_EQ(settings.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
	EXPECT_STREQ(name, "vers");
	EXPECT_EQ(type, B_INT32_TYPE);
	int32 version = 0;
	EXPECT_EQ(settings.FindInt32("vers", &version), B_OK);
	// The one version that is accepted. The refused cases further down use its neighbours, 199 and
	// 201.
	EXPECT_EQ(version, 200);

	BMessage window = WindowArchive(settings);
	EXPECT_TRUE(validate_instantiation(&window, "CalcWindow"));
	// Starts at 0 so that a missing field, whose status is not looked at here, fails the count
	// below.
	int32 views = 0;
	window.GetInfo("_views", &type, &views);
	EXPECT_EQ(views, 1);
	BMessage view = ViewArchive(window);
	const char* viewName = nullptr;
	EXPECT_EQ(view.FindString("_name", &viewName), B_OK);
	EXPECT_STREQ(viewName, "calcView");
	EXPECT_TRUE(validate_instantiation(&view, "CalcView"));
	// The view must carry no child views in its archive. The restart test below finds a handle all
	// the same, so it does not come from a stored child.
	EXPECT_FALSE(view.GetInfo("_views", &type) == B_OK) << "the handle was archived";
	// Nothing is left beside the file: the replacement was renamed into place.
	EXPECT_EQ(std::distance(fs::directory_iterator(fConfigDir), fs::directory_iterator()), 1);
}

TEST_F(CalcApplicationTest, SecondStartRestoresFrameColourOptionsAndDisplay)
{
	Start();
	CalcWindow* window = fApp->MainWindow();
	// The window is locked while the test changes it and its view directly, from outside the
	// window's own message handling.
	window->Lock();
	QtAccess::DesktopMoved(window, QPoint(30, 40));
	// The desktop counts pixels, while a BRect's right and bottom name the last pixel. A width of
	// 301 from 30 therefore ends at 330, and a height of 201 from 40 ends at 240.
	QtAccess::DesktopResized(window, QSize(301, 201));
	CalcView* view = window->View();
	// "7+2=" leaves 9 and "*3" begins a new expression that is not evaluated. The restart must
	// bring back this unfinished " 9*3", not only a result.
	for (const char* label : {"7", "+", "2", "=", "*", "3"})
		view->PressKey(label);
	BMessage colour;
	const rgb_color red = {200, 10, 20, 255};
	colour.AddData("RGBColor", B_RGB_COLOR_TYPE, &red, sizeof(red));
	// The message is made to look like a drop at (150, 150) in the view. The drop point is given
	// in screen coordinates, hence the conversion.
	colour.SetDropInfo(view->ConvertToScreen(BPoint(150, 150)), BPoint(0, 0), true);
	view->Paste(&colour);
	// The two options get opposite values, so a mix-up of their order in the file would show.
	view->Options()->autoNumLock = 0;
	view->Options()->audioFeedback = 1;
	window->Unlock();
	End();

	const CapturedText text = Start();
	EXPECT_EQ(text.output, "Loaded preferences.\n\n");
	EXPECT_EQ(text.error, "");
	// The earlier window and view were destroyed by End, so both pointers have to be fetched
	// again.
	window = fApp->MainWindow();
	ExpectFrame(window->Frame(), 30, 40, 330, 240);
	EXPECT_FALSE(window->IsHidden());
	ASSERT_NE(window->View(), nullptr);
	view = window->View();
	ExpectFrame(view->Frame(), 0, 0, 300, 200);
	EXPECT_STREQ(view->DisplayText().String(), " 9*3");
	// Copied into a variable because memcmp needs an address. All four bytes are compared, alpha
	// included.
	const rgb_color base = view->BaseColor();
	EXPECT_EQ(std::memcmp(&base, &red, sizeof(red)), 0);
	EXPECT_EQ(view->Options()->autoNumLock, 0);
	EXPECT_EQ(view->Options()->audioFeedback, 1);
	EXPECT_STREQ(view->CalcDesc(), sCalcDesc);
	EXPECT_EQ(window->CurrentFocus(), view);
	ASSERT_NE(window->Dragger(), nullptr);
	// The handle spans 7 units at the view's bottom right corner: 300 - 7 = 293 and 200 - 7 = 193.
	ExpectFrame(window->Dragger()->Frame(), 293, 193, 300, 200);
}

// A frame stored on another screen, restored on an 800 × 600 one: moved the least that puts it
// wholly on the screen, its size kept; one larger than the screen starts at its corner.
struct StoredFrameCase {
	const char* name;
	BRect stored;
	BRect restored;
};

// The last pixel of an 800 × 600 screen is (799, 599), so a frame of 220 × 140 pushed back from
// the right and bottom starts at (799 - 220, 599 - 140) = (579, 459). Each axis is treated alone:
// the frame that is only too wide moves to 0 on the left but keeps its top at 100.
const StoredFrameCase sStoredFrameCases[] = {
    {"inside", BRect(30.5f, 40, 250.5f, 180), BRect(30.5f, 40, 250.5f, 180)},
    {"onTheRightEdge", BRect(579, 459, 799, 599), BRect(579, 459, 799, 599)},
    {"partlyOffRightAndBottom", BRect(700, 500, 920, 640), BRect(579, 459, 799, 599)},
    {"whollyOffRightAndBottom", BRect(1150, 950, 1370, 1090), BRect(579, 459, 799, 599)},
    {"partlyOffLeftAndTop", BRect(-100, -30, 120, 110), BRect(0, 0, 220, 140)},
    {"widerThanTheScreen", BRect(-50, 100, 950, 240), BRect(0, 100, 1000, 240)},
    {"largerThanTheScreen", BRect(300, 200, 1300, 1000), BRect(0, 0, 1000, 800)},
};

class StoredFrameTest : public AppFixture, public ::testing::WithParamInterface<StoredFrameCase> {};

TEST_P(StoredFrameTest, ComesBackOnTheCurrentScreen)
{
	const StoredFrameCase& c = GetParam();
	// This first run uses the default 1024 × 768 screen. The smaller screen comes only with the
	// second Start.
	BMessage settings = DefaultSettings();
	BMessage window = WindowArchive(settings);
	ASSERT_EQ(window.ReplaceRect("_frame", c.stored), B_OK);
	// FindMessage gave a copy of the window's archive, so the changed copy has to be put back into
	// the settings before they are written.
	ASSERT_EQ(settings.ReplaceMessage("window", &window), B_OK);
	WriteSettings(settings);

	EXPECT_EQ(Start(800, 600).output, "Loaded preferences.\n\n");
	const BRect& r = c.restored;
	ExpectFrame(fApp->MainWindow()->Frame(), r.left, r.top, r.right, r.bottom);
	End();
	BRect stored;
	// What is stored is the frame after the move, so the next start finds one that already fits.
	ASSERT_EQ(WindowArchive(ReadSettings()).FindRect("_frame", &stored), B_OK);
	ExpectFrame(stored, r.left, r.top, r.right, r.bottom);
}

INSTANTIATE_TEST_SUITE_P(Frames, StoredFrameTest, ::testing::ValuesIn(sStoredFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings message refused for one reason; the default window takes its place, and the file
// is kept under the name of the copy, said in a line after the reason.
struct RefusedCase {
	const char* name;
	void (*damage)(BMessage& settings);
	const char* error;
	const char* output;
	const char* copy = ".bad";
	const char* why = "it cannot be used";
};

// Works on copies from the outside in and puts them back from the inside out. If either
// replacement were left out, the settings would stay undamaged. The change is a plain function
// pointer, so a lambda passed here cannot capture anything.
void ReplaceView(BMessage& settings, void (*change)(BMessage& view))
{
	BMessage window = WindowArchive(settings);
	BMessage view = ViewArchive(window);
	change(view);
	window.ReplaceMessage("_views", &view);
	settings.ReplaceMessage("window", &window);
}

void ReplaceWindow(BMessage& settings, void (*change)(BMessage& window))
{
	BMessage window = WindowArchive(settings);
	change(window);
	settings.ReplaceMessage("window", &window);
}

// The versions that differ get a copy named after their number, and the rest go to ".bad". The
// errors tell apart three stages: the version check, the validation of the archive, and the
// building of the window from an archive that passed.
const RefusedCase sRefusedCases[] = {
    {"VersionTooOld", [](BMessage& s) { s.ReplaceInt32("vers", 199); }, "Preferences too old!\n",
     kDefaultOutput, ".v199", "it is of version 199"},
    {"VersionTooNew", [](BMessage& s) { s.ReplaceInt32("vers", 201); }, "Preferences too new!\n",
     kDefaultOutput, ".v201", "it is of version 201"},
    {"VersionAsInt16",
     [](BMessage& s) {
	     // The number is the accepted 200, so only its type is wrong. The old field is removed
	     // first because the items of one field share a type.
	     s.RemoveName("vers");
	     s.AddInt16("vers", 200);
     },
     "ERROR: No preferences version! bad....\n", kDefaultOutput},
    {"VersionAbsent", [](BMessage& s) { s.RemoveName("vers"); },
     "ERROR: No preferences version! bad....\n", kDefaultOutput},
    {"NoWindow", [](BMessage& s) { s.RemoveName("window"); }, "Failed validate_instantiation().\n",
     kDefaultOutput},
    {"WindowOfAnotherClass",
     [](BMessage& s) {
	     // The content stays that of a calculator window. Only the class name that
	     // validate_instantiation compares is changed.
	     ReplaceWindow(s, [](BMessage& w) { w.ReplaceString("class", "BWindow"); });
     },
     "Failed validate_instantiation().\n", kDefaultOutput},
    {"WindowWithoutChildViews",
     [](BMessage& s) { ReplaceWindow(s, [](BMessage& w) { w.RemoveName("_views"); }); },
     "Bad CalcWindow perferences data.\n", kDefaultOutput},
    {"ViewWithoutCalcDesc",
     [](BMessage& s) { ReplaceView(s, [](BMessage& v) { v.RemoveName("calcDesc"); }); },
     "Bad CalcWindow perferences data.\n",
     "Missing calcDesc from CalcView archive!\n\nNo settings available: create as default.\n\n"},
    // Hostile windows: beyond the bounds on archived views, or without the calculator.
    {"ThirtyThousandChildViews",
     [](BMessage& s) { ReplaceWindow(s, [](BMessage& w) { AddChildViews(&w, 30000); }); },
     "Failed validate_instantiation().\n", kDefaultOutput},
    {"FourViewsOf8192Square",
     [](BMessage& s) {
	     // Each view covers 8192 × 8192 pixels, since the edges count from 0 to 8191 inclusive.
	     // That is 67,108,864 pixels a view and four times as many in all. The calculator's own
	     // view stays in place, so its absence cannot be the reason for the refusal.
	     ReplaceWindow(s, [](BMessage& w) {
		     const BMessage huge = PlainViewArchive(BRect(0, 0, 8191, 8191));
		     for (int i = 0; i < 4; i++)
			     w.AddMessage("_views", &huge);
	     });
     },
     "Failed validate_instantiation().\n", kDefaultOutput},
    {"CalcViewThirtyPlainViewsDeep",
     [](BMessage& s) {
	     // Here the depth of nesting is what gets refused, at validation. The next case nests the
	     // same view only one deep, passes that stage and fails later with the other message.
	     ReplaceWindow(s, [](BMessage& w) {
		     const BMessage deep = NestedIn(ViewArchive(w), 30);
		     w.ReplaceMessage("_views", &deep);
	     });
     },
     "Failed validate_instantiation().\n", kDefaultOutput},
    {"CalcViewInsideAPlainView",
     [](BMessage& s) {
	     // One level of nesting is within the bounds, but the calculator's view is then no longer
	     // a direct child of the window.
	     ReplaceWindow(s, [](BMessage& w) {
		     const BMessage nested = NestedIn(ViewArchive(w), 1);
		     w.ReplaceMessage("_views", &nested);
	     });
     },
     "Bad CalcWindow perferences data.\n", kDefaultOutput},
    {"ViewOfAnotherClass",
     [](BMessage& s) {
	     // The plain view has the calculator's usual size, so its class is what makes the
	     // difference.
	     ReplaceWindow(s, [](BMessage& w) {
		     const BMessage plain = PlainViewArchive(BRect(0, 0, 220, 140));
		     w.ReplaceMessage("_views", &plain);
	     });
     },
     "Bad CalcWindow perferences data.\n", kDefaultOutput},
};

class RefusedSettingsTest : public AppFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSettingsTest, ReportsTheReasonAndBuildsTheDefaultWindow)
{
	const RefusedCase& c = GetParam();
	BMessage settings = DefaultSettings();
	c.damage(settings);
	WriteSettings(settings);
	// Read before the next Start, because the file is moved aside there and a new one is written
	// at the end of that run.
	const std::string bytes = SettingsBytes();

	const CapturedText text = Start();
	// The reason comes first and the line that names the copy follows it.
	EXPECT_EQ(text.error, c.error + SetAsideLine(c.copy, c.why));
	EXPECT_EQ(text.output, c.output);
	CalcWindow* window = fApp->MainWindow();
	ExpectFrame(window->Frame(), 402, 314, 622, 454);
	ASSERT_NE(window->View(), nullptr);
	EXPECT_STREQ(window->View()->CalcDesc(), sCalcDesc);
	// A restored window that was refused is gone.
	EXPECT_EQ(be_app->CountWindows(), 1);
	// The copy must be byte for byte the file that was refused, not a message written out again.
	EXPECT_EQ(FileBytes(c.copy), bytes);

	// The file is written anew at the end of the run.
	End();
	settings = ReadSettings();
	int32 version = 0;
	EXPECT_EQ(settings.FindInt32("vers", &version), B_OK);
	EXPECT_EQ(version, 200);
	// The application has ended by now and the first copy is in place, which is what this check
	// needs.
	ExpectSecondCopyKeepsTheFirst(bytes, c.copy);
}

INSTANTIATE_TEST_SUITE_P(Settings, RefusedSettingsTest, ::testing::ValuesIn(sRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are no flattened message are refused without a word of their own; one that
// holds bytes is kept as damaged, and an empty one holds nothing to keep.
struct UnreadableCase {
	const char* name;
	// The part of a good file that is kept: 0 for an empty file.
	double kept;
};

class UnreadableSettingsTest : public AppFixture,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettingsTest, FallsBackWithoutAWordOfItsOwn)
{
	Start();
	End();
	std::string bytes = SettingsBytes();
	ASSERT_GT(bytes.size(), 16u);
	// The product is cut down to a whole number: of 1,000 bytes, 0.02 keeps 20 and 1e-9 would keep
	// none. The lower bound of 1 makes that last case a single byte, and only a fraction of 0
	// gives an empty file.
	bytes.resize(std::max<size_t>(bytes.size() * GetParam().kept, GetParam().kept > 0 ? 1 : 0));
	WriteSettingsBytes(bytes);
	const CapturedText text = Start();
	EXPECT_EQ(text.error, bytes.empty() ? "" : SetAsideLine(".bad", "it cannot be used"));
	EXPECT_EQ(text.output, kDefaultOutput);
	ExpectFrame(fApp->MainWindow()->Frame(), 402, 314, 622, 454);
	// With an empty file there is no copy to compare or to move on, so the test stops here.
	// TearDown ends the application.
	if (bytes.empty()) {
		EXPECT_FALSE(fs::exists(fConfigDir / "Numilo_settings.bad"));
		return;
	}
	EXPECT_EQ(FileBytes(".bad"), bytes);
	End();
	ExpectSecondCopyKeepsTheFirst(bytes, ".bad");
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableSettingsTest,
                         ::testing::Values(UnreadableCase{"Empty", 0},
                                           UnreadableCase{"FirstByteOnly", 1e-9},
                                           UnreadableCase{"TruncatedInTheHeader", 0.02},
                                           UnreadableCase{"TruncatedInHalf", 0.5},
                                           UnreadableCase{"LastByteMissing", 0.999}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the user keeps in the settings file's place is never replaced: the default window
// comes up without a word, and storing reports a file that cannot be created.
class KeptSettingsTest : public AppFixture, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(KeptSettingsTest, DefaultWindowAndTheFileIsNotReplaced)
{
	GetParam().make(SettingsPath());
	AsUnprivilegedUser::GiveAway(fRoot);
	// Taken after GiveAway, so that nothing done there counts as a change made by the program.
	const std::string before = Fingerprint(SettingsPath());
	// Declared outside the block so that the texts can be checked once the user has been switched
	// back.
	CapturedText start;
	CapturedText end;
	// Qt refuses to start where the effective user is not the real one, unless allowed.
	QCoreApplication::setSetuidAllowed(true);
	{
		// Lasts to the end of the block. End has to lie inside it too, since the attempt to store
		// the settings is made there and must fail for this user.
		AsUnprivilegedUser user;
		start = Start();
		ExpectFrame(fApp->MainWindow()->Frame(), 402, 314, 622, 454);
		end = End();
	}
	EXPECT_EQ(start.error, "");
	EXPECT_EQ(start.output, kDefaultOutput);
	EXPECT_EQ(end.error, "ERROR: could create preferences file!\nERROR: could not store prefs.\n");
	EXPECT_EQ(Fingerprint(SettingsPath()), before);
	// The one entry is what the case put there. No copy set aside, loading mark or unfinished
	// replacement may lie beside it.
	EXPECT_EQ(std::distance(fs::directory_iterator(fConfigDir), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, KeptSettingsTest, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A mark that no one holds beside the settings file: starts ended while loading it. One such
// start costs nothing; after two in a row the file is set aside.
TEST_F(CalcApplicationTest, OnlyTwoStartsInARowThatEndedWhileLoadingSetTheSettingsAside)
{
	const BMessage settings = DefaultSettings();
	WriteSettings(settings);
	const std::string loaded = SettingsBytes();
	const fs::path mark = fConfigDir / "Numilo_settings.loading";
	// The mark holds the count of such starts as text. The temporary stream closes the file at
	// once, so it is complete before Start reads it.
	std::ofstream(mark) << "1";
	CapturedText start = Start();
	EXPECT_EQ(start.error, "");
	EXPECT_EQ(start.output, "Loaded preferences.\n\n");
	// Loading ends with the first frame; the count goes with the mark.
	fApp->ReadyToRun();
	EXPECT_FALSE(fs::exists(mark));
	End();

	std::ofstream(mark) << "2";
	start = Start();
	// The file is set aside first and the start then goes on as if there had been none. That is
	// why the message of a first start follows the line about the copy.
	EXPECT_EQ(start.error,
	          SetAsideLine(".bad", "2 starts in a row ended while loading it") + kFirstStartError);
	EXPECT_EQ(start.output, kFirstStartOutput);
	ExpectFrame(fApp->MainWindow()->Frame(), 402, 314, 622, 454);
	fApp->ReadyToRun();
	EXPECT_FALSE(fs::exists(mark));
	End();
	EXPECT_EQ(FileBytes(".bad"), loaded);
	// The settings stored by the run before load normally, so the count does not carry over to the
	// new file.
	EXPECT_EQ(Start().output, "Loaded preferences.\n\n");
}

// Frames that no one makes by hand: a window too small to show the calculator gets the default
// frame, and a view elsewhere than its window's bounds fills them. What shows is stored.
struct ShownFrameCase {
	const char* name;
	BRect window;
	BRect view;
};

// 1e-40 is above zero but below the smallest normal float, so a test for zero alone would let that
// window through. The view far outside still has the right size, 1,000,000 - 999,780 = 220 by 140,
// and only its place is wrong. In the last three cases the window's frame is good and has to be
// kept.
const ShownFrameCase sShownFrameCases[] = {
    {"ZeroWindow", BRect(0, 0, 0, 0), BRect(0, 0, 0, 0)},
    {"DenormalWindow", BRect(0, 0, 1e-40f, 1e-40f), BRect(0, 0, 1e-40f, 1e-40f)},
    {"WindowNarrowerThanAnyMadeByHand", BRect(402, 314, 412, 454), BRect(0, 0, 10, 140)},
    {"ViewFarOutsideItsWindow", BRect(402, 314, 622, 454), BRect(999780, 999860, 1e6f, 1e6f)},
    {"ViewPartlyOutsideItsWindow", BRect(402, 314, 622, 454), BRect(100, 50, 320, 190)},
    {"ViewOfAnotherSize", BRect(402, 314, 622, 454), BRect(0, 0, 0, 0)},
};

class ShownFrameTest : public AppFixture, public ::testing::WithParamInterface<ShownFrameCase> {};

TEST_P(ShownFrameTest, RestoredWindowShowsTheCalculatorAndStoresWhatShows)
{
	BMessage settings = DefaultSettings();
	BMessage window = WindowArchive(settings);
	BMessage view = ViewArchive(window);
	// The replacements run from the inside out: the view goes into the window's archive before
	// that goes into the settings. In another order a change would be lost, as each level holds a
	// copy.
	ASSERT_EQ(view.ReplaceRect("_frame", GetParam().view), B_OK);
	ASSERT_EQ(window.ReplaceMessage("_views", &view), B_OK);
	ASSERT_EQ(window.ReplaceRect("_frame", GetParam().window), B_OK);
	ASSERT_EQ(settings.ReplaceMessage("window", &window), B_OK);
	WriteSettings(settings);

	EXPECT_EQ(Start().output, "Loaded preferences.\n\n");
	CalcWindow* shown = fApp->MainWindow();
	ExpectFrame(shown->Frame(), 402, 314, 622, 454);
	ASSERT_NE(shown->View(), nullptr);
	ExpectFrame(shown->View()->Frame(), 0, 0, 220, 140);
	// The handle has to follow the corrected view: 220 - 7 = 213 and 140 - 7 = 133.
	ExpectFrame(shown->Dragger()->Frame(), 213, 133, 220, 140);
	const QRect viewPixels = QtAccess::Widget(shown->View())->geometry();
	// Checked on the Qt widgets as well as on the frames. Edges from 0 to 220 inclusive make 221
	// pixels, and 0 to 140 make 141.
	EXPECT_EQ(viewPixels, QRect(0, 0, 221, 141));
	EXPECT_EQ(QtAccess::Widget(shown)->size(), QSize(221, 141));
	End();

	BRect stored;
	// Reads the file written by End, so the corrected frames must have replaced the stored ones
	// for both the window and the view.
	window = WindowArchive(ReadSettings());
	ASSERT_EQ(window.FindRect("_frame", &stored), B_OK);
	ExpectFrame(stored, 402, 314, 622, 454);
	ASSERT_EQ(ViewArchive(window).FindRect("_frame", &stored), B_OK);
	ExpectFrame(stored, 0, 0, 220, 140);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShownFrameTest, ::testing::ValuesIn(sShownFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcApplicationTest, MissingSettingsDirectoryIsCreatedWhenStoring)
{
	// This removes only an empty directory, which it still is because nothing has been started
	// yet. A missing directory then reads like a missing file, with the messages of a first start.
	fs::remove(fConfigDir);
	const CapturedText start = Start();
	EXPECT_EQ(start.error, kFirstStartError);
	EXPECT_EQ(start.output, kFirstStartOutput);
	const CapturedText end = End();
	EXPECT_EQ(end.error, "");
	EXPECT_TRUE(fs::is_regular_file(SettingsPath()));
}

TEST_F(CalcApplicationTest, SettingsDirectoryThatCannotExistIsReported)
{
	// A settings directory below a plain file can be neither read nor made.
	std::ofstream(fRoot / "plain") << "x";
	// Replaces the value from SetUp. A path that leads through a plain file fails differently from
	// one that is merely absent, so the start reports a file error instead of a missing file.
	setenv("XDG_CONFIG_HOME", (fRoot / "plain" / "config").c_str(), 1);
	const CapturedText start = Start();
	EXPECT_EQ(start.error, "ERROR: file error!\n");
	EXPECT_EQ(start.output, kFirstStartOutput);
	const CapturedText end = End();
	EXPECT_EQ(end.error,
	          "ERROR: could not find user settings directory!\nERROR: could not store prefs.\n");
	EXPECT_EQ(end.output, "");
}

// Beyond a file-size limit every write fails (EFBIG), whoever runs the test, root included.
class FileSizeLimit {
public:
	// The limit holds for the whole process and for all files it writes, so an object of this
	// class should live only around the write that is to fail.
	explicit FileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &fSaved);
		// By default SIGXFSZ ends the process. When it is ignored, the write returns an error that
		// the program can handle.
		fPreviousHandler = signal(SIGXFSZ, SIG_IGN);
		rlimit limit = fSaved;
		// Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
		// soft one again without privileges.
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FileSizeLimit()
	{
		// The limit goes back first, so there is no moment when a write could exceed the low limit
		// with the signal's old handling in force.
		setrlimit(RLIMIT_FSIZE, &fSaved);
		signal(SIGXFSZ, fPreviousHandler);
	}

private:
	rlimit fSaved;
	sighandler_t fPreviousHandler;
};

TEST_F(CalcApplicationTest, FailedWriteLeavesThePreviousSettingsWhole)
{
	Start();
	fApp->MainWindow()->Lock();
	// The first run stores "4" and the second presses "5", so the display read at the end tells
	// which run the file comes from.
	fApp->MainWindow()->View()->PressKey("4");
	fApp->MainWindow()->Unlock();
	End();
	const std::string previous = SettingsBytes();
	ASSERT_FALSE(previous.empty());

	Start();
	fApp->MainWindow()->Lock();
	fApp->MainWindow()->View()->PressKey("5");
	fApp->MainWindow()->Unlock();
	CapturedText end;
	{
		// Half the size of the earlier file lets the new one, of much the same content, begin but
		// not finish. The block ends the limit right after End, before the test writes or reads
		// anything more.
		FileSizeLimit limit(previous.size() / 2);
		end = End();
	}
	EXPECT_EQ(end.error, "bummer! error when we tried to flatten\n");
	// The bytes are compared with those of the first run, so a file cut short or partly
	// overwritten fails here.
	EXPECT_EQ(SettingsBytes(), previous);
	EXPECT_EQ(std::distance(fs::directory_iterator(fConfigDir), fs::directory_iterator()), 1)
	    << "the replacement file was left behind";

	const CapturedText next = Start();
	EXPECT_EQ(next.output, "Loaded preferences.\n\n");
	EXPECT_STREQ(fApp->MainWindow()->View()->DisplayText().String(), "4");
}

// Each way of quitting ends Run with the main window alive and hidden (or still shown, when
// the request did not come from the window), and stores the settings.
struct QuitCase {
	const char* name;
	void (*request)(CalcApplication* app);
	bool hidden;
};

// Only the two requests that go through the window hide it. One made to the application, or a
// signal, leaves it on the screen.
const QuitCase sQuitCases[] = {
    {"CloseBox", [](CalcApplication* app) { QtAccess::Widget(app->MainWindow())->close(); }, true},
    {"QuitRequestToTheWindow",
     [](CalcApplication* app) { app->MainWindow()->PostMessage(B_QUIT_REQUESTED); }, true},
    {"QuitRequestToTheApplication",
     [](CalcApplication* app) { app->PostMessage(B_QUIT_REQUESTED); }, false},
    {"Sigterm", [](CalcApplication*) { raise(SIGTERM); }, false},
    {"Sigint", [](CalcApplication*) { raise(SIGINT); }, false},
};

class QuitTest : public AppFixture, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, EndsTheLoopAndStoresTheSettings)
{
	Start();
	CalcWindow* window = fApp->MainWindow();
	window->Lock();
	window->View()->PressKey("8");
	window->Unlock();
	GetParam().request(fApp.get());
	// The request was made before this call and must not be lost: it is what makes Run return, and
	// without it the test would hang.
	fApp->Run();
	EXPECT_EQ(fApp->MainWindow(), window);
	EXPECT_EQ(be_app->CountWindows(), 1) << "the main window must outlive the loop";
	EXPECT_EQ(window->IsHidden(), GetParam().hidden);
	const CapturedText end = End();
	EXPECT_EQ(end.error, "");
	// The key pressed before the quit must be in the file, which shows that the settings were
	// stored from the live window.
	BMessage view = ViewArchive(WindowArchive(ReadSettings()));
	const char* display = nullptr;
	EXPECT_EQ(view.FindString("displayText", &display), B_OK);
	EXPECT_STREQ(display, "8");
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitTest, ::testing::ValuesIn(sQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An options dialog open at the quit writes back before the settings are stored, however the
// program ends: the dialog itself closes only after the store.
class OpenDialogAtQuitTest : public AppFixture, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(OpenDialogAtQuitTest, ItsBoxesAreStored)
{
	Start();
	CalcWindow* window = fApp->MainWindow();
	window->Lock();
	BMessage command(kMsgOptions);
	// The message is handed over directly, not posted, so the dialog is already open on return and
	// the count below needs no wait.
	window->View()->MessageReceived(&command);
	window->Unlock();
	ASSERT_EQ(be_app->CountWindows(), 2);
	BWindow* dialog = be_app->WindowAt(1);
	dialog->Lock();
	// The boxes are set to opposite values so that the two stored bytes can be told apart. Nothing
	// in the test confirms the dialog, so its values have to be written back by the quit itself.
	dynamic_cast<BCheckBox*>(dialog->FindView("autoNumLockCheckBox"))->SetValue(B_CONTROL_OFF);
	dynamic_cast<BCheckBox*>(dialog->FindView("audioFeedbackCheckBox"))->SetValue(B_CONTROL_ON);
	dialog->Unlock();
	GetParam().request(fApp.get());
	fApp->Run();
	End();
	BMessage view = ViewArchive(WindowArchive(ReadSettings()));
	const void* options = nullptr;
	ssize_t size = 0;
	// The pointer found here leads into the message's own data, so view has to stay alive while
	// the bytes are read.
	ASSERT_EQ(view.FindData("options", B_RAW_TYPE, &options, &size), B_OK);
	ASSERT_EQ(size, 2);
	// The first byte belongs to the box that was switched off, the second to the one that was
	// switched on.
	EXPECT_EQ(static_cast<const uint8*>(options)[0], 0);
	EXPECT_EQ(static_cast<const uint8*>(options)[1], 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpenDialogAtQuitTest, ::testing::ValuesIn(sQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcApplicationTest, WindowQuitRequestedHidesItAndAsksTheApplicationToQuit)
{
	Start();
	CalcWindow* window = fApp->MainWindow();
	window->Lock();
	// The answer is no because the window must not be destroyed yet: the settings are stored from
	// it when the application ends. It hides itself and passes the request on to the application.
	EXPECT_FALSE(window->QuitRequested());
	window->Unlock();
	EXPECT_TRUE(window->IsHidden());
	// The posted request is what ends the loop.
	fApp->Run();
	EXPECT_EQ(be_app->CountWindows(), 1);
}

TEST_F(CalcApplicationTest, ApplicationGrantsTheQuitAtOnce)
{
	Start();
	// Asked directly, without a loop. The answer comes with no effect on the windows, in line with
	// the quit cases above that leave the main window shown.
	EXPECT_TRUE(fApp->QuitRequested());
	EXPECT_FALSE(fApp->MainWindow()->IsHidden()) << "the windows are not asked";
}

} // namespace
