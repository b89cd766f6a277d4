// Implemented: the handle's look, drawn with the view's own calls, and the drag of the target's
// deep archive. Not offered: hiding handles, dragging without a target.
#include "platform/interface/BDragger.h"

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
	if (fTarget->Archive(&archive, true) != B_OK)
		return;
	DragMessage(&archive, Bounds());
}
