// BHandler: an object that receives messages through MessageReceived, inside the looper that
// holds it (its window for a view, the application for itself).
#pragma once

#include <string>

#include "platform/app/BArchivable.h"

class BLooper;
class BMessage;

class BHandler : public BArchivable {
public:
	explicit BHandler(const char* name = nullptr);
	// Reads the name from "_name".
	explicit BHandler(BMessage* archive);
	~BHandler() override;

	// Adds "_name" when the handler has one.
	status_t Archive(BMessage* into, bool deep = true) const override;

	// The default passes the message on to the next handler, if there is one.
	virtual void MessageReceived(BMessage* message);

	const char* Name() const { return fName.c_str(); }

	// The looper that dispatches to this handler; null while it belongs to none.
	BLooper* Looper() const { return fLooper; }

	// Where MessageReceived sends what it does not handle: a view's parent view or window.
	void SetNextHandler(BHandler* handler) { fNextHandler = handler; }

protected:
	// For the platform: set when the handler joins or leaves a looper.
	void SetLooper(BLooper* looper) { fLooper = looper; }

private:
	friend class BLooper;

	std::string fName;
	BLooper* fLooper = nullptr;
	BHandler* fNextHandler = nullptr;
};
