// Implemented: the system clipboard through QClipboard, with the same mapping as drag and drop:
// our own data comes back whole (the flattened message), other programs' text/plain and
// application/x-color arrive as "text/plain" and "RGBColor", and those two fields are what
// other programs get from us. The clipboard is read only when Data is asked for without a Clear
// before it, and a paste's content can be fetched ahead (PasteFetch) and staged here.
#include "platform/app/BClipboard.h"

#include "platform/qt/MimeMapping.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <utility>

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
		fRead = std::exchange(fHasStaged, false);
		fData = fRead ? std::move(fStaged) : BMessage();
		fStaged = BMessage();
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
	fRead = true;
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
	if (!IsLocked())
		return nullptr;
	if (!fRead) {
		fRead = true;
		const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
		std::unique_ptr<BMessage> data = offered ? MessageFromMimeData(*offered) : nullptr;
		if (data)
			fData = std::move(*data);
	}
	return &fData;
}

void BClipboard::Stage(BMessage data)
{
	fStaged = std::move(data);
	fHasStaged = true;
}

void BClipboard::Unstage()
{
	fStaged = BMessage();
	fHasStaged = false;
}
