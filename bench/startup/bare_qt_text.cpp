// A second reference for the start-up benchmark: the bare Qt Widgets program, but painting a
// grid of bold labels as well, so that it pays for the font set-up as a calculator does.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class LabelledWidget : public QWidget {
protected:
	void paintEvent(QPaintEvent*) override
	{
		QPainter painter(this);
		painter.fillRect(rect(), QColor(255, 0, 255));
		QFont font(QStringLiteral("sans-serif"));
		font.setBold(true);
		font.setPixelSize(17);
		painter.setFont(font);
		painter.setPen(Qt::white);
		const char labels[] = "789()456*/123+-0.B=C";
		for (int i = 0; labels[i] != '\0'; i++) {
			const QRect cell(i % 5 * 44, 28 + i / 5 * 28, 44, 28);
			painter.drawText(cell, Qt::AlignCenter, QString(QLatin1Char(labels[i])));
		}
	}
};

} // namespace

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	LabelledWidget window;
	window.setWindowTitle(QStringLiteral("startup"));
	window.setGeometry(100, 100, 221, 141);
	window.show();
	return application.exec();
}
