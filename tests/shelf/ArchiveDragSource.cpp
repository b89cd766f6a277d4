// archive_drag_source: a program of its own that drags the bytes of a file as an archived object,
// as another application's replicant handle would. Its
// window, titled "drag source", starts the drag when the primary button goes down in it.
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "platform/qt/MimeMapping.h"

namespace {

class DragSource : public QWidget {
public:
	explicit DragSource(QByteArray archive) : fArchive(std::move(archive))
	{
		setWindowTitle(QStringLiteral("drag source"));
		setGeometry(600, 500, 60, 60);
	}

protected:
	void mousePressEvent(QMouseEvent* event) override
	{
		if (event->button() != Qt::LeftButton)
			return;
		auto* drag = new QDrag(this);
		auto* data = new QMimeData;
		// As a handle of the platform offers it: a message that is an archived object.
		data->setData(QString::fromLatin1(kMessageMimeType), fArchive);
		data->setData(QString::fromLatin1(kArchivedObjectMimeType), fArchive);
		drag->setMimeData(data);
		QPixmap picture(20, 20);
		picture.fill(Qt::red);
		drag->setPixmap(picture);
		drag->setHotSpot(QPoint(10, 10));
		drag->exec(Qt::CopyAction);
	}

private:
	QByteArray fArchive;
};

} // namespace

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
	if (!file.open(QIODevice::ReadOnly))
		return 1;
	DragSource source(file.readAll());
	source.show();
	return application.exec();
}
