// An icon drawn from PNG files, one a size, decoded whenever a pixmap is asked for and never
// kept. The windows' icon is wanted only when a window is made, and X11 keeps its own copy, so
// holding the decoded images would only cost the process their memory for the whole run.
#pragma once

#include <QIconEngine>
#include <QString>

#include <vector>

class PngFilesIconEngine : public QIconEngine {
public:
	// The file's image is size x size pixels; files are read as PNG only.
	void AddPngFile(const QString& file, int size);

	void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
	QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
	QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
	QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
	QString key() const override;
	QIconEngine* clone() const override;
	bool isNull() override;

private:
	struct File {
		int size;
		QString path;
	};
	// The smallest file at least as large as the size asked for, else the largest; null when
	// there is none.
	const File* BestFileFor(const QSize& size) const;

	std::vector<File> fFiles; // ascending by size
};
