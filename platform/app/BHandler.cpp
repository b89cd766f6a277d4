// Implemented: the handler's name, archived as "_name"; the next-handler chain that unhandled
// messages follow.
#include "platform/app/BHandler.h"

#include "platform/app/BMessage.h"

namespace {

// Stores a handler's name, carries it through archiving, and by default forwards messages along
// the chain of next handlers.
const char* const sNameField = "_name";

}

BHandler::BHandler(const char* name) : fName(name != nullptr ? name : "")
{
}

BHandler::BHandler(BMessage* archive) : BArchivable(archive)
{
	const char* name = nullptr;
	if (archive != nullptr && archive->FindString(sNameField, &name) == B_OK)
		fName = name;
}

BHandler::~BHandler() = default;

status_t BHandler::Archive(BMessage* into, bool deep) const
{
	status_t status = BArchivable::Archive(into, deep);
	// An unnamed handler adds no field, and the archive constructor then leaves fName empty, so
	// the name survives the round trip.
	if (status != B_OK || fName.empty())
		return status;
	return into->AddString(sNameField, fName.c_str());
}

void BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr)
		fNextHandler->MessageReceived(message);
}

