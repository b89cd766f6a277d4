// Implemented: the window and its widget, title, flags, frame kept in units across desktop
// moves and resizes, the view tree at the top, focus and default button, Show, Hide and Quit,
// input routing to the views' hooks, the archive and instantiation of "BWindow".
#include "platform/interface/BWindow.h"

#include <QApplication>
#include <QThread>

#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BView.h"
#include "platform/qt/ApplicationPrivate.h"
#include "platform/qt/Geometry.h"
#include "platform/qt/ViewPrivate.h"
#include "platform/qt/WindowPrivate.h"

namespace {

// These names are the stored format: Archive writes each field and the archive constructor reads
// all but "_type" back. Renaming one makes the constructor miss that field in windows already
// stored, which then come back with its default.
const char* const sFrameField = "_frame";
const char* const sTitleField = "_title";
const char* const sTypeField = "_type";
const char* const sFlagsField = "_flags";
const char* const sWorkspacesField = "_workspaces";

BArchivableRegistrar sRegistrar("BWindow", BWindow::Instantiate);

// The custom hint switches off Qt's default decorations, so a title bar button appears only where
// it is added here. B_NOT_ZOOMABLE alone, for example, leaves the title, system menu, close and
// minimise buttons. B_NOT_RESIZABLE has no Qt flag here; Init handles it by fixing the widget's
// size.
Qt::WindowFlags QtWindowFlags(uint32 flags)
{
	Qt::WindowFlags qtFlags =
	    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
	if (!(flags & B_NOT_CLOSABLE))
		qtFlags |= Qt::WindowCloseButtonHint;
	if (!(flags & B_NOT_ZOOMABLE))
		qtFlags |= Qt::WindowMaximizeButtonHint;
	if (!(flags & B_NOT_MINIMIZABLE))
		qtFlags |= Qt::WindowMinimizeButtonHint;
	return qtFlags;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspaces)
    : BLooper(title), fFrame(frame), fTitle(title != nullptr ? title : ""), fType(type),
      fFlags(flags), fWorkspaces(workspaces)
{
	Init();
}

BWindow::BWindow(BMessage* archive)
    : BLooper(archive), fFrame(100, 100, 300, 300), fType(B_TITLED_WINDOW), fFlags(0),
      fWorkspaces(B_CURRENT_WORKSPACE)
{
	assert(archive != nullptr && "BWindow(BMessage*) needs an archive");
	if (archive == nullptr) {
		Init();
		return;
	}
	// A frame stored on a larger screen, or beside a screen that is gone, comes back on the
	// screen; where the desktop places windows itself, the stored position is kept as it is.
	BRect frame;
	// A missing or unusable frame leaves the (100, 100, 300, 300) set in the initialiser list; the
	// fields below keep their defaults in the same way.
	if (archive->FindRect(sFrameField, &frame) == B_OK && IsSaneFrame(frame))
		fFrame = WindowPrivate::PositionsKnown() ? WindowPrivate::OnScreen(frame) : frame;
	const char* title = nullptr;
	if (archive->FindString(sTitleField, &title) == B_OK)
		fTitle = title;
	int32 value = 0;
	if (archive->FindInt32(sFlagsField, &value) == B_OK)
		fFlags = static_cast<uint32>(value);
	if (archive->FindInt32(sWorkspacesField, &value) == B_OK)
		fWorkspaces = static_cast<uint32>(value);
	// Init builds the widget from the fields, so it has to follow the reads above. The children
	// come last because AddChild puts their widgets into the window's widget.
	Init();
	ReadChildren(archive);
}

BWindow::~BWindow()
{
	// Views detach while the window's members and widget still exist, and are deleted before the
	// widget. In the other order Qt would delete the child widgets along with their parent while
	// the views still own them.
	for (const std::unique_ptr<BView>& child : fChildren)
		child->Detach();
	fChildren.Clear();
	fPrivate.reset();
	if (be_app != nullptr)
		be_app->fPrivate->ForgetWindow(this);
}

void BWindow::Init()
{
	assert(be_app != nullptr && "create the BApplication before any window");
	fPrivate = std::make_unique<WindowPrivate>(this);
	QWidget* widget = fPrivate->Widget();
	widget->setWindowTitle(QString::fromUtf8(fTitle.c_str()));
	// With no flags the widget keeps the decorations it was made with.
	if (fFlags != 0)
		widget->setWindowFlags(QtWindowFlags(fFlags));
	// Must precede the fixed size below, which freezes whatever size the widget has by then.
	widget->setGeometry(ToPixelRect(fFrame));
	if (fFlags & B_NOT_RESIZABLE)
		widget->setFixedSize(widget->size());
	if (be_app != nullptr)
		be_app->fPrivate->AddWindow(this);
}

void BWindow::ReadChildren(BMessage* archive)
{
	for (std::unique_ptr<BView>& child : ChildViews::Instantiate(archive))
		AddChild(child.release());
}

BArchivable* BWindow::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BWindow"))
		return nullptr;
	return new BWindow(archive);
}

status_t BWindow::Archive(BMessage* into, bool deep) const
{
	// The first failure skips the remaining steps and is returned; fields added before it stay in
	// the message.
	status_t status = BLooper::Archive(into, deep);
	if (status == B_OK)
		status = into->AddRect(sFrameField, fFrame);
	if (status == B_OK)
		status = into->AddString(sTitleField, fTitle.c_str());
	if (status == B_OK)
		status = into->AddInt32(sTypeField, static_cast<int32>(fType));
	if (status == B_OK)
		status = into->AddInt32(sFlagsField, static_cast<int32>(fFlags));
	if (status == B_OK)
		status = into->AddInt32(sWorkspacesField, static_cast<int32>(fWorkspaces));
	if (deep && status == B_OK)
		status = fChildren.Archive(into);
	return status;
}

void BWindow::Show()
{
	// The first Show paints the whole view tree before the widget becomes visible, so the window
	// appears with its pictures ready. Drawing needs the window's lock, hence the pair around the
	// loop.
	if (!fShownOnce) {
		fShownOnce = true;
		Lock();
		for (const std::unique_ptr<BView>& child : fChildren)
			child->RedrawTree();
		Unlock();
	}
	fPrivate->Widget()->show();
}

void BWindow::UpdateIfNeeded()
{
	fPrivate->Widget()->repaint();
}

void BWindow::Hide()
{
	fPrivate->Widget()->hide();
}

bool BWindow::IsHidden() const
{
	return !fPrivate->Widget()->isVisible();
}

void BWindow::Quit()
{
	assert(QThread::currentThread() == qApp->thread() &&
	       "Quit a window on the GUI thread, or post B_QUIT_REQUESTED to it");
	// A repeated call stops here, so deletion is scheduled only once.
	if (fQuitting || QThread::currentThread() != qApp->thread())
		return;
	fQuitting = true;
	Hide();
	// Deletion is deferred because Quit may run inside one of this window's own hooks, whose
	// callers still have to return through the object.
	be_app->fPrivate->ScheduleDeletion(this);
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	BView* view = dynamic_cast<BView*>(handler);
	switch (message->what) {
	case B_KEY_DOWN: {
		// The focus view stands in only when the message names no handler or the window itself. A
		// handler that is some other object keeps the message, which then goes to BLooper, as do
		// keys without a focus view or without "bytes".
		if (view == nullptr && (handler == nullptr || handler == this))
			view = fFocus;
		const char* bytes = nullptr;
		if (view != nullptr && message->FindString("bytes", &bytes) == B_OK) {
			view->KeyDown(bytes, static_cast<int32>(strlen(bytes)));
			return;
		}
		break;
	}
	case B_MOUSE_DOWN: {
		BPoint where;
		if (view != nullptr && message->FindPoint("where", &where) == B_OK) {
			view->MouseDown(where);
			return;
		}
		break;
	}
	}
	BLooper::DispatchMessage(message, handler);
}

void BWindow::FrameResized(float, float)
{
}

void BWindow::AddChild(BView* child)
{
	assert(child != nullptr && child->fParent == nullptr && child->fWindow == nullptr &&
	       "AddChild takes a view that is in no window and has no parent");
	if (child == nullptr || child->fParent != nullptr || child->fWindow != nullptr)
		return;
	// Ownership is taken first and attaching comes last, so that the view is already in the list
	// and its widget in place when it joins. Qt hides a widget when its parent changes, so show()
	// is needed; inside a hidden window it takes effect once the window is shown.
	fChildren.Add(child);
	child->fPrivate->Widget()->setParent(fPrivate->Widget());
	child->fPrivate->Widget()->show();
	child->Attach(this);
}

bool BWindow::RemoveChild(BView* child)
{
	// Only direct children are found here; a view nested deeper gives false and nothing changes.
	if (!fChildren.Release(child))
		return false;
	child->Detach();
	child->fPrivate->Widget()->hide();
	child->fPrivate->Widget()->setParent(nullptr);
	return true;
}

int32 BWindow::CountChildren() const
{
	return fChildren.Count();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fChildren.At(index);
}

BView* BWindow::FindView(const char* name) const
{
	return fChildren.Find(name);
}

void BWindow::SetDefaultButton(BButton* button)
{
	if (fDefaultButton == button)
		return;
	BButton* previous = fDefaultButton;
	// Stored before either button is told, so a call back into this method with the same button
	// ends at the check above.
	fDefaultButton = button;
	if (previous != nullptr)
		previous->MakeDefault(false);
	if (button != nullptr)
		button->MakeDefault(true);
}

void BWindow::SetFocus(BView* view)
{
	BView* previous = fFocus;
	fFocus = view;
	if (view != nullptr)
		view->fPrivate->Widget()->setFocus(Qt::OtherFocusReason);
	else if (previous != nullptr)
		previous->fPrivate->Widget()->clearFocus();
}

// The three pointers don't own their views, so each must be dropped when its view leaves or it
// would dangle. The buttons are not told through MakeDefault.
void BWindow::ViewLeaving(BView* view)
{
	if (fFocus == view)
		fFocus = nullptr;
	if (fDefaultButton == view)
		fDefaultButton = nullptr;
	if (fCancelButton == view)
		fCancelButton = nullptr;
}

status_t BWindow::AddToSubset(BWindow* window)
{
	if (window == nullptr || window == this)
		return B_BAD_VALUE;
	fPrivate->SetTransientParent(window->fPrivate.get());
	return B_OK;
}

void BWindow::MoveTo(BPoint leftTop)
{
	// The frame changes before the widget, so when the desktop reports the move back, DesktopMoved
	// finds the same pixels and keeps the exact units.
	fFrame.OffsetTo(leftTop);
	fPrivate->Widget()->setGeometry(ToPixelRect(fFrame));
}

void BWindow::ResizeTo(float width, float height)
{
	// The differences are taken before the frame changes: going from width 220 to 300 gives dx =
	// 80. With the frame already updated when the widget resizes, DesktopResized sees a matching
	// size and the views don't follow twice.
	const float dx = width - fFrame.Width();
	const float dy = height - fFrame.Height();
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	fPrivate->Widget()->setGeometry(ToPixelRect(fFrame));
	FollowFrame(dx, dy, width, height);
}

// The views follow a change of size, then the window hears of it.
void BWindow::FollowFrame(float dx, float dy, float width, float height)
{
	// The hooks expect the window locked. Views move first, so FrameResized already finds them in
	// their new places.
	Lock();
	for (const std::unique_ptr<BView>& child : fChildren)
		child->FollowParent(dx, dy);
	FrameResized(width, height);
	Unlock();
}

// A hidden window keeps the frame it had when it was hidden: what the desktop does to it then is
// none of the user's doing, such as a window manager giving a maximised window its old size
// back as it lets go of a window that closed, while the program is storing that window.
void BWindow::DesktopMoved(BPoint leftTop)
{
	if (IsHidden() || !WindowPrivate::PositionsKnown())
		return;
	// Compared in whole pixels because the desktop knows no fractions: a left edge of 10.3
	// reported back as 10 is the same pixel, and the frame keeps 10.3.
	if (ToPixel(fFrame.left) != ToPixel(leftTop.x) || ToPixel(fFrame.top) != ToPixel(leftTop.y))
		fFrame.OffsetTo(leftTop);
}

void BWindow::DesktopResized(float width, float height)
{
	if (IsHidden())
		return;
	// The added 1 counts the included far edge: a width of 220 covers 221 columns. A report that
	// matches the present pixel size is no change, so fractional sizes survive and no hook runs.
	if (ToPixelRect(fFrame).size() == QSize(ToPixel(width) + 1, ToPixel(height) + 1))
		return;
	const float dx = width - fFrame.Width();
	const float dy = height - fFrame.Height();
	// Only the frame is updated, since the widget already has the size the desktop gave it.
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	FollowFrame(dx, dy, width, height);
}
