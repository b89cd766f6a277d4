// Implemented: replicants from drops and archives through the add-on registry and the registry
// of instantiation functions, their handles, moves, removal and archives. Refused: archives
// without "class" or "add_on", signatures not registered, unknown classes, archives the class
// rejects, objects that are not views, dropped archives that are damaged.
#include "platform/shelf/ShelfView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/app/AppDefs.h"
#include "platform/app/ArchiveBounds.h"
#include "platform/app/BArchivable.h"
#include "platform/app/BMessage.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"
#include "platform/shelf/AddOnRegistry.h"
#include "platform/shelf/ShelfDragger.h"

namespace {

constexpr rgb_color sShelfColor = {58, 70, 84, 255};
constexpr size_t kMaxQuoted = 80;
const char* const sReplicantField = "replicant";

// Archive text quoted in a diagnostic: printable characters only, and not too many, so the
// refusal stays one line whatever the archive holds.
std::string Quoted(const char* text)
{
	std::string quoted = "\"";
	// A control byte and each byte of a multi-byte character come out as one '?', so a newline in
	// the archive cannot split the line. At most 80 bytes are taken, and a longer text is cut with
	// no mark.
	for (size_t i = 0; i < kMaxQuoted && text[i] != '\0'; ++i) {
		const unsigned char c = static_cast<unsigned char>(text[i]);
		quoted += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
	}
	return quoted + "\"";
}

void TellRefused(const std::string& reason)
{
	fprintf(stderr, "numilo-shelf: replicant refused: %s\n", reason.c_str());
}

} // namespace

// Watches the drops on the shelf: an archive from another program that cannot be read never
// becomes a message (the platform ignores it), so it is refused here, where it is seen. The
// drop goes on to the view, which ignores it.
class DamagedDropWatcher : public QObject {
protected:
	bool eventFilter(QObject* watched, QEvent* event) override
	{
		if (event->type() == QEvent::Drop) {
			const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
			if (data != nullptr && data->hasFormat(kArchivedObjectMimeType) &&
			    !IsFromThisProcess(*data)) {
				const QByteArray bytes = data->data(kArchivedObjectMimeType);
				BMessage archive;
				if (archive.Unflatten(bytes.constData(), bytes.size()) != B_OK)
					TellRefused("the dropped archive is damaged");
			}
		}
		return QObject::eventFilter(watched, event);
	}
};

ShelfView::ShelfView(BRect frame)
    : BView(frame, "shelf", B_FOLLOW_ALL, B_WILL_DRAW),
      fDropWatcher(std::make_unique<DamagedDropWatcher>())
{
	SetViewColor(sShelfColor);
}

// The filter comes off while the watcher still exists: fDropWatcher is destroyed only after this
// body has run.
ShelfView::~ShelfView()
{
	if (QWidget* widget = QtAccess::Widget(this))
		widget->removeEventFilter(fDropWatcher.get());
}

void ShelfView::AttachedToWindow()
{
	if (QWidget* widget = QtAccess::Widget(this)) {
		// Removing a filter that is not installed does nothing, so the first attachment works too,
		// and a repeated one still leaves the watcher installed once.
		widget->removeEventFilter(fDropWatcher.get());
		widget->installEventFilter(fDropWatcher.get());
	}
}

void ShelfView::MessageReceived(BMessage* message)
{
	// Every dropped message ends in this branch, hosted or not, so a drop can never act as a
	// kMsgRemoveReplicant.
	if (message->WasDropped()) {
		// Drops from this process come from a replicant's own drags and are not archives to host.
		if (message->what == B_ARCHIVED_OBJECT && message->IsSourceRemote())
			AddReplicant(message, ConvertFromScreen(message->DropPoint()));
		return;
	}
	// The message carries an id rather than a pointer. A request that arrives after its replicant
	// is gone finds nothing and is ignored.
	if (message->what == kMsgRemoveReplicant) {
		int32 id = 0;
		if (message->FindInt32("replicant", &id) == B_OK) {
			if (BView* replicant = FindReplicant(id))
				RemoveReplicant(replicant);
		}
		return;
	}
	BView::MessageReceived(message);
}

// The view is first adopted at its archived place and then moved, so one successful call runs
// fChanged twice.
BView* ShelfView::AddReplicant(BMessage* archive, BPoint where)
{
	BView* replicant = AddReplicant(archive);
	if (replicant != nullptr)
		MoveReplicant(replicant, where);
	return replicant;
}

BView* ShelfView::AddReplicant(BMessage* archive)
{
	if (archive == nullptr) {
		Refuse("archive", "no archive");
		return nullptr;
	}
	const char* className = nullptr;
	if (archive->FindString("class", &className) != B_OK) {
		Refuse("class", "the archive names no class");
		return nullptr;
	}
	const char* signature = nullptr;
	if (archive->FindString("add_on", &signature) != B_OK) {
		Refuse("add_on", "the archive of " + Quoted(className) + " names no add-on");
		return nullptr;
	}
	// Checked before the add-on is loaded: loading runs its initialisers.
	ArchiveCost cost;
	// The cost measured here is used again below: WithinShelfBounds checks it against what the
	// shelf has left, and Origin keeps it so that removal gives back exactly what was added.
	if (!archive_within_bounds(archive, &cost)) {
		Refuse("bounds", "the archive of " + Quoted(className) +
		                     " holds more views or larger ones than a replicant may");
		return nullptr;
	}
	if (!WithinShelfBounds(cost)) {
		Refuse("full", "the shelf is full: " + Quoted(className) + " would pass its bounds");
		return nullptr;
	}
	if (!validate_instantiation(archive, className)) {
		Refuse("validate", "the archive is not one of " + Quoted(className));
		return nullptr;
	}
	std::string error;
	if (LoadAddOn(signature, &error) != B_OK) {
		Refuse("load", Quoted(signature) + ": " + error);
		return nullptr;
	}
	// Looked up only after the add-on is loaded, so that a class registered by the add-on's own
	// initialisers is found.
	const instantiation_func instantiate = find_instantiation_func(className);
	if (instantiate == nullptr) {
		Refuse("unknown", "unknown class " + Quoted(className) + " in add-on " + Quoted(signature));
		return nullptr;
	}
	// The pointer owns the object until it is known to be a view, so the refusal below destroys an
	// object of another kind.
	std::unique_ptr<BArchivable> object(instantiate(archive));
	if (object == nullptr) {
		Refuse("rebuild", Quoted(className) + " could not be rebuilt from its archive");
		return nullptr;
	}
	auto* view = dynamic_cast<BView*>(object.get());
	if (view == nullptr) {
		Refuse("view", Quoted(className) + " is not a view");
		return nullptr;
	}
	// Ownership passes to the shelf here. Origin copies the signature into a string of its own, so
	// it does not depend on the archive later.
	object.release();
	return Adopt(view, {cost, signature});
}

// The kind is kept as a bare pointer until TellRefusals runs, so callers must pass text that lives
// that long, such as a literal. Kinds are compared by content, and only the first reason of each
// is stored.
void ShelfView::Refuse(const char* kind, const std::string& reason)
{
	if (!fCountingRefusals) {
		TellRefused(reason);
		return;
	}
	auto alike = std::find_if(fRefusals.begin(), fRefusals.end(),
	                          [kind](const Refusals& refusals) { return strcmp(refusals.kind, kind) == 0; });
	if (alike == fRefusals.end())
		fRefusals.push_back({kind, 1, reason});
	else
		++alike->count;
}

void ShelfView::TellRefusals()
{
	for (const Refusals& refusals : fRefusals) {
		// Three refusals of one kind give the first reason followed by "(and 2 more refused
		// alike)".
		if (refusals.count == 1)
			TellRefused(refusals.first);
		else
			TellRefused(refusals.first + " (and " + std::to_string(refusals.count - 1) +
			            " more refused alike)");
	}
	fRefusals.clear();
}

// The shelf's replicants together keep to the bounds of one archive, as a window of views.
bool ShelfView::WithinShelfBounds(const ArchiveCost& added) const
{
	// The count is compared strictly because the new replicant is not in it yet. Views and area
	// are compared with what remains instead of being summed, so a huge cost cannot overflow;
	// fCost stays within the limits because Adopt runs only after this check.
	return CountReplicants() < kMaxChildViews &&
	       added.views <= kMaxArchivedViews - fCost.views &&
	       added.area <= kMaxArchivedArea - fCost.area;
}

// Takes over a view that has passed the checks in AddReplicant. It is placed inside the shelf
// before it becomes a child, and recorded before ReplicantsChanged, so that the callback already
// finds it in the list.
BView* ShelfView::Adopt(BView* view, const Origin& origin)
{
	fCost.views += origin.cost.views;
	fCost.area += origin.cost.area;
	// Ids only grow and are not reused after a removal, so an old id cannot name a newer
	// replicant.
	const int32 id = fNextId++;
	view->MoveTo(KeptInside(view, view->Frame().LeftTop()));
	AddChild(view);
	view->AddChild(new ShelfDragger(view, this, id));
	fReplicants.push_back({id, view, origin});
	ReplicantsChanged();
	return view;
}

void ShelfView::RemoveReplicant(BView* replicant)
{
	auto found = std::find_if(fReplicants.begin(), fReplicants.end(),
	                          [replicant](const Replicant& r) { return r.view == replicant; });
	// A view that is not a replicant of this shelf is left alone, neither removed nor deleted.
	if (found == fReplicants.end())
		return;
	// The cost is read before the erase, which invalidates the iterator. The record goes before
	// the view is deleted, so no lookup can return a destroyed view.
	fCost.views -= found->origin.cost.views;
	fCost.area -= found->origin.cost.area;
	fReplicants.erase(found);
	if (RemoveChild(replicant))
		delete replicant;
	ReplicantsChanged();
}

void ShelfView::MoveReplicant(BView* replicant, BPoint where)
{
	replicant->MoveTo(KeptInside(replicant, where));
	ReplicantsChanged();
}

void ShelfView::ReplicantsChanged() const
{
	if (fChanged)
		fChanged();
}

// With bounds.right at 799 and a replicant of width 100, maxLeft is 699: an x of 750 becomes 699
// and one of -20 becomes 0. A replicant larger than the shelf gets a limit of 0 and sits at the
// left or top edge; without that floor std::clamp would get an upper limit below its lower one,
// which it does not allow.
BPoint ShelfView::KeptInside(BView* replicant, BPoint where) const
{
	const BRect bounds = Bounds();
	const float maxLeft = std::max(0.0f, bounds.right - replicant->Frame().Width());
	const float maxTop = std::max(0.0f, bounds.bottom - replicant->Frame().Height());
	return BPoint(std::clamp(where.x, 0.0f, maxLeft), std::clamp(where.y, 0.0f, maxTop));
}

// Indexes follow the order of adding and shift down after a removal, unlike ids.
BView* ShelfView::ReplicantAt(int32 index) const
{
	if (index < 0 || index >= CountReplicants())
		return nullptr;
	return fReplicants[static_cast<size_t>(index)].view;
}

BView* ShelfView::FindReplicant(int32 id) const
{
	for (const Replicant& replicant : fReplicants) {
		if (replicant.id == id)
			return replicant.view;
	}
	return nullptr;
}

status_t ShelfView::ArchiveReplicants(BMessage* into) const
{
	for (const Replicant& replicant : fReplicants) {
		BMessage archive(B_ARCHIVED_OBJECT);
		// Stays an error unless a ShelfDragger is found among the children, since the archive is
		// made through the handle. The first failure ends the whole call, and into may then
		// already hold the archives of earlier replicants.
		status_t status = B_ERROR;
		for (int32 i = 0; i < replicant.view->CountChildren(); ++i) {
			if (auto* handle = dynamic_cast<ShelfDragger*>(replicant.view->ChildAt(i)))
				status = handle->ArchiveTarget(&archive);
		}
		// A class that does not name its add-on comes back through the one it came from.
		type_code type = 0;
		if (status == B_OK && archive.GetInfo("add_on", &type) != B_OK)
			status = archive.AddString("add_on", replicant.origin.addOn.c_str());
		if (status != B_OK)
			return status;
		if (const status_t added = into->AddMessage(sReplicantField, &archive); added != B_OK)
			return added;
	}
	for (const BMessage& archive : fAwaitingAddOn) {
		if (const status_t added = into->AddMessage(sReplicantField, &archive); added != B_OK)
			return added;
	}
	return B_OK;
}

// Failures are remembered only during a restore and forgotten at its end, so a later drop searches
// again and can find an add-on installed meanwhile.
status_t ShelfView::LoadAddOn(const char* signature, std::string* error)
{
	if (const auto failed = fFailedLoads.find(signature); failed != fFailedLoads.end()) {
		*error = failed->second.error;
		return failed->second.status;
	}
	const status_t status = load_add_on(signature, error);
	if (status != B_OK && fCountingRefusals)
		fFailedLoads.emplace(signature, FailedLoad{status, *error});
	return status;
}

// Asked after AddReplicant has refused an archive. If loading was what failed, the answer comes
// from fFailedLoads without a second search; if the add-on loads, the result is false and the
// archive is not kept.
bool ShelfView::AddOnMissing(const BMessage& archive)
{
	const char* signature = nullptr;
	if (archive.FindString("add_on", &signature) != B_OK)
		return false;
	std::string error;
	const status_t status = LoadAddOn(signature, &error);
	return status == B_ENTRY_NOT_FOUND || status == B_ERROR;
}

int32 ShelfView::RestoreReplicants(const BMessage& shelf)
{
	// This flag makes Refuse collect its reasons and LoadAddOn remember its failures, so it must
	// be set before the first archive is tried.
	fCountingRefusals = true;
	int32 restored = 0;
	int32 dropped = 0;
	BMessage archive;
	for (int32 i = 0; shelf.FindMessage(sReplicantField, i, &archive) == B_OK; ++i) {
		// Each success runs fChanged, if set, while later archives are neither on the shelf nor in
		// fAwaitingAddOn. A callback that stores the shelf at that moment would store only part of
		// it.
		if (AddReplicant(&archive) != nullptr) {
			++restored;
		} else if (AddOnMissing(archive)) {
			// Starting from an empty queue, 35 archives with a missing add-on leave the last 32
			// waiting and count 3 as dropped.
			if (static_cast<int32>(fAwaitingAddOn.size()) == kMaxAwaitingAddOn) {
				fAwaitingAddOn.pop_front();
				++dropped;
			}
			fAwaitingAddOn.push_back(archive);
		}
	}
	fCountingRefusals = false;
	fFailedLoads.clear();
	TellRefusals();
	if (dropped > 0)
		fprintf(stderr,
		        "numilo-shelf: %d stored replicants whose add-on is missing were dropped, the "
		        "oldest first; %d are kept\n",
		        dropped, kMaxAwaitingAddOn);
	return restored;
}
