// The start-up benchmark's blank window: a bare Qt Widgets program with one window of the
// calculator's default size whose content is painted in one colour.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class FilledWidget : public QWidget {
protected:
	void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 0, 255)); }
};

} // namespace

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	FilledWidget window;
	window.setWindowTitle(QStringLiteral("startup"));
	window.setGeometry(100, 100, 221, 141);
	window.show();
	return application.exec();
}
