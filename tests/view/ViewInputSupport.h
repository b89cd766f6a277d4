// Helpers of the view's interaction tests: real Qt mouse events on the view's widget, a driver
// that works the real pop-up menu while Go waits for it, and the windows the view opens.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class BView;
class BWindow;
class QMenu;

// Sends a mouse press to the view's widget, as the desktop delivers one: button is the button
// that went down, buttons all buttons held afterwards.
void SendMouseDown(BView* view, QPointF where, Qt::MouseButton button, Qt::MouseButtons buttons);

// Delivers posted events and deferred deletions.
void ProcessEvents();

// Waits in the event loop until the pop-up menu opens, notes what it shows and acts on it:
// chooses the item with the given label, or closes the menu without a choice when the label is
// empty. Start it before the click that opens the menu; it gives up after a few seconds.
class PopUpDriver {
public:
	explicit PopUpDriver(QString choice);
	~PopUpDriver();

	bool Opened() const { return fOpened; }
	QPoint Position() const { return fPosition; }
	QStringList Labels() const { return fLabels; }

private:
	void Poll();
	void Act(QMenu* menu);

	QString fChoice;
	bool fOpened = false;
	QPoint fPosition;
	QStringList fLabels;
	int fPolls = 0;
	class QTimer* fTimer;
};

// The windows of the application titled "Options", oldest first.
std::vector<BWindow*> OptionsWindows();
// Closes the window with its close box and waits until it has been destroyed.
bool CloseAndWait(BWindow* window);
