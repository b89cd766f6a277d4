/*
 * Keeps a list of PNG paths and their sizes, and opens and decodes one of them each time a pixmap
 * is asked for. AddPngFile keeps the list ascending by size, and BestFileFor relies on that order
 * to choose the file for both actualSize and pixmap. Painting goes through pixmap as well, so a
 * file that cannot be read shows as nothing drawn. Icon mode and state make no difference to the
 * image.
 */
#include "platform/qt/PngFilesIconEngine.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

void PngFilesIconEngine::AddPngFile(const QString& file, int size)
{
	// Inserting before the first file that is not smaller keeps the order: 32 added to 16 and 48
	// goes before 48. A file of a size already listed goes ahead of the older one.
	const auto at = std::find_if(fFiles.begin(), fFiles.end(),
	                             [size](const File& known) { return known.size >= size; });
	fFiles.insert(at, File{size, file});
}

void PngFilesIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state)
{
	const QPixmap image = pixmap(rect.size(), mode, state);
	if (image.isNull())
		return;
	// The image can be smaller than the rectangle, so it is centred at its own size, not
	// stretched.
	QRect target(QPoint(), image.size());
	target.moveCenter(rect.center());
	painter->drawPixmap(target, image);
}

namespace {

// An image of the file's size, scaled down to fit the size asked for where it is larger.
QSize FittedSize(int fileSize, const QSize& asked)
{
	const QSize size(fileSize, fileSize);
	if (size.width() <= asked.width() && size.height() <= asked.height())
		return size;
	// A file of 64 asked for at 48 x 32 gives 32 x 32.
	return size.scaled(asked, Qt::KeepAspectRatio);
}

} // namespace

QSize PngFilesIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
	// Answered from the size given to AddPngFile, without opening the file.
	const File* file = BestFileFor(size);
	return file != nullptr ? FittedSize(file->size, size) : QSize();
}

// Never larger than asked for: a larger image is scaled down to fit.
QPixmap PngFilesIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
	const File* file = BestFileFor(size);
	if (file == nullptr)
		return QPixmap();
	QFile png(file->path);
	if (!png.open(QIODevice::ReadOnly))
		return QPixmap();
	// Read as PNG: a reader left to find the format loads every image plugin.
	QImageReader reader(&png, "png");
	reader.setAutoDetectImageFormat(false);
	QImage image = reader.read();
	if (image.isNull())
		return QPixmap();
	// Measured on the decoded image, not on the listed size, so the limit holds even where the two
	// differ.
	if (image.width() > size.width() || image.height() > size.height())
		image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
	return QPixmap::fromImage(std::move(image));
}

QList<QSize> PngFilesIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
	QList<QSize> sizes;
	for (const File& file : fFiles)
		sizes.append(QSize(file.size, file.size));
	return sizes;
}

QString PngFilesIconEngine::key() const
{
	return QStringLiteral("PngFilesIconEngine");
}

QIconEngine* PngFilesIconEngine::clone() const
{
	return new PngFilesIconEngine(*this);
}

bool PngFilesIconEngine::isNull()
{
	return fFiles.empty();
}

const PngFilesIconEngine::File* PngFilesIconEngine::BestFileFor(const QSize& size) const
{
	// QSize counts as empty when either side is zero or less.
	if (fFiles.empty() || size.isEmpty())
		return nullptr;
	// The longer side decides: with files of 16, 32 and 64, a request for 48 x 32 wants 48 and
	// takes the 64.
	const int wanted = std::max(size.width(), size.height());
	for (const File& file : fFiles) {
		if (file.size >= wanted)
			return &file;
	}
	return &fFiles.back();
}
