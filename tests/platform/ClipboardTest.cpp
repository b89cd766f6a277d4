// The clipboard on Qt's offscreen platform: text and colours between be_clipboard and the
// desktop's clipboard in both directions, and the locking rules.
#include "platform/app/BClipboard.h"
#include "platform/interface/GraphicsDefs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QMimeData>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// One QApplication serves the whole suite, since Qt allows a single application object at a time,
// and SetUp clears the desktop's clipboard so that no test sees content left by the one before.
// The helpers go through be_clipboard, while Desktop() gives Qt's side of the same clipboard; a
// test writes on one side and checks the other.
class ClipboardTest : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		// QApplication keeps references to argc and argv for its whole life, so these are static
		// rather than locals that would end with SetUpTestSuite.
		static int argc = 1;
		static char name[] = "platform_clipboard_test";
		static char* argv[] = {name, nullptr};
		sApplication = std::make_unique<QApplication>(argc, argv);
	}
	// Destroyed here rather than with the other statics at program exit, when what Qt depends on
	// may already be gone.
	static void TearDownTestSuite() { sApplication.reset(); }

	void SetUp() override { QGuiApplication::clipboard()->clear(); }

	static QClipboard* Desktop() { return QGuiApplication::clipboard(); }

	static void CommitText(const std::string& text)
	{
		ASSERT_TRUE(be_clipboard->Lock());
		ASSERT_EQ(be_clipboard->Clear(), B_OK);
		BMessage* data = be_clipboard->Data();
		data->what = B_MIME_DATA;
		// The size leaves out a terminator, and an empty text still adds a field, of length 0.
		ASSERT_EQ(data->AddData("text/plain", B_MIME_TYPE, text.data(), text.size()), B_OK);
		EXPECT_EQ(be_clipboard->Commit(), B_OK);
		be_clipboard->Unlock();
	}

	// The clipboard's text as a fresh Lock reads it, or nullopt without a text field.
	static std::optional<std::string> LockedText()
	{
		if (!be_clipboard->Lock())
			return std::nullopt;
		const void* bytes = nullptr;
		ssize_t size = 0;
		// Stays nullopt without a field, whereas a field of length 0 gives an engaged, empty
		// string; the tests tell these two apart. The bytes are copied before Unlock because the
		// message is only reachable under the lock.
		std::optional<std::string> text;
		if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK)
			text = std::string(static_cast<const char*>(bytes), size);
		be_clipboard->Unlock();
		return text;
	}

	static std::optional<rgb_color> LockedColor()
	{
		if (!be_clipboard->Lock())
			return std::nullopt;
		const void* bytes = nullptr;
		ssize_t size = 0;
		std::optional<rgb_color> color;
		// The size is compared before the cast, so a shorter field is never read as a whole
		// rgb_color.
		if (be_clipboard->Data()->FindData("RGBColor", B_RGB_COLOR_TYPE, &bytes, &size) == B_OK &&
		    size == sizeof(rgb_color))
			color = *static_cast<const rgb_color*>(bytes);
		be_clipboard->Unlock();
		return color;
	}

	static inline std::unique_ptr<QApplication> sApplication;
};

TEST_F(ClipboardTest, CommittedTextReachesTheDesktopAndComesBack)
{
	// The last literal is split because a hex escape takes every hex digit that follows: joined,
	// the 3 of 3.14 would become part of \x88.
	for (const std::string text : {"3+12", "", "2\t*\n(4)",
	                               "\xcf\x80\xe2\x89\x88"
	                               "3.14"}) {
		SCOPED_TRACE(text);
		CommitText(text);
		EXPECT_EQ(Desktop()->text().toStdString(), text);
		EXPECT_EQ(LockedText(), text);
	}
}

TEST_F(ClipboardTest, TextFromAnotherProgramIsReadAtLock)
{
	Desktop()->setText(QStringLiteral("sqrt(16)"));
	EXPECT_EQ(LockedText(), "sqrt(16)");
	Desktop()->clear();
	// A cleared clipboard has no text field at all, which differs from the empty text committed
	// above.
	EXPECT_EQ(LockedText(), std::nullopt);
}

TEST_F(ClipboardTest, ColourFromAnotherProgramArrivesAsRgbColor)
{
	auto offered = std::make_unique<QMimeData>();
	offered->setColorData(QColor(10, 20, 30, 40));
	// The clipboard takes ownership of the QMimeData, hence release().
	Desktop()->setMimeData(offered.release());
	EXPECT_EQ(LockedColor(), make_color(10, 20, 30, 40));
}

TEST_F(ClipboardTest, CommittedMessageComesBackWhole)
{
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	be_clipboard->Data()->what = B_MIME_DATA;
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "7", 1);
	// A field that plain text cannot carry. Finding 42 after the second Lock shows that the whole
	// message came back, not one rebuilt from the text "7".
	be_clipboard->Data()->AddInt32("extra", 42);
	be_clipboard->Commit();
	be_clipboard->Unlock();

	ASSERT_TRUE(be_clipboard->Lock());
	int32 extra = 0;
	EXPECT_EQ(be_clipboard->Data()->what, B_MIME_DATA);
	EXPECT_EQ(be_clipboard->Data()->FindInt32("extra", &extra), B_OK);
	EXPECT_EQ(extra, 42);
	be_clipboard->Unlock();
}

TEST_F(ClipboardTest, CommittedColourIsOfferedAsColour)
{
	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	const rgb_color color = make_color(51, 102, 152, 200);
	be_clipboard->Data()->AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
	be_clipboard->Commit();
	be_clipboard->Unlock();

	const QMimeData* offered = Desktop()->mimeData();
	ASSERT_TRUE(offered != nullptr && offered->hasColor());
	EXPECT_EQ(qvariant_cast<QColor>(offered->colorData()), QColor(51, 102, 152, 200));
	// A colour alone must not bring a text form with it, or programs that paste text would receive
	// one.
	EXPECT_FALSE(offered->hasText());
}

TEST_F(ClipboardTest, ClearEmptiesTheDataUntilCommit)
{
	CommitText("42");
	ASSERT_TRUE(be_clipboard->Lock());
	// Clear works on the locked message only. Without a Commit before Unlock the desktop keeps its
	// "42".
	EXPECT_EQ(be_clipboard->Clear(), B_OK);
	EXPECT_TRUE(be_clipboard->Data()->IsEmpty());
	be_clipboard->Unlock();
	EXPECT_EQ(Desktop()->text(), QStringLiteral("42"));
}

TEST_F(ClipboardTest, DataAndChangesNeedTheLock)
{
	EXPECT_FALSE(be_clipboard->IsLocked());
	EXPECT_EQ(be_clipboard->Data(), nullptr);
	EXPECT_EQ(be_clipboard->Clear(), B_NOT_ALLOWED);
	EXPECT_EQ(be_clipboard->Commit(), B_NOT_ALLOWED);
	// An Unlock without a Lock must leave the state as it was.
	be_clipboard->Unlock();
	EXPECT_FALSE(be_clipboard->IsLocked());
}

TEST_F(ClipboardTest, OneLockReadsTheClipboardOnce)
{
	Desktop()->setText(QStringLiteral("1"));
	ASSERT_TRUE(be_clipboard->Lock());
	const void* bytes = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size), B_OK);
	Desktop()->setText(QStringLiteral("2"));
	// Locks nest. This inner Lock must not read again, so the message still says "1" although the
	// desktop now holds "2"; the first Unlock leaves the clipboard locked and the second releases
	// it.
	ASSERT_TRUE(be_clipboard->Lock());
	ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), "1");
	be_clipboard->Unlock();
	EXPECT_TRUE(be_clipboard->IsLocked());
	be_clipboard->Unlock();
	EXPECT_FALSE(be_clipboard->IsLocked());
}

// Another program's clipboard content that logs every format read from it; answering false, it
// stands for a program that never answers (each read then waits and comes back empty).
class LoggedContent : public QMimeData {
public:
	LoggedContent(QStringList offered, bool answering, std::vector<std::string>* log)
	    : fOffered(std::move(offered)), fAnswering(answering), fLog(log)
	{
	}

	// Listing or testing formats is not logged; only fetching data counts as a read.
	QStringList formats() const override { return fOffered; }
	bool hasFormat(const QString& format) const override { return fOffered.contains(format); }

protected:
	QVariant retrieveData(const QString& format, QMetaType) const override
	{
		// Logged before the checks, so a read of a format that was not offered, or one left
		// unanswered, shows up too.
		fLog->push_back(format.toStdString());
		if (!fAnswering || !fOffered.contains(format))
			return QVariant();
		if (format == QLatin1String("application/x-color"))
			return QColor(1, 2, 3, 4);
		return QByteArray("5");
	}

private:
	QStringList fOffered;
	bool fAnswering;
	std::vector<std::string>* fLog;
};

TEST_F(ClipboardTest, CopyingWritesWithoutReadingTheClipboard)
{
	std::vector<std::string> log;
	Desktop()->setMimeData(new LoggedContent(
	    {QStringLiteral("text/plain"), QStringLiteral("application/x-color")}, false, &log));
	// CommitText locks and clears before it asks for Data, so an empty log also requires that Lock
	// by itself fetches nothing. Otherwise a copy would wait for a program that does not answer.
	CommitText("42");
	EXPECT_EQ(log, std::vector<std::string>());
	EXPECT_EQ(Desktop()->text().toStdString(), "42");
}

TEST_F(ClipboardTest, ReadingAsksOnlyForTheOfferedFormatsItUses)
{
	const struct {
		bool answering;
		std::vector<std::string> read;
	} cases[] = {
	    {true, {"application/x-color", "text/plain"}},
	    // Nothing more is asked of a program that left a read unanswered.
	    {false, {"application/x-color"}},
	};
	// The HTML and PNG formats are offered but must not appear in the log. The colour is asked for
	// first: if it is answered, the text follows and gives "5"; if not, reading stops there and no
	// text is found.
	for (const auto& row : cases) {
		SCOPED_TRACE(row.answering);
		std::vector<std::string> log;
		Desktop()->setMimeData(new LoggedContent(
		    {QStringLiteral("text/html"), QStringLiteral("image/png"),
		     QStringLiteral("application/x-color"), QStringLiteral("text/plain")},
		    row.answering, &log));
		const std::optional<std::string> text = LockedText();
		EXPECT_EQ(log, row.read);
		EXPECT_EQ(text, row.answering ? std::optional<std::string>("5") : std::nullopt);
	}
}

TEST_F(ClipboardTest, LockFailsOffTheGuiThread)
{
	// Starts as true, so the false expected below can only come from Lock itself.
	bool locked = true;
	std::thread([&] { locked = be_clipboard->Lock(); }).join();
	EXPECT_FALSE(locked);
	EXPECT_FALSE(be_clipboard->IsLocked());
}

} // namespace
