// Implemented: the owned message, the target, Invoke posting through the target's looper.
#include "platform/app/BInvoker.h"

#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"

// Holds an owned message and a target, and posts through the looper the target belongs to when
// Invoke runs.
BInvoker::BInvoker(BMessage* message, BHandler* target) : fMessage(message), fTarget(target)
{
}

// Defined here because the header only declares BMessage, and deleting it needs the complete type.
BInvoker::~BInvoker() = default;

uint32 BInvoker::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

status_t BInvoker::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = fMessage.get();
	BHandler* target = InvokeTarget();
	if (message == nullptr || target == nullptr || target->Looper() == nullptr)
		return B_BAD_VALUE;
	return target->Looper()->PostMessage(message, target);
}
