// Archives of views built in test code to reach or pass the bounds of ArchiveBounds.h: many
// child views, large frames, deep chains. The settings, shelf and bounds tests share them.
#pragma once

#include <vector>

#include "platform/app/BMessage.h"

// A plain view's archive (class "BView") with that frame.
BMessage PlainViewArchive(BRect frame = BRect(0, 0, 10, 10));
// Adds count plain child views to archive.
void AddChildViews(BMessage* archive, int32 count);
// archive as the only child of depth plain views, one inside the other.
BMessage NestedIn(const BMessage& archive, int32 depth);
// A window's archive (class "CalcWindow", frame (30, 40, 250, 180)) whose child views are
// these.
BMessage CalcWindowArchive(const std::vector<BMessage>& views);
