// The calculator to a screen reader, end to end: the built program on a private Xvfb with a
// private D-Bus session bus, whose accessibility bus (at-spi2-core) it joins as it would with
// a screen reader running, worked by atspi_drive.py through python3-pyatspi as one would.
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <map>
#include <memory>
#include <string>

namespace {

class AccessibilityE2eTest : public XvfbTest {
protected:
	void SetUp() override
	{
		XvfbTest::SetUp();
		ASSERT_NO_FATAL_FAILURE(StartSessionBus());
		// What a screen reader says when it starts: programs started from now on join the
		// accessibility bus, which the session bus starts for the first one who asks.
		const auto enabled = fSession->Run(
		    QStringLiteral("dbus-send"),
		    {QStringLiteral("--session"), QStringLiteral("--print-reply"),
		     QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
		     QStringLiteral("org.freedesktop.DBus.Properties.Set"),
		     QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:ScreenReaderEnabled"),
		     QStringLiteral("variant:boolean:true")});
		ASSERT_EQ(enabled.exitCode, 0) << "the accessibility bus did not start";
	}

	// Starts atspi_drive.py and, once it listens to the bus, the calculator (a program learns
	// whom to send its events to when it starts), and returns what the script found, by the
	// name of each fact.
	std::map<std::string, std::string> Drive()
	{
		fDriver.setProcessEnvironment(fSession->Environment());
		fDriver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
		fDriver.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ATSPI_DRIVE_PATH)});
		EXPECT_TRUE(fDriver.waitForStarted(10000)) << "no python3";
		QByteArray output = ReadLine(fDriver);
		EXPECT_EQ(output, "listening: yes\n") << "the script does not listen to the bus";
		fCalc.setProcessEnvironment(fSession->Environment());
		fCalc.setWorkingDirectory(QStringLiteral(NUMILO_SOUND_DIR));
		fCalc.start(QStringLiteral(NUMILO_PATH), {});
		EXPECT_TRUE(fCalc.waitForStarted(10000));
		EXPECT_TRUE(fDriver.waitForFinished(90000)) << "the script did not end";
		EXPECT_EQ(fDriver.exitCode(), 0);
		output += fDriver.readAllStandardOutput();
		std::map<std::string, std::string> facts;
		for (const QByteArray& line : output.split('\n')) {
			const qsizetype colon = line.indexOf(": ");
			if (colon > 0)
				facts[line.left(colon).toStdString()] = line.mid(colon + 2).toStdString();
		}
		return facts;
	}

	void TearDown() override
	{
		for (QProcess* process : {&fDriver, &fCalc, &fBus}) {
			if (process->state() == QProcess::NotRunning)
				continue;
			process->terminate();
			if (!process->waitForFinished(5000)) {
				process->kill();
				process->waitForFinished(5000);
			}
		}
		fSession.reset();
	}

	// Starts the session bus and hands its address to whatever the session runs next; the
	// accessibility bus and its registry end with it.
	void StartSessionBus()
	{
		fBus.setProcessEnvironment(fSession->Environment());
		fBus.start(QStringLiteral("dbus-daemon"),
		           {QStringLiteral("--session"), QStringLiteral("--nofork"),
		            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
		ASSERT_TRUE(fBus.waitForStarted(10000)) << "no dbus-daemon";
		const QString address = QString::fromUtf8(ReadLine(fBus)).trimmed();
		ASSERT_FALSE(address.isEmpty()) << "the session bus gave no address";
		fSession->SetVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
	}

	// The next line of the process's output, with its line break; empty after ten seconds.
	static QByteArray ReadLine(QProcess& process)
	{
		QDeadlineTimer deadline(10000);
		while (!process.canReadLine() && !deadline.hasExpired())
			process.waitForReadyRead(int(deadline.remainingTime()));
		return process.readLine();
	}

	QProcess fBus;
	QProcess fDriver;
	QProcess fCalc;
};

TEST_F(AccessibilityE2eTest, ScreenReaderHearsPressesAndResultsAndReadsKeysMenuAndDialog)
{
	std::map<std::string, std::string> facts = Drive();
	EXPECT_EQ(facts["keys"], "7|8|9|(|)|4|5|6|*|/|1|2|3|+|-|0|.|Backspace|Equals|Clear");
	EXPECT_EQ(facts["bindings"], "Equals=Return;KP_Enter;=|Clear=Escape;space;C;c|"
	                             "Backspace=BackSpace;Left|7=7");
	EXPECT_EQ(facts["display"], " 9") << "after 7, +, 2 and Equals pressed by their actions";
	EXPECT_EQ(facts["announced"], "7|+|2| 9");
	EXPECT_EQ(facts["presented"], " 9") << "the result alone, as a notification";
	EXPECT_EQ(facts["placed"], "yes|yes") << "flat review finds the display's characters";
	EXPECT_EQ(facts["first"], "About Calculator...") << "active as Shift+F10 opened the menu";
	EXPECT_EQ(facts["menu"], "About Calculator...|Options...");
	EXPECT_EQ(facts["options"], "Auto Num Lock|Audio Feedback|OK|Cancel") << "in a dialog";

	// It ends as after any other session, with the interfaces the bus asked for.
	fCalc.terminate();
	ASSERT_TRUE(fCalc.waitForFinished(10000)) << "the calculator did not end";
	EXPECT_EQ(fCalc.exitStatus(), QProcess::NormalExit);
	EXPECT_EQ(fCalc.exitCode(), 0);
}

} // namespace
