// Mouse events, the pop-up menu driver and the options windows for the interaction tests.
#include "tests/view/ViewInputSupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "platform/app/BApplication.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/QtAccess.h"

namespace {

constexpr int kPollMs = 10;
// With a poll every 10 ms, the driver gives up after about five seconds without a popup: the 501st
// empty poll stops the timer.
constexpr int kMaxPolls = 500;

} // namespace

void SendMouseDown(BView* view, QPointF where, Qt::MouseButton button, Qt::MouseButtons buttons)
{
	QWidget* widget = QtAccess::Widget(view);
	QMouseEvent event(QEvent::MouseButtonPress, where, widget->mapToGlobal(where), button, buttons,
	                  Qt::NoModifier);
	// Delivery is synchronous, so a menu run by the click handler has already closed when this
	// returns; a PopUpDriver must exist beforehand.
	QApplication::sendEvent(widget, &event);
}

void ProcessEvents()
{
	QCoreApplication::processEvents();
	// processEvents() alone can leave deleteLater() objects pending, so their deletion is forced
	// here.
	QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

PopUpDriver::PopUpDriver(QString choice) : fChoice(std::move(choice)), fTimer(new QTimer)
{
	fTimer->setInterval(kPollMs);
	// The timer fires inside the menu's own event loop, while the code that opened the menu is
	// still blocked.
	QObject::connect(fTimer, &QTimer::timeout, [this] { Poll(); });
	fTimer->start();
}

PopUpDriver::~PopUpDriver()
{
	delete fTimer;
}

void PopUpDriver::Poll()
{
	auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
	if (menu == nullptr) {
		if (++fPolls > kMaxPolls)
			fTimer->stop();
		return;
	}
	// Stopped before acting, since the key click may process events and a second poll would append
	// the labels again.
	fTimer->stop();
	fOpened = true;
	fPosition = menu->pos();
	for (const QAction* action : menu->actions())
		fLabels << action->text();
	Act(menu);
}

void PopUpDriver::Act(QMenu* menu)
{
	if (fChoice.isEmpty()) {
		QTest::keyClick(menu, Qt::Key_Escape);
		return;
	}
	for (QAction* action : menu->actions()) {
		if (action->text() == fChoice) {
			menu->setActiveAction(action);
			QTest::keyClick(menu, Qt::Key_Return);
			return;
		}
	}
	// No item has the wanted text: closing the menu lets the blocked caller continue, with fOpened
	// still true.
	menu->close();
}

std::vector<BWindow*> OptionsWindows()
{
	std::vector<BWindow*> windows;
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (std::strcmp(window->Title(), "Options") == 0)
			windows.push_back(window);
	}
	return windows;
}

bool CloseAndWait(BWindow* window)
{
	// The widget goes with the window, after the window's own destructor has run.
	QPointer<QWidget> widget = QtAccess::Widget(window);
	widget->close();
	// Waiting runs the event loop so the deletion can happen; after five seconds the result is
	// false.
	return QTest::qWaitFor([&widget] { return widget.isNull(); }, 5000);
}
