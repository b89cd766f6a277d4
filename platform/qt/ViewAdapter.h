// ViewAdapter: the one Qt widget behind every drawn BView. Each Qt event is converted into the
// platform's message and dispatched to the view's hook with the window locked; its paint event
// only copies the backing image. Whatever it does not handle it ignores.
#pragma once

#include <QWidget>

#include "platform/qt/AccessibleChildren.h"
#include "platform/qt/BackingImage.h"

class BMessage;
class BView;

class ViewAdapter : public QWidget {
public:
	explicit ViewAdapter(BView* view);

	BackingImage& Image() { return fImage; }
	const BackingImage& Image() const { return fImage; }
	// Takes the focus policy from the view's flags.
	void FollowFlags();
	// The parts the view describes to assistive technology.
	AccessibleChildren& Accessible() { return fAccessible; }

protected:
	void paintEvent(QPaintEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;
	void dragEnterEvent(QDragEnterEvent* event) override;
	void dragMoveEvent(QDragMoveEvent* event) override;
	void dropEvent(QDropEvent* event) override;

private:
	void MouseDown(QMouseEvent* event, int32 clicks);
	void Deliver(BMessage& message);

	BView* fView;
	BackingImage fImage;
	AccessibleChildren fAccessible;
};
