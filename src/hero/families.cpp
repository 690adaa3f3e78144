/*
 * Gives loose room objects their shared behaviour: a depth taken from their lower edge, a pull
 * towards the room's centre while they touch water, and flickering drawing.
 */
#include "hero/families.hpp"

#include <algorithm>

#include "foundation/video.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"

namespace hk {

namespace {
constexpr rt::Vec2 room_centre{96, 96};
constexpr double water_drift = 1;
}  // namespace

o_justobjects::o_justobjects()
    : touch_portal{this, &o_justobjects::on_portal},
      touch_sphere{this, &o_justobjects::on_sphere},
      touch_water{this, &o_justobjects::drift_to_centre} {}

void o_justobjects::on_create() {
    // Lower on the screen means nearer the viewer: y 100 with a sprite 16 high gives -108.
    depth = -static_cast<int>(y + sprite_height() / 2);
}

void o_justobjects::drift_to_centre(o_water&) {
    if (!drifts()) return;
    if (world().solid_meeting(box(), this)) return;
    rt::Vec2 to = room_centre - position();
    double distance = std::hypot(to.x, to.y);
    // Already at the centre; going on would divide by zero.
    if (distance <= 0) return;
    // One pixel a call, or the remainder if less, so it never overshoots.
    rt::Vec2 step = to * (std::min(water_drift, distance) / distance);
    if (world().solid_meeting(box_at(x + step.x, y + step.y), this)) return;
    x += step.x;
    y += step.y;
}

void o_justobjects::draw(rt::Painter& painter) {
    flicker_draw(*this, painter);
}

void o_dangerous_damager::draw(rt::Painter& painter) {
    flicker_draw(*this, painter);
}

}  // namespace hk
