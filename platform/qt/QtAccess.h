// QtAccess: the doorway between the platform's classes and their Qt side, for the platform's
// own sources and for tests that look at the widgets and backing images. Nothing else uses it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>

class BButton;
class BHandler;
class BLooper;
class BMessage;
class BView;
class BWindow;
class QAccessibleEvent;
class QWidget;
class ViewPrivate;

class QtAccess {
public:
	static QWidget* Widget(const BView* view);
	static QWidget* Widget(const BWindow* window);
	// A null image for views that do not draw (controls) or are in no window.
	static QImage BackingImage(const BView* view);
	static ViewPrivate* Private(const BView* view);

	// Dispatches message to handler at once, with the looper locked and message current.
	static void Dispatch(BLooper* looper, BMessage* message, BHandler* handler);
	// True when the looper is a window that holds the message back for a paste (PasteFetch),
	// to dispatch it later itself.
	static bool HeldForPaste(BLooper* looper, const BMessage& message, BHandler* handler);
	// Gives up the window's pastes still to be fetched and dispatches what they held back.
	static void GiveUpPastes(BWindow* window);

	// Gives a control view its Qt widget.
	static void SetControlWidget(BView* view, std::unique_ptr<QWidget> widget);
	// Presses the button as a click would; false when it is disabled.
	static bool Press(BButton* button);

	// Tells Qt's accessibility of a change in an accessible view. Qt passes events on only
	// while the desktop's accessibility bus listens, so an in-process test can listen instead;
	// a null listener gives the events back to Qt.
	using AccessibleListener = void (*)(QAccessibleEvent* event);
	static void Announce(QAccessibleEvent* event);
	static void SetAccessibleListener(AccessibleListener listener);

	// From the window's widget.
	static void DesktopMoved(BWindow* window, QPoint leftTop);
	static void DesktopResized(BWindow* window, QSize size);
	static void FollowDevicePixelRatio(BWindow* window);
};
