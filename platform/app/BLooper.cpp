// Implemented: the recursive looper lock with its owner, posting through the looper's port,
// dispatch with the current message set, the looper's handler list.
#include "platform/app/BLooper.h"

#include <algorithm>
#include <cassert>

#include "platform/app/BMessage.h"
#include "platform/qt/LooperPort.h"

// Keeps a looper's lock, handler list and dispatch state. PostMessage hands messages to fPort;
// DispatchLocked runs DispatchMessage with the lock held and the message current. Handlers are
// kept as plain pointers and are not owned.
BLooper::BLooper(const char* name) : BHandler(name), fPort(std::make_unique<LooperPort>(this))
{
	SetLooper(this);
}

BLooper::BLooper(BMessage* archive) : BHandler(archive), fPort(std::make_unique<LooperPort>(this))
{
	SetLooper(this);
}

BLooper::~BLooper()
{
	// Handlers may outlive the looper, so their pointers back to it are cleared.
	for (BHandler* handler : fHandlers)
		handler->SetLooper(nullptr);
}

bool BLooper::Lock()
{
	fLock.lock();
	if (fLockCount++ == 0)
		fLockOwner = std::this_thread::get_id();
	return true;
}

void BLooper::Unlock()
{
	assert(IsLocked() && "Unlock called by a thread that does not hold the looper's lock");
	// The owner is cleared before the mutex is released; afterwards it could wipe out the id that
	// the next owner has just stored.
	if (--fLockCount == 0)
		fLockOwner = std::thread::id();
	fLock.unlock();
}

bool BLooper::IsLocked() const
{
	// Reads the atomic owner without taking the mutex, so asking never blocks.
	return fLockOwner == std::this_thread::get_id();
}

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	fPort->Post(*message, handler);
	return B_OK;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == nullptr)
		handler = this;
	if (handler == this && message->what == B_QUIT_REQUESTED) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

bool BLooper::QuitRequested()
{
	return true;
}

void BLooper::Quit()
{
}

void BLooper::AddHandler(BHandler* handler)
{
	assert(handler != nullptr && handler != this && "AddHandler needs another handler");
	if (HoldsHandler(handler))
		return;
	fHandlers.push_back(handler);
	handler->SetLooper(this);
}

void BLooper::RemoveHandler(BHandler* handler)
{
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (found == fHandlers.end())
		return;
	fHandlers.erase(found);
	handler->SetLooper(nullptr);
}

bool BLooper::HoldsHandler(const BHandler* handler) const
{
	return handler == this ||
	       std::find(fHandlers.begin(), fHandlers.end(), handler) != fHandlers.end();
}

void BLooper::DispatchLocked(BMessage* message, BHandler* handler)
{
	Lock();
	// Dispatches can nest, so the outer message is kept and becomes current again when the inner
	// one returns.
	BMessage* previous = fCurrentMessage;
	fCurrentMessage = message;
	++fDispatchDepth;
	DispatchMessage(message, handler);
	--fDispatchDepth;
	fCurrentMessage = previous;
	// Read while the lock still guards the depth; held-back messages are released only after the
	// outermost dispatch has unlocked.
	const bool outermost = fDispatchDepth == 0;
	Unlock();
	if (outermost)
		fPort->ReleaseHeldBack();
}
