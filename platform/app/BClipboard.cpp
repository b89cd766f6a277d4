// Implemented: the system clipboard through QClipboard, with the same mapping as drag and drop:
// our own data comes back whole (the flattened message), other programs' text/plain and
// application/x-color arrive as "text/plain" and "RGBColor", and those two fields are what
// other programs get from us.
#include "platform/app/BClipboard.h"

#include "platform/qt/MimeMapping.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

namespace {

// QClipboard needs a GUI application and its thread.
bool ClipboardReachable()
{
	const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
	return application != nullptr && QThread::currentThread() == application->thread();
}

BClipboard sSystemClipboard;

} // namespace

BClipboard* be_clipboard = &sSystemClipboard;

bool BClipboard::Lock()
{
	if (!ClipboardReachable())
		return false;
	if (fLockCount++ == 0) {
		const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
		std::unique_ptr<BMessage> data = offered ? MessageFromMimeData(*offered) : nullptr;
		fData = data ? std::move(*data) : BMessage();
	}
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
	QGuiApplication::clipboard()->setMimeData(MimeDataFromMessage(fData).release(),
	                                          QClipboard::Clipboard);
	return B_OK;
}

BMessage* BClipboard::Data()
{
	return IsLocked() ? &fData : nullptr;
}
