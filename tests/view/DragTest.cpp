// Dragging the display text out of the strip: the drag carries the text message and shows the
// view's pixels inside the drag rectangle (left, 0, width, display height), left being where
// the text starts, or 0 for a text wider than the view; an empty display starts no drag.
// The offscreen platform ends every drag at once without a drop, and Qt deletes the drag only
// later, so the test reads the drag the view started from its widget right after the click.
#include "tests/view/ViewInputSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/qt/QtAccess.h"

namespace {

const char* const kMessageMimeType = "application/x-vnd.numilo-message";

class DragTest : public CalcViewFixture {
protected:
	void SetUp() override
	{
		CalcViewFixture::SetUp();
		ProcessEvents();
	}

	// Clicks the strip at where with the pointer there and returns the drag the click
	// started, or null.
	QDrag* ClickStrip(QPoint where)
	{
		QWidget* widget = QtAccess::Widget(fView);
		QCursor::setPos(widget->mapToGlobal(where));
		SendMouseDown(fView, where, Qt::LeftButton, Qt::LeftButton);
		const QList<QDrag*> drags = widget->findChildren<QDrag*>();
		return drags.isEmpty() ? nullptr : drags.last();
	}

	void Type(const std::string& text)
	{
		Press("C");
		for (char c : text)
			Press(std::string(1, c));
	}

	static BMessage DraggedMessage(const QDrag& drag)
	{
		BMessage message;
		const QByteArray bytes = drag.mimeData()->data(kMessageMimeType);
		EXPECT_EQ(message.Unflatten(bytes.constData(), bytes.size()), B_OK);
		return message;
	}
};

TEST_F(DragTest, DragCarriesTheDisplayTextAsATextMessage)
{
	Type("12+3");
	QDrag* drag = ClickStrip(QPoint(200, 10));
	ASSERT_NE(drag, nullptr);
	EXPECT_EQ(drag->mimeData()->text(), "12+3");

	const BMessage message = DraggedMessage(*drag);
	EXPECT_EQ(message.what, B_MIME_DATA);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
	const void* bytes = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message.FindData("text/plain", B_MIME_TYPE, &bytes, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), "12+3");
	EXPECT_EQ(Display(), "12+3") << "dragging leaves the display alone";
}

TEST_F(DragTest, DragRectangleOutlinesTheTextOrTheWholeStrip)
{
	struct {
		std::string text;
		bool wider;
	} cases[] = {{"7", false}, {"12+3", false}, {std::string(40, '8'), true}};
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.text);
		Type(entry.text);
		const QPoint pointer(210, 12);
		QDrag* drag = ClickStrip(pointer);
		ASSERT_NE(drag, nullptr);

		// The drag set the strip's text size on the view; its width gives the left edge.
		const float width = fView->StringWidth(entry.text.c_str());
		EXPECT_EQ(width > 220, entry.wider);
		const float left = entry.wider ? 0 : 220 - width;
		const int leftPixel = int(std::floor(left + 0.5f));
		const QRect area(QPoint(leftPixel, 0), QPoint(220, 28));
		const QPixmap picture = drag->pixmap();
		EXPECT_EQ(picture.size(), area.size());
		EXPECT_EQ(drag->hotSpot(), pointer - area.topLeft());
		EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32),
		          Image().copy(area).convertToFormat(QImage::Format_RGB32));
		ProcessEvents();
	}
}

TEST_F(DragTest, EmptyDisplayStartsNoDrag)
{
	EXPECT_EQ(ClickStrip(QPoint(100, 10)), nullptr);
	EXPECT_EQ(ClickStrip(QPoint(219, 27)), nullptr);
	EXPECT_EQ(Display(), "");
}

TEST_F(DragTest, OnlyTheStripDrags)
{
	Type("5");
	// y = 28 is row 0 of the keypad: a key, not a drag.
	EXPECT_EQ(ClickStrip(QPoint(22, 28)), nullptr);
	EXPECT_EQ(Display(), "57");
	QDrag* drag = ClickStrip(QPoint(22, 27));
	ASSERT_NE(drag, nullptr);
	EXPECT_EQ(drag->mimeData()->text(), "57");
}

} // namespace
