// BInvoker: an object that sends a message to a target when it is used: a control when it is
// pressed or toggled, a menu item when it is chosen.
#pragma once

#include <memory>

#include "platform/support/SupportDefs.h"

class BHandler;
class BMessage;

class BInvoker {
public:
	// Takes ownership of message (which may be null).
	BInvoker(BMessage* message, BHandler* target);
	virtual ~BInvoker();

	BMessage* Message() const { return fMessage.get(); }
	uint32 Command() const;

	BHandler* Target() const { return fTarget; }

	// Posts a copy of message (the invoker's own when null) to the target's looper for the
	// target. B_BAD_VALUE without a message, B_BAD_VALUE without a target in a looper.
	virtual status_t Invoke(BMessage* message = nullptr);

protected:
	// Where Invoke sends; the base gives Target().
	virtual BHandler* InvokeTarget() const { return fTarget; }

private:
	std::unique_ptr<BMessage> fMessage;
	BHandler* fTarget;
};
