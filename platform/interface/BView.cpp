// Implemented: the view tree, frames and resizing modes, focus, screen conversion, the drawing
// state and calls (fills with patterns, line batches, text) into the backing image, the
// platform's redraws, dragging a message, the archive and instantiation of "BView".
#include "platform/interface/BView.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/AfterFirstFrame.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/Geometry.h"
#include "platform/qt/LaidOutText.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/ViewPrivate.h"

namespace {

// Archive writes these fields and the archive constructor reads them back, so both must use the
// same names. A field that is missing falls back to a default there rather than failing the view.
const char* const sFrameField = "_frame";
const char* const sResizingModeField = "_resize_mode";
const char* const sFlagsField = "_flags";
const char* const sViewColorField = "_view_color";

// The name here must stay the one that Instantiate checks the archive for.
BArchivableRegistrar sRegistrar("BView", BView::Instantiate);

// How far an edge moves when the parent grows by dx and dy, by its rule in the resizing mode.
float EdgeShift(uint32 rule, float dx, float dy)
{
	constexpr uint32 kFollowBottom = 3;
	constexpr uint32 kFollowRight = 4;
	// A rule that is neither of these two leaves the edge where it is, relative to the parent's
	// left top corner.
	if (rule == kFollowRight)
		return dx;
	if (rule == kFollowBottom)
		return dy;
	return 0;
}

BRect ArchivedFrame(BMessage* archive)
{
	BRect frame(0, 0, 0, 0);
	if (archive != nullptr && archive->FindRect(sFrameField, &frame) == B_OK && IsSaneFrame(frame))
		return frame;
	// Returns a fresh rectangle because frame may by now hold the archived values that were
	// rejected.
	return BRect(0, 0, 0, 0);
}

uint32 ArchivedInt(BMessage* archive, const char* name, uint32 fallback)
{
	// Archive stores the unsigned masks as int32; the cast back restores the same bits, including
	// the top one.
	int32 value = 0;
	if (archive != nullptr && archive->FindInt32(name, &value) == B_OK)
		return static_cast<uint32>(value);
	return fallback;
}

// The reference pixels that a text drawn flush right with its end at x units can show in: all
// of 0 ... x, and two em more for the glyph cut at the far side, which then lies wholly outside.
qreal FlushRightRoom(float x, qreal scale)
{
	// With x 100 and scale 0.5 the room is 200 reference pixels plus the two em. A negative x
	// counts as 0. The scale is a divisor, so callers must rule out zero first.
	return std::max(x, 0.0f) / scale + 2 * kReferencePixelSize;
}

// In B_OP_COPY text is drawn opaque over the low colour: its edges blend against that colour,
// whatever the image holds; in B_OP_OVER they blend against the image.
std::optional<QColor> TextBackground(drawing_mode mode, rgb_color low)
{
	if (mode == B_OP_COPY)
		return ToOpaqueQColor(low);
	return std::nullopt;
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags)
{
	// Qt needs its application object before the first widget exists, so this check precedes the
	// creation of fPrivate.
	assert(qApp != nullptr && "create the BApplication before any view");
	fPrivate = std::make_unique<ViewPrivate>(this);
	fPrivate->SetGeometry(fFrame, false);
}

// For views such as BControl that bring a Qt control of their own: no geometry is applied here,
// and ViewPrivate is not given the view.
BView::BView(NoWidget, BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fPrivate(std::make_unique<ViewPrivate>()), fFrame(frame),
      fResizingMode(resizingMode), fFlags(flags)
{
	assert(qApp != nullptr && "create the BApplication before any view");
}

BView::BView(BMessage* archive)
    : BHandler(archive), fFrame(ArchivedFrame(archive)),
      fResizingMode(ArchivedInt(archive, sResizingModeField, B_FOLLOW_NONE)),
      fFlags(ArchivedInt(archive, sFlagsField, 0))
{
	assert(qApp != nullptr && "create the BApplication before any view");
	const void* color = nullptr;
	ssize_t size = 0;
	// The colour is taken only when its size matches exactly; otherwise fViewColor keeps its
	// initial value. Copying the bytes avoids relying on the alignment of the archived data.
	if (archive != nullptr &&
	    archive->FindData(sViewColorField, B_RGB_COLOR_TYPE, &color, &size) == B_OK &&
	    size == sizeof(rgb_color))
		memcpy(&fViewColor, color, sizeof(rgb_color));
	fPrivate = std::make_unique<ViewPrivate>(this);
	fPrivate->SetGeometry(fFrame, false);
	// Children come last because AddChild puts their widgets into this view's widget, which must
	// exist by then. Each released child passes into the ownership of fChildren.
	for (std::unique_ptr<BView>& child : ChildViews::Instantiate(archive))
		AddChild(child.release());
}

BView::~BView()
{
	// The order matters: the window has to forget the whole subtree while its views still exist,
	// and the children must go before this view's widget, since a Qt parent widget deletes its
	// child widgets with it.
	Detach();
	fChildren.Clear();
	fPrivate.reset();
}

BArchivable* BView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BView"))
		return nullptr;
	return new BView(archive);
}

// Each step runs only if the one before it succeeded, and the first error is returned. On failure
// the message may therefore already hold some of the fields.
status_t BView::Archive(BMessage* into, bool deep) const
{
	status_t status = BHandler::Archive(into, deep);
	if (status == B_OK)
		status = into->AddRect(sFrameField, fFrame);
	if (status == B_OK)
		status = into->AddInt32(sResizingModeField, static_cast<int32>(fResizingMode));
	if (status == B_OK)
		status = into->AddInt32(sFlagsField, static_cast<int32>(fFlags));
	if (status == B_OK)
		status = into->AddData(sViewColorField, B_RGB_COLOR_TYPE, &fViewColor, sizeof(fViewColor));
	if (deep && status == B_OK)
		status = fChildren.Archive(into);
	return status;
}

void BView::Draw(BRect)
{
}

void BView::MouseDown(BPoint)
{
}

void BView::KeyDown(const char*, int32)
{
}

void BView::MakeFocus(bool focus)
{
	if (fWindow == nullptr)
		return;
	if (focus)
		fWindow->SetFocus(this);
	else if (IsFocus())
		fWindow->SetFocus(nullptr);
}

void BView::FrameResized(float, float)
{
}

void BView::AttachedToWindow()
{
}

void BView::AddChild(BView* child)
{
	assert(CanAdopt(child) &&
	       "AddChild takes a view that is in no window and has no parent, nor this view's ancestor");
	// Release builds drop the assert, so the test is repeated; a refused child is left untouched
	// and stays with the caller.
	if (!CanAdopt(child))
		return;
	fChildren.Add(child);
	// The parent link must be set before Attach, which uses it to tell a top-level view, whose
	// next handler is the window, from a child, whose next handler is its parent.
	child->fParent = this;
	child->SetNextHandler(this);
	child->fPrivate->Widget()->setParent(fPrivate->Widget());
	// Qt hides a widget when its parent changes, so it has to be shown again.
	child->fPrivate->Widget()->show();
	if (fWindow != nullptr)
		child->Attach(fWindow);
}

// Neither the view itself nor one of its ancestors: either would make the tree a cycle.
bool BView::CanAdopt(const BView* child) const
{
	// The window test is needed besides the parent test: a view placed directly in a window has no
	// parent but is still in use.
	if (child == nullptr || child->fParent != nullptr || child->fWindow != nullptr)
		return false;
	for (const BView* ancestor = this; ancestor != nullptr; ancestor = ancestor->fParent) {
		if (ancestor == child)
			return false;
	}
	return true;
}

// Hands ownership back to the caller. The child's whole subtree leaves the window, but its own
// children stay with it.
bool BView::RemoveChild(BView* child)
{
	if (!fChildren.Release(child))
		return false;
	child->Detach();
	child->fParent = nullptr;
	child->SetNextHandler(nullptr);
	// Without a parent a Qt widget counts as a top-level window, so it is hidden before the link
	// is cut.
	child->fPrivate->Widget()->hide();
	child->fPrivate->Widget()->setParent(nullptr);
	return true;
}

int32 BView::CountChildren() const
{
	return fChildren.Count();
}

BView* BView::ChildAt(int32 index) const
{
	return fChildren.At(index);
}

BView* BView::FindView(const char* name) const
{
	return fChildren.Find(name);
}

bool BView::IsFocus() const
{
	return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

void BView::SetFlags(uint32 flags)
{
	fFlags = flags;
	if (ViewAdapter* adapter = fPrivate->Adapter())
		adapter->FollowFlags();
}

void BView::MoveTo(BPoint leftTop)
{
	SetFrame(fFrame.OffsetToCopy(leftTop.x, leftTop.y));
}

void BView::ResizeTo(float width, float height)
{
	SetFrame(BRect(fFrame.left, fFrame.top, fFrame.left + width, fFrame.top + height));
}

void BView::GetPreferredSize(float* width, float* height)
{
	*width = fFrame.Width();
	*height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
	float width = 0;
	float height = 0;
	GetPreferredSize(&width, &height);
	// The size comes from the virtual hook, so a control gets its Qt size hint: a hint 80 pixels
	// wide arrives here as width 79, since frames include both edges.
	ResizeTo(width, height);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
	return ToBPoint(fPrivate->Widget()->mapToGlobal(ToQPointF(point)));
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
	return ToBPoint(fPrivate->Widget()->mapFromGlobal(ToQPointF(point)));
}

// Copies only the properties that mask names. Nothing is redrawn; the new font shows in later
// drawing calls.
void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	if (mask & B_FONT_FAMILY_AND_STYLE)
		fFont.SetFace(font->Face());
	if (mask & B_FONT_SIZE)
		fFont.SetSize(font->Size());
}

float BView::StringWidth(const char* text, int32 length) const
{
	return fFont.StringWidth(text, length);
}

void BView::FillRect(BRect rect, pattern fill)
{
	if (!CanDraw() || !rect.IsValid())
		return;
	BackingImage* image = fPrivate->Image();
	const QRect pixels = ToPixelRect(rect);
	// Solid high paints the same in every mode and needs no pattern. Solid low takes the short way
	// only in B_OP_COPY; in other modes it goes through FillPattern, whose last argument says
	// whether the mode is B_OP_OVER.
	if (fill == B_SOLID_HIGH)
		image->Fill(pixels, ToOpaqueQColor(fHighColor));
	else if (fill == B_SOLID_LOW && fDrawingMode == B_OP_COPY)
		image->Fill(pixels, ToOpaqueQColor(fLowColor));
	else
		image->FillPattern(pixels, fill, ToOpaqueQColor(fHighColor), ToOpaqueQColor(fLowColor),
		                   fDrawingMode == B_OP_OVER);
}

void BView::DrawString(const char* text, BPoint where)
{
	if (!CanDraw() || text == nullptr || *text == '\0')
		return;
	// Text is laid out at the reference size and brought to the font's size by the scale, as in
	// the flush-right calls and PrepareGlyphs.
	fPrivate->Image()->DrawText(ToQPointF(where), LaidOutText(text, ReferenceQFont(fFont)),
	                            ReferenceScale(fFont), ToOpaqueQColor(fHighColor),
	                            TextBackground(fDrawingMode, fLowColor));
}

void BView::DrawStringFlushRight(const char* text, BPoint end)
{
	if (text != nullptr)
		DrawStringFlushRight(text, int32(strnlen(text, size_t(INT32_MAX))), end);
}

void BView::DrawStringFlushRight(const char* text, int32 length, BPoint end)
{
	const qreal scale = ReferenceScale(fFont);
	// The scale is tested before FlushRightRoom divides by it.
	if (!CanDraw() || text == nullptr || length <= 0 || scale <= 0)
		return;
	const LaidOutText shown = LaidOutText::FlushRight(std::string_view(text, size_t(length)),
	                                                  ReferenceQFont(fFont),
	                                                  FlushRightRoom(end.x, scale));
	// The start is found back from the end: with end.x 100, a laid-out width of 60 reference
	// pixels and scale 0.5, the text begins at 70.
	fPrivate->Image()->DrawText(QPointF(end.x - shown.Width() * scale, end.y), shown, scale,
	                            ToOpaqueQColor(fHighColor),
	                            TextBackground(fDrawingMode, fLowColor));
}

void BView::PrepareGlyphs(const char* characters)
{
	const qreal scale = ReferenceScale(fFont);
	if (!CanDraw() || characters == nullptr || *characters == '\0' || scale <= 0)
		return;
	// The work runs later, when the caller's string or this view may be gone, so the lambda holds
	// copies of all it needs and no pointer to the view.
	RunAfterFirstFrame([text = std::string(characters), font = ReferenceQFont(fFont), scale,
	                    ratio = fPrivate->Image()->DevicePixelRatio()] {
		BackingImage::PrepareGlyphs(LaidOutText(text, font), scale, ratio);
	});
}

float BView::FlushRightStringWidth(const char* text, float limit) const
{
	const qreal scale = ReferenceScale(fFont);
	if (text == nullptr || *text == '\0' || scale <= 0)
		return 0;
	const LaidOutText shown =
	    LaidOutText::FlushRight(text, ReferenceQFont(fFont), FlushRightRoom(limit, scale));
	// The laid-out text can reach past the limit by the extra room, hence the cap: a text that
	// needs 130 units with limit 100 reports 100. Unlike the drawing calls, this needs neither a
	// window nor its lock.
	return std::min(static_cast<float>(shown.Width() * scale), limit);
}

// Opens a batch that AddLine fills and EndLineArray draws. An fLineCapacity below zero means that
// no batch is open.
void BView::BeginLineArray(int32 count)
{
	assert(fLineCapacity < 0 && "BeginLineArray inside a line array: call EndLineArray first");
	assert(count > 0 && "BeginLineArray needs room for at least one line");
	fLines.clear();
	// The lower bound of 1 keeps a negative count from turning into a huge size_t where asserts
	// are off.
	fLines.reserve(static_cast<size_t>(std::max(count, 1)));
	fLineCapacity = count;
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	assert(fLineCapacity >= 0 && "AddLine outside a line array: call BeginLineArray first");
	assert(static_cast<int32>(fLines.size()) < fLineCapacity &&
	       "more lines than BeginLineArray was given room for");
	// Where asserts are off, surplus lines are dropped. So are lines outside a batch, because the
	// capacity is then -1 and no size is below it.
	if (static_cast<int32>(fLines.size()) < fLineCapacity)
		fLines.push_back({start, end, color});
}

void BView::EndLineArray()
{
	assert(fLineCapacity >= 0 && "EndLineArray without BeginLineArray");
	// Lines are converted to pixels and drawn in one call. If the view cannot draw, they are
	// discarded, but the batch is closed all the same so that the next BeginLineArray works.
	if (CanDraw()) {
		std::vector<BackingImage::Line> lines;
		lines.reserve(fLines.size());
		for (const Line& line : fLines)
			lines.push_back(
			    {ToPixelPoint(line.start), ToPixelPoint(line.end), ToOpaqueQRgb(line.color)});
		fPrivate->Image()->DrawLines(lines);
	}
	fLines.clear();
	fLineCapacity = -1;
}

void BView::DragMessage(BMessage* message, BRect dragRect)
{
	if (message == nullptr || fWindow == nullptr)
		return;
	QWidget* widget = fPrivate->Widget();
	// Qt deletes the drag once it has ended.
	auto* drag = new QDrag(widget);
	// The drag takes ownership of the mime data, hence the release.
	drag->setMimeData(MimeDataFromMessage(*message).release());
	// Clipped to the widget so that the picture has no empty margin from outside the view.
	const QRect area = ToPixelRect(dragRect) & widget->rect();
	if (BackingImage* image = fPrivate->Image(); image != nullptr && !area.isEmpty()) {
		const qreal dpr = image->DevicePixelRatio();
		// The area is in logical pixels and the image in device pixels: at ratio 2, an area at
		// (10, 10) of 20 by 20 is copied from (20, 20) as 40 by 40. Setting the ratio on the copy
		// makes it show at 20 by 20 again.
		QImage picture = image->Image().copy(QRect(area.topLeft() * dpr, area.size() * dpr));
		picture.setDevicePixelRatio(dpr);
		drag->setPixmap(QPixmap::fromImage(picture));
		// Places the picture so that the pointer stays over the spot it grabbed.
		drag->setHotSpot(widget->mapFromGlobal(QCursor::pos()) - area.topLeft());
	}
	// Blocks until the drop or cancel, so DragMessage returns only when the drag is over.
	drag->exec(Qt::CopyAction);
}

int32 BView::CountAccessibleChildren() const
{
	return 0;
}

bool BView::GetAccessibleChild(int32, accessible_child*) const
{
	return false;
}

BString BView::AccessibleChildText(int32) const
{
	return BString();
}

void BView::PerformAccessibleAction(int32, uint32)
{
}

BString BView::AccessibleChildKeys(int32) const
{
	return BString();
}

void BView::AccessibleChildrenChanged()
{
	if (ViewAdapter* adapter = fPrivate->Adapter())
		adapter->Accessible().ChildrenChanged();
}

void BView::AccessibleTextChanged(int32 index, accessible_text_change cause)
{
	ViewAdapter* adapter = fPrivate->Adapter();
	if (adapter == nullptr)
		return;
	// The text change is reported before its cause, here and in the overload below.
	adapter->Accessible().TextChanged(index);
	adapter->Accessible().TellCause(index, cause);
}

void BView::AccessibleTextChanged(int32 index, const BString& text, int32 keptBytes,
                                  accessible_text_change cause)
{
	ViewAdapter* adapter = fPrivate->Adapter();
	if (adapter == nullptr)
		return;
	// A negative keptBytes is raised to 0, as the cast to size_t would make it enormous.
	adapter->Accessible().TextChanged(index,
	                                  std::string_view(text.String(), size_t(text.Length())),
	                                  size_t(std::max(keptBytes, int32(0))));
	adapter->Accessible().TellCause(index, cause);
}

void BView::SetAccessibleName(const char* name)
{
	fPrivate->Widget()->setAccessibleName(QString::fromUtf8(name != nullptr ? name : ""));
}

void BView::SetAccessibleDescription(const char* description)
{
	fPrivate->Widget()->setAccessibleDescription(
	    QString::fromUtf8(description != nullptr ? description : ""));
}

// Works from the parent down: a view is registered, placed and told before its children are.
// fWindow is set first so that the hook can already use the window.
void BView::Attach(BWindow* window)
{
	fWindow = window;
	window->AddHandler(this);
	if (fParent == nullptr)
		SetNextHandler(window);
	fPrivate->SetGeometry(fFrame, true);
	// The lock covers the hook and the redraw, since CanDraw asserts that it is held.
	window->Lock();
	AttachedToWindow();
	// Redrawing after the hook lets colours and flags set there take effect at once. Until the
	// window has first been shown, no drawing is done here.
	if (window->fShownOnce)
		Redraw();
	window->Unlock();
	for (const std::unique_ptr<BView>& child : fChildren)
		child->Attach(window);
}

// Works from the leaves up, the reverse of Attach. The recursion comes before the window test; for
// a view in no window the rest is skipped, so a second call does no harm.
void BView::Detach()
{
	for (const std::unique_ptr<BView>& child : fChildren)
		child->Detach();
	if (fWindow == nullptr)
		return;
	// The window is told while fWindow still points to it; the pointer is cleared only after both
	// calls.
	fWindow->ViewLeaving(this);
	fWindow->RemoveHandler(this);
	fWindow = nullptr;
	if (fParent == nullptr)
		SetNextHandler(nullptr);
}

void BView::SetFrame(BRect frame)
{
	// The growth must be measured before fFrame is overwritten.
	const float dx = frame.Width() - fFrame.Width();
	const float dy = frame.Height() - fFrame.Height();
	fFrame = frame;
	fPrivate->SetGeometry(fFrame, fWindow != nullptr);
	// A mere move ends here: children keep their frames, which are relative to this view, and
	// neither a redraw nor FrameResized follows.
	if (dx == 0 && dy == 0)
		return;
	// Children are placed before this view's redraw and hook, so FrameResized finds them at their
	// new frames and may still adjust them.
	for (const std::unique_ptr<BView>& child : fChildren)
		child->FollowParent(dx, dy);
	if (fWindow == nullptr)
		return;
	fWindow->Lock();
	if (fWindow->fShownOnce)
		Redraw();
	FrameResized(fFrame.Width(), fFrame.Height());
	fWindow->Unlock();
}

// The mode holds one four-bit rule per edge, from the top bits down: top, left, bottom, right.
// With mode 0x1234 and a parent growing by 10 and 5, bottom moves by 5 and right by 10, so (0, 0,
// 50, 20) becomes (0, 0, 60, 25). SetFrame then passes this view's own growth on to its children.
void BView::FollowParent(float dx, float dy)
{
	BRect frame = fFrame;
	frame.top += EdgeShift((fResizingMode >> 12) & 0xf, dx, dy);
	frame.left += EdgeShift((fResizingMode >> 8) & 0xf, dx, dy);
	frame.bottom += EdgeShift((fResizingMode >> 4) & 0xf, dx, dy);
	frame.right += EdgeShift(fResizingMode & 0xf, dx, dy);
	SetFrame(frame);
}

// Takes no lock itself: the caller must hold the window's, because Draw ends up in CanDraw. A view
// without a backing image is skipped.
void BView::Redraw()
{
	BackingImage* image = fPrivate->Image();
	if (image == nullptr || fWindow == nullptr)
		return;
	// The background goes first, under whatever Draw adds. With a transparent view colour the old
	// pixels stay, and without B_WILL_DRAW the background is all that is painted.
	if (fViewColor != B_TRANSPARENT_32_BIT)
		image->Fill(fPrivate->Widget()->rect(), ToOpaqueQColor(fViewColor));
	if (fFlags & B_WILL_DRAW)
		Draw(Bounds());
}

void BView::RedrawTree()
{
	Redraw();
	for (const std::unique_ptr<BView>& child : fChildren)
		child->RedrawTree();
}

// Guards the drawing calls, which do nothing when it is false: in no window, or with a missing or
// null image. The lock is checked by the assert only and does not affect the result.
bool BView::CanDraw() const
{
	assert((fWindow == nullptr || fWindow->IsLocked()) &&
	       "drawing without the window's lock: lock the window, or draw inside a hook");
	return fWindow != nullptr && fPrivate->Image() != nullptr && !fPrivate->Image()->IsNull();
}
