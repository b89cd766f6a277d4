// The start-up benchmark's reference for the calculator: a bare Qt Widgets program whose one
// window draws the calculator's first frame (the strip and the 20 bold labels), so that it
// pays for the font set-up as the calculator does, and nothing else.
#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include "bench/reference/CalculatorFrame.h"

namespace {

class FrameWidget : public QWidget {
protected:
	void paintEvent(QPaintEvent*) override
	{
		QPainter painter(this);
		calculator_frame::PaintStrip(painter, QString());
		calculator_frame::PaintKeypad(painter);
	}
};

} // namespace

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	FrameWidget window;
	window.setWindowTitle(QStringLiteral("startup"));
	window.resize(calculator_frame::kWidth, calculator_frame::kHeight);
	window.show();
	return application.exec();
}
