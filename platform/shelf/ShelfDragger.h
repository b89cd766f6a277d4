// ShelfDragger: the handle the shelf gives each replicant; dragging it moves the replicant
// over the shelf, and its pop-up menu removes the replicant.
#pragma once

#include <memory>

#include "platform/interface/BDragger.h"

class MoveTracker;
class ShelfView;

// The message the handle posts to the shelf for "Remove Replicant", with the int32
// "replicant", the replicant's id on the shelf.
inline constexpr uint32 kMsgRemoveReplicant = four_char_code("rmrp");

class ShelfDragger : public BDragger {
public:
	// A handle in the bottom-right corner of target, a replicant with that id on shelf.
	ShelfDragger(BView* target, ShelfView* shelf, int32 replicantId);
	~ShelfDragger() override;


	// The primary button moves the replicant (the drag follows the pointer until release);
	// any other opens the pop-up menu with "Remove Replicant".
	void MouseDown(BPoint where) override;
	void AttachedToWindow() override;

private:
	void ShowPopUpMenu(BPoint where);

	ShelfView* fShelf;
	int32 fReplicantId;
	std::unique_ptr<MoveTracker> fTracker;
};
