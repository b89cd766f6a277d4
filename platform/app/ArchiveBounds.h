// ArchiveBounds: how much one archive of views (a view or a window with its child views) may
// rebuild. Archives come from files and from other programs' drops; the bounds keep what one
// can cost in widgets, memory and stack far below what breaks a process, and far above what
// any window of these programs holds (a window with one view, a view with its handle).
#pragma once

#include "platform/support/SupportDefs.h"

class BMessage;

// Child views of one view or window. Qt paints sibling widgets recursively, and some thousands
// of them overflow the stack.
inline constexpr int32 kMaxChildViews = 64;
// Views in one archive, every level together: each costs a widget and a backing image.
inline constexpr int32 kMaxArchivedViews = 256;
// Levels of child views below the archive's own object. Rebuilding a level copies its archive
// out of its parent's, so memory and time grow with the depth times the archive's size.
inline constexpr int32 kMaxViewDepth = 4;
// Width and height of one frame, in units: more than any screen has.
inline constexpr float kMaxFrameSide = 8192;
// The frames of one archive together, in square units. A view's backing image follows its
// frame at 4 bytes a pixel (a window's backing store too), so this holds them to 128 MiB at
// scale 1: a window and its view each filling a 4K screen, twice over.
inline constexpr double kMaxArchivedArea = 4.0 * 3840 * 2160;

// What an archive rebuilds: its views (the archived object counts as one) and the area their
// frames cover.
struct ArchiveCost {
	int32 views = 0;
	double area = 0;
};

// True when archive and the child archives in it keep to the bounds above; *cost, when given,
// receives what it rebuilds. The walk copies each child archive once and keeps a level only
// until its children are out of it: about twice the archive's size at any depth.
bool archive_within_bounds(const BMessage* archive, ArchiveCost* cost = nullptr);
