// WindowPrivate: the Qt side of a BWindow: the top-level widget that the views' widgets live
// in, which turns the close box, the quit and close keys, moves, resizes, screen changes and
// unclaimed keys into the window's messages and hooks.
#pragma once

#include <QWidget>

#include <memory>

#include "platform/interface/BRect.h"
#include "platform/qt/PasteFetch.h"

class BWindow;

class WindowWidget : public QWidget {
public:
	explicit WindowWidget(BWindow* window);

protected:
	bool event(QEvent* event) override;
	void closeEvent(QCloseEvent* event) override;
	void moveEvent(QMoveEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void showEvent(QShowEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;

private:
	BWindow* fWindow;
};

class WindowPrivate {
public:
	explicit WindowPrivate(BWindow* window)
	    : fWidget(std::make_unique<WindowWidget>(window)), fPastes(window)
	{
	}

	WindowWidget* Widget() const { return fWidget.get(); }
	PasteFetch& Pastes() { return fPastes; }
	// The desktop's owner of this window (WM_TRANSIENT_FOR, xdg_toplevel's parent); null for
	// none.
	void SetTransientParent(WindowPrivate* parent);

	// False where the desktop never tells a client where its window is (Wayland): moves reported
	// there say nothing, and a frame cannot be placed.
	static bool PositionsKnown();
	// The frame kept inside the available area of the screen that holds most of it, or of the
	// primary screen when none does; unchanged when there is no screen.
	static BRect OnScreen(BRect frame);

private:
	std::unique_ptr<WindowWidget> fWidget;
	PasteFetch fPastes;
};
