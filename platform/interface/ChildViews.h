// ChildViews: the views a window or a view owns, in the order they were added, and their part
// of the owner's archive: one deep archive per child, in the field kArchiveField.
#pragma once

#include <memory>
#include <vector>

#include "platform/support/SupportDefs.h"

class BMessage;
class BView;

class ChildViews {
public:
	using List = std::vector<std::unique_ptr<BView>>;
	static constexpr const char* kArchiveField = "_views";

	ChildViews();
	~ChildViews();
	ChildViews(const ChildViews&) = delete;
	ChildViews& operator=(const ChildViews&) = delete;

	// Takes ownership of child.
	void Add(BView* child);
	// Gives ownership of child back to the caller; false when it is not one of these views.
	bool Release(BView* child);
	void Clear();

	int32 Count() const { return static_cast<int32>(fViews.size()); }
	BView* At(int32 index) const;
	// The first view named name among these views and their descendants, depth first.
	BView* Find(const char* name) const;

	List::const_iterator begin() const { return fViews.begin(); }
	List::const_iterator end() const { return fViews.end(); }

	// Adds each child's deep archive to into; the first failure ends it and is returned.
	status_t Archive(BMessage* into) const;
	// The views rebuilt from the child archives of archive, in order; archives that do not
	// rebuild a view are skipped.
	static List Instantiate(const BMessage* archive);

private:
	List fViews;
};
