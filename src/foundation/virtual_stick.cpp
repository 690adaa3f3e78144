/*
 * Turns touches into a direction, once per step, and draws the stick while it points somewhere. A
 * new press of pointer 0 moves the centre; then a free stick looks for a holder within its radius,
 * and the holder's offset gives the unit vector and the knob's place. stick_pressed carries the
 * holder from step to step until that pointer is lifted.
 */
#include "foundation/virtual_stick.hpp"

#include <algorithm>

#include "assets/sprites.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/utilities.hpp"

namespace hk {

namespace {
constexpr int stick_pointers = 5;
constexpr double base_opacity = 0.1, knob_opacity = 0.2;

void fill_circle(rt::Painter& painter, double centre_x, double centre_y, double radius, double opacity) {
    // Draws nothing when the painter's sprite table does not reach the circle's id, which would
    // otherwise be read past its end.
    if (!s_kit_circle.valid() || s_kit_circle.id >= static_cast<int>(painter.sprites().sprites.size()))
        return;
    const rt::SpriteDef& circle = painter.sprite_def(s_kit_circle);
    painter.sprite_ext(s_kit_circle, 0, centre_x - radius, centre_y - radius, 2 * radius / circle.width,
                       2 * radius / circle.height, 0, rt::white, opacity);
}
}  // namespace

void o_joystick::on_create() {
    joystick_center_x = overlay_width / 2;
    joystick_center_y = overlay_height - (joystick_radius + 5);
    stick_x = joystick_center_x;
    stick_y = joystick_center_y;
}

int o_joystick::touch_in_circle(double centre_x, double centre_y, double radius) const {
    if (stick_pressed != -1) return -1;
    for (int device = 0; device < stick_pointers; ++device) {
        const rt::Pointer& p = input().pointers[static_cast<std::size_t>(device)];
        if (p.held && distance_sqrt(p.x - centre_x, p.y - centre_y) <= radius) return device;
    }
    return -1;
}

void o_joystick::step() {
    const rt::InputSnapshot& in = input();
    if (in.pointers[0].pressed) {
        joystick_center_x = in.pointers[0].x;
        joystick_center_y = in.pointers[0].y;
    }
    // A press in the right third belongs to the buttons there: the stick stays as it was.
    if (joystick_center_x > overlay_width * 2 / 3) return;
    if (stick_pressed == -1)
        stick_pressed = touch_in_circle(joystick_center_x, joystick_center_y, joystick_radius);
    stick_x = joystick_center_x;
    stick_y = joystick_center_y;
    // Cleared before the holder is looked at, so a lifted finger leaves (0, 0), which also hides
    // the stick.
    joystick_delta_x = joystick_delta_y = 0;
    if (stick_pressed >= 0 && in.pointers[static_cast<std::size_t>(stick_pressed)].held) {
        const rt::Pointer& holder = in.pointers[static_cast<std::size_t>(stick_pressed)];
        double dx = holder.x - joystick_center_x, dy = holder.y - joystick_center_y;
        // The knob stops at the rim while the direction stays exact. With the centre at (200, 300)
        // and the finger at (500, 700) the distance is 500, cut to 120: the direction is (0.6,
        // 0.8) and the knob lies at (272, 396).
        double length = std::min(joystick_radius, distance_sqrt(dx, dy));
        joystick_delta_x = norm_x(dx, dy);
        joystick_delta_y = norm_y(dx, dy);
        stick_x = joystick_center_x + joystick_delta_x * length;
        stick_y = joystick_center_y + joystick_delta_y * length;
    } else {
        stick_pressed = -1;
    }
}

void o_joystick::draw_overlay(rt::Painter& painter) {
    if (joystick_delta_x == 0 && joystick_delta_y == 0) return;
    fill_circle(painter, joystick_center_x, joystick_center_y, joystick_radius, base_opacity);
    fill_circle(painter, stick_x, stick_y, stick_radius, knob_opacity);
    painter.alpha = 1;
}

}  // namespace hk
