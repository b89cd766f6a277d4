// The calculator to a screen reader, end to end: the built program on a private Xvfb with a
// private D-Bus session bus, whose accessibility bus (at-spi2-core) it joins as it would with
// a screen reader running, worked by atspi_drive.py through python3-pyatspi as one would, and
// heard by Orca itself, whose debug log says what it spoke.
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <map>
#include <memory>
#include <string>
#include <vector>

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

	// Starts Orca as a user starts it, once speech-dispatcher of this home has a sound card: one
	// with no device waits forever for one, so ALSA's null device stands in. Orca writes its
	// debug log line by line only to a terminal, so the log goes to the terminal script(1)
	// gives it, and script copies it to a file the test reads as it grows. "--replace" ends
	// every other Orca of the user; CTest runs no two of these tests at once.
	void StartOrca()
	{
		const QDir home(fSession->Home());
		ASSERT_TRUE(home.mkpath(QStringLiteral(".config/speech-dispatcher")));
		ASSERT_TRUE(Write(home.filePath(QStringLiteral(".config/speech-dispatcher/speechd.conf")),
		                  "AudioOutputMethod \"alsa\"\n"));
		ASSERT_TRUE(
		    Write(home.filePath(QStringLiteral(".asoundrc")), "pcm.!default { type null }\n"));
		fOrcaLog = home.filePath(QStringLiteral("orca.log"));
		// What the test looks for is Orca's English.
		QProcessEnvironment environment = fSession->Environment();
		environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
		environment.remove(QStringLiteral("LANGUAGE"));
		fOrca.setProcessEnvironment(environment);
		fOrca.setProcessChannelMode(QProcess::ForwardedErrorChannel);
		fOrca.setStandardOutputFile(QProcess::nullDevice());
		fOrca.start(QStringLiteral("script"),
		            {QStringLiteral("--quiet"), QStringLiteral("--flush"),
		             QStringLiteral("--command"),
		             QStringLiteral("orca --replace --debug-file=/dev/tty"), fOrcaLog});
		ASSERT_TRUE(fOrca.waitForStarted(10000)) << "no script(1)";
	}

	// What Orca has spoken so far, one utterance a line, from its debug log.
	// An utterance of several lines goes on in the lines indented under its entry.
	std::vector<std::string> Spoken() const
	{
		QFile log(fOrcaLog);
		std::vector<std::string> spoken;
		if (!log.open(QIODevice::ReadOnly))
			return spoken;
		bool inUtterance = false;
		for (const QByteArray& line : log.readAll().split('\n')) {
			const qsizetype at = line.indexOf("SPEECH OUTPUT: '");
			if (at >= 0)
				spoken.push_back(line.mid(at + 16).trimmed().toStdString());
			else if (inUtterance && line.startsWith(' '))
				spoken.back() += "\n" + line.trimmed().toStdString();
			inUtterance = at >= 0 || (inUtterance && line.startsWith(' '));
		}
		return spoken;
	}

	// Waits until Orca has spoken count utterances that hold part, and says whether it has.
	bool WaitUntilSpoken(const std::string& part, size_t count = 1, int timeoutMs = 20000) const
	{
		QDeadlineTimer deadline(timeoutMs);
		do {
			if (Count(Spoken(), part) >= count)
				return true;
			QThread::msleep(50);
		} while (!deadline.hasExpired());
		return false;
	}

	static size_t Count(const std::vector<std::string>& spoken, const std::string& part)
	{
		size_t count = 0;
		for (const std::string& utterance : spoken)
			count += utterance.find(part) != std::string::npos;
		return count;
	}

	static bool Write(const QString& path, const QByteArray& text)
	{
		QFile file(path);
		return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
	}

	// Runs xdotool on the session's display.
	void Xdotool(const QStringList& arguments) const
	{
		EXPECT_EQ(fSession->Run(QStringLiteral("xdotool"), arguments).exitCode, 0)
		    << arguments.join(QLatin1Char(' ')).toStdString();
	}

	void TearDown() override
	{
		for (QProcess* process : {&fDriver, &fOrca, &fCalc, &fBus}) {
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
	QProcess fOrca;
	QProcess fCalc;
	QString fOrcaLog;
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

TEST_F(AccessibilityE2eTest, OrcaSpeaksEveryResultOnceErrorsTooTheMenusFirstItemAndAbout)
{
	ASSERT_TRUE(fSession->StartWindowManager());
	ASSERT_NO_FATAL_FAILURE(StartOrca());
	ASSERT_TRUE(WaitUntilSpoken("Screen reader on")) << "Orca did not start";
	fCalc.setProcessEnvironment(fSession->Environment());
	fCalc.setWorkingDirectory(QStringLiteral(NUMILO_SOUND_DIR));
	fCalc.start(QStringLiteral(NUMILO_PATH), {});
	ASSERT_TRUE(fCalc.waitForStarted(10000));
	const auto found = fSession->Run(QStringLiteral("xdotool"),
	                                 {QStringLiteral("search"), QStringLiteral("--sync"),
	                                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
	                                  QStringLiteral("^Numilo$")});
	ASSERT_EQ(found.exitCode, 0) << "no calculator window";
	const QString window = QString::fromUtf8(found.output.split('\n').first());
	Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
	ASSERT_TRUE(WaitUntilSpoken("Calculator panel")) << "Orca did not follow the focus";

	// Typed, then Return: Orca echoes the keys, then says the result.
	for (const char* key : {"7", "plus", "2", "Return"})
		Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
	EXPECT_TRUE(WaitUntilSpoken(" 9")) << "the result of Return";
	// A click on "=" evaluates " 9" to the same text, which is said again all the same. The
	// default window is 220 by 140 units: "=" is the fourth key of the last of four rows.
	Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("154"),
	         QStringLiteral("126"), QStringLiteral("click"), QStringLiteral("1")});
	EXPECT_TRUE(WaitUntilSpoken(" 9", 2)) << "the result of the click";
	for (const char* key : {"plus", "Return"})
		Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
	EXPECT_TRUE(WaitUntilSpoken("error!")) << "an error is said as a result is";
	Xdotool({QStringLiteral("key"), QStringLiteral("shift+F10")});
	EXPECT_TRUE(WaitUntilSpoken("About Calculator...")) << "the menu's first item, at once";
	// The About window opens as a dialog whose lines Orca reads out.
	Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
	EXPECT_TRUE(WaitUntilSpoken("About Numilo dialog Numilo\nVersion " NUMILO_VERSION
	                            " A small desk calculator"));
	Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});

	const std::vector<std::string> spoken = Spoken();
	std::string said;
	for (const std::string& utterance : spoken)
		said += utterance + "\n";
	EXPECT_EQ(Count(spoken, " 9"), 2u) << "each result once; Orca said:\n" << said;
	QFile log(fOrcaLog);
	ASSERT_TRUE(log.open(QIODevice::ReadOnly));
	EXPECT_FALSE(log.readAll().contains("bad content sent to speak")) << "speech Orca refused";
}

} // namespace
