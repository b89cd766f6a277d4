// The calculator and the shelf end to end as native Wayland clients of a private weston: on its
// headless backend for pictures compared with the X11 one, and on its X11 backend for input
// injected with xdotool. The clipboard is read and set with wl-paste and wl-copy.
#include "tests/e2e/CalculatorLook.h"
#include "tests/e2e/ClientProgram.h"
#include "tests/e2e/CompositorE2eFixture.h"
#include "tests/e2e/WestonSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/storage/BFile.h"

namespace {

constexpr QRgb kShelf = 0x3a4654; // 58, 70, 84
// Shots in a row the same, once the output has changed, after which it shows what it will.
constexpr int kSettledShots = 5;

// The file a failed look's last picture is kept in: under the test's temporary directory,
// named after the test and what was looked for.
QString KeptPicturePath(const char* what)
{
	const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
	std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + what;
	for (char& c : name) {
		if (c == '/' || c == ' ')
			c = '_';
	}
	return QString::fromStdString(testing::TempDir() + name + ".png");
}

// Takes shots until found(shot) holds, and fails as soon as the output has settled on a picture
// that does not hold it, keeping that picture (or after the timeout). Unless the first shot
// already shows a window that is drawn (shownAlready), the output settles only after it changed:
// before the program's window comes, it shows the empty desktop.
testing::AssertionResult PictureShows(const std::function<QImage()>& shoot,
                                      const std::function<bool(const QImage&)>& found,
                                      const char* what, bool shownAlready = false)
{
	QDeadlineTimer deadline(kTimeoutMs);
	const QImage first = shoot();
	QImage last = first;
	bool changed = shownAlready;
	int same = 0;
	while (!found(last)) {
		if (deadline.hasExpired() || (changed && same >= kSettledShots)) {
			const QString path = KeptPicturePath(what);
			last.save(path);
			return testing::AssertionFailure()
			       << "no " << what << (changed ? " on the settled output" : " before the timeout")
			       << "; its last picture: " << path.toStdString();
		}
		QThread::msleep(20);
		const QImage shot = shoot();
		changed = changed || shot != first;
		same = shot == last ? same + 1 : 0;
		last = shot;
	}
	return testing::AssertionSuccess();
}

class WaylandE2eTest : public CompositorE2eTest {
protected:
	void StartWeston(WestonSession::Backend backend, bool xwayland = false)
	{
		fWeston = std::make_unique<WestonSession>(backend, xwayland);
		ASSERT_TRUE(fWeston->IsRunning()) << "weston did not start:\n" << fWeston->Log();
		// Only the shelf registration beside the built shelf, never one of this machine.
		fWeston->SetVariable(QStringLiteral("XDG_DATA_DIRS"),
		                     QDir(fWeston->Home()).filePath(QStringLiteral("system-data")));
	}

	void TearDown() override
	{
		fCalc.reset();
		fShelf.reset();
		fWeston.reset();
	}

	const CompositorSession& Compositor() const override { return *fWeston; }
	QPoint TitleBar() const override { return fView + QPoint(60, -20); }

	// Starts the calculator beside its sounds (a Wayland client, or a client of the given
	// environment) and waits until the output shows its view.
	void StartCalculator(const std::optional<QProcessEnvironment>& environment = {})
	{
		ASSERT_NO_FATAL_FAILURE(LaunchCalculator(environment.value_or(fWeston->Environment())));
		std::optional<QPoint> found;
		ASSERT_TRUE(PictureShows([&] { return fWeston->Screenshot(); },
		                         [&](const QImage& shot) {
			                         return (found = FindDefaultView(shot)).has_value();
		                         },
		                         "calculator view"));
		fView = *found;
		// Weston does not always give a window the keyboard focus when it maps it.
		if (fWeston->TakesInput())
			ActivateCalculator();
	}

	// Starts the shelf and waits until it covers the output below the panel.
	void StartShelf()
	{
		fShelf = std::make_unique<ClientProgram>(fWeston->Environment(),
		                                   QStringLiteral(NUMILO_SHELF_PATH), fWeston->Home());
		ASSERT_TRUE(fShelf->IsRunning());
		ASSERT_TRUE(PictureShows([&] { return fWeston->Screenshot(); },
		                         [](const QImage& shot) {
			                         return PixelOf(shot, 2, WestonSession::kOutputHeight - 3) ==
			                                    kShelf &&
			                                PixelOf(shot, WestonSession::kOutputWidth - 3,
			                                        WestonSession::kOutputHeight / 2) == kShelf;
		                         },
		                         "shelf over the output"));
	}

	// The settings file's window archive and the view archive in it.
	void ReadSettings(BMessage* window, BMessage* view) const
	{
		BMessage settings;
		BFile file(ConfigPath("Numilo_settings").toUtf8().constData(), B_READ_ONLY);
		ASSERT_EQ(settings.Unflatten(&file), B_OK);
		ASSERT_EQ(settings.FindMessage("window", window), B_OK);
		ASSERT_EQ(window->FindMessage("_views", view), B_OK);
	}

	std::unique_ptr<WestonSession> fWeston;
	std::unique_ptr<ClientProgram> fShelf;
};

// The calculator's first picture on Wayland is the one it shows on X11, pixel for pixel, and a
// normal start prints only the calculator's own lines.
TEST_F(WaylandE2eTest, FirstStartShowsTheX11PictureAndPrintsNoWarnings)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kHeadless));
	QProcessEnvironment x11 = fWeston->X().Environment();
	QImage x11Picture;
	{
		ClientProgram calc(x11, QStringLiteral(NUMILO_PATH), QStringLiteral(NUMILO_SOUND_DIR));
		const auto found = fWeston->X().Run(QStringLiteral("xdotool"),
		                                    {QStringLiteral("search"), QStringLiteral("--sync"),
		                                     QStringLiteral("--onlyvisible"),
		                                     QStringLiteral("--name"), QStringLiteral("^Numilo$")});
		const QString window = QString::fromLatin1(found.output).split('\n').first().trimmed();
		ASSERT_FALSE(window.isEmpty()) << "no calculator window on X11";
		const QString file = QDir(fWeston->Home()).filePath(QStringLiteral("x11.png"));
		auto shoot = [&] {
			fWeston->X().Run(QStringLiteral("import"),
			                 {QStringLiteral("-window"), window, QStringLiteral("png:") + file});
			return QImage(file);
		};
		ASSERT_TRUE(PictureShows(shoot,
		                         [&](const QImage& shot) {
			                         x11Picture = shot;
			                         return FindDefaultView(shot) == QPoint(0, 0);
		                         },
		                         "calculator view on X11", true));
		ASSERT_EQ(calc.Terminate(), 0) << calc.Error();
	}
	ASSERT_TRUE(QFile::remove(ConfigPath("Numilo_settings")));

	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	const QImage wayland = fWeston->Screenshot().copy(QRect(fView, x11Picture.size()));
	ExpectDefaultView(wayland, QPoint(0, 0));
	int differing = 0;
	for (int y = 0; y < wayland.height(); y++) {
		for (int x = 0; x < wayland.width(); x++)
			differing += PixelOf(wayland, x, y) != PixelOf(x11Picture, x, y);
	}
	EXPECT_EQ(differing, 0) << "pixels that differ from the X11 picture";

	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	EXPECT_EQ(fCalc->Output(),
	          "no preference file found.\nNo settings available: create as default.\n\n");
	EXPECT_EQ(fCalc->Error(), "preferences file not found.\n");
}

TEST_F(WaylandE2eTest, TypedSumIsEvaluatedAndCopiedToTheWaylandClipboard)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kX11));
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	for (const char* key : {"7", "plus", "2", "Return"})
		TypeKeys(QString::fromLatin1(key));
	EXPECT_EQ(CopiedDisplay(" 9"), " 9");
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

// Weston's clipboard keeper holds the first type offered once the calculator has ended: plain
// text, which any program can paste.
TEST_F(WaylandE2eTest, CopiedResultOutlivesTheCalculator)
{
	StartWeston(WestonSession::Backend::kX11);
	StartCalculator();
	for (const char* key : {"6", "asterisk", "7", "Return"})
		TypeKeys(QString::fromLatin1(key));
	ASSERT_EQ(CopiedDisplay("42"), "42");
	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	const auto pasted = [&] {
		return fWeston
		    ->Run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("-t"),
		                                       QStringLiteral("text/plain")})
		    .output.toStdString();
	};
	EXPECT_TRUE(WaitFor([&] { return pasted() == "42"; })) << pasted();
}

TEST_F(WaylandE2eTest, TextFromWlCopyIsPastedWithCtrlV)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kX11));
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	ASSERT_NO_FATAL_FAILURE(PasteFromWlCopy("3*4"));
	TypeKeys(QStringLiteral("Return"));
	EXPECT_EQ(CopiedDisplay("12"), "12");
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

// The compositor's Num Lock is the X server's under the X11 backend, off in a fresh Xvfb. The
// calculator cannot switch it on, so with Auto Num Lock it reads the keypad by position: 7, the
// decimal key, 5 and 4 arrive as Home, Delete, Begin and Left.
TEST_F(WaylandE2eTest, KeypadTypesItsFacesWithTheCompositorsNumLockOff)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kX11));
	ASSERT_FALSE(fWeston->X().LockOn("Num Lock"));
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	for (const char* key :
	     {"KP_Home", "KP_Delete", "KP_Begin", "KP_Multiply", "KP_Left", "KP_Enter"})
		TypeKeys(QString::fromLatin1(key));
	EXPECT_EQ(CopiedDisplay("30"), "30");
	EXPECT_FALSE(fWeston->X().LockOn("Num Lock"));
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

// On Xwayland the compositor owns the locks: a Num Lock set through the X keyboard extension
// lasts only until the compositor's next modifier event, a Shift press. The calculator on Qt's
// xcb plugin there leaves the locks alone and types the keypad's faces, as on native Wayland.
TEST_F(WaylandE2eTest, KeypadOnXwaylandTypesItsFacesAfterAShiftPress)
{
	StartWeston(WestonSession::Backend::kX11, true);
	const QProcessEnvironment xwayland = fWeston->XwaylandEnvironment();
	ASSERT_TRUE(xwayland.contains(QStringLiteral("DISPLAY"))) << fWeston->Log();
	StartCalculator(xwayland);
	Keys(QStringLiteral("shift"));
	// 1, 2 and 3 with Num Lock off: End, Down and Page Down.
	for (const char* key : {"KP_End", "KP_Down", "KP_Add", "KP_Next", "KP_Enter"})
		TypeKeys(QString::fromLatin1(key));
	const auto copied = [&] { return CopiedOnXwayland(xwayland); };
	EXPECT_TRUE(WaitFor([&] { return copied() == "15"; })) << copied().toStdString();
	XvfbSession::Result locks =
	    XvfbSession::RunIn(xwayland, QStringLiteral("xset"), {QStringLiteral("q")});
	EXPECT_NE(locks.output.indexOf("Num Lock:    off"), -1) << locks.output.toStdString();
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

TEST_F(WaylandE2eTest, SigtermStoresTheViewAndTheNextStartRestoresIt)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kX11));
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	TypeKeys(QStringLiteral("5"));
	ASSERT_EQ(CopiedDisplay("5"), "5");
	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	BMessage window, view;
	ReadSettings(&window, &view);
	const char* text = nullptr;
	ASSERT_EQ(view.FindString("displayText", &text), B_OK);
	EXPECT_STREQ(text, "5");
	BRect frame;
	ASSERT_EQ(window.FindRect("_frame", &frame), B_OK);
	EXPECT_EQ(frame.Width(), 220);
	EXPECT_EQ(frame.Height(), 140);

	// Weston fades the closed window out, and places the next one elsewhere.
	ASSERT_TRUE(PictureShows([&] { return fWeston->Screenshot(); },
	                         [](const QImage& shot) { return !FindDefaultView(shot); },
	                         "output without the closed window"));
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	TypeKeys(QStringLiteral("1"));
	EXPECT_EQ(CopiedDisplay("51"), "51");
	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	EXPECT_NE(fCalc->Output().find("Loaded preferences.\n"), std::string::npos) << fCalc->Output();
	EXPECT_EQ(fCalc->Error(), "") << "a restored window's start prints nothing either";
}

// Wayland never tells a window where it is: a run there keeps the position the settings file
// had (as an X11 run stored it), where it used to store (0, 0).
TEST_F(WaylandE2eTest, RunKeepsTheStoredPositionOfTheWindow)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kHeadless));
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	ASSERT_EQ(fCalc->Terminate(), 0);
	const QByteArray path = ConfigPath("Numilo_settings").toUtf8();
	BMessage settings;
	{
		BFile file(path.constData(), B_READ_ONLY);
		ASSERT_EQ(settings.Unflatten(&file), B_OK);
	}
	BMessage window;
	ASSERT_EQ(settings.FindMessage("window", &window), B_OK);
	const BRect stored(300, 200, 520, 340);
	ASSERT_EQ(window.ReplaceRect("_frame", stored), B_OK);
	ASSERT_EQ(settings.ReplaceMessage("window", &window), B_OK);
	{
		BFile file(path.constData(), B_WRITE_ONLY | B_ERASE_FILE);
		ASSERT_EQ(settings.Flatten(&file), B_OK);
	}

	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	ASSERT_EQ(fCalc->Terminate(), 0);
	BMessage view;
	ReadSettings(&window, &view);
	BRect frame;
	ASSERT_EQ(window.FindRect("_frame", &frame), B_OK);
	EXPECT_EQ(frame, stored);
}

// The shelf fills the output below weston's panel, and the handle dragged onto it from the
// calculator becomes a live replicant there, stored when the shelf ends.
TEST_F(WaylandE2eTest, HandleDraggedOntoTheShelfBecomesALiveReplicant)
{
	ASSERT_NO_FATAL_FAILURE(StartWeston(WestonSession::Backend::kX11));
	ASSERT_NO_FATAL_FAILURE(StartShelf());
	EXPECT_NE(PixelOf(fWeston->Screenshot(), WestonSession::kOutputWidth / 2, 4), kShelf)
	    << "the shelf covers the panel";
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	// Onto the shelf in the half of the output that the calculator leaves free.
	const QPoint drop(fView.x() > WestonSession::kOutputWidth / 2 ? 60 : 700, 400);
	fWeston->Drag(fView + QPoint(217, 137), drop);
	// Weston draws its pointer into the output: out of the way of the replicant's pixels.
	fWeston->PointAt(QPoint(WestonSession::kOutputWidth / 2, WestonSession::kOutputHeight - 8));
	const QRect around(drop - QPoint(40, 40), QSize(300, 220));
	std::optional<QPoint> replicant;
	ASSERT_TRUE(PictureShows([&] { return fWeston->Screenshot().copy(around); },
	                         [&](const QImage& shot) {
		                         return (replicant = FindDefaultView(shot)).has_value();
	                         },
	                         "replicant"));
	const QPoint origin = around.topLeft() + *replicant;

	// "7", "+", "2", "=" on the replicant's keys, 44 by 28 units under a strip of 28.
	for (const QPoint key : {QPoint(0, 0), QPoint(3, 2), QPoint(1, 2), QPoint(3, 3)})
		fWeston->ClickAt(origin + QPoint(22 + 44 * key.x(), 42 + 28 * key.y()));
	EXPECT_EQ(CopiedDisplay(" 9", drop + QPoint(260, 60)), " 9")
	    << "clicked on the shelf beside it";

	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	ASSERT_EQ(fShelf->Terminate(), 0) << fShelf->Error();
	EXPECT_EQ(fShelf->Error(), "");
	BMessage shelf, stored;
	BFile file(ConfigPath("numilo_shelf").toUtf8().constData(), B_READ_ONLY);
	ASSERT_EQ(shelf.Unflatten(&file), B_OK);
	ASSERT_EQ(shelf.FindMessage("replicant", &stored), B_OK);
	const char* text = nullptr;
	ASSERT_EQ(stored.FindString("displayText", &text), B_OK);
	EXPECT_STREQ(text, " 9");
}

// A clipboard owner that stops answering (wl-copy, stopped) costs a paste Qt's own wait for its
// reads on the window's thread, which cannot be bounded without replacing Qt's clipboard; the
// key typed after the paste shows once Qt has given up, and the wait is recorded.
TEST_F(WaylandE2eTest, KeyAfterAPasteFromAStoppedOwnerShows)
{
	StartWeston(WestonSession::Backend::kX11);
	StartCalculator();
	QProcess owner;
	owner.setProcessEnvironment(fWeston->Environment());
	owner.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QStringLiteral("5")});
	ASSERT_TRUE(owner.waitForStarted());
	ASSERT_TRUE(WaitFor([&] { return WaylandClipboard() == "5"; }));
	kill(pid_t(owner.processId()), SIGSTOP);
	ActivateCalculator();
	QElapsedTimer waited;
	waited.start();
	Keys(QStringLiteral("ctrl+v"));
	TypeKeys(QStringLiteral("1"));
	RecordProperty("key_after_paste_ms", int(waited.elapsed()));
	EXPECT_EQ(CopiedDisplay("1"), "1");
	owner.kill();
	owner.waitForFinished();
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

} // namespace
