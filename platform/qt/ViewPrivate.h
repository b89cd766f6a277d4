// ViewPrivate: the Qt side of a BView: its widget (a ViewAdapter for drawn views, the Qt control
// for buttons and check boxes) and, for drawn views, the backing image.
#pragma once

#include <QWidget>

#include <memory>

#include "platform/interface/BRect.h"
#include "platform/qt/ViewAdapter.h"

class BView;

class ViewPrivate {
public:
	// A drawn view, behind a ViewAdapter.
	explicit ViewPrivate(BView* view);
	// A control; its widget comes with SetWidget.
	ViewPrivate() = default;

	QWidget* Widget() const { return fWidget.get(); }
	void SetWidget(std::unique_ptr<QWidget> widget);
	// Null for controls.
	ViewAdapter* Adapter() const { return fAdapter; }
	BackingImage* Image() const { return fAdapter != nullptr ? &fAdapter->Image() : nullptr; }

	// Places the widget at frame (the parent's units) and, for drawn views in a window, makes a
	// new backing image when the size or the widget's device pixel ratio changed. A view in no
	// window has no image: it draws nothing.
	void SetGeometry(BRect frame, bool inWindow);
	// Makes the backing image again when the device pixel ratio changed; true if it did.
	bool FollowDevicePixelRatio();

private:
	std::unique_ptr<QWidget> fWidget;
	ViewAdapter* fAdapter = nullptr;
};
