// Where units fall on pixels: a coordinate lands on the nearest pixel, halves going right and
// down, and a rectangle covers the pixels from its left-top to its right-bottom, both included.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"
#include "platform/interface/GraphicsDefs.h"

// Coordinates far outside any screen are held at a bound that still converts to int.
inline int ToPixel(float coordinate)
{
	constexpr float kBound = 1e7f;
	if (!(coordinate > -kBound))
		return static_cast<int>(-kBound);
	if (coordinate > kBound)
		return static_cast<int>(kBound);
	return static_cast<int>(std::floor(coordinate + 0.5f));
}

// A frame read from an archive is used only when it is a real rectangle that a screen can hold.
inline bool IsSaneFrame(BRect frame)
{
	constexpr float kLimit = 1e6f;
	for (float edge : {frame.left, frame.top, frame.right, frame.bottom}) {
		if (!std::isfinite(edge) || std::fabs(edge) > kLimit)
			return false;
	}
	return frame.IsValid();
}

// The frame moved the least distance that puts it inside area (both in units, edges included),
// keeping its size: along an axis where it is larger than the area, it starts at the area's edge.
// A frame already inside is returned unchanged, fractions and all.
inline BRect KeptInside(BRect frame, BRect area)
{
	auto start = [](float from, float size, float areaStart, float areaEnd) {
		return std::max(areaStart, std::min(from, areaEnd - size));
	};
	BRect kept = frame;
	kept.OffsetTo(start(frame.left, frame.Width(), area.left, area.right),
	              start(frame.top, frame.Height(), area.top, area.bottom));
	return kept;
}

inline QPoint ToPixelPoint(BPoint point)
{
	return QPoint(ToPixel(point.x), ToPixel(point.y));
}

// QRect's right and bottom are inclusive, as a BRect's are.
inline QRect ToPixelRect(BRect rect)
{
	return QRect(QPoint(ToPixel(rect.left), ToPixel(rect.top)),
	             QPoint(ToPixel(rect.right), ToPixel(rect.bottom)));
}

inline QPointF ToQPointF(BPoint point)
{
	return QPointF(point.x, point.y);
}

inline BPoint ToBPoint(QPointF point)
{
	return BPoint(static_cast<float>(point.x()), static_cast<float>(point.y()));
}

inline QColor ToOpaqueQColor(rgb_color color)
{
	return QColor(color.red, color.green, color.blue);
}

inline QRgb ToOpaqueQRgb(rgb_color color)
{
	return qRgb(color.red, color.green, color.blue);
}
