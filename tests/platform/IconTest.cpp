// The windows' icon engine: PNG files by size, read at every request.
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

#include "platform/qt/PngFilesIconEngine.h"

namespace {

const QRgb kSmallColour = qRgb(200, 0, 0);
const QRgb kLargeColour = qRgb(0, 0, 200);

class IconTest : public testing::Test {
protected:
	void SetUp() override { ASSERT_TRUE(fDirectory.isValid()); }

	QString WritePng(int size, QRgb colour, const char* name)
	{
		QImage image(size, size, QImage::Format_ARGB32);
		image.fill(colour);
		const QString path = fDirectory.filePath(QString::fromLatin1(name));
		EXPECT_TRUE(image.save(path, "png"));
		return path;
	}

	// An icon of a 16 px and a 48 px file, in two colours.
	QIcon SmallAndLarge()
	{
		auto engine = std::make_unique<PngFilesIconEngine>();
		engine->AddPngFile(WritePng(48, kLargeColour, "48.png"), 48);
		engine->AddPngFile(WritePng(16, kSmallColour, "16.png"), 16);
		return QIcon(engine.release());
	}

	QTemporaryDir fDirectory;
};

TEST_F(IconTest, ListsItsSizesInAscendingOrder)
{
	EXPECT_EQ(SmallAndLarge().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
}

// The smallest file at least as large as asked for, scaled down to fit; never larger than asked.
TEST_F(IconTest, PixmapComesFromTheBestFileAndFitsTheSizeAskedFor)
{
	const QIcon icon = SmallAndLarge();
	const struct {
		QSize asked;
		QSize expected;
		QRgb colour;
	} cases[] = {
	    {QSize(16, 16), QSize(16, 16), kSmallColour},
	    {QSize(10, 10), QSize(10, 10), kSmallColour},
	    {QSize(17, 17), QSize(17, 17), kLargeColour},
	    {QSize(48, 48), QSize(48, 48), kLargeColour},
	    {QSize(128, 128), QSize(48, 48), kLargeColour},
	    {QSize(32, 16), QSize(16, 16), kLargeColour},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.asked.width() << "x" << c.asked.height());
		const QImage image = icon.pixmap(c.asked, 1.0).toImage();
		EXPECT_EQ(image.size(), c.expected);
		EXPECT_EQ(icon.actualSize(c.asked), c.expected);
		EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), c.colour);
	}
}

// Nothing decoded is kept: a file changed on disk shows at the next request, and a file gone or
// not a PNG gives no pixmap and no crash.
TEST_F(IconTest, ReadsItsFileAtEveryRequest)
{
	const QIcon icon = SmallAndLarge();
	EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8), kSmallColour);

	WritePng(16, kLargeColour, "16.png");
	EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8), kLargeColour);

	QImage(16, 16, QImage::Format_RGB32).save(fDirectory.filePath(QStringLiteral("16.png")), "bmp");
	EXPECT_TRUE(icon.pixmap(QSize(16, 16), 1.0).isNull());

	ASSERT_TRUE(QFile::remove(fDirectory.filePath(QStringLiteral("16.png"))));
	EXPECT_TRUE(icon.pixmap(QSize(16, 16), 1.0).isNull());
	EXPECT_FALSE(icon.pixmap(QSize(48, 48), 1.0).isNull());
}

TEST_F(IconTest, WithoutFilesTheIconIsNull)
{
	const QIcon icon(new PngFilesIconEngine);
	EXPECT_TRUE(icon.isNull());
	EXPECT_TRUE(icon.pixmap(QSize(16, 16), 1.0).isNull());
	EXPECT_TRUE(icon.availableSizes().isEmpty());
}

} // namespace
