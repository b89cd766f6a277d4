// Implemented: message to QMimeData (flattened message, source, text, colour) and back; the
// check that data came from this process. Not handled: formats other than text and colour.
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
const QString sUtf8TextType = QStringLiteral("text/plain;charset=utf-8");

QByteArray ThisProcess()
{
	return QSysInfo::machineHostName().toUtf8() + ':' + QByteArray::number(getpid());
}

QByteArray Flattened(const BMessage& message)
{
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
	if (message.FindData(sColorField, B_RGB_COLOR_TYPE, &bytes, &length) != B_OK ||
	    length < static_cast<ssize_t>(sizeof(rgb_color)))
		return;
	const auto* color = static_cast<const rgb_color*>(bytes);
	data.setColorData(QColor(color->red, color->green, color->blue, color->alpha));
}

std::unique_ptr<BMessage> Unflattened(const QMimeData& data)
{
	const QByteArray bytes = data.data(kMessageMimeType);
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
	if (std::unique_ptr<BMessage> message = Unflattened(data))
		return message;
	const bool hasText = data.hasText();
	const QColor color = data.hasColor() ? qvariant_cast<QColor>(data.colorData()) : QColor();
	if (!hasText && !color.isValid())
		return nullptr;
	auto message = std::make_unique<BMessage>(B_MIME_DATA);
	if (hasText) {
		const QByteArray text = data.text().toUtf8();
		message->AddData(sTextField, B_MIME_TYPE, text.constData(), text.size());
	}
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
