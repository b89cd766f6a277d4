// BLooper: a handler that receives posted messages and dispatches them, one at a time, to
// itself or to one of its handlers.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BHandler.h"

class LooperPort;

// Threading and locking:
//  1. Every looper dispatches on the GUI thread (Qt's main thread); no looper has a thread.
//  2. Lock and Unlock are a recursive lock; the platform holds it while any hook runs.
//  3. PostMessage is safe from any thread: it copies the message into Qt's event queue.
//  4. A message posted while the looper is inside a dispatch (a pop-up menu, a drag) is held
//     back until that dispatch returns, so hooks never re-enter each other.
//  5. A thread that touches a looper or its handlers from outside holds the looper's lock.
class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = nullptr);
	// Reads the name, as BHandler does.
	explicit BLooper(BMessage* archive);
	~BLooper() override;

	bool Lock();
	void Unlock();
	// True when the calling thread holds the lock.
	bool IsLocked() const;

	// Posts a copy of message for handler (the looper itself when null), which must be the
	// looper or one of its handlers when the message is delivered; otherwise it is dropped.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message, BHandler* handler = nullptr);

	// The message being dispatched, or null outside a dispatch.
	BMessage* CurrentMessage() const { return fCurrentMessage; }

	// Routes one message: B_QUIT_REQUESTED for the looper asks QuitRequested and quits when it
	// agrees; everything else goes to the handler's MessageReceived.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual bool QuitRequested();
	// Ends the looper. The base does nothing; windows and the application end themselves.
	virtual void Quit();

	void AddHandler(BHandler* handler);
	void RemoveHandler(BHandler* handler);
	// True for the looper itself and its handlers.
	bool HoldsHandler(const BHandler* handler) const;

private:
	friend class LooperPort;
	friend class QtAccess;

	// Locks, makes message current, dispatches it and restores the previous state.
	void DispatchLocked(BMessage* message, BHandler* handler);

	std::recursive_mutex fLock;
	std::atomic<std::thread::id> fLockOwner{};
	int32 fLockCount = 0;
	BMessage* fCurrentMessage = nullptr;
	int32 fDispatchDepth = 0;
	std::vector<BHandler*> fHandlers;
	std::unique_ptr<LooperPort> fPort;
};
