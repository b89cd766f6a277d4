// Implemented: the archives as BView and BWindow write them.
#include "tests/platform/HostileArchives.h"

#include <vector>

#include "platform/interface/ChildViews.h"

// Builds archives field by field as plain messages, each child archive going in as a further item
// of ChildViews::kArchiveField, so that wide, deep and windowed shapes can be made from one
// another's results.
BMessage PlainViewArchive(BRect frame)
{
	BMessage archive;
	archive.AddString("class", "BView");
	archive.AddString("_name", "plain");
	archive.AddRect("_frame", frame);
	archive.AddInt32("_resize_mode", 0);
	archive.AddInt32("_flags", 0);
	return archive;
}

void AddChildViews(BMessage* archive, int32 count)
{
	// One child is built and the same archive is added count times; a count of zero or less adds
	// nothing.
	const BMessage child = PlainViewArchive();
	for (int32 i = 0; i < count; i++)
		archive->AddMessage(ChildViews::kArchiveField, &child);
}

BMessage NestedIn(const BMessage& archive, int32 depth)
{
	BMessage inner = archive;
	for (int32 i = 0; i < depth; i++) {
		// Each pass wraps the chain made so far, so a depth of 2 gives a plain view holding a
		// plain view holding archive, and a depth of 0 returns a copy of archive.
		BMessage outer = PlainViewArchive(BRect(0, 0, 220, 140));
		outer.AddMessage(ChildViews::kArchiveField, &inner);
		inner = std::move(outer);
	}
	return inner;
}

BMessage CalcWindowArchive(const std::vector<BMessage>& views)
{
	BMessage archive;
	archive.AddString("class", "CalcWindow");
	archive.AddString("_name", "Numilo");
	archive.AddRect("_frame", BRect(30, 40, 250, 180));
	archive.AddString("_title", "Numilo");
	archive.AddInt32("_type", 1);
	archive.AddInt32("_flags", 0);
	archive.AddInt32("_workspaces", 0);
	for (const BMessage& view : views)
		archive.AddMessage(ChildViews::kArchiveField, &view);
	return archive;
}
