// BRect's operations that move, shrink and combine rectangles; both edges count as inside.
#include "platform/interface/BRect.h"

#include <algorithm>
#include <cmath>

void BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
}

void BRect::OffsetTo(float x, float y)
{
	// The far edges move first because they need the old left and top: (10, 20, 30, 50) moved to
	// (0, 0) gives right 20 and bottom 30.
	right += x - left;
	bottom += y - top;
	left = x;
	top = y;
}

// Too large an inset leaves the rectangle invalid: (0, 0, 4, 4) inset by 3 becomes (3, 3, 1, 1).
void BRect::InsetBy(float dx, float dy)
{
	left += dx;
	right -= dx;
	top += dy;
	bottom -= dy;
}

BRect BRect::OffsetToCopy(float x, float y) const
{
	BRect copy = *this;
	copy.OffsetTo(x, y);
	return copy;
}

bool BRect::Contains(BPoint point) const
{
	return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(const BRect& rect) const
{
	return IsValid() && rect.IsValid() && rect.left >= left && rect.right <= right &&
	       rect.top >= top && rect.bottom <= bottom;
}

bool BRect::Intersects(const BRect& rect) const
{
	// Touching counts: (0, 0, 5, 5) and (5, 5, 9, 9) share the point (5, 5).
	return IsValid() && rect.IsValid() && rect.left <= right && rect.right >= left &&
	       rect.top <= bottom && rect.bottom >= top;
}

BRect BRect::operator&(const BRect& rect) const
{
	// Disjoint operands give crossed edges: (0, 0, 2, 2) and (5, 5, 9, 9) yield (5, 5, 2, 2),
	// which IsValid rejects.
	return BRect(std::max(left, rect.left), std::max(top, rect.top), std::min(right, rect.right),
	             std::min(bottom, rect.bottom));
}

BRect BRect::operator|(const BRect& rect) const
{
	return BRect(std::min(left, rect.left), std::min(top, rect.top), std::max(right, rect.right),
	             std::max(bottom, rect.bottom));
}
