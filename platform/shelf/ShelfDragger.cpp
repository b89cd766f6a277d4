// Implemented: moving the replicant with the pointer while the primary button is held, kept on
// the shelf, and the pop-up menu with "Remove Replicant", posted to the shelf.
#include "platform/shelf/ShelfDragger.h"

#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>

#include "platform/app/BMessage.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/QtAccess.h"
#include "platform/shelf/ShelfView.h"

namespace {

constexpr float kHandleSize = 7;

BRect HandleFrame(const BView* target)
{
	const BRect bounds = target->Bounds();
	return BRect(bounds.right - kHandleSize, bounds.bottom - kHandleSize, bounds.right,
	             bounds.bottom);
}

} // namespace

// Follows the handle's mouse events: the press with the primary button starts a move, moves
// shift the replicant by as much as the pointer moved, the release ends it. The widget has the
// implicit grab from the press, so it sees every move until the release.
class MoveTracker : public QObject {
public:
	MoveTracker(BView* target, ShelfView* shelf) : fTarget(target), fShelf(shelf) {}

protected:
	bool eventFilter(QObject* watched, QEvent* event) override
	{
		switch (event->type()) {
		case QEvent::MouseButtonPress: {
			auto* mouse = static_cast<QMouseEvent*>(event);
			fMoving = mouse->button() == Qt::LeftButton;
			fPressPoint = mouse->globalPosition();
			fStartFrame = fTarget->Frame();
			break;
		}
		case QEvent::MouseMove:
			if (fMoving)
				Follow(static_cast<QMouseEvent*>(event)->globalPosition());
			return fMoving;
		case QEvent::MouseButtonRelease:
			if (fMoving)
				Follow(static_cast<QMouseEvent*>(event)->globalPosition());
			fMoving = false;
			break;
		default:
			break;
		}
		return QObject::eventFilter(watched, event);
	}

private:
	void Follow(QPointF globalPoint)
	{
		BWindow* window = fTarget->Window();
		if (window == nullptr)
			return;
		const QPointF delta = globalPoint - fPressPoint;
		window->Lock();
		fShelf->MoveReplicant(fTarget, BPoint(fStartFrame.left + float(delta.x()),
		                                      fStartFrame.top + float(delta.y())));
		window->Unlock();
	}

	BView* fTarget;
	ShelfView* fShelf;
	bool fMoving = false;
	QPointF fPressPoint;
	BRect fStartFrame;
};

ShelfDragger::ShelfDragger(BView* target, ShelfView* shelf, int32 replicantId)
    : BDragger(HandleFrame(target), target, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW),
      fShelf(shelf), fReplicantId(replicantId),
      fTracker(std::make_unique<MoveTracker>(target, shelf))
{
}

ShelfDragger::~ShelfDragger()
{
	if (QWidget* widget = QtAccess::Widget(this))
		widget->removeEventFilter(fTracker.get());
}

void ShelfDragger::AttachedToWindow()
{
	if (QWidget* widget = QtAccess::Widget(this)) {
		widget->removeEventFilter(fTracker.get());
		widget->installEventFilter(fTracker.get());
	}
}

void ShelfDragger::MouseDown(BPoint where)
{
	int32 buttons = 0;
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
		ShowPopUpMenu(where);
}

void ShelfDragger::ShowPopUpMenu(BPoint where)
{
	BPopUpMenu menu("replicant", false, false);
	auto* remove = new BMenuItem("Remove Replicant", new BMessage(kMsgRemoveReplicant));
	menu.AddItem(remove);
	if (menu.Go(ConvertToScreen(where)) != remove || Window() == nullptr)
		return;
	// Posted: removing the replicant destroys this handle, which is inside its own hook here.
	BMessage request(kMsgRemoveReplicant);
	request.AddInt32("replicant", fReplicantId);
	Window()->PostMessage(&request, fShelf);
}
