// The calculator's beep end to end: "BS" on an empty display rings the X server's bell, which
// a second client sees as an XKB bell notification; "BS" that deletes a character rings none.
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

// A client that counts the bells the server rings.
class BellWatcher {
public:
	// Leaves fReady false if the display cannot be opened or lacks XKB. Check IsReady() before
	// CountBells(), which uses the connection unchecked.
	explicit BellWatcher(const QString& display)
	    : fDisplay(XOpenDisplay(display.toLatin1().constData()))
	{
		int opcode, error, major = XkbMajorVersion, minor = XkbMinorVersion;
		if (fDisplay == nullptr ||
		    !XkbQueryExtension(fDisplay, &opcode, &fEventBase, &error, &major, &minor))
			return;
		XkbSelectEvents(fDisplay, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
		// Waits until the server has handled the selection. Without it, a key sent over another
		// connection could ring the bell before this client is listening.
		XSync(fDisplay, False);
		fReady = true;
	}
	~BellWatcher()
	{
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

	bool IsReady() const { return fReady; }

	// Bells seen within the next milliseconds.
	int CountBells(int milliseconds)
	{
		// Runs for the whole period even after a bell, so an expected count of 1 also rules out a
		// second ring.
		int bells = 0;
		QDeadlineTimer deadline(milliseconds);
		while (!deadline.hasExpired()) {
			// XNextEvent blocks on an empty queue; asking XPending first keeps the deadline in
			// force.
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				const auto* xkb = reinterpret_cast<const XkbAnyEvent*>(&event);
				// XKB events share one event code, the base from XkbQueryExtension; xkb_type tells
				// them apart.
				if (event.type == fEventBase && xkb->xkb_type == XkbBellNotify)
					bells++;
			}
			QThread::msleep(20);
		}
		return bells;
	}

private:
	Display* fDisplay;
	int fEventBase = 0;
	bool fReady = false;
};

class BellE2eTest : public XvfbTest {
protected:
	void SetUp() override
	{
		XvfbTest::SetUp();
		// A fatal failure in the base SetUp() returns only from that function, so it has to be
		// tested here before fSession is used.
		if (HasFatalFailure())
			return;
		fCalc.setProcessEnvironment(fSession->Environment());
		fCalc.setWorkingDirectory(QStringLiteral(NUMILO_SOUND_DIR));
		fCalc.start(QStringLiteral(NUMILO_PATH), {});
		ASSERT_TRUE(fCalc.waitForStarted());
		XvfbSession::Result found = fSession->Run(
		    QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
		                                QStringLiteral("--name"), QStringLiteral("^Numilo$")});
		ASSERT_EQ(found.exitCode, 0) << "the calculator's window did not appear";
		fWindow = QString::fromLatin1(found.output).split('\n').first();
	}

	void TearDown() override
	{
		// The calculator ends before the session, while its display is still there.
		fCalc.terminate();
		fCalc.waitForFinished(5000);
		fSession.reset();
	}

	void Type(const QStringList& keys)
	{
		QStringList arguments = {QStringLiteral("key"), QStringLiteral("--window"), fWindow};
		ASSERT_EQ(fSession->Run(QStringLiteral("xdotool"), arguments + keys).exitCode, 0);
	}

	QProcess fCalc;
	QString fWindow;
};

TEST_F(BellE2eTest, BackspaceOnAnEmptyDisplayBeeps)
{
	BellWatcher watcher(fSession->Display());
	ASSERT_TRUE(watcher.IsReady());
	Type({QStringLiteral("BackSpace")});
	EXPECT_EQ(watcher.CountBells(2000), 1);
}

TEST_F(BellE2eTest, BackspaceThatDeletesIsSilent)
{
	BellWatcher watcher(fSession->Display());
	ASSERT_TRUE(watcher.IsReady());
	Type({QStringLiteral("7"), QStringLiteral("BackSpace")});
	// Counting also empties the queue, so the next count starts afresh: "7" then BackSpace gives
	// 0, one more BackSpace gives 1.
	EXPECT_EQ(watcher.CountBells(1500), 0);
	Type({QStringLiteral("BackSpace")});
	EXPECT_EQ(watcher.CountBells(2000), 1) << "the display is empty again";
}

} // namespace
