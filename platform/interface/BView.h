// BView: a rectangle of a window that draws itself into its own backing image and receives the
// window's input as hooks; views nest, and follow their parent's size by their resizing mode.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/BHandler.h"
#include "platform/interface/Accessible.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BRect.h"
#include "platform/interface/ChildViews.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/InterfaceDefs.h"

class BWindow;
class ViewPrivate;

// Coordinates are units (logical pixels) from the view's top-left corner; a rectangle includes
// both edges, so Bounds() of a view 220 wide has right 220 and covers 221 pixel columns.
// Fractional coordinates fall on the nearest pixel (halves go right and down).
//
// Drawing is retained and immediate: every drawing call paints into the view's backing image
// at once (at the screen's device pixel ratio) and the changed part reaches the screen with the
// next frame. The platform calls Draw(Bounds()) when the view is first shown and after each
// resize, erasing it with its view colour first unless that is B_TRANSPARENT_32_BIT; a view
// may also call its own Draw at any time. Fills and lines are aliased; text is antialiased.
// In B_OP_COPY colours are drawn opaque whatever their alpha. Drawing needs the window's lock
// (every hook has it) and does nothing while the view is in no window.
//
// Views need the BApplication: made before it, Qt ends the program with its own message.
//
// Hooks run on the GUI thread with the window locked; the window's CurrentMessage() is the
// message behind the hook (B_MOUSE_DOWN: "where", "buttons", "modifiers", "clicks"; B_KEY_DOWN:
// "bytes", "modifiers").
class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Rebuilds the frame, name, resizing mode, flags, view colour and (when archived deeply)
	// the child views, each through instantiation.
	explicit BView(BMessage* archive);
	~BView() override;

	static BArchivable* Instantiate(BMessage* archive);
	// "_frame", "_resize_mode", "_flags", "_view_color" and, when deep, one "_views" message
	// per child.
	status_t Archive(BMessage* into, bool deep = true) const override;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	// Makes the view the window's focus view (the one that gets the keys) or stops it being
	// that.
	virtual void MakeFocus(bool focus = true);
	virtual void FrameResized(float newWidth, float newHeight);
	// Called when the view has joined a window (directly or with its parent).
	virtual void AttachedToWindow();

	// The view takes ownership of child; RemoveChild gives it back. A child that is null, has a
	// parent or a window, or is this view or one of its ancestors is refused: nothing changes
	// (and debug builds assert).
	void AddChild(BView* child);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// The first descendant, depth first, with that name.
	BView* FindView(const char* name) const;
	// Null for a view directly in a window.
	BView* Parent() const { return fParent; }
	BWindow* Window() const { return fWindow; }
	bool IsFocus() const;

	// In the parent's coordinates (the window's for a view directly in it).
	BRect Frame() const { return fFrame; }
	BRect Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }
	uint32 ResizingMode() const { return fResizingMode; }
	uint32 Flags() const { return fFlags; }
	// B_NAVIGABLE takes effect at once.
	void SetFlags(uint32 flags);
	void MoveTo(BPoint leftTop);
	void MoveTo(float left, float top) { MoveTo(BPoint(left, top)); }
	void ResizeTo(float width, float height);
	// Width and height in the rectangle measure (right - left); the base gives the current size.
	virtual void GetPreferredSize(float* width, float* height);
	// Resizes to the preferred size, keeping the top-left corner.
	virtual void ResizeToPreferred();

	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BPoint* point) const { *point = ConvertToScreen(*point); }
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const { *point = ConvertFromScreen(*point); }

	void SetViewColor(rgb_color color) { fViewColor = color; }
	void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetViewColor({r, g, b, a}); }
	rgb_color ViewColor() const { return fViewColor; }
	void SetHighColor(rgb_color color) { fHighColor = color; }
	void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetHighColor({r, g, b, a}); }
	void SetLowColor(rgb_color color) { fLowColor = color; }
	void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetLowColor({r, g, b, a}); }
	void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
	// mask: B_FONT_FAMILY_AND_STYLE, B_FONT_SIZE or B_FONT_ALL.
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const { *font = fFont; }
	void SetFontSize(float size) { fFont.SetSize(size); }
	float StringWidth(const char* text) const { return fFont.StringWidth(text); }
	float StringWidth(const char* text, int32 length) const;

	// Fills rect, edges included: pattern bits set take the high colour, clear bits the low
	// colour (left untouched in B_OP_OVER).
	void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
	// Draws UTF-8 text in the high colour with its baseline starting at where.
	void DrawString(const char* text, BPoint where);
	// Draws UTF-8 text in the high colour flush right: its visual end at end.x, its baseline at
	// end.y. Only the part that can show right of the view's left edge is measured and laid out,
	// so a text of any length and script costs about what one as wide as the view costs; the
	// picture is the one the whole text gives.
	void DrawStringFlushRight(const char* text, BPoint end);
	// The same for the first length bytes of text, which is then not measured for its end.
	void DrawStringFlushRight(const char* text, int32 length, BPoint end);
	// The width that UTF-8 text drawn flush right at x = limit covers of 0 ... limit: its own
	// width, or limit where it is wider. Measured as far as it can show, as above.
	float FlushRightStringWidth(const char* text, float limit) const;
	// Readies the glyphs of the UTF-8 characters in the current font for drawing, an extension
	// of this platform: after the process's first frame, outside any event, the toolkit
	// rasterises them at every sub-pixel placement, so that the first strings drawn with them
	// cost what later ones do. For a view attached to a window; the view may go meanwhile.
	void PrepareGlyphs(const char* characters);
	// A batch of at most count lines, drawn in the order added when the batch ends; each line
	// covers both of its end points.
	void BeginLineArray(int32 count);
	void AddLine(BPoint start, BPoint end, rgb_color color);
	void EndLineArray();

	// Starts dragging a copy of message, shown as the view's pixels inside dragRect; other
	// programs receive its "text/plain" field as text and its "RGBColor" as a colour. Returns
	// when the drag ends.
	void DragMessage(BMessage* message, BRect dragRect);

	// Accessibility. A view may describe the parts it draws itself (keys, a display) as
	// accessible children, indexed from 0, which the platform hands to the desktop's
	// accessibility bus after the view's child views. The platform calls these hooks when
	// assistive technology asks, with the window locked.
	virtual int32 CountAccessibleChildren() const;
	// False for an index the view does not describe.
	virtual bool GetAccessibleChild(int32 index, accessible_child* child) const;
	// The content of a B_ACCESSIBLE_TEXT child, in UTF-8.
	virtual BString AccessibleChildText(int32 index) const;
	// Performs one of the child's actions (B_ACCESSIBLE_PRESS) as the user would.
	virtual void PerformAccessibleAction(int32 index, uint32 action);
	// The typed keys that press the child, one byte each as KeyDown gets them (B_ENTER,
	// B_BACKSPACE, characters), for assistive technology to name its key bindings.
	virtual BString AccessibleChildKeys(int32 index) const;
	// Tell the platform, after the change, that children came or went or changed their name,
	// description, frame or state, or that the text of one changed and why; it tells whoever
	// listens.
	void AccessibleChildrenChanged();
	void AccessibleTextChanged(int32 index,
	                           accessible_text_change cause = B_ACCESSIBLE_TEXT_EDITED);
	// The same, given the child's text now, whose first keptBytes bytes are as they were: only
	// what follows them is looked at, so that telling costs what changed.
	void AccessibleTextChanged(int32 index, const BString& text, int32 keptBytes,
	                           accessible_text_change cause = B_ACCESSIBLE_TEXT_EDITED);
	// The view's own name and description for assistive technology.
	void SetAccessibleName(const char* name);
	void SetAccessibleDescription(const char* description);

protected:
	// For the platform's controls, which bring their own Qt widget.
	struct NoWidget {};
	BView(NoWidget, BRect frame, const char* name, uint32 resizingMode, uint32 flags);

private:
	bool CanAdopt(const BView* child) const;
	friend class BWindow;
	friend class QtAccess;

	struct Line {
		BPoint start;
		BPoint end;
		rgb_color color;
	};

	void Attach(BWindow* window);
	void Detach();
	void SetFrame(BRect frame);
	void FollowParent(float dx, float dy);
	// The platform's own redraw: erase with the view colour, then Draw(Bounds()).
	void Redraw();
	void RedrawTree();
	bool CanDraw() const;

	std::unique_ptr<ViewPrivate> fPrivate;
	BRect fFrame;
	uint32 fResizingMode;
	uint32 fFlags;
	rgb_color fViewColor = {255, 255, 255, 255};
	rgb_color fHighColor = {0, 0, 0, 255};
	rgb_color fLowColor = {255, 255, 255, 255};
	drawing_mode fDrawingMode = B_OP_COPY;
	BFont fFont;
	BView* fParent = nullptr;
	BWindow* fWindow = nullptr;
	ChildViews fChildren;
	std::vector<Line> fLines;
	int32 fLineCapacity = -1;
};
