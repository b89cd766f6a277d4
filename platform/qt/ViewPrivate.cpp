// Implemented: the widget of a view and its geometry in pixels, the backing image's size and
// device pixel ratio.
#include "platform/qt/ViewPrivate.h"

#include "platform/qt/Geometry.h"

ViewPrivate::ViewPrivate(BView* view)
{
	auto adapter = std::make_unique<ViewAdapter>(view);
	// The plain pointer is taken before the move empties adapter; fWidget owns the object and
	// fAdapter only points to it.
	fAdapter = adapter.get();
	fWidget = std::move(adapter);
}

void ViewPrivate::SetWidget(std::unique_ptr<QWidget> widget)
{
	// Cleared first, because the assignment below destroys the old widget, which may be the
	// adapter.
	fAdapter = nullptr;
	fWidget = std::move(widget);
}

void ViewPrivate::SetGeometry(BRect frame, bool inWindow)
{
	const QRect pixels = ToPixelRect(frame);
	fWidget->setGeometry(pixels);
	if (fAdapter == nullptr || !inWindow)
		return;
	BackingImage& image = fAdapter->Image();
	const qreal dpr = fWidget->devicePixelRatioF();
	// A move alone keeps the image. Sizes are compared without the ratio: 200 x 100 image pixels
	// at ratio 2 match a widget of 100 x 50.
	if (image.IsNull() || image.DevicePixelRatio() != dpr ||
	    image.Image().deviceIndependentSize() != QSizeF(pixels.size()))
		image.Resize(pixels.size(), dpr);
}

bool ViewPrivate::FollowDevicePixelRatio()
{
	// A null image is left to SetGeometry, which makes it once the view is in a window.
	if (fAdapter == nullptr || fAdapter->Image().IsNull() ||
	    fAdapter->Image().DevicePixelRatio() == fWidget->devicePixelRatioF())
		return false;
	fAdapter->Image().Resize(fWidget->size(), fWidget->devicePixelRatioF());
	return true;
}
