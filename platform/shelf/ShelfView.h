// ShelfView: the view that fills the shelf's window; it takes archived views dropped from other
// programs and hosts them as replicants, each with a handle of its own.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/ArchiveBounds.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"

class DamagedDropWatcher;

// A replicant is rebuilt from an archive (a B_ARCHIVED_OBJECT message) by way of its "class"
// and "add_on" fields: the add-on registered for the "add_on" signature is loaded (see
// AddOnRegistry.h), and the function registered for "class" rebuilds the view once
// validate_instantiation accepts the archive. Every archive that cannot be rebuilt so is
// refused with one line on standard error, and the shelf goes on with the others; so is a
// dropped archive that is damaged, one beyond the bounds of ArchiveBounds.h, and one that would
// take the shelf beyond them: its replicants together keep to the bounds of one archive, and
// there are at most kMaxChildViews of them.
class ShelfView : public BView {
public:
	// Archives kept for an add-on that is missing: enough for every replicant of an add-on that
	// is away during an update, few enough that a file full of them costs nothing at start.
	static constexpr int32 kMaxAwaitingAddOn = 32;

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
	// The archives RestoreReplicants keeps for an add-on that is missing.
	int32 CountAwaitingAddOn() const { return static_cast<int32>(fAwaitingAddOn.size()); }
	// Called after each change of the replicants: one added, moved or removed.
	void SetReplicantsChanged(std::function<void()> changed) { fChanged = std::move(changed); }

	// Adds each replicant's archive, without its handle, as one "replicant" message, in the
	// order they were added, then the archives RestoreReplicants kept for a missing add-on.
	status_t ArchiveReplicants(BMessage* into) const;
	// Adds a replicant for each "replicant" message of shelf; returns how many came back. An
	// archive refused only because its add-on is not there now (not registered, or its library
	// does not load) is kept, unshown, and stored again: a replicant outlives an add-on that is
	// away for a while, as during an update. Only the newest kMaxAwaitingAddOn are kept; the
	// older ones are dropped with one line on standard error. Refusals are told one line a
	// kind: the first of the kind, with the number refused alike where there are more.
	int32 RestoreReplicants(const BMessage& shelf);

private:
	// What a replicant was rebuilt from: its cost against the bounds, and its add-on.
	struct Origin {
		ArchiveCost cost;
		std::string addOn;
	};
	struct Replicant {
		int32 id;
		BView* view;
		Origin origin;
	};
	// A search for an add-on that failed while replicants are restored.
	struct FailedLoad {
		status_t status;
		std::string error;
	};
	// The refusals of one kind while replicants are restored.
	struct Refusals {
		const char* kind;
		int32 count;
		std::string first;
	};

	// Tells why an archive was refused, or counts it while replicants are restored; kind names
	// the check that refused it.
	void Refuse(const char* kind, const std::string& reason);
	void TellRefusals();
	// load_add_on, looking up each signature that failed once per restore, so that many
	// replicants of one missing add-on cost one search of the add-on directories.
	status_t LoadAddOn(const char* signature, std::string* error);
	// True when the archive names a valid signature whose add-on is not registered or does not
	// load: a state that may pass, unlike a damaged archive or an unknown class.
	bool AddOnMissing(const BMessage& archive);

	BView* Adopt(BView* view, const Origin& origin);
	bool WithinShelfBounds(const ArchiveCost& added) const;
	BPoint KeptInside(BView* replicant, BPoint where) const;
	BView* FindReplicant(int32 id) const;
	void ReplicantsChanged() const;

	std::vector<Replicant> fReplicants;
	std::deque<BMessage> fAwaitingAddOn;
	ArchiveCost fCost;
	int32 fNextId = 1;
	std::unique_ptr<DamagedDropWatcher> fDropWatcher;
	std::function<void()> fChanged;
	bool fCountingRefusals = false;
	std::vector<Refusals> fRefusals;
	std::map<std::string, FailedLoad> fFailedLoads;
};
