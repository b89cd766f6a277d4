// Implemented: the held work and the first frame's flag, posted to Qt's event loop once.
#include "platform/qt/AfterFirstFrame.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Work handed in before the first frame waits in sHeld until FirstFrameShown posts it in order;
// later work is posted directly. Flag and list share sLock, so no work is added to the list after
// it was emptied.
std::mutex sLock;
bool sShown = false;
std::vector<std::function<void()>> sHeld;

void Post(std::function<void()> work)
{
	QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

void RunAfterFirstFrame(std::function<void()> work)
{
	std::unique_lock lock(sLock);
	if (QCoreApplication::instance() == nullptr) {
		// Unlocked first, since work may itself call RunAfterFirstFrame and the mutex is not
		// recursive.
		lock.unlock();
		work();
	} else if (sShown) {
		Post(std::move(work));
	} else {
		sHeld.push_back(std::move(work));
	}
}

void FirstFrameShown()
{
	std::lock_guard lock(sLock);
	if (sShown)
		return;
	sShown = true;
	for (std::function<void()>& work : sHeld)
		Post(std::move(work));
	sHeld.clear();
}
