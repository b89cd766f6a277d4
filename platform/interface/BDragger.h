// BDragger: a small handle that drags its target view's archive, so that a program hosting
// replicants can rebuild the view; a child of the view it targets, usually in its corner.
#pragma once

#include "platform/interface/BView.h"

class BDragger : public BView {
public:
	BDragger(BRect frame, BView* target, uint32 resizingMode = B_FOLLOW_NONE,
	         uint32 flags = B_WILL_DRAW);
	~BDragger() override;

	BView* Target() const { return fTarget; }

	// A raised square with a grip of three dots.
	void Draw(BRect updateRect) override;
	// Archives the target deeply, as a B_ARCHIVED_OBJECT message, and drags that; other
	// programs see it as kArchivedObjectMimeType.
	void MouseDown(BPoint where) override;

	// The target's deep archive without this handle, which a host replaces by its own.
	status_t ArchiveTarget(BMessage* into) const;

private:
	BView* fTarget;
};
