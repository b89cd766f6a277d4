// BArchivable: objects that write themselves into a message (an archive) and are rebuilt from
// one through a registry of instantiation functions keyed by class name.
#pragma once

#include "platform/support/SupportDefs.h"

class BMessage;

// An archive names its class in the string field "class". BArchivable::Archive adds the name
// of the most derived class of the object (its C++ name, namespaces included) as the field's
// first item; a subclass that adds the name again leaves a second, equal item, which changes
// nothing. Subclasses call their base's Archive first and then add their own fields.
//
// A class that can be rebuilt defines `static BArchivable* Instantiate(BMessage* archive)`,
// which checks the archive with validate_instantiation and returns a new object or null, and
// registers it at namespace scope in its source file:
//
//   static BArchivableRegistrar sRegistrar("CalcView", CalcView::Instantiate);
//
// A class registered from a static library must be linked in through some other reference to
// its object file; a registrar alone does not pull it in.
class BArchivable {
public:
	BArchivable() = default;
	// The base reads nothing from the archive.
	explicit BArchivable(BMessage* archive);
	virtual ~BArchivable() = default;

	virtual status_t Archive(BMessage* into, bool deep = true) const;
	// The base cannot be rebuilt: always null.
	static BArchivable* Instantiate(BMessage* archive);
};

using instantiation_func = BArchivable* (*)(BMessage* archive);

// Registers func under className when constructed (at static initialisation). A later
// registration of the same name replaces the earlier one.
class BArchivableRegistrar {
public:
	BArchivableRegistrar(const char* className, instantiation_func func);
};

// Registers or looks up an instantiation function; null when none is registered.
void register_instantiation_func(const char* className, instantiation_func func);
instantiation_func find_instantiation_func(const char* className);

// Rebuilds the object that archive describes: the first item of "class" that names a
// registered class selects the function. Null when no item does or the function fails. The
// caller owns the result.
BArchivable* instantiate_object(BMessage* archive);

// True when archive is not null, one of the items of its "class" field equals className, and
// it keeps to the bounds of ArchiveBounds.h (so every Instantiate refuses an archive of views
// beyond them, as it refuses a damaged one).
bool validate_instantiation(BMessage* archive, const char* className);
