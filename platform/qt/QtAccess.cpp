// Implemented: access to the widgets and backing images behind views and windows, locked
// dispatch and the hold for pastes, control widgets, button presses, accessibility events and the window's desktop
// events.
#include "platform/qt/QtAccess.h"

#include <QAbstractButton>
#include <QAccessible>

#include "platform/app/BLooper.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/ViewPrivate.h"
#include "platform/qt/WindowPrivate.h"

namespace {

QtAccess::AccessibleListener sAccessibleListener = nullptr;

} // namespace

QWidget* QtAccess::Widget(const BView* view)
{
	return view->fPrivate->Widget();
}

QWidget* QtAccess::Widget(const BWindow* window)
{
	return window->fPrivate->Widget();
}

QImage QtAccess::BackingImage(const BView* view)
{
	// The leading :: is needed: inside this method the bare name finds the method itself, not the
	// type.
	const ::BackingImage* image = view->fPrivate->Image();
	// A view that has an image but is in no window still gives a null QImage.
	if (image == nullptr || view->Window() == nullptr)
		return QImage();
	return image->Image();
}

ViewPrivate* QtAccess::Private(const BView* view)
{
	return view->fPrivate.get();
}

// Goes past HeldForPaste, so a B_PASTE that PasteFetch lets go is not intercepted a second time.
void QtAccess::Dispatch(BLooper* looper, BMessage* message, BHandler* handler)
{
	looper->DispatchLocked(message, handler);
}

bool QtAccess::HeldForPaste(BLooper* looper, const BMessage& message, BHandler* handler)
{
	// A looper that is no window casts to null and its messages are never held. The handler goes
	// on as posted, null included; PasteFetch puts the window in its place at dispatch.
	auto* window = dynamic_cast<BWindow*>(looper);
	return window != nullptr && window->fPrivate != nullptr &&
	       window->fPrivate->Pastes().Intercept(message, handler);
}

void QtAccess::GiveUpPastes(BWindow* window)
{
	// Held messages are dispatched before this returns, each fetched paste with an empty message
	// staged as the clipboard.
	if (window->fPrivate != nullptr)
		window->fPrivate->Pastes().GiveUp();
}

void QtAccess::SetControlWidget(BView* view, std::unique_ptr<QWidget> widget)
{
	view->fPrivate->SetWidget(std::move(widget));
	view->fPrivate->SetGeometry(view->fFrame, view->fWindow != nullptr);
}

bool QtAccess::Press(BButton* button)
{
	auto* widget = qobject_cast<QAbstractButton*>(Widget(button));
	if (widget == nullptr || !widget->isEnabled())
		return false;
	widget->click();
	return true;
}

void QtAccess::Announce(QAccessibleEvent* event)
{
	if (sAccessibleListener != nullptr)
		sAccessibleListener(event);
	else
		QAccessible::updateAccessibility(event);
}

void QtAccess::SetAccessibleListener(AccessibleListener listener)
{
	sAccessibleListener = listener;
}

void QtAccess::DesktopMoved(BWindow* window, QPoint leftTop)
{
	window->DesktopMoved(BPoint(leftTop.x(), leftTop.y()));
}

void QtAccess::DesktopResized(BWindow* window, QSize size)
{
	// A BRect's width is right minus left, one less than the pixels it covers: 200 x 100 pixels
	// become 199 x 99.
	window->DesktopResized(size.width() - 1, size.height() - 1);
}

void QtAccess::FollowDevicePixelRatio(BWindow* window)
{
	// The lambda has no name inside its own body, so it is handed itself as self; the recursive
	// call needs the return type spelled out.
	auto follow = [](BView* view, auto& self) -> void {
		// Children are visited even when their parent needs no redraw.
		if (view->fPrivate->FollowDevicePixelRatio())
			view->Redraw();
		for (const std::unique_ptr<BView>& child : view->fChildren)
			self(child.get(), self);
	};
	window->Lock();
	for (const std::unique_ptr<BView>& child : window->fChildren)
		follow(child.get(), follow);
	window->Unlock();
}
