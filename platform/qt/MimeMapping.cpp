// Implemented: message to QMimeData (flattened message, source, text, colour) and back; the
// check that data came from this process; reading only the offered formats the messages use,
// and none after one that a silent peer left unanswered. Not handled: other formats.
#include "platform/qt/MimeMapping.h"

#include <QColor>
#include <QMimeData>
#include <QSysInfo>

#include <unistd.h>

#include "platform/app/BMessage.h"
#include "platform/interface/GraphicsDefs.h"

namespace {

const char* const sTextField = "text/plain";
const char* const sColorField = "RGBColor";
const char* const sColorFormat = "application/x-color";
const char* const sTextFormat = "text/plain";
const QString sUtf8TextType = QStringLiteral("text/plain;charset=utf-8");

QByteArray ThisProcess()
{
	// The process number alone is unique only within one machine, and data can come from a program
	// on another host, so the host name goes first: process 4321 on host desk gives "desk:4321".
	return QSysInfo::machineHostName().toUtf8() + ':' + QByteArray::number(getpid());
}

QByteArray Flattened(const BMessage& message)
{
	// The bytes are left uninitialized because Flatten fills them. When it fails the array is
	// dropped for an empty one, which MimeDataFromMessage takes as having no message to offer.
	QByteArray bytes(static_cast<qsizetype>(message.FlattenedSize()), Qt::Uninitialized);
	if (message.Flatten(bytes.data(), bytes.size()) != B_OK)
		return QByteArray();
	return bytes;
}

void AddText(const BMessage& message, QMimeData& data)
{
	const void* text = nullptr;
	ssize_t length = 0;
	if (message.FindData(sTextField, B_MIME_TYPE, &text, &length) != B_OK)
		return;
	data.setText(QString::fromUtf8(static_cast<const char*>(text), length));
	data.setData(sUtf8TextType, data.text().toUtf8());
}

void AddColor(const BMessage& message, QMimeData& data)
{
	const void* bytes = nullptr;
	ssize_t length = 0;
	// The length is checked before the cast, so that a field shorter than an rgb_color is skipped
	// and not read past its end.
	if (message.FindData(sColorField, B_RGB_COLOR_TYPE, &bytes, &length) != B_OK ||
	    length < static_cast<ssize_t>(sizeof(rgb_color)))
		return;
	const auto* color = static_cast<const rgb_color*>(bytes);
	data.setColorData(QColor(color->red, color->green, color->blue, color->alpha));
}

// Reads the formats the platform's messages use, each at most once and only when offered. A
// read that comes back empty means the other program does not answer (each read may wait for
// it): no other read is tried then.
class OfferedData {
public:
	explicit OfferedData(const QMimeData& data) : fData(data), fOffered(data.formats()) {}

	bool Answering() const { return fAnswering; }

	QByteArray Read(const char* format)
	{
		if (!fAnswering || !fOffered.contains(QLatin1String(format)))
			return QByteArray();
		QByteArray bytes = fData.data(QLatin1String(format));
		fAnswering = !bytes.isEmpty();
		return bytes;
	}

	QColor Color()
	{
		if (!fAnswering || !fOffered.contains(QLatin1String(sColorFormat)))
			return QColor();
		const QColor color = qvariant_cast<QColor>(fData.colorData());
		fAnswering = color.isValid();
		return color;
	}

	bool Offers(const char* format) const { return fOffered.contains(QLatin1String(format)); }

private:
	const QMimeData& fData;
	const QStringList fOffered;
	bool fAnswering = true;
};

std::unique_ptr<BMessage> Unflattened(OfferedData& data)
{
	const QByteArray bytes = data.Read(kMessageMimeType);
	auto message = std::make_unique<BMessage>();
	if (bytes.isEmpty() || message->Unflatten(bytes.constData(), bytes.size()) != B_OK)
		return nullptr;
	return message;
}

} // namespace

std::unique_ptr<QMimeData> MimeDataFromMessage(const BMessage& message)
{
	auto data = std::make_unique<QMimeData>();
	// Plain text first: a clipboard keeper may keep only the first type offered, and once this
	// program has ended its private types are of no use to anyone.
	AddText(message, *data);
	const QByteArray flattened = Flattened(message);
	if (!flattened.isEmpty()) {
		data->setData(kMessageMimeType, flattened);
		if (message.what == B_ARCHIVED_OBJECT)
			data->setData(kArchivedObjectMimeType, flattened);
	}
	data->setData(kSourceMimeType, ThisProcess());
	AddColor(message, *data);
	return data;
}

std::unique_ptr<BMessage> MessageFromMimeData(const QMimeData& data)
{
	OfferedData offered(data);
	if (std::unique_ptr<BMessage> message = Unflattened(offered))
		return message;
	const QColor color = offered.Color();
	// An empty text counts as a text: the clipboard may hold one.
	const bool hasText = offered.Answering() && offered.Offers(sTextFormat);
	const QByteArray text = offered.Read(sTextFormat);
	if (!hasText && !color.isValid())
		return nullptr;
	auto message = std::make_unique<BMessage>(B_MIME_DATA);
	if (hasText)
		message->AddData(sTextField, B_MIME_TYPE, text.constData(), text.size());
	if (color.isValid()) {
		const rgb_color rgb =
		    make_color(static_cast<uint8>(color.red()), static_cast<uint8>(color.green()),
		               static_cast<uint8>(color.blue()), static_cast<uint8>(color.alpha()));
		message->AddData(sColorField, B_RGB_COLOR_TYPE, &rgb, sizeof(rgb));
	}
	return message;
}

bool IsFromThisProcess(const QMimeData& data)
{
	return data.hasFormat(kSourceMimeType) && data.data(kSourceMimeType) == ThisProcess();
}
