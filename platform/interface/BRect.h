// BRect: an axis-aligned rectangle given by its edges, both edges included: (l, t, r, b)
// covers the points l <= x <= r and t <= y <= b, so Width() is r - l and a rectangle whose
// left equals its right is one unit wide when drawn.
#pragma once

#include "platform/interface/BPoint.h"
#include "platform/support/SupportDefs.h"

class BRect {
public:
	float left = 0;
	float top = 0;
	float right = -1;
	float bottom = -1;

	// The default rectangle is invalid (right < left): it contains nothing.
	constexpr BRect() = default;
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
	    : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
	{
	}

	constexpr void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	constexpr bool IsValid() const { return left <= right && top <= bottom; }

	constexpr BPoint LeftTop() const { return {left, top}; }
	constexpr BPoint RightTop() const { return {right, top}; }
	constexpr BPoint LeftBottom() const { return {left, bottom}; }
	constexpr BPoint RightBottom() const { return {right, bottom}; }

	// Moves the rectangle, keeping its size.
	void OffsetBy(float dx, float dy);
	void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
	void OffsetTo(float x, float y);
	void OffsetTo(BPoint leftTop) { OffsetTo(leftTop.x, leftTop.y); }
	// Moves every edge inwards by dx and dy (outwards when negative).
	void InsetBy(float dx, float dy);
	void InsetBy(BPoint inset) { InsetBy(inset.x, inset.y); }
	BRect OffsetToCopy(float x, float y) const;

	bool Contains(BPoint point) const;
	bool Contains(const BRect& rect) const;
	// True when both are valid and share at least one point, edges included.
	bool Intersects(const BRect& rect) const;
	// The common part (invalid when they do not intersect).
	BRect operator&(const BRect& rect) const;
	// The smallest rectangle holding both.
	BRect operator|(const BRect& rect) const;

	constexpr bool operator==(const BRect& other) const = default;
};
