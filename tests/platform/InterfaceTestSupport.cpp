// The recording view and window of the in-process interface tests, and the fixture that shows
// a window with one view.
#include "tests/platform/InterfaceTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include "platform/qt/QtAccess.h"

// Drives a real window through Qt's event loop and keeps what its view received. The view's hooks
// append copies to public vectors, so a test can look at them after the events have run. The
// fixture shows a window with one focused view and starts the test body only once that window is
// exposed; pixels are then read from the view's backing image.
bool WaitUntil(const std::function<bool()>& done)
{
	QElapsedTimer timer;
	timer.start();
	while (!done() && timer.elapsed() < 2000)
		QTest::qWait(5);
	return done();
}

void ProcessEvents()
{
	for (int i = 0; i < 3; ++i)
		QCoreApplication::processEvents();
}

RecordingView::RecordingView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
}

void RecordingView::Draw(BRect updateRect)
{
	draws.push_back(updateRect);
	if (painter)
		painter(this);
}

void RecordingView::MouseDown(BPoint where)
{
	mouseDowns.push_back(where);
	// Without a current message nothing is added, so mouseMessages can be shorter than mouseDowns.
	if (BMessage* current = Window()->CurrentMessage())
		mouseMessages.push_back(*current);
	if (onMouseDown)
		onMouseDown();
}

void RecordingView::KeyDown(const char* bytes, int32 numBytes)
{
	keys.emplace_back(bytes, numBytes);
	if (BMessage* current = Window()->CurrentMessage())
		keyMessages.push_back(*current);
}

void RecordingView::MessageReceived(BMessage* message)
{
	received.push_back(*message);
}

void RecordingView::FrameResized(float width, float height)
{
	resizes.emplace_back(width, height);
}

void ShownViewFixture::SetUp()
{
	fWindow = new RecordingWindow(BRect(40, 30, 260, 170));
	fView = new RecordingView(BRect(0, 0, 220, 140), "recorder");
	fWindow->AddChild(fView);
	fView->MakeFocus(true);
	fWindow->Show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(QtAccess::Widget(fWindow)));
}

void ShownViewFixture::TearDown()
{
	delete fWindow;
}

QImage ShownViewFixture::Image() const
{
	return QtAccess::BackingImage(fView);
}

QRgb UnitPixel(const QImage& image, int x, int y)
{
	const qreal dpr = image.devicePixelRatio();
	// At a ratio of 2, unit (10, 5) reads device pixel (20, 10); forcing the alpha byte to 255
	// lets the result compare equal to qRgb values.
	return image.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr)) | 0xff000000u;
}

QRgb ShownViewFixture::Pixel(int x, int y) const
{
	return UnitPixel(Image(), x, y);
}
