// WindowPrivate: the Qt side of a BWindow: the top-level widget that the views' widgets live
// in, which turns the close box, moves, resizes, screen changes and unclaimed keys into the
// window's messages and hooks.
#pragma once

#include <QWidget>

#include <memory>

class BWindow;

class WindowWidget : public QWidget {
public:
	explicit WindowWidget(BWindow* window);

protected:
	bool event(QEvent* event) override;
	void closeEvent(QCloseEvent* event) override;
	void moveEvent(QMoveEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;

private:
	BWindow* fWindow;
};

class WindowPrivate {
public:
	explicit WindowPrivate(BWindow* window) : fWidget(std::make_unique<WindowWidget>(window)) {}

	WindowWidget* Widget() const { return fWidget.get(); }

private:
	std::unique_ptr<WindowWidget> fWidget;
};
