// The key benchmark's floor: a bare Qt Widgets program with the calculator's first frame that
// answers every key by repainting only its strip, the least a Qt program showing a key's effect
// can do. A printable key appends its text, Backspace removes the last character, Escape
// clears; any other key (Enter) repaints the strip as it is, and a key without meaning is
// ignored.
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QWidget>

#include "bench/reference/CalculatorFrame.h"

namespace {

class StripWidget : public QWidget {
protected:
	void paintEvent(QPaintEvent* event) override
	{
		QPainter painter(this);
		calculator_frame::PaintStrip(painter, fText);
		if (!calculator_frame::StripRect().contains(event->rect()))
			calculator_frame::PaintKeypad(painter);
	}

	void keyPressEvent(QKeyEvent* event) override
	{
		// A key the keyboard map gives no meaning (X11 sends one when the XTest device first
		// types) changes nothing, as in the calculator.
		if (event->key() == 0 || event->key() == Qt::Key_unknown)
			return;
		if (event->key() == Qt::Key_Backspace)
			fText.chop(1);
		else if (event->key() == Qt::Key_Escape)
			fText.clear();
		else
			fText += event->text().trimmed();
		repaint(calculator_frame::StripRect());
	}

private:
	QString fText;
};

} // namespace

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	StripWidget window;
	window.setWindowTitle(QStringLiteral("keys"));
	window.resize(calculator_frame::kWidth, calculator_frame::kHeight);
	window.show();
	return application.exec();
}
