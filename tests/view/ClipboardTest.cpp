// Cut, copy and paste through the desktop's clipboard (Qt's, in this process), driven by the
// desktop's edit shortcuts on the view's widget: the text message put there, the display and
// its redraw afterwards, what a paste appends, and a copy that fails.
#include "tests/view/ViewInputSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/app/BClipboard.h"
#include "platform/app/BMessage.h"
#include "platform/qt/QtAccess.h"

namespace {

class ClipboardTest : public CalcViewFixture {
protected:
	void SetUp() override
	{
		CalcViewFixture::SetUp();
		Desktop()->clear();
	}

	static QClipboard* Desktop() { return QGuiApplication::clipboard(); }

	void Shortcut(Qt::Key key)
	{
		QTest::keyClick(QtAccess::Widget(fView), key, Qt::ControlModifier);
	}

	// The clipboard as the view reads it: the whole message, or none.
	static std::optional<BMessage> ClipboardMessage()
	{
		if (!be_clipboard->Lock())
			return std::nullopt;
		BMessage message = *be_clipboard->Data();
		be_clipboard->Unlock();
		return message;
	}

	static std::optional<std::string> TextField(const BMessage& message)
	{
		const void* bytes = nullptr;
		ssize_t size = -1;
		if (message.FindData("text/plain", B_MIME_TYPE, &bytes, &size) != B_OK)
			return std::nullopt;
		return std::string(static_cast<const char*>(bytes), size);
	}

	// True when some pixel of the display strip is close to white: display text.
	bool StripHasInk() const
	{
		const QImage image = Image();
		for (int y = 0; y < 27; y++)
			for (int x = 0; x <= 220; x++)
				if (qGray(image.pixel(x, y)) > 200)
					return true;
		return false;
	}
};

TEST_F(ClipboardTest, CopyPutsTheDisplayTextOnTheClipboard)
{
	Press("1 2 + 3");
	Shortcut(Qt::Key_C);
	EXPECT_EQ(Desktop()->text().toStdString(), "12+3");
	const std::optional<BMessage> message = ClipboardMessage();
	ASSERT_TRUE(message.has_value());
	EXPECT_EQ(message->what, B_MIME_DATA);
	EXPECT_EQ(message->CountNames(B_ANY_TYPE), 1);
	EXPECT_EQ(TextField(*message), "12+3");
	EXPECT_EQ(Display(), "12+3");
}

TEST_F(ClipboardTest, CopyOfAnEmptyDisplayGivesAnEmptyText)
{
	Desktop()->setText(QStringLiteral("old"));
	Shortcut(Qt::Key_C);
	EXPECT_EQ(Desktop()->text().toStdString(), "");
	ASSERT_NE(Desktop()->mimeData(), nullptr);
	EXPECT_TRUE(Desktop()->mimeData()->hasText());
	const std::optional<BMessage> message = ClipboardMessage();
	ASSERT_TRUE(message.has_value());
	EXPECT_EQ(message->what, B_MIME_DATA);
	EXPECT_EQ(TextField(*message), "");
}

TEST_F(ClipboardTest, CutCopiesThenEmptiesAndRedrawsTheDisplay)
{
	Press("9 * 8");
	ASSERT_TRUE(StripHasInk());
	Shortcut(Qt::Key_X);
	EXPECT_EQ(Desktop()->text().toStdString(), "9*8");
	EXPECT_EQ(Display(), "");
	EXPECT_FALSE(StripHasInk()) << "the strip was not redrawn";
}

// Off the GUI thread the clipboard cannot be locked, as when it is stuck: the copy fails (with a
// beep), so Cut leaves the display as it was, and nothing reaches the clipboard.
TEST_F(ClipboardTest, FailedCopyLosesNothing)
{
	const struct {
		const char* name;
		void (CalcView::*operation)();
	} operations[] = {{"Cut", &CalcView::Cut}, {"Copy", &CalcView::Copy}};
	Press("9 * 8");
	for (const auto& operation : operations) {
		SCOPED_TRACE(operation.name);
		Desktop()->setText(QStringLiteral("old"));
		CalcView* view = fView;
		std::thread([view, run = operation.operation] { (view->*run)(); }).join();
		EXPECT_EQ(Display(), "9*8");
		EXPECT_TRUE(StripHasInk());
		EXPECT_EQ(Desktop()->text().toStdString(), "old");
	}
}

TEST_F(ClipboardTest, PasteAppendsTheClipboardText)
{
	struct {
		const char* keys;
		const char* offered;
		const char* display;
	} cases[] = {{"3 +", "12", "3+12"},
	             {"", "sqrt(16)", "sqrt(16)"},
	             {"1", " 2\t*\n3 ", "1 2\t*\n3 "},
	             {"5", "", "5"}};
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.offered);
		Press("C");
		Press(entry.keys);
		Desktop()->setText(QString::fromUtf8(entry.offered));
		Shortcut(Qt::Key_V);
		EXPECT_EQ(Display(), entry.display);
	}
}

TEST_F(ClipboardTest, PastedTextIsDrawnAndEvaluatesLikeTypedText)
{
	Desktop()->setText(QStringLiteral("SQRT(16)+2^3"));
	Shortcut(Qt::Key_V);
	EXPECT_TRUE(StripHasInk()) << "the strip was not redrawn";
	Press("=");
	EXPECT_EQ(Display(), "12");
}

TEST_F(ClipboardTest, OwnCopyPastesBack)
{
	Press("4 2");
	Shortcut(Qt::Key_C);
	Shortcut(Qt::Key_V);
	EXPECT_EQ(Display(), "4242");
}

TEST_F(ClipboardTest, PasteOfDataWithoutTextChangesNothing)
{
	Press("7");
	Desktop()->clear();
	Shortcut(Qt::Key_V);
	EXPECT_EQ(Display(), "7");

	// A colour on the clipboard takes the colour branch, where the point a pasted message
	// reports (the screen's origin) lies outside this view: nothing changes, not even the
	// text that comes with it.
	auto offered = std::make_unique<QMimeData>();
	offered->setColorData(QColor(200, 10, 10));
	offered->setText(QStringLiteral("5"));
	Desktop()->setMimeData(offered.release());
	Shortcut(Qt::Key_V);
	EXPECT_EQ(Display(), "7");
	EXPECT_EQ(fView->BaseColor(), kDefaultBase);
}

// The settings file holds the display text in one flattened message: a paste that would take
// the text beyond what it can store is refused (with a beep) and the display keeps its text; up
// to the bound the text comes in, and the view's archive still fits in a settings message.
TEST_F(ClipboardTest, PasteBeyondWhatTheSettingsCanStoreIsRefused)
{
	Press("1 2");
	const size_t room = fView->MaxDisplayLength() - 2;
	const auto offer = [](size_t length) {
		const std::string text(length, '7');
		BMessage data(B_MIME_DATA);
		data.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
		return data;
	};
	BMessage tooMuch = offer(room + 1);
	fView->Paste(&tooMuch);
	EXPECT_EQ(Display(), "12");
	BMessage enough = offer(room);
	fView->Paste(&enough);
	EXPECT_EQ(size_t(fView->DisplayText().Length()), fView->MaxDisplayLength());

	BMessage viewArchive;
	ASSERT_EQ(fView->Archive(&viewArchive, true), B_OK);
	BMessage window;
	window.AddString("class", "CalcWindow");
	window.AddMessage("_views", &viewArchive);
	BMessage settings;
	settings.AddMessage("window", &window);
	settings.AddInt32("vers", 200);
	EXPECT_LE(settings.FlattenedSize(), BMessage::kMaxFlattenedSize);
}

} // namespace
