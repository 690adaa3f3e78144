#pragma once
// Small value types for positions, boxes and colours, and the angle helpers that kinds share.
// Angles are degrees counterclockwise from the right, with y growing downward (90 is up).

#include <cmath>
#include <cstdint>
#include <numbers>

namespace rt {

struct Vec2 {
    double x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
    constexpr bool operator==(const Vec2&) const = default;
};

/// A box with its right and bottom edges excluded: [left, right) × [top, bottom).
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    constexpr bool contains(Vec2 p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Vec2 centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr double width() const { return right - left; }
    constexpr double height() const { return bottom - top; }
    constexpr bool operator==(const Box&) const = default;
};

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Colour&) const = default;
};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour black{0, 0, 0};
inline constexpr Colour red{255, 0, 0};

inline double degrees_to_radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

/// The direction from one point to another, 0 up to 360.
inline double point_direction(Vec2 from, Vec2 to) {
    if (from == to) return 0;
    double d = std::atan2(-(to.y - from.y), to.x - from.x) * 180.0 / std::numbers::pi;
    return d < 0 ? d + 360.0 : d;
}

inline double point_distance(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// The offset of a step of the given length in the given direction.
inline Vec2 lengthdir(double length, double direction) {
    double r = degrees_to_radians(direction);
    return {length * std::cos(r), -length * std::sin(r)};
}

/// The distance from a point to the nearest point of a box; 0 inside it.
inline double distance_to_box(Vec2 p, const Box& b) {
    double dx = p.x < b.left ? b.left - p.x : (p.x > b.right ? p.x - b.right : 0);
    double dy = p.y < b.top ? b.top - p.y : (p.y > b.bottom ? p.y - b.bottom : 0);
    return std::hypot(dx, dy);
}

/// An angle brought into [0, 360).
inline double wrap_degrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

}  // namespace rt
