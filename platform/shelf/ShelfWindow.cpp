// Implemented: the desktop-type window on X11 (frameless, kept below, below at showing); on
// Wayland a frameless maximised window, asked to go below where the compositor allows; a plain
// window on other platforms, and quitting through the application.
#include "platform/shelf/ShelfWindow.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/qt/QtAccess.h"
#include "platform/shelf/ShelfView.h"

namespace {

bool IsX11()
{
	return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool IsWayland()
{
	return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

// Not closable: the shelf stays while its application runs, and Ctrl+W in a replicant on it
// closes nothing.
ShelfWindow::ShelfWindow(BRect frame) : BWindow(frame, "Shelf", B_TITLED_WINDOW, B_NOT_CLOSABLE)
{
	if (IsX11()) {
		QWidget* widget = QtAccess::Widget(this);
		widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
		// Qt hands the desktop type to an existing native window only, and otherwise announces a
		// frameless window as a normal one: make the window now, so that it is a desktop from
		// its first map (below the others, on every workspace, in no task bar or pager).
		widget->winId();
		widget->setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
	} else if (IsWayland()) {
		// Wayland tells a client neither where its window is nor where the panels are: a
		// maximised window is the one the compositor fits to the output's available area.
		QWidget* widget = QtAccess::Widget(this);
		widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
		widget->setWindowState(Qt::WindowMaximized);
	}
	fShelf = new ShelfView(Bounds());
	AddChild(fShelf);
}

void ShelfWindow::ShowBehind()
{
	Show();
	// Without a window manager to honour the desktop type the stacking order is the server's:
	// lower the window explicitly. Most Wayland compositors ignore the request.
	if (IsX11() || IsWayland())
		QtAccess::Widget(this)->lower();
}

bool ShelfWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return false;
}
