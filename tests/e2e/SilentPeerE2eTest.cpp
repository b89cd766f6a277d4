// The calculator beside a program that takes the clipboard or starts a drop and then never
// answers (selection_peer): the window goes on taking keys and quit requests, and the
// keys typed after a paste, copy or cut show, in the order typed.
#include "tests/e2e/CalcE2eFixture.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <memory>
#include <ostream>
#include <string>

namespace {

class SilentPeerE2eTest : public CalcE2eTest {
protected:
	void TearDown() override
	{
		if (fPeer != nullptr)
			StopProcess(*fPeer);
		CalcE2eTest::TearDown();
	}

	// Starts the silent peer and waits for the line that says it is in place.
	void StartPeer(const QStringList& arguments, const std::string& ready)
	{
		fPeer = std::make_unique<QProcess>();
		fPeer->setProcessEnvironment(fSession->Environment());
		fPeer->start(QStringLiteral(SELECTION_PEER_PATH), arguments);
		ASSERT_TRUE(fPeer->waitForStarted(10000));
		QDeadlineTimer deadline(10000);
		while (!fPeer->canReadLine() && fPeer->waitForReadyRead(int(deadline.remainingTime()))) {
		}
		ASSERT_EQ(fPeer->readLine().trimmed().toStdString(), ready);
	}

	// The display as the calculator copies it, polled until it is what is expected or the
	// time is up: generous, since it includes the wait a paste gives a silent owner. Each read
	// of the clipboard gives up soon, since until the copy lands the silent peer owns it.
	std::string DisplayOnceItShows(const std::string& expected, int timeoutMs)
	{
		Type({QStringLiteral("key"), QStringLiteral("ctrl+c")});
		const QStringList read = {QStringLiteral("-o"), QStringLiteral("-selection"),
		                          QStringLiteral("clipboard")};
		QDeadlineTimer deadline(timeoutMs);
		std::string text;
		do {
			text = fSession->Run(QStringLiteral("xclip"), read, {}, 300).output.toStdString();
		} while (text != expected && !deadline.hasExpired());
		return text;
	}

	std::unique_ptr<QProcess> fPeer;
};

struct EditCase {
	const char* keys;
	const char* shows; // after "12", the edit command, then "34"
};

const EditCase sEditCases[] = {
    {"ctrl+v", "1234"},
    {"ctrl+c", "1234"},
    {"ctrl+x", "34"},
    {"shift+Insert", "1234"},
};

TEST_F(SilentPeerE2eTest, KeysAfterAnEditCommandShowWhileTheClipboardsOwnerIsSilent)
{
	for (const EditCase& edit : sEditCases) {
		SCOPED_TRACE(edit.keys);
		QFile::remove(SettingsPath());
		StartCalculator();
		Type({QStringLiteral("type"), QStringLiteral("12")});
		ASSERT_EQ(CopiedDisplay("12"), "12");
		StartPeer({QStringLiteral("clipboard")}, "owner");
		Type({QStringLiteral("key"), QString::fromLatin1(edit.keys)});
		Type({QStringLiteral("type"), QStringLiteral("34")});
		EXPECT_EQ(DisplayOnceItShows(edit.shows, 10000), edit.shows);
		fCalc->terminate();
		EXPECT_EQ(WaitForExit(), 0);
		EXPECT_EQ(StoredDisplayText(), edit.shows);
		StopProcess(*fPeer);
	}
}

// SIGTERM while a paste waits for the silent owner: the settings are stored at once, with the
// display as it was before the paste.
TEST_F(SilentPeerE2eTest, SigtermDuringAPasteFromASilentOwnerStores)
{
	StartCalculator();
	Type({QStringLiteral("type"), QStringLiteral("12")});
	ASSERT_EQ(CopiedDisplay("12"), "12");
	StartPeer({QStringLiteral("clipboard")}, "owner");
	for (int paste = 0; paste < 5; ++paste)
		Type({QStringLiteral("key"), QStringLiteral("ctrl+v")});
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredDisplayText(), "12");
}

struct DropCase {
	const char* name;
	const char* answers; // the peer's answers to the drop's questions, "" for none
	const char* shows;   // once "3" is typed after the drop
};

void PrintTo(const DropCase& c, std::ostream* os)
{
	*os << c.answers;
}

class SilentPeerDropTest : public SilentPeerE2eTest,
                           public testing::WithParamInterface<DropCase> {};

// A text dropped by a source that never hands it over, or stops answering once it has said what
// it offers, costs the drop, not the window; one that hands it over is read and lands.
TEST_P(SilentPeerDropTest, DropFromAnotherXProgramLandsOrIsGivenUpAndKeysGoOn)
{
	StartCalculator();
	const QRect content = WindowGeometry();
	ASSERT_FALSE(content.isEmpty());
	const QPoint keypad = content.center();
	QStringList arguments = {QStringLiteral("drop"), fWindowId, QString::number(keypad.x()),
	                         QString::number(keypad.y())};
	if (*GetParam().answers != '\0')
		arguments << QString::fromUtf8(GetParam().answers);
	StartPeer(arguments, "dropped");
	Type({QStringLiteral("type"), QStringLiteral("3")});
	EXPECT_EQ(DisplayOnceItShows(GetParam().shows, 30000), GetParam().shows);
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, SilentPeerDropTest,
                         testing::Values(DropCase{"Silent", "", "3"},
                                         DropCase{"SilentAfterItsTargets", "targets", "3"},
                                         DropCase{"HandingTextOver", "text=12+", "12+3"}),
                         [](const testing::TestParamInfo<DropCase>& info) {
	                         return std::string(info.param.name);
                         });

} // namespace
