// Drops on the view, as real Qt drop events on its widget: text from another program is
// appended wherever it lands, a colour recolours the keypad only when it lands on it, and
// whatever comes from this process (the view's own display text included) is ignored.
#include "tests/view/ViewInputSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"

namespace {

constexpr rgb_color kDropped = {200, 40, 10, 255};
// The shades Colorize derives from kDropped: c * 1.25 + 0.5 and c * 0.75 + 0.5, cut.
constexpr QRgb kDroppedBase = qRgb(200, 40, 10);
constexpr QRgb kDroppedLight = qRgb(250, 50, 13);
constexpr QRgb kDroppedDark = qRgb(150, 30, 8);

std::unique_ptr<QMimeData> ForeignText(const char* text)
{
	auto data = std::make_unique<QMimeData>();
	data->setText(QString::fromUtf8(text));
	return data;
}

std::unique_ptr<QMimeData> ForeignColor(QColor color, const char* text = nullptr)
{
	auto data = std::make_unique<QMimeData>();
	data->setColorData(color);
	if (text != nullptr)
		data->setText(QString::fromUtf8(text));
	return data;
}

// A whole message, as another program on this platform drags it.
std::unique_ptr<QMimeData> ForeignMessage(const BMessage& message)
{
	QByteArray bytes(message.FlattenedSize(), Qt::Uninitialized);
	EXPECT_EQ(message.Flatten(bytes.data(), bytes.size()), B_OK);
	auto data = std::make_unique<QMimeData>();
	data->setData(kMessageMimeType, bytes);
	data->setData(kSourceMimeType, "elsewhere:1");
	return data;
}

class DropTest : public CalcViewFixture {
protected:
	// Enters the view with the data, as a drag does, and drops it at where.
	void Drop(const QMimeData& data, QPointF where)
	{
		QWidget* widget = QtAccess::Widget(fView);
		QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
		                      Qt::NoModifier);
		QApplication::sendEvent(widget, &enter);
		QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
		QApplication::sendEvent(widget, &drop);
		// The platform posts the dropped message to the view.
		ProcessEvents();
	}

	QRgb Pixel(int x, int y) const { return Image().pixel(x, y) | 0xff000000u; }
};

TEST_F(DropTest, ForeignTextIsAppendedWhereverItLands)
{
	const QPointF points[] = {{100, 10}, {100, 100}, {0, 28}, {220, 140}};
	std::string expected = "3+";
	Press("3 +");
	for (QPointF point : points) {
		SCOPED_TRACE(point.x() + point.y());
		Drop(*ForeignText("12"), point);
		expected += "12";
		EXPECT_EQ(Display(), expected);
	}
}

TEST_F(DropTest, ForeignTextIsTakenVerbatim)
{
	Drop(*ForeignText("sqrt(16) +\t1\n"), QPointF(50, 50));
	EXPECT_EQ(Display(), "sqrt(16) +\t1\n");
	Press("=");
	EXPECT_EQ(Display(), " 5");
}

TEST_F(DropTest, OwnDisplayTextDroppedBackIsIgnored)
{
	Press("4 2");
	QWidget* widget = QtAccess::Widget(fView);
	SendMouseDown(fView, QPointF(200, 10), Qt::LeftButton, Qt::LeftButton);
	const QList<QDrag*> drags = widget->findChildren<QDrag*>();
	ASSERT_FALSE(drags.isEmpty());
	// A copy: Qt deletes the drag, and its data, once events run.
	QMimeData own;
	for (const QString& format : drags.last()->mimeData()->formats())
		own.setData(format, drags.last()->mimeData()->data(format));
	Drop(own, QPointF(100, 100));
	Drop(own, QPointF(100, 10));
	EXPECT_EQ(Display(), "42");
}

TEST_F(DropTest, OwnColourIsIgnored)
{
	BMessage message(B_MIME_DATA);
	message.AddData("RGBColor", B_RGB_COLOR_TYPE, &kDropped, sizeof(kDropped));
	const QImage before = Image();
	Drop(*MimeDataFromMessage(message), QPointF(100, 100));
	EXPECT_EQ(fView->BaseColor(), kDefaultBase);
	EXPECT_EQ(Image(), before);
}

// What the replicant handle drags: the view's own archive. Dropped back on the calculator it
// is ignored, wherever it lands.
TEST_F(DropTest, OwnArchiveDroppedBackIsIgnored)
{
	Press("4 2");
	BMessage archive(B_ARCHIVED_OBJECT);
	ASSERT_EQ(fView->Archive(&archive, true), B_OK);
	const std::unique_ptr<QMimeData> own = MimeDataFromMessage(archive);
	const QImage before = Image();
	Drop(*own, QPointF(100, 100));
	Drop(*own, QPointF(100, 10));
	EXPECT_EQ(Display(), "42");
	EXPECT_EQ(Image(), before);
	EXPECT_EQ(fWindow->CountChildren(), 1);
}

TEST_F(DropTest, ColourOnTheKeypadRecoloursKeysAndBevels)
{
	// Anywhere on the keypad, its top row y = display height and its far corner included.
	const QPointF points[] = {{100, 100}, {10, 28}, {220, 140}};
	for (QPointF point : points) {
		SCOPED_TRACE(point.x() + point.y());
		MakeView(kDefaultDesc);
		Press("7");
		Drop(*ForeignColor(QColor(200, 40, 10)), point);
		EXPECT_EQ(fView->BaseColor(), kDropped);
		EXPECT_EQ(fView->LightColor(), make_color(250, 50, 13, 255));
		EXPECT_EQ(fView->DarkColor(), make_color(150, 30, 8, 255));
		EXPECT_EQ(fView->DisplayColor(), make_color(0, 0, 0, 255));
		EXPECT_EQ(Pixel(5, 32), kDroppedBase);
		EXPECT_EQ(Pixel(44, 40), kDroppedLight) << "left bevel of column 1";
		EXPECT_EQ(Pixel(43, 40), kDroppedDark) << "right bevel of column 0";
		EXPECT_EQ(Pixel(20, 28), kDroppedLight) << "top bevel of row 0";
		EXPECT_EQ(Pixel(20, 27), kDroppedDark) << "lower border of the strip";
		EXPECT_EQ(Pixel(220, 100), kDroppedDark) << "right edge";
		EXPECT_EQ(Pixel(100, 140), kDroppedDark) << "bottom edge";
		EXPECT_EQ(Pixel(10, 10), qRgb(0, 0, 0)) << "the strip stays black";
		EXPECT_EQ(Display(), "7");
	}
}

TEST_F(DropTest, ColourKeepsItsAlphaAndStillFillsOpaque)
{
	Drop(*ForeignColor(QColor(128, 128, 128, 0)), QPointF(100, 100));
	EXPECT_EQ(fView->BaseColor(), make_color(128, 128, 128, 0));
	EXPECT_EQ(Pixel(5, 32), qRgb(128, 128, 128));
	EXPECT_EQ(Image().pixel(5, 32) >> 24, 255u);
	EXPECT_EQ(Pixel(44, 40), qRgb(160, 160, 160));
	EXPECT_EQ(Pixel(43, 40), qRgb(96, 96, 96));
}

TEST_F(DropTest, ColourOnTheStripChangesNothing)
{
	Press("7");
	const QImage before = Image();
	const QPointF points[] = {{100, 27.5}, {0, 0}, {220, 27}};
	for (QPointF point : points) {
		SCOPED_TRACE(point.x() + point.y());
		Drop(*ForeignColor(QColor(200, 40, 10)), point);
		Drop(*ForeignColor(QColor(200, 40, 10), "5"), point);
		EXPECT_EQ(fView->BaseColor(), kDefaultBase);
		EXPECT_EQ(fView->DisplayColor(), make_color(0, 0, 0, 255));
		EXPECT_EQ(Display(), "7");
		EXPECT_EQ(Image(), before);
	}
}

TEST_F(DropTest, MessageWithColourAndTextIsAColour)
{
	Press("7");
	Drop(*ForeignColor(QColor(200, 40, 10), "5"), QPointF(100, 100));
	EXPECT_EQ(fView->BaseColor(), kDropped);
	EXPECT_EQ(Display(), "7");
}

TEST_F(DropTest, ColourShorterThanFourBytesIsNoColour)
{
	const uint8 shortColor[3] = {200, 40, 10};
	BMessage withText(B_MIME_DATA);
	withText.AddData("RGBColor", B_RGB_COLOR_TYPE, shortColor, sizeof(shortColor));
	withText.AddData("text/plain", B_MIME_TYPE, "5", 1);
	Press("7");
	Drop(*ForeignMessage(withText), QPointF(100, 100));
	EXPECT_EQ(fView->BaseColor(), kDefaultBase);
	EXPECT_EQ(Display(), "75");

	BMessage alone(B_MIME_DATA);
	alone.AddData("RGBColor", B_RGB_COLOR_TYPE, shortColor, sizeof(shortColor));
	Drop(*ForeignMessage(alone), QPointF(100, 100));
	EXPECT_EQ(fView->BaseColor(), kDefaultBase);
	EXPECT_EQ(Display(), "75");
}

TEST_F(DropTest, ForeignMessageIsReadOnlyForItsTwoFields)
{
	BMessage message(four_char_code("abcd"));
	message.AddData("text/plain", B_MIME_TYPE,
	                "8\0"
	                "9",
	                3);
	message.AddInt32("other", 1);
	Press("7");
	Drop(*ForeignMessage(message), QPointF(100, 100));
	EXPECT_EQ(Display(), "78") << "a NUL inside the text ends it";
}

} // namespace
