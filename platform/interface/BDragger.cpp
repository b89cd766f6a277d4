// Implemented: the handle's look, drawn with the view's own calls, and the drag of the target's
// deep archive without the handle itself. Not offered: hiding handles, dragging without a target.
#include "platform/interface/BDragger.h"

#include <vector>

#include "platform/app/BMessage.h"

namespace {

constexpr rgb_color sFaceColor = {216, 216, 216, 255};
constexpr rgb_color sLightColor = {255, 255, 255, 255};
constexpr rgb_color sShadowColor = {128, 128, 128, 255};
constexpr rgb_color sGripColor = {64, 64, 64, 255};

} // namespace

BDragger::BDragger(BRect frame, BView* target, uint32 resizingMode, uint32 flags)
    : BView(frame, "_dragger_", resizingMode, flags), fTarget(target)
{
	SetViewColor(B_TRANSPARENT_32_BIT);
	SetAccessibleName("Replicant handle");
	SetAccessibleDescription("Drag to place a copy of the view elsewhere");
}

BDragger::~BDragger() = default;

void BDragger::Draw(BRect)
{
	const BRect bounds = Bounds();
	SetDrawingMode(B_OP_COPY);
	SetHighColor(sFaceColor);
	FillRect(bounds);
	BeginLineArray(7);
	AddLine(bounds.LeftBottom(), bounds.LeftTop(), sLightColor);
	AddLine(bounds.LeftTop(), bounds.RightTop(), sLightColor);
	AddLine(bounds.RightTop(), bounds.RightBottom(), sShadowColor);
	AddLine(bounds.RightBottom(), bounds.LeftBottom(), sShadowColor);
	// Three dots along the diagonal from bottom-left to top-right.
	const float step = (bounds.Width() - 2) / 4;
	for (int i = 1; i <= 3; ++i) {
		const BPoint dot(bounds.left + 1 + step * i, bounds.bottom - 1 - step * i);
		AddLine(dot, dot, sGripColor);
	}
	EndLineArray();
}

void BDragger::MouseDown(BPoint)
{
	if (fTarget == nullptr)
		return;
	BMessage archive(B_ARCHIVED_OBJECT);
	if (ArchiveTarget(&archive) != B_OK)
		return;
	DragMessage(&archive, Bounds());
}

status_t BDragger::ArchiveTarget(BMessage* into) const
{
	if (fTarget == nullptr)
		return B_BAD_VALUE;
	if (const status_t status = fTarget->Archive(into, true); status != B_OK)
		return status;
	// The target archives its children in order, one "_views" item each.
	int32 ownIndex = -1;
	for (int32 i = 0; i < fTarget->CountChildren(); ++i) {
		if (fTarget->ChildAt(i) == this)
			ownIndex = i;
	}
	if (ownIndex < 0)
		return B_OK;
	std::vector<BMessage> others;
	BMessage child;
	for (int32 i = 0; into->FindMessage(ChildViews::kArchiveField, i, &child) == B_OK; ++i) {
		if (i != ownIndex)
			others.push_back(child);
	}
	into->RemoveName(ChildViews::kArchiveField);
	for (const BMessage& other : others) {
		if (const status_t status = into->AddMessage(ChildViews::kArchiveField, &other); status != B_OK)
			return status;
	}
	return B_OK;
}
