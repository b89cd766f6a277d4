// Implemented: the system clipboard through QClipboard: text/plain both ways (UTF-8 bytes in
// the message), application/x-color as "RGBColor" both ways, other MIME fields on commit.
#include "platform/app/BClipboard.h"

#include "platform/interface/GraphicsDefs.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

const char* const sTextField = "text/plain";
const char* const sColorField = "RGBColor";
const char* const sColorFormat = "application/x-color";

bool ClipboardReachable()
{
	return qApp != nullptr && QThread::currentThread() == qApp->thread();
}

// A colour as Qt offers it, or as the desktop's raw form: red, green, blue and alpha as four
// 16-bit numbers in the machine's byte order.
QColor ColorOf(const QMimeData& mime)
{
	const QColor color = qvariant_cast<QColor>(mime.colorData());
	if (color.isValid())
		return color;
	const QByteArray raw = mime.data(QLatin1String(sColorFormat));
	if (raw.size() != 4 * sizeof(quint16))
		return {};
	quint16 channels[4];
	memcpy(channels, raw.constData(), sizeof(channels));
	return QColor::fromRgba64(channels[0], channels[1], channels[2], channels[3]);
}

void ReadMimeData(const QMimeData* mime, BMessage& data)
{
	data = BMessage(B_MIME_DATA);
	if (mime == nullptr)
		return;
	if (mime->hasText()) {
		const QByteArray text = mime->text().toUtf8();
		data.AddData(sTextField, B_MIME_TYPE, text.constData(), text.size());
	}
	if (mime->hasColor()) {
		const QColor color = ColorOf(*mime);
		if (color.isValid()) {
			const rgb_color rgb =
			    make_color(color.red(), color.green(), color.blue(), color.alpha());
			data.AddData(sColorField, B_RGB_COLOR_TYPE, &rgb, sizeof(rgb));
		}
	}
}

std::unique_ptr<QMimeData> MakeMimeData(const BMessage& data)
{
	auto mime = std::make_unique<QMimeData>();
	const char* name;
	for (int32 i = 0; data.GetInfo(B_MIME_TYPE, i, &name, nullptr) == B_OK; i++) {
		const void* bytes;
		ssize_t size;
		if (data.FindData(name, B_MIME_TYPE, &bytes, &size) != B_OK)
			continue;
		const QByteArray content(static_cast<const char*>(bytes), size);
		if (qstrcmp(name, sTextField) == 0)
			mime->setText(QString::fromUtf8(content));
		else
			mime->setData(QString::fromUtf8(name), content);
	}
	const void* bytes;
	ssize_t size;
	if (data.FindData(sColorField, B_RGB_COLOR_TYPE, &bytes, &size) == B_OK &&
	    size >= ssize_t(sizeof(rgb_color))) {
		const auto* rgb = static_cast<const rgb_color*>(bytes);
		mime->setColorData(QColor(rgb->red, rgb->green, rgb->blue, rgb->alpha));
	}
	return mime;
}

BClipboard sSystemClipboard;

} // namespace

BClipboard* be_clipboard = &sSystemClipboard;

bool BClipboard::Lock()
{
	if (!ClipboardReachable())
		return false;
	if (fLockCount++ == 0)
		ReadMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), fData);
	return true;
}

void BClipboard::Unlock()
{
	if (fLockCount > 0)
		fLockCount--;
}

status_t BClipboard::Clear()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fData = BMessage();
	return B_OK;
}

status_t BClipboard::Commit()
{
	if (!IsLocked() || !ClipboardReachable())
		return B_NOT_ALLOWED;
	QGuiApplication::clipboard()->setMimeData(MakeMimeData(fData).release(), QClipboard::Clipboard);
	return B_OK;
}

BMessage* BClipboard::Data()
{
	return IsLocked() ? &fData : nullptr;
}
