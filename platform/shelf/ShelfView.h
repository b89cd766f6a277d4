// ShelfView: the view that fills the shelf's window; it takes archived views dropped from other
// programs and hosts them as replicants, each with a handle of its own.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"

class DamagedDropWatcher;

// A replicant is rebuilt from an archive (a B_ARCHIVED_OBJECT message) by way of its "class"
// and "add_on" fields: the add-on registered for the "add_on" signature is loaded (see
// AddOnRegistry.h), and the function registered for "class" rebuilds the view once
// validate_instantiation accepts the archive. Every archive that cannot be rebuilt so is
// refused with one line on standard error, and the shelf goes on with the others; so is a
// dropped archive that is damaged.
class ShelfView : public BView {
public:
	explicit ShelfView(BRect frame);
	~ShelfView() override;

	// Drops of archived objects from other programs become replicants at the drop point;
	// kMsgRemoveReplicant removes one.
	void MessageReceived(BMessage* message) override;
	void AttachedToWindow() override;

	// Rebuilds the view of archive with its top-left corner at where (this view's
	// coordinates), kept inside the shelf. Null after the line on standard error.
	BView* AddReplicant(BMessage* archive, BPoint where);
	// The same at the place the archive's frame gives.
	BView* AddReplicant(BMessage* archive);
	// Destroys the replicant with its handle.
	void RemoveReplicant(BView* replicant);
	// Moves the replicant's top-left corner to where, kept inside the shelf.
	void MoveReplicant(BView* replicant, BPoint where);

	int32 CountReplicants() const { return static_cast<int32>(fReplicants.size()); }
	BView* ReplicantAt(int32 index) const;

	// Adds each replicant's archive, without its handle, as one "replicant" message, in the
	// order they were added, then the archives RestoreReplicants kept for a missing add-on.
	status_t ArchiveReplicants(BMessage* into) const;
	// Adds a replicant for each "replicant" message of shelf; returns how many came back. An
	// archive refused only because its add-on is not there now (not registered, or its library
	// does not load) is kept, unshown, and stored again: a replicant outlives an add-on that is
	// away for a while, as during an update.
	int32 RestoreReplicants(const BMessage& shelf);

private:
	struct Replicant {
		int32 id;
		BView* view;
	};

	BView* Adopt(BView* view);
	BPoint KeptInside(BView* replicant, BPoint where) const;
	BView* FindReplicant(int32 id) const;

	std::vector<Replicant> fReplicants;
	std::vector<BMessage> fAwaitingAddOn;
	int32 fNextId = 1;
	std::unique_ptr<DamagedDropWatcher> fDropWatcher;
};
