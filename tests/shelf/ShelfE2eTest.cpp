// The shelf end to end: the built calculator and shelf on a private Xvfb with a fresh home; the
// handle dragged out of the calculator with xdotool becomes a live replicant on the shelf, which
// keeps it across a restart (and a kill) and lets it go by its handle's menu. Read back by
// screenshot, the clipboard and the shelf file.
#include "tests/e2e/CalculatorLook.h"
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/storage/BFile.h"
#include "tests/platform/HostileArchives.h"

namespace {

// Colours as 0xRRGGBB, as the screenshot's pixels are compared.
constexpr QRgb kShelf = 0x3a4654; // 58, 70, 84
constexpr QRgb kHandleFace = 0xd8d8d8;

// Where the handle is let go: the replicant's top-left corner on the screen.
constexpr int kDropX = 120;
constexpr int kDropY = 90;
// Time for the shelf's answers to the drag's positions to arrive, before its last move and
// before the button goes up.
constexpr unsigned long kLastPositionSettleMs = 200;

// Centres of the default keypad's keys in a 220 × 140 view: 44 units wide, 28 high, under a
// display strip of 28.
QPoint KeyCentre(int column, int row)
{
	return QPoint(22 + 44 * column, 42 + 28 * row);
}

class ShelfE2eTest : public XvfbTest {
protected:
	void SetUp() override
	{
		XvfbTest::SetUp();
		if (HasFatalFailure())
			return;
		// Only the registration beside the built shelf, never one installed on this machine.
		fSession->SetVariable(QStringLiteral("XDG_DATA_DIRS"),
		                      QDir(fSession->Home()).filePath(QStringLiteral("system-data")));
	}

	void TearDown() override
	{
		for (QProcess* process : {fShelf.get(), fCalc.get()}) {
			if (process != nullptr && process->state() != QProcess::NotRunning) {
				process->kill();
				process->waitForFinished(5000);
			}
		}
		fShelf.reset();
		fCalc.reset();
		fSession.reset();
	}

	QString ShelfFilePath() const
	{
		return QDir(fSession->Home()).filePath(QStringLiteral(".config/numilo_shelf"));
	}

	int Xdotool(const QStringList& arguments) const
	{
		const int exitCode = fSession->Run(QStringLiteral("xdotool"), arguments).exitCode;
		EXPECT_EQ(exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
		return exitCode;
	}

	// The first visible window whose name matches, once it is mapped.
	QString WaitForWindow(const QString& name) const
	{
		const auto found =
		    fSession->Run(QStringLiteral("xdotool"),
		                  {QStringLiteral("search"), QStringLiteral("--sync"),
		                   QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name});
		return found.exitCode == 0 ? QString::fromLatin1(found.output).split('\n').first().trimmed()
		                           : QString();
	}

	// The shelf's pop-up menu once it is mapped: its one other visible window. (Qt names it
	// only by _NET_WM_NAME, which xdotool's --name does not read.)
	QString WaitForMenu() const
	{
		QDeadlineTimer deadline(5000);
		do {
			const auto found =
			    fSession->Run(QStringLiteral("xdotool"),
			                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
			                   QStringLiteral("--classname"), QStringLiteral("^numilo-shelf$")});
			for (const QByteArray& line : found.output.split('\n')) {
				const QString window = QString::fromLatin1(line).trimmed();
				if (!window.isEmpty() && window != fShelfWindow)
					return window;
			}
			QThread::msleep(20);
		} while (!deadline.hasExpired());
		return QString();
	}

	QRect Geometry(const QString& window) const
	{
		const auto shell =
		    fSession->Run(QStringLiteral("xdotool"),
		                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
		int values[4] = {-1, -1, -1, -1};
		const char* const names[4] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
		for (const QByteArray& line : shell.output.split('\n')) {
			for (int i = 0; i < 4; i++) {
				if (line.startsWith(names[i]))
					values[i] = line.mid(int(qstrlen(names[i]))).toInt();
			}
		}
		return QRect(values[0], values[1], values[2], values[3]);
	}

	// Starts the shelf in the home directory and waits until it covers the screen.
	void StartShelf(const QStringList& arguments = {})
	{
		fShelf = std::make_unique<QProcess>();
		fShelf->setProcessEnvironment(fSession->Environment());
		fShelf->setWorkingDirectory(fSession->Home());
		fShelf->start(QStringLiteral(NUMILO_SHELF_PATH), arguments);
		ASSERT_TRUE(fShelf->waitForStarted(10000));
		fShelfWindow = WaitForWindow(QStringLiteral("^Shelf$"));
		ASSERT_FALSE(fShelfWindow.isEmpty()) << "no shelf window";
		ASSERT_TRUE(WaitForPixel(2, 2, kShelf)) << "the shelf was never drawn";
	}

	// Ends the shelf as the session does, or with these keys typed into it, and returns its
	// exit status; its output is kept.
	int QuitShelf(const QString& keys = {})
	{
		if (keys.isEmpty()) {
			fShelf->terminate();
		} else {
			Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fShelfWindow});
			Xdotool({QStringLiteral("key"), keys});
		}
		EXPECT_TRUE(fShelf->waitForFinished(15000)) << "the shelf did not end";
		fShelfError = fShelf->readAllStandardError().toStdString();
		return fShelf->exitStatus() == QProcess::NormalExit ? fShelf->exitCode() : -1;
	}

	// Starts the calculator beside its sounds and waits for its drawn window.
	void StartCalculator()
	{
		fCalc = std::make_unique<QProcess>();
		fCalc->setProcessEnvironment(fSession->Environment());
		fCalc->setWorkingDirectory(QStringLiteral(NUMILO_SOUND_DIR));
		fCalc->start(QStringLiteral(NUMILO_PATH), {});
		ASSERT_TRUE(fCalc->waitForStarted(10000));
		fCalcWindow = WaitForWindow(QStringLiteral("^Numilo$"));
		ASSERT_FALSE(fCalcWindow.isEmpty()) << "no calculator window";
		fCalcFrame = Geometry(fCalcWindow);
		ASSERT_EQ(fCalcFrame.size(), QSize(221, 141));
		ASSERT_TRUE(WaitForPixel(fCalcFrame.x() + 3, fCalcFrame.y() + 31, kKeypad))
		    << "the calculator was never drawn";
	}

	QImage Screenshot() const
	{
		const QString file = QDir(fSession->Home()).filePath(QStringLiteral("shot.png"));
		QFile::remove(file);
		fSession->Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
		                                         QStringLiteral("png:") + file});
		return QImage(file);
	}

	bool WaitForPixel(int x, int y, QRgb colour, int timeoutMs = 10000) const
	{
		QDeadlineTimer deadline(timeoutMs);
		while (PixelOf(Screenshot(), x, y) != colour) {
			if (deadline.hasExpired())
				return false;
			QThread::msleep(20);
		}
		return true;
	}

	// The picture of a program's drag, which follows the pointer: its visible window other than
	// its main window; an invalid rectangle while it shows none.
	QRect DragPicture(const QProcess& program, const QString& mainWindow) const
	{
		const auto found =
		    fSession->Run(QStringLiteral("xdotool"),
		                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
		                   QStringLiteral("--pid"), QString::number(program.processId())});
		for (const QByteArray& line : found.output.split('\n')) {
			const QString window = QString::fromLatin1(line).trimmed();
			if (!window.isEmpty() && window != mainWindow)
				return Geometry(window);
		}
		return QRect();
	}

	// Waits until the drag's picture shows with its hot spot at point: the program has taken
	// the pointer's move there. The first call, with no hot spot yet, learns it.
	bool WaitForDragPictureAt(const QProcess& program, const QString& mainWindow, QPoint point,
	                          std::optional<QPoint>& hotSpot) const
	{
		QDeadlineTimer deadline(5000);
		do {
			const QRect picture = DragPicture(program, mainWindow);
			if (picture.isValid() && !hotSpot)
				hotSpot = point - picture.topLeft();
			if (picture.isValid() && picture.topLeft() + *hotSpot == point)
				return true;
			QThread::msleep(20);
		} while (!deadline.hasExpired());
		return false;
	}

	void MovePointer(QPoint point) const
	{
		Xdotool(
		    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
	}

	// Presses the primary button at start in a program's window, moves to the drop point in
	// steps and lets go there, as a user drags. Each step waits until the program has moved its
	// drag's picture, and so told the shelf where the drag is; the last is made twice, so that
	// the shelf has answered before the button goes up.
	void DragTo(const QProcess& program, const QString& mainWindow, QPoint start)
	{
		MovePointer(start);
		Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
		std::optional<QPoint> hotSpot;
		ASSERT_TRUE(WaitForDragPictureAt(program, mainWindow, start, hotSpot))
		    << "no drag started";
		const QPoint drop(kDropX, kDropY);
		for (const QPoint point : {start + (drop - start) / 5, start + (drop - start) * 2 / 5,
		                           start + (drop - start) * 3 / 5,
		                           start + (drop - start) * 4 / 5, drop + QPoint(1, 1), drop}) {
			// The picture follows every move, but the source sends no new position while it
			// waits for the shelf's answer to the previous one, and nothing on the screen tells
			// when that answer came; so the last move is made, and the button let go, only
			// once the answers have had time to arrive. Otherwise the drop lands a step short.
			if (point == drop)
				QThread::msleep(kLastPositionSettleMs);
			MovePointer(point);
			ASSERT_TRUE(WaitForDragPictureAt(program, mainWindow, point, hotSpot))
			    << "the drag did not follow";
		}
		QThread::msleep(kLastPositionSettleMs);
		Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
	}

	// Drags the calculator's handle out onto the shelf.
	void DragHandleOut() { DragTo(*fCalc, fCalcWindow, fCalcFrame.topLeft() + QPoint(217, 137)); }

	// Clicks go to one program in the order given, so nothing needs to wait between them.
	void ClickAt(QPoint point, const char* button = "1") const
	{
		Xdotool({QStringLiteral("mousemove"), QString::number(point.x()),
		         QString::number(point.y()), QStringLiteral("click"), QString::fromLatin1(button)});
	}

	void ClickReplicantKey(int column, int row) const
	{
		ClickAt(QPoint(kDropX, kDropY) + KeyCentre(column, row));
	}

	// Copies the focused replicant's display with Ctrl+C; what the clipboard then holds.
	std::string CopiedDisplay(const std::string& expected) const
	{
		Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fShelfWindow});
		Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
		QDeadlineTimer deadline(5000);
		std::string text;
		do {
			text = fSession
			           ->Run(QStringLiteral("xclip"),
			                 {QStringLiteral("-o"), QStringLiteral("-selection"),
			                  QStringLiteral("clipboard")})
			           .output.toStdString();
			if (text == expected)
				break;
			QThread::msleep(20);
		} while (!deadline.hasExpired());
		return text;
	}

	// The stored replicants' display texts and frames, or a count of -1 when unreadable.
	struct Stored {
		int count = -1;
		std::string displayText;
		BRect frame;
	};
	Stored StoredShelf() const
	{
		Stored stored;
		BMessage shelf, replicant;
		BFile file(ShelfFilePath().toUtf8().constData(), B_READ_ONLY);
		if (shelf.Unflatten(&file) != B_OK)
			return stored;
		stored.count = 0;
		while (shelf.FindMessage("replicant", stored.count, &replicant) == B_OK)
			stored.count++;
		const char* text = nullptr;
		if (shelf.FindMessage("replicant", &replicant) == B_OK &&
		    replicant.FindString("displayText", &text) == B_OK)
			stored.displayText = text;
		replicant.FindRect("_frame", &stored.frame);
		return stored;
	}

	std::unique_ptr<QProcess> fShelf;
	std::unique_ptr<QProcess> fCalc;
	QString fShelfWindow;
	QString fCalcWindow;
	QRect fCalcFrame;
	std::string fShelfError;
};

TEST_F(ShelfE2eTest, HandleDraggedOntoTheShelfBecomesALiveReplicantKeptAcrossRestarts)
{
	StartShelf();
	StartCalculator();
	DragHandleOut();

	// The replicant's keypad appears at the drop point, drawn as in the calculator's window.
	ASSERT_TRUE(WaitForPixel(kDropX + 3, kDropY + 31, kKeypad)) << "no replicant appeared";
	const QImage shot = Screenshot();
	ExpectDefaultView(shot, QPoint(kDropX, kDropY));
	ExpectPixels(shot, QPoint(kDropX, kDropY),
	             {
	                 {216, 136, kHandleFace, "the shelf's handle"},
	                 {-3, 40, kShelf, "the shelf left of it"},
	                 {224, 40, kShelf, "the shelf right of it"},
	             });

	// "7", "+", "2", "=" on the replicant.
	ClickReplicantKey(0, 0);
	ClickReplicantKey(3, 2);
	ClickReplicantKey(1, 2);
	ClickReplicantKey(3, 3);
	EXPECT_EQ(CopiedDisplay(" 9"), " 9");
	ASSERT_EQ(QuitShelf(), 0) << fShelfError;
	Stored stored = StoredShelf();
	EXPECT_EQ(stored.count, 1);
	EXPECT_EQ(stored.displayText, " 9");
	EXPECT_EQ(stored.frame, BRect(kDropX, kDropY, kDropX + 220, kDropY + 140));

	StartShelf();
	ASSERT_TRUE(WaitForPixel(kDropX + 3, kDropY + 31, kKeypad))
	    << "the replicant did not come back";
	ClickReplicantKey(3, 2);
	ClickReplicantKey(0, 0);
	ClickReplicantKey(3, 3);
	EXPECT_EQ(CopiedDisplay("16"), "16") << "the restored replicant takes input";
	// Ctrl+W in a replicant closes nothing: the keys after it still reach the replicant.
	Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")});
	EXPECT_EQ(CopiedDisplay("16"), "16");
	EXPECT_EQ(fShelf->state(), QProcess::Running) << "Ctrl+W ended the shelf";

	// "Remove Replicant" from the pop-up menu of the replicant's handle.
	ClickAt(QPoint(kDropX + 217, kDropY + 137), "3");
	const QString menu = WaitForMenu();
	ASSERT_FALSE(menu.isEmpty()) << "the handle opened no menu";
	const QRect item = Geometry(menu);
	ASSERT_TRUE(item.isValid());
	ClickAt(item.center());
	EXPECT_TRUE(WaitForPixel(kDropX + 3, kDropY + 31, kShelf)) << "the replicant is still there";
	EXPECT_EQ(QuitShelf(QStringLiteral("ctrl+q")), 0) << fShelfError;
	stored = StoredShelf();
	EXPECT_EQ(stored.count, 0);
	EXPECT_EQ(fShelfError.find("numilo-shelf:"), std::string::npos) << fShelfError;
}

// The shelf stores its replicants shortly after each change: one dropped a second before the
// shelf is killed (no end of its own, as in a crash or a power cut) comes back at the next start.
TEST_F(ShelfE2eTest, ReplicantDroppedASecondBeforeAKillComesBack)
{
	StartShelf();
	StartCalculator();
	DragHandleOut();
	ASSERT_TRUE(WaitForPixel(kDropX + 3, kDropY + 31, kKeypad)) << "no replicant appeared";
	QThread::msleep(1000);
	fShelf->kill();
	ASSERT_TRUE(fShelf->waitForFinished(5000));
	EXPECT_EQ(StoredShelf().count, 1);

	StartShelf();
	EXPECT_TRUE(WaitForPixel(kDropX + 3, kDropY + 31, kKeypad))
	    << "the replicant did not come back";
	EXPECT_EQ(QuitShelf(), 0) << fShelfError;
	EXPECT_EQ(fShelfError.find("numilo-shelf:"), std::string::npos) << fShelfError;
}

// An argument that the toolkit does not take is named in one line, and the shelf starts all the
// same.
TEST_F(ShelfE2eTest, UnknownArgumentsAreNamedAndTheShelfStarts)
{
	StartShelf({QStringLiteral("--frobnicate"), QStringLiteral("leftover")});
	ASSERT_EQ(QuitShelf(), 0) << fShelfError;
	EXPECT_EQ(fShelfError, "numilo-shelf: unknown option \"--frobnicate\" ignored (numilo-shelf "
	                       "--help lists the options)\n"
	                       "numilo-shelf: unexpected argument \"leftover\" ignored (numilo-shelf "
	                       "--help lists the options)\n");
}

// xprop's value of a property: the text after " = " (or "# " for a window); empty when unset.
QString PropertyValue(const XvfbSession& session, const QStringList& target, const char* name)
{
	const QString line = QString::fromLatin1(
	    session.Run(QStringLiteral("xprop"), target + QStringList{QString::fromLatin1(name)})
	        .output.trimmed());
	for (const QString& separator : {QStringLiteral(" = "), QStringLiteral("# ")}) {
		if (line.contains(separator))
			return line.section(separator, 1);
	}
	return QString();
}

// The value once it is set: a window manager sets its properties as it takes a window over.
QString AwaitPropertyValue(const XvfbSession& session, const QStringList& target, const char* name)
{
	QDeadlineTimer deadline(10000);
	QString value = PropertyValue(session, target, name);
	while (value.isEmpty() && !deadline.hasExpired()) {
		QThread::msleep(20);
		value = PropertyValue(session, target, name);
	}
	return value;
}

// Under a window manager the shelf is a desktop from its first map: on every workspace, below
// the calculator even when clicked, and the window manager's close shortcut does not end it.
TEST_F(ShelfE2eTest, UnderAWindowManagerTheShelfIsADesktopBelowEveryWindow)
{
	QProcess windowManager;
	// Its themes and configuration are in the system's data, which the shelf's tests hide.
	QProcessEnvironment environment = fSession->Environment();
	environment.remove(QStringLiteral("XDG_DATA_DIRS"));
	windowManager.setProcessEnvironment(environment);
	windowManager.start(QStringLiteral("openbox"), {});
	ASSERT_TRUE(windowManager.waitForStarted(10000));
	const QStringList root = {QStringLiteral("-root")};
	ASSERT_FALSE(AwaitPropertyValue(*fSession, root, "_NET_SUPPORTING_WM_CHECK").isEmpty())
	    << "openbox did not start";

	StartShelf();
	StartCalculator();
	const QStringList shelf = {QStringLiteral("-id"), fShelfWindow};
	EXPECT_TRUE(PropertyValue(*fSession, shelf, "_NET_WM_WINDOW_TYPE")
	                .startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_DESKTOP")));
	EXPECT_EQ(AwaitPropertyValue(*fSession, shelf, "_NET_WM_DESKTOP"), QStringLiteral("4294967295"))
	    << "not on every workspace";

	// A click on the shelf beside the calculator, then the close shortcut.
	Xdotool({QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("700"),
	         QStringLiteral("click"), QStringLiteral("1")});
	Xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
	QThread::msleep(300);
	const QStringList stacking = AwaitPropertyValue(*fSession, root, "_NET_CLIENT_LIST_STACKING")
	                                 .split(QStringLiteral(", "));
	ASSERT_GE(stacking.size(), 2) << stacking.join(' ').toStdString();
	EXPECT_EQ(stacking.first().toULong(nullptr, 16), fShelfWindow.toULong())
	    << "the shelf is not at the bottom: " << stacking.join(' ').toStdString();
	EXPECT_EQ(fShelf->state(), QProcess::Running) << "the close shortcut ended the shelf";
	EXPECT_TRUE(WaitForPixel(fCalcFrame.x() + 3, fCalcFrame.y() + 31, kKeypad))
	    << "the calculator is no longer shown above the shelf";
	EXPECT_EQ(QuitShelf(), 0);
	windowManager.terminate();
	windowManager.waitForFinished(5000);
}

// Another program drags an archive of 30,000 views onto the shelf: the shelf refuses it in one
// line and goes on, stores nothing of it, and starts again.
TEST_F(ShelfE2eTest, ArchiveOfThirtyThousandViewsDroppedFromAnotherProgramIsRefused)
{
	BMessage hostile = PlainViewArchive(BRect(0, 0, 220, 140));
	hostile.what = B_ARCHIVED_OBJECT;
	hostile.AddString("add_on", "application/x-vnd.zentrel-numilo");
	AddChildViews(&hostile, 30000);
	const QString path = QDir(fSession->Home()).filePath(QStringLiteral("hostile.archive"));
	{
		std::vector<char> bytes(static_cast<size_t>(hostile.FlattenedSize()));
		ASSERT_EQ(hostile.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
		QFile file(path);
		ASSERT_TRUE(file.open(QIODevice::WriteOnly));
		file.write(bytes.data(), qint64(bytes.size()));
	}
	StartShelf();
	QProcess source;
	source.setProcessEnvironment(fSession->Environment());
	source.start(QStringLiteral(ARCHIVE_DRAG_SOURCE_PATH), {path});
	ASSERT_TRUE(source.waitForStarted(10000));
	const QString sourceWindow = WaitForWindow(QStringLiteral("^drag source$"));
	ASSERT_FALSE(sourceWindow.isEmpty()) << "no drag source";
	DragTo(source, sourceWindow, Geometry(sourceWindow).center());

	const std::string refused = "numilo-shelf: replicant refused: the archive of \"BView\" holds "
	                            "more views or larger ones than a replicant may";
	std::string error;
	QDeadlineTimer deadline(10000);
	while (error.find(refused) == std::string::npos && !deadline.hasExpired()) {
		fShelf->waitForReadyRead(100);
		error += fShelf->readAllStandardError().toStdString();
	}
	EXPECT_NE(error.find(refused), std::string::npos) << error;
	source.kill();
	source.waitForFinished(5000);
	EXPECT_TRUE(WaitForPixel(kDropX + 3, kDropY + 3, kShelf)) << "something was put on the shelf";
	ASSERT_EQ(QuitShelf(), 0) << fShelfError;
	EXPECT_EQ(StoredShelf().count, 0);
	StartShelf();
	EXPECT_EQ(QuitShelf(), 0) << fShelfError;
}

} // namespace
