// BPoint: a position in units (one unit is one logical pixel), x to the right, y downwards.
#pragma once

class BPoint {
public:
	float x = 0;
	float y = 0;

	constexpr BPoint() = default;
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	constexpr void Set(float newX, float newY)
	{
		x = newX;
		y = newY;
	}

	constexpr BPoint operator+(const BPoint& other) const { return {x + other.x, y + other.y}; }
	constexpr BPoint operator-(const BPoint& other) const { return {x - other.x, y - other.y}; }
	constexpr BPoint operator-() const { return {-x, -y}; }
	constexpr BPoint& operator+=(const BPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	constexpr BPoint& operator-=(const BPoint& other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}
	constexpr bool operator==(const BPoint& other) const = default;
};

inline constexpr BPoint B_ORIGIN(0, 0);
