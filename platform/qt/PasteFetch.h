// PasteFetch: a window's pastes, read before the view sees them. Where another X program owns
// the clipboard, B_PASTE is held while a worker thread reads the clipboard (SelectionReader),
// and everything else for the window that comes meanwhile is held behind it in order; once the
// content has arrived, or the owner has been given up on, B_PASTE is dispatched with that
// content staged in be_clipboard, then the held messages follow. Quit requests are never held,
// and a quit gives up the fetch, so that what was held is not lost with the window.
#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <thread>

#include "platform/app/BMessage.h"

class BHandler;
class BWindow;

class PasteFetch : public QObject {
public:
	explicit PasteFetch(BWindow* window);
	// Gives up a fetch that is still running.
	~PasteFetch() override;
	PasteFetch(const PasteFetch&) = delete;
	PasteFetch& operator=(const PasteFetch&) = delete;

	// Takes a message on its way to handler (the window or one of its views): a paste that must
	// be fetched first, or anything but a quit request while one is. False: dispatch it now.
	bool Intercept(const BMessage& message, BHandler* handler);
	// Gives up every paste still to be fetched, as if its owner had not answered, and
	// dispatches what was held behind it: keys typed meanwhile reach the view before the
	// program ends.
	void GiveUp();

private:
	struct Held {
		BMessage message;
		BHandler* handler;
	};

	// True where the clipboard belongs to another X program, which might not answer.
	static bool MustFetch();
	void Start();
	// The worker's content for fetch number fetch; a fetch given up meanwhile is passed over.
	void Finish(uint64_t fetch, BMessage content);
	void DispatchPaste(BMessage content);
	// Stops the worker, if one runs, and readies the cancel signal for the next one.
	void Cancel();
	// Dispatches the held messages in order, up to the next paste that must be fetched.
	void Release();
	void Dispatch(Held& held);

	BWindow* fWindow;
	// The front is the paste being fetched, when one is.
	std::deque<Held> fHeld;
	std::thread fWorker;
	uint64_t fFetch = 0;
	int fCancelFd = -1;
};
