// Implemented: close box and Ctrl+W as B_QUIT_REQUESTED, Ctrl+Q as the application's, desktop
// moves and resizes, a change of screen (device pixel ratio), Enter for the default button and
// Escape for the cancel button, other unclaimed keys as B_KEY_DOWN to the window, the focus
// shown from the first show, transient parents, whether positions are known, frames kept on a
// screen. Ignored: everything else.
#include "platform/qt/WindowPrivate.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/EventTranslation.h"
#include "platform/qt/Geometry.h"
#include "platform/qt/QtAccess.h"

WindowWidget::WindowWidget(BWindow* window) : fWindow(window)
{
	// The desktop's keys for every window: Ctrl+Q quits the application and Ctrl+W closes the
	// window, each as a quit request, as the close box does; a window that cannot be closed
	// stays.
	connect(new QShortcut(QKeySequence::Quit, this), &QShortcut::activated, this, [] {
		if (be_app != nullptr)
			be_app->PostMessage(B_QUIT_REQUESTED);
	});
	connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, [this] {
		if (!(fWindow->Flags() & B_NOT_CLOSABLE))
			fWindow->PostMessage(B_QUIT_REQUESTED);
	});
}

void WindowWidget::showEvent(QShowEvent* event)
{
	// The control that has the focus when the window opens shows it, as after a Tab; Qt
	// otherwise shows it only once the keyboard has moved it.
	setAttribute(Qt::WA_KeyboardFocusChange);
	QWidget::showEvent(event);
}

bool WindowWidget::event(QEvent* event)
{
	if (event->type() == QEvent::ScreenChangeInternal)
		QtAccess::FollowDevicePixelRatio(fWindow);
	return QWidget::event(event);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
	// The window decides in QuitRequested; Qt never closes it on its own.
	event->ignore();
	fWindow->PostMessage(B_QUIT_REQUESTED);
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
	QtAccess::DesktopMoved(fWindow, event->pos());
}

void WindowWidget::resizeEvent(QResizeEvent* event)
{
	QtAccess::DesktopResized(fWindow, event->size());
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
	const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
	BButton* button = fWindow->DefaultButton();
	if (enter && button != nullptr && QtAccess::Press(button))
		return;
	const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
	BButton* cancel = fWindow->CancelButton();
	if (escape && cancel != nullptr && QtAccess::Press(cancel))
		return;
	std::optional<BMessage> message = KeyDownMessage(*event);
	if (!message) {
		event->ignore();
		return;
	}
	QtAccess::Dispatch(fWindow, &*message, fWindow);
}

void WindowPrivate::SetTransientParent(WindowPrivate* parent)
{
	// Qt tells the desktop whose window it is (WM_TRANSIENT_FOR on X11) for a dialog only. The
	// native windows are made now, so that the relation is there from the first map.
	// A new window type makes a new native window, which keeps the content area where it was.
	const QRect content = fWidget->geometry();
	fWidget->setWindowFlags((fWidget->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
	fWidget->setGeometry(content);
	fWidget->winId();
	QWindow* parentWindow = nullptr;
	if (parent != nullptr) {
		parent->fWidget->winId();
		parentWindow = parent->fWidget->windowHandle();
	}
	fWidget->windowHandle()->setTransientParent(parentWindow);
}

bool WindowPrivate::PositionsKnown()
{
	return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

BRect WindowPrivate::OnScreen(BRect frame)
{
	const QRect pixels = ToPixelRect(frame);
	const QScreen* best = QGuiApplication::primaryScreen();
	qint64 bestArea = 0;
	for (const QScreen* screen : QGuiApplication::screens()) {
		const QRect shared = screen->availableGeometry() & pixels;
		const qint64 area = qint64(shared.width()) * shared.height();
		if (area > bestArea) {
			best = screen;
			bestArea = area;
		}
	}
	if (best == nullptr)
		return frame;
	const QRect area = best->availableGeometry();
	return KeptInside(frame, BRect(area.left(), area.top(), area.right(), area.bottom()));
}
