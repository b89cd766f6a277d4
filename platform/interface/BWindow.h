// BWindow: a top-level window on the desktop and the looper of the views in it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/BLooper.h"
#include "platform/interface/BRect.h"
#include "platform/interface/ChildViews.h"
#include "platform/interface/InterfaceDefs.h"

class BButton;
class BView;
class WindowPrivate;

// The frame is the content area in screen coordinates, without the desktop's decoration; both
// edges are included, so a frame 220 wide gives 221 pixel columns. A new window is hidden.
// Windows need the BApplication (debug builds assert): made before any Qt application, Qt ends
// the program with its own message; beside a bare Qt application, the window is no window of
// the BApplication's, which neither counts nor deletes it.
// The close box posts B_QUIT_REQUESTED to the window; a window whose QuitRequested agrees
// quits: Quit hides it and deletes it once control is back in the event loop, so nothing may
// use the window after calling Quit. Windows left at the end are deleted by the application.
class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	        uint32 workspaces = B_CURRENT_WORKSPACE);
	// Rebuilds frame, title, flags and workspaces, and the child views from their archives
	// through instantiation. The type is not read back: every window is B_TITLED_WINDOW. A frame
	// partly or wholly off the screens is moved the least that puts it on the screen holding
	// most of it (at its corner when larger), keeping its size; where positions are unknown
	// (Wayland) it is kept as stored. A null archive (debug builds assert) gives an empty,
	// hidden B_TITLED_WINDOW at (100, 100, 300, 300) without a title.
	explicit BWindow(BMessage* archive);
	~BWindow() override;

	static BArchivable* Instantiate(BMessage* archive);
	// "_frame", "_title", "_type", "_flags", "_workspaces" and, when deep, one "_views" message
	// per child view.
	status_t Archive(BMessage* into, bool deep = true) const override;

	void Show();
	void Hide();
	// Paints the shown window now, its views' pictures included, rather than with the next
	// frame.
	void UpdateIfNeeded();
	bool IsHidden() const;
	// On the GUI thread only: elsewhere (debug builds assert) it does nothing; post
	// B_QUIT_REQUESTED instead.
	void Quit() override;

	// Routes input: B_KEY_DOWN to the target view's KeyDown (the focus view's when the target is
	// the window), B_MOUSE_DOWN to MouseDown with "where"; the rest as BLooper does.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	// Called after the user or the desktop resized the window, with the new Bounds() size.
	virtual void FrameResized(float newWidth, float newHeight);

	// The window takes ownership of child; RemoveChild gives it back. A child that is null or
	// already has a parent or a window is refused: nothing changes (and debug builds assert).
	void AddChild(BView* child);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// The first view in the window, depth first, with that name.
	BView* FindView(const char* name) const;
	BView* CurrentFocus() const { return fFocus; }

	BRect Frame() const { return fFrame; }
	BRect Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }
	// Moves the content area's left-top corner to leftTop (screen coordinates).
	void MoveTo(BPoint leftTop);
	// Gives the content area the new size; the views follow by their resizing modes, and
	// FrameResized is called.
	void ResizeTo(float width, float height);
	const char* Title() const { return fTitle.c_str(); }
	window_type Type() const { return fType; }
	uint32 Flags() const { return fFlags; }
	uint32 Workspaces() const { return fWorkspaces; }
	// Only B_CURRENT_WORKSPACE is offered: the window stays where the desktop shows it.
	void SetWorkspaces(uint32 workspaces) { fWorkspaces = workspaces; }

	// The button that the Enter key presses when no view takes the key; null for none.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const { return fDefaultButton; }
	// The button that the Escape key presses when no view takes the key; null for none.
	void SetCancelButton(BButton* button) { fCancelButton = button; }
	BButton* CancelButton() const { return fCancelButton; }

	// Makes this window belong to window, where the desktop allows (a transient window on X11
	// and Wayland): it stays above it and goes with it. Either may be deleted first.
	status_t AddToSubset(BWindow* window);

private:
	friend class BView;
	friend class QtAccess;

	void Init();
	void SetFocus(BView* view);
	void ViewLeaving(BView* view);
	// From the desktop: the content area moved or changed size. Ignored while the window is
	// hidden, and moves where the desktop never tells a window its position (Wayland).
	void DesktopMoved(BPoint leftTop);
	void DesktopResized(float width, float height);
	void FollowFrame(float dx, float dy, float width, float height);
	void ReadChildren(BMessage* archive);

	std::unique_ptr<WindowPrivate> fPrivate;
	BRect fFrame;
	std::string fTitle;
	window_type fType;
	uint32 fFlags;
	uint32 fWorkspaces;
	ChildViews fChildren;
	BView* fFocus = nullptr;
	BButton* fDefaultButton = nullptr;
	BButton* fCancelButton = nullptr;
	bool fShownOnce = false;
	bool fQuitting = false;
};
