// Implemented: the walk over an archive's child archives that counts views, levels and frames.
#include "platform/app/ArchiveBounds.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/interface/ChildViews.h"

namespace {

// The frame field of BView's and BWindow's archives.
const char* const sFrameField = "_frame";

// A frame that is missing or not a real rectangle is not used when rebuilding and costs
// nothing here.
bool AddFrame(const BMessage& archive, ArchiveCost* cost)
{
	BRect frame;
	if (archive.FindRect(sFrameField, &frame) != B_OK || !std::isfinite(frame.Width()) ||
	    !std::isfinite(frame.Height()) || !frame.IsValid())
		return true;
	if (frame.Width() > kMaxFrameSide || frame.Height() > kMaxFrameSide)
		return false;
	cost->area += (double(frame.Width()) + 1) * (double(frame.Height()) + 1);
	return cost->area <= kMaxArchivedArea;
}

// One archive's own bounds: its frame, and its child views' count and level. *childCount
// receives how many child archives it holds.
bool NodeWithinBounds(const BMessage& archive, int32 depthLeft, ArchiveCost* cost,
                      int32* childCount)
{
	*childCount = 0;
	cost->views++;
	if (cost->views > kMaxArchivedViews || !AddFrame(archive, cost))
		return false;
	type_code type = 0;
	int32 count = 0;
	if (archive.GetInfo(ChildViews::kArchiveField, &type, &count) != B_OK ||
	    type != B_MESSAGE_TYPE)
		return true;
	if (count > kMaxChildViews || count > kMaxArchivedViews - cost->views || depthLeft == 0)
		return false;
	*childCount = count;
	return true;
}

// A child archive still to be walked, and the levels below it that are allowed.
struct PendingArchive {
	BMessage archive;
	int32 depthLeft;
};

// Takes the child archives out of archive onto pending.
bool TakeChildren(const BMessage& archive, int32 count, int32 depthLeft,
                  std::vector<PendingArchive>* pending)
{
	for (int32 i = 0; i < count; i++) {
		PendingArchive child{BMessage(), depthLeft};
		if (archive.FindMessage(ChildViews::kArchiveField, i, &child.archive) != B_OK)
			return false;
		pending->push_back(std::move(child));
	}
	return true;
}

// Walks every level without keeping the levels above: a child archive is let go once its own
// children are out of it, so a deep archive costs about twice its size, not its size times
// its depth.
bool WithinBounds(const BMessage& archive, ArchiveCost* cost)
{
	int32 count = 0;
	if (!NodeWithinBounds(archive, kMaxViewDepth, cost, &count))
		return false;
	std::vector<PendingArchive> pending;
	if (!TakeChildren(archive, count, kMaxViewDepth - 1, &pending))
		return false;
	while (!pending.empty()) {
		PendingArchive next = std::move(pending.back());
		pending.pop_back();
		if (!NodeWithinBounds(next.archive, next.depthLeft, cost, &count) ||
		    !TakeChildren(next.archive, count, next.depthLeft - 1, &pending))
			return false;
	}
	return true;
}

} // namespace

bool archive_within_bounds(const BMessage* archive, ArchiveCost* cost)
{
	if (archive == nullptr)
		return false;
	ArchiveCost counted;
	const bool within = WithinBounds(*archive, &counted);
	if (cost != nullptr)
		*cost = counted;
	return within;
}
