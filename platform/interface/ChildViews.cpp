// Implemented: ownership, lookup, and the children's archives.
#include "platform/interface/ChildViews.h"

#include <algorithm>
#include <cstring>

#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"

// Wraps one vector of owning pointers whose order serves lookup by index, search by name and
// archiving alike. Archive writes the children as repeated entries of one message field;
// Instantiate reads them back by index into a separate list that the caller owns.
ChildViews::ChildViews() = default;
ChildViews::~ChildViews() = default;

void ChildViews::Clear()
{
	fViews.clear();
}

void ChildViews::Add(BView* child)
{
	fViews.emplace_back(child);
}

bool ChildViews::Release(BView* child)
{
	auto found =
	    std::find_if(fViews.begin(), fViews.end(),
	                 [child](const std::unique_ptr<BView>& view) { return view.get() == child; });
	if (found == fViews.end())
		return false;
	// Ownership is given up before the erase, which would otherwise delete the view being handed
	// back.
	found->release();
	fViews.erase(found);
	return true;
}

BView* ChildViews::At(int32 index) const
{
	if (index < 0 || index >= Count())
		return nullptr;
	return fViews[index].get();
}

BView* ChildViews::Find(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (const std::unique_ptr<BView>& child : fViews) {
		if (strcmp(child->Name(), name) == 0)
			return child.get();
		// A match deep under one child wins over a later sibling with the same name.
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

status_t ChildViews::Archive(BMessage* into) const
{
	for (const std::unique_ptr<BView>& child : fViews) {
		BMessage archive;
		status_t status = child->Archive(&archive, true);
		if (status == B_OK)
			status = into->AddMessage(kArchiveField, &archive);
		// Children archived before the failure stay in into.
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

ChildViews::List ChildViews::Instantiate(const BMessage* archive)
{
	List views;
	BMessage child;
	for (int32 i = 0; archive != nullptr && archive->FindMessage(kArchiveField, i, &child) == B_OK;
	     ++i) {
		std::unique_ptr<BArchivable> object(instantiate_object(&child));
		// A null object or one of another class fails the cast; object deletes it and the loop
		// goes on to the next index.
		if (auto* view = dynamic_cast<BView*>(object.get())) {
			object.release();
			views.emplace_back(view);
		}
	}
	return views;
}
