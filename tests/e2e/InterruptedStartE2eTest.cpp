// Starts that do not end well, end to end on a private Xvfb without a window manager: a start
// killed at a random point of its first moments costs none of the settings, and a settings file
// that crashes every start is set aside by the third.
#include "tests/e2e/CalcE2eFixture.h"

#include <QElapsedTimer>

#include <random>

namespace {

constexpr int kPairs = 50;
// The kill comes at a random point of the start's first moments, loading included.
constexpr int kKillWithinMs = 100;

class InterruptedStartE2eTest : public CalcE2eTest {
protected:
	// A start of program killed with SIGKILL after delayMs, whatever it was doing then.
	void KilledStart(int delayMs, const QString& program = QStringLiteral(NUMILO_PATH))
	{
		QProcess start;
		start.setProcessEnvironment(fSession->Environment());
		start.setWorkingDirectory(QStringLiteral(NUMILO_SOUND_DIR));
		QElapsedTimer clock;
		clock.start();
		start.start(program, {});
		ASSERT_TRUE(start.waitForStarted(10000));
		while (clock.elapsed() < delayMs && start.state() == QProcess::Running)
			start.waitForFinished(1);
		start.kill();
		ASSERT_TRUE(start.waitForFinished(10000));
	}

	// A start of program that runs to its end: its status, its output kept.
	int StartThatEnds(const QString& program)
	{
		fCalc = std::make_unique<QProcess>();
		fCalc->setProcessEnvironment(fSession->Environment());
		fCalc->setWorkingDirectory(QStringLiteral(NUMILO_SOUND_DIR));
		fCalc->start(program, {});
		EXPECT_TRUE(fCalc->waitForStarted(10000));
		return WaitForExit();
	}

	bool Exists(const char* suffix) const { return QFile::exists(SettingsPath() + suffix); }
};

TEST_F(InterruptedStartE2eTest, AStartKilledAtAnyPointCostsNoneOfTheSettings)
{
	StartCalculator();
	Type({QStringLiteral("type"), QStringLiteral("12345")});
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	ASSERT_EQ(StoredDisplayText(), "12345");

	const unsigned seed = std::random_device()();
	SCOPED_TRACE(testing::Message() << "seed " << seed);
	std::mt19937 random(seed);
	std::uniform_int_distribution<int> delay(0, kKillWithinMs);
	for (int pair = 0; pair < kPairs; pair++) {
		const int killedAfter = delay(random);
		SCOPED_TRACE(testing::Message()
		             << "pair " << pair << ", killed after " << killedAfter << " ms");
		ASSERT_NO_FATAL_FAILURE(KilledStart(killedAfter));
		StartCalculator();
		fCalc->terminate();
		ASSERT_EQ(WaitForExit(), 0);
		ASSERT_NE(fOutput.find("Loaded preferences.\n"), std::string::npos) << fError;
		ASSERT_EQ(StoredDisplayText(), "12345");
		ASSERT_FALSE(Exists(".bad")) << fError;
		ASSERT_FALSE(Exists(".loading"));
	}
}

TEST_F(InterruptedStartE2eTest, SettingsThatCrashEveryStartAreSetAsideByTheThird)
{
	StartCalculator();
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	EditStoredWindow([](BMessage& window) {
		BMessage crashing;
		crashing.AddString("class", "CrashingView");
		crashing.AddRect("_frame", BRect(0, 0, 10, 10));
		window.AddMessage("_views", &crashing);
	});
	QFile file(SettingsPath());
	ASSERT_TRUE(file.open(QIODevice::ReadOnly));
	const QByteArray crashing = file.readAll();
	file.close();

	const QString program = QStringLiteral(NUMILO_CRASHING_PATH);
	for (int start = 1; start <= 2; start++) {
		SCOPED_TRACE(start);
		EXPECT_EQ(StartThatEnds(program), -1) << "the start did not crash";
		EXPECT_FALSE(Exists(".bad"));
		EXPECT_TRUE(Exists(""));
	}
	// The third start sets the file aside and comes up with the default window.
	StartCalculator(program);
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	EXPECT_NE(fError.find("Numilo_settings set aside as " + SettingsPath().toStdString() +
	                      ".bad: 2 starts in a row ended while loading it.\n"),
	          std::string::npos)
	    << fError;
	EXPECT_NE(fOutput.find("No settings available: create as default.\n"), std::string::npos);
	QFile copy(SettingsPath() + ".bad");
	ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
	EXPECT_EQ(copy.readAll(), crashing);
	EXPECT_EQ(StoredDisplayText(), "");
}

} // namespace
