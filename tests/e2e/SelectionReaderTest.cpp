// SelectionReader against a real X server: the clipboard of xclip (whole and in increments),
// of nobody, and of a peer that never answers (selection_peer).
#include "platform/qt/SelectionReader.h"
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class SelectionReaderTest : public XvfbTest {
protected:
	void TearDown() override
	{
		if (fPeer != nullptr)
			StopProcess(*fPeer);
	}

	void CopyWithXclip(const std::string& text)
	{
		const auto copied = fSession->Run(
		    QStringLiteral("xclip"),
		    {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
		    QByteArray::fromStdString(text));
		ASSERT_EQ(copied.exitCode, 0);
		// xclip's parent ends before the child it leaves behind owns the clipboard, and until
		// then the previous owner answers.
		QDeadlineTimer deadline(10000);
		while (Pasted() != QByteArray::fromStdString(text))
			ASSERT_FALSE(deadline.hasExpired()) << "xclip never took the clipboard";
	}

	QByteArray Pasted() const
	{
		return fSession
		    ->Run(QStringLiteral("xclip"),
		          {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
		    .output;
	}

	void TakeWithSilentPeer()
	{
		fPeer = std::make_unique<QProcess>();
		fPeer->setProcessEnvironment(fSession->Environment());
		fPeer->start(QStringLiteral(SELECTION_PEER_PATH), {QStringLiteral("clipboard")});
		QDeadlineTimer deadline(10000);
		while (!fPeer->canReadLine() && fPeer->waitForReadyRead(int(deadline.remainingTime()))) {
		}
		ASSERT_EQ(fPeer->readLine().trimmed().toStdString(), "owner");
	}

	SelectionReader Reader() const
	{
		return SelectionReader(fSession->Display().toLatin1().constData(), -1,
		                       SelectionReader::Clock::now() + std::chrono::seconds(5));
	}

	std::unique_ptr<QProcess> fPeer;
};

TEST_F(SelectionReaderTest, ReadsAnotherProgramsTextWholeOrRefusesALongerOne)
{
	// More than one request can carry, so that xclip sends it in increments.
	const std::string large(20 << 20, '7');
	const struct {
		const char* name;
		std::string copied;
		size_t maxBytes;
		std::optional<std::string> read;
	} cases[] = {
	    {"whole", "3*4", 100, "3*4"},
	    {"exactly the most bytes", "123456", 6, "123456"},
	    {"longer than the most bytes", "123456", 3, std::nullopt},
	    {"in increments", large, large.size(), large},
	    {"in increments, longer", large, large.size() - 1, std::nullopt},
	    {"in increments, far longer", large, 1000, std::nullopt},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.name);
		CopyWithXclip(row.copied);
		SelectionReader reader = Reader();
		ASSERT_TRUE(reader.Connected());
		EXPECT_EQ(reader.Offered("CLIPBOARD", {"application/x-color", "UTF8_STRING"}),
		          std::vector<std::string>{"UTF8_STRING"});
		EXPECT_EQ(reader.Read("CLIPBOARD", "UTF8_STRING", row.maxBytes), row.read);
	}
}

TEST_F(SelectionReaderTest, AnOwnerThatNeverAnswersIsGivenUp)
{
	TakeWithSilentPeer();
	SelectionReader reader = Reader();
	EXPECT_EQ(reader.AskForTargets("CLIPBOARD"), SelectionReader::Answer::kNone);
	EXPECT_EQ(reader.Offered("CLIPBOARD", {"UTF8_STRING"}), std::nullopt);
	EXPECT_EQ(reader.Read("CLIPBOARD", "UTF8_STRING", 100), std::nullopt);
}

// Without an owner the X server itself answers, at once, that there is nothing.
TEST_F(SelectionReaderTest, AnUnownedSelectionAnswersWithNothing)
{
	SelectionReader reader = Reader();
	EXPECT_EQ(reader.AskForTargets("CLIPBOARD"), SelectionReader::Answer::kRefusal);
	EXPECT_EQ(reader.Read("CLIPBOARD", "UTF8_STRING", 100), std::nullopt);
}

} // namespace
