// Implemented: the walk over an archive's child archives that counts views, levels and frames.
#include "platform/app/ArchiveBounds.h"

#include <cmath>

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

bool WithinBounds(const BMessage& archive, int32 depthLeft, ArchiveCost* cost)
{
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
	BMessage child;
	for (int32 i = 0; i < count; i++) {
		if (archive.FindMessage(ChildViews::kArchiveField, i, &child) != B_OK ||
		    !WithinBounds(child, depthLeft - 1, cost))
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
	const bool within = WithinBounds(*archive, kMaxViewDepth, &counted);
	if (cost != nullptr)
		*cost = counted;
	return within;
}
