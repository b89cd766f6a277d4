// Drops reaching a view as messages: from another process (IsSourceRemote), from this one,
// with text and with a colour, at a drop point in screen coordinates; and the data that a drag
// of a message offers to other programs.
#include <QColor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstring>

#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

// Sends Qt drag and drop events straight to a shown view's widget and reads back the message the
// view records. Drop sends the enter event first and the drop only if the view accepted it;
// Dropped then waits for the message, which arrives after the events have been handled. The
// mapping works both ways: MimeDataFromMessage wraps a message together with a tag naming its
// source process, and MessageFromMimeData turns MIME data back into a message. Whether a drop
// counts as remote depends on that tag, so tests leave it out, keep it or overwrite it.
class DropTest : public ShownViewFixture {
protected:
	// Drags data over the view and drops it at point, as the desktop delivers a drop; returns
	// whether the view accepted the drag.
	bool Drop(const QMimeData& data, QPoint point)
	{
		QWidget* widget = QtAccess::Widget(fView);
		// The event keeps a pointer to data and does not own it. sendEvent handles it before
		// returning, so an event on the stack is enough.
		QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
		QCoreApplication::sendEvent(widget, &enter);
		// A refusal ends the drag here, and no drop event follows, as with a real desktop.
		if (!enter.isAccepted())
			return false;
		QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
		QCoreApplication::sendEvent(widget, &drop);
		return drop.isAccepted();
	}

	const BMessage* Dropped()
	{
		// Gives null when nothing arrives in time, so callers assert before using the result. The
		// pointer refers to the view's own record and should not be kept once more messages may
		// come in.
		if (!WaitUntil([&] { return !fView->received.empty(); }))
			return nullptr;
		return &fView->received.back();
	}
};

std::string TextOf(const BMessage& message)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message.FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
		return "<none>";
	return std::string(static_cast<const char*>(data), size);
}

TEST_F(DropTest, TextFromAnotherProcessIsRemoteWithItsDropPoint)
{
	QMimeData data;
	// Plain text carries no source tag, which is what makes the drop remote.
	data.setText(QStringLiteral("12+3"));
	ASSERT_TRUE(Drop(data, QPoint(30, 90)));
	const BMessage* message = Dropped();
	ASSERT_NE(message, nullptr);
	EXPECT_TRUE(message->WasDropped());
	EXPECT_TRUE(message->IsSourceRemote());
	EXPECT_EQ(message->what, B_MIME_DATA);
	EXPECT_EQ(TextOf(*message), "12+3");
	// Drop takes a point in the view, but the message reports it on the screen. Converting back
	// must give (30, 90) again.
	EXPECT_EQ(message->DropPoint(), fView->ConvertToScreen(BPoint(30, 90)));
	EXPECT_EQ(fView->ConvertFromScreen(message->DropPoint()), BPoint(30, 90));
}

TEST_F(DropTest, ColourFromAnotherProcessArrivesAsRGBColor)
{
	QMimeData data;
	// Four different component values, so a swapped channel or a lost alpha would show.
	data.setColorData(QColor(10, 20, 30, 40));
	ASSERT_TRUE(Drop(data, QPoint(100, 100)));
	const BMessage* message = Dropped();
	ASSERT_NE(message, nullptr);
	EXPECT_TRUE(message->IsSourceRemote());
	const void* bytes = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message->FindData("RGBColor", B_RGB_COLOR_TYPE, &bytes, &size), B_OK);
	// The size is checked before the copy below, which reads sizeof(color) bytes whatever was
	// found.
	ASSERT_EQ(size, 4);
	rgb_color color;
	memcpy(&color, bytes, sizeof(color));
	EXPECT_EQ(color, make_color(10, 20, 30, 40));
	EXPECT_EQ(TextOf(*message), "<none>");
}

TEST_F(DropTest, MessageDraggedFromThisProcessIsLocalAndWhole)
{
	BMessage dragged(B_MIME_DATA);
	dragged.AddData("text/plain", B_MIME_TYPE, "42", 2);
	// This field is neither text nor a colour, so it can only survive if the whole message travels
	// with the data.
	dragged.AddInt32("extra", 7);
	std::unique_ptr<QMimeData> data = MimeDataFromMessage(dragged);
	ASSERT_TRUE(Drop(*data, QPoint(10, 10)));
	const BMessage* message = Dropped();
	ASSERT_NE(message, nullptr);
	EXPECT_TRUE(message->WasDropped());
	EXPECT_FALSE(message->IsSourceRemote());
	EXPECT_EQ(TextOf(*message), "42");
	int32 extra = 0;
	EXPECT_EQ(message->FindInt32("extra", &extra), B_OK);
	EXPECT_EQ(extra, 7);
}

TEST_F(DropTest, MessageFromAnotherProcessOfThisPlatformIsRemote)
{
	BMessage dragged(B_ARCHIVED_OBJECT);
	dragged.AddString("class", "CalcView");
	std::unique_ptr<QMimeData> data = MimeDataFromMessage(dragged);
	// Replaces the tag of this process and keeps the flattened message, so the drop turns remote
	// while its what code still comes through.
	data->setData(kSourceMimeType, "elsewhere:1");
	ASSERT_TRUE(Drop(*data, QPoint(10, 10)));
	const BMessage* message = Dropped();
	ASSERT_NE(message, nullptr);
	EXPECT_TRUE(message->IsSourceRemote());
	EXPECT_EQ(message->what, B_ARCHIVED_OBJECT);
}

TEST_F(DropTest, DataWithNothingToTakeIsRefused)
{
	QMimeData data;
	// The view has no use for an image alone, so the enter event itself must be refused.
	data.setData("image/png", QByteArray("\x89PNG", 4));
	EXPECT_FALSE(Drop(data, QPoint(10, 10)));
	ProcessEvents();
	EXPECT_TRUE(fView->received.empty());
}

// With no desktop to drop on, the drag ends by itself: a drag still running after the bound is
// cancelled and counts as hung. Nothing reaches the view that started it.
TEST_F(DropTest, DragMessageReturnsWithoutADesktopToDropOn)
{
	constexpr int kHungAfterMs = 10000;
	BMessage dragged(B_MIME_DATA);
	dragged.AddData("text/plain", B_MIME_TYPE, "7", 1);
	bool hung = false;
	QTimer watchdog;
	watchdog.setSingleShot(true);
	// DragMessage blocks while the drag runs, so this fires from within that call; cancelling lets
	// it return and the test fail instead of hanging.
	QObject::connect(&watchdog, &QTimer::timeout, [&] {
		hung = true;
		QDrag::cancel();
	});
	watchdog.start(kHungAfterMs);
	// The view is used from outside its window's own message handling, so the window is locked
	// around the call.
	fWindow->Lock();
	fView->DragMessage(&dragged, BRect(0, 0, 220, 28));
	fWindow->Unlock();
	// Stopped at once, so a late timeout cannot set the flag after a drag that ended properly.
	watchdog.stop();
	EXPECT_FALSE(hung) << "DragMessage did not return";
	ProcessEvents();
	EXPECT_TRUE(fView->received.empty());
}

TEST(MimeMapping, DraggedMessageOffersTextAndColourToOtherPrograms)
{
	BMessage message(B_MIME_DATA);
	message.AddData("text/plain", B_MIME_TYPE, "3.14", 4);
	const rgb_color color = make_color(51, 102, 152, 255);
	message.AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
	std::unique_ptr<QMimeData> data = MimeDataFromMessage(message);
	// Other programs read the plain text and colour formats; this platform reads the flattened
	// message offered beside them, which keeps the fields that have no MIME form.
	EXPECT_EQ(data->text(), QStringLiteral("3.14"));
	EXPECT_TRUE(data->hasFormat("text/plain"));
	EXPECT_EQ(qvariant_cast<QColor>(data->colorData()), QColor(51, 102, 152, 255));
	EXPECT_TRUE(IsFromThisProcess(*data));
	EXPECT_TRUE(data->hasFormat(kMessageMimeType));
}

// A clipboard keeper (weston's keeps one type) holds the first type offered after the program
// ends: plain text, which every program reads, comes before the private types.
TEST(MimeMapping, PlainTextIsOfferedFirst)
{
	BMessage message(B_MIME_DATA);
	message.AddData("text/plain", B_MIME_TYPE, "\xc2\xbd", 2);
	std::unique_ptr<QMimeData> data = MimeDataFromMessage(message);
	const QStringList formats = data->formats();
	ASSERT_GE(formats.size(), 3);
	EXPECT_EQ(formats[0], QStringLiteral("text/plain"));
	EXPECT_EQ(formats[1], QStringLiteral("text/plain;charset=utf-8"));
	EXPECT_EQ(data->data(QStringLiteral("text/plain;charset=utf-8")), QByteArray("\xc2\xbd"));
	EXPECT_TRUE(formats.contains(kMessageMimeType));
}

TEST(MimeMapping, EmptyTextStaysAnEmptyField)
{
	QMimeData data;
	data.setText(QString());
	std::unique_ptr<BMessage> message = MessageFromMimeData(data);
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(TextOf(*message), "");
}

TEST(MimeMapping, DamagedFlattenedMessageFallsBackToTheText)
{
	QMimeData data;
	// These bytes fail to unflatten, so the message has to be built from the text beside them, and
	// its what code becomes B_MIME_DATA.
	data.setData(kMessageMimeType, QByteArray("not a message"));
	data.setText(QStringLiteral("5"));
	std::unique_ptr<BMessage> message = MessageFromMimeData(data);
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(message->what, B_MIME_DATA);
	EXPECT_EQ(TextOf(*message), "5");
}

} // namespace
