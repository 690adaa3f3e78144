/*
 * Carries the motion, collision box, path and end-of-life logic that instances share. Speed and
 * direction are stored beside their horizontal and vertical parts, and each setter recomputes the
 * other pair so that the two forms agree. Sprite sizes and boxes are looked up in the world's
 * sprite table, solids are found through the world, and an instance that ends reports itself
 * there. Week numbers for dates are worked out here too.
 */
#include "runtime/instance.hpp"

#include <cmath>

#include "runtime/painter.hpp"
#include "runtime/world.hpp"

namespace rt {

namespace detail {
int next_kind_id() {
    // Kinds are numbered as they are first asked for; the numbers only index a world's families.
    static int next = 0;
    // A kind's initializer evaluates its parent's `kind_info()` first, so a parent's number is
    // lower than its children's.
    return next++;
}
}  // namespace detail

void Instance::set_speed(double s) {
    speed_ = s;
    Vec2 v = lengthdir(speed_, direction_);
    hspeed_ = v.x;
    vspeed_ = v.y;
}

void Instance::set_direction(double d) {
    direction_ = wrap_degrees(d);
    Vec2 v = lengthdir(speed_, direction_);
    hspeed_ = v.x;
    vspeed_ = v.y;
}

void Instance::set_hspeed(double h) {
    hspeed_ = h;
    speed_ = std::hypot(hspeed_, vspeed_);
    // At zero speed the old direction stays, so a later `set_speed` resumes the same heading;
    // `point_direction` would give 0.
    if (speed_ > 0) direction_ = point_direction({0, 0}, {hspeed_, vspeed_});
}

void Instance::set_vspeed(double v) {
    vspeed_ = v;
    speed_ = std::hypot(hspeed_, vspeed_);
    if (speed_ > 0) direction_ = point_direction({0, 0}, {hspeed_, vspeed_});
}

void Instance::set_motion(double direction, double speed) {
    direction_ = wrap_degrees(direction);
    set_speed(speed);
}

void Instance::add_motion(double direction, double speed) {
    Vec2 add = lengthdir(speed, direction);
    hspeed_ += add.x;
    // Recomputes speed and direction from both parts, so `hspeed_` has to be updated first.
    set_vspeed(vspeed_ + add.y);
}

int Instance::frame_count() const {
    if (!sprite.valid()) return 0;
    return world_->sprites().sprites[static_cast<std::size_t>(sprite.id)].frame_count;
}

int Instance::sprite_width() const {
    return sprite.valid() ? world_->sprites().sprites[static_cast<std::size_t>(sprite.id)].width : 0;
}

int Instance::sprite_height() const {
    return sprite.valid() ? world_->sprites().sprites[static_cast<std::size_t>(sprite.id)].height : 0;
}

Box Instance::box_at(double at_x, double at_y) const {
    Sprite shape = mask.valid() ? mask : sprite;
    if (!shape.valid()) return {at_x, at_y, at_x, at_y};
    const SpriteDef& def = world_->sprites().sprites[static_cast<std::size_t>(shape.id)];
    double left = at_x + (def.box.left - def.xorigin) * image_xscale;
    // The sprite's right and bottom are its last included pixels, while a Box excludes those
    // edges, hence the + 1. Left 0, right 15 and origin 8 at x 100 give 92 to 108.
    double right = at_x + (def.box.right + 1 - def.xorigin) * image_xscale;
    double top = at_y + (def.box.top - def.yorigin) * image_yscale;
    double bottom = at_y + (def.box.bottom + 1 - def.yorigin) * image_yscale;
    // A negative scale mirrors the box and reverses its edges.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {left, top, right, bottom};
}

void Instance::draw(Painter& painter) {
    if (!sprite.valid()) return;
    painter.sprite_ext(sprite, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                       image_alpha);
}

double Path::length() const {
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += point_distance(points[i - 1], points[i]);
    return total;
}

Vec2 Path::at(double distance) const {
    if (points.empty()) return {};
    for (std::size_t i = 1; i < points.size(); ++i) {
        double leg = point_distance(points[i - 1], points[i]);
        // With points (0,0), (10,0), (10,10), distance 15 uses up the first leg and lands at
        // (10,5). Zero-length legs are skipped to avoid dividing by zero.
        if (distance <= leg && leg > 0) return points[i - 1] + (points[i] - points[i - 1]) * (distance / leg);
        distance -= leg;
    }
    return points.back();
}

void Instance::follow_path(const Path& path, double speed) {
    // Only the address is kept, so the path must outlive the following.
    path_ = &path;
    path_speed_ = speed;
    path_position_ = 0;
    // Offset that puts the first point where the instance stands: at (100,50) with first point
    // (20,20) it is (80,30).
    path_origin_ = Vec2{x, y} - (path.points.empty() ? Vec2{} : path.points.front());
}

void Instance::bounce_off_solids() {
    World& w = world();
    auto blocked = [&](double at_x, double at_y) {
        return w.solid_meeting(box_at(at_x, at_y), this) != nullptr;
    };
    bool across = blocked(x + hspeed_, y);
    bool along = blocked(x, y + vspeed_);
    // A corner hit only diagonally blocks neither axis alone, so both are reversed.
    if (!across && !along && blocked(x + hspeed_, y + vspeed_)) across = along = true;
    if (across) hspeed_ = -hspeed_;
    if (along) vspeed_ = -vspeed_;
    // Refreshes speed and direction from the flipped parts.
    if (across || along) set_hspeed(hspeed_);
}

void Instance::destroy() {
    if (dying_ || dead_) return;
    // Set before the handler so that a nested `destroy()` returns at once; `dead_` waits, so the
    // instance still counts as alive inside `on_destroy`.
    dying_ = true;
    on_destroy();
    dead_ = true;
    world_->ended(*this);
}

void Instance::vanish() {
    if (dead_) return;
    dying_ = dead_ = true;
    world_->ended(*this);
}

Timer* Instance::timer(int number) {
    for (Timer* t : timers_)
        if (t->number() == number) return t;
    return nullptr;
}

int Date::week_of_year() const {
    // ISO 8601 week number, from the day of the year and the weekday.
    auto days_before = [](int y, int m) {
        static constexpr int cumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return cumulative[m - 1] + (leap && m > 2 ? 1 : 0);
    };
    auto weekday = [](int y, int m, int d) {  // 1 Monday .. 7 Sunday
        static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
        // January and February count with the previous year, which puts the leap day last.
        if (m < 3) y -= 1;
        int w = (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;  // 0 Sunday
        return w == 0 ? 7 : w;
    };
    int ordinal = days_before(year, month) + day;
    int week = (ordinal - weekday(year, month, day) + 10) / 7;
    auto weeks_in = [&](int y) {
        int jan1 = weekday(y, 1, 1);
        bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return (jan1 == 4 || (leap && jan1 == 3)) ? 53 : 52;
    };
    // 1 January 2021, a Friday, gives (1 - 5 + 10) / 7 = 0 and so belongs to week 53 of 2020.
    if (week < 1) return weeks_in(year - 1);
    // 30 December 2024, a Monday, gives (365 - 1 + 10) / 7 = 53, but 2024 has 52 weeks, so it is
    // week 1.
    if (week > weeks_in(year)) return 1;
    return week;
}

}  // namespace rt
