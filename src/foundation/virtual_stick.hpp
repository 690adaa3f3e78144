#pragma once
// The virtual stick of touch play: a floating stick whose centre jumps under the first finger that
// touches the left two thirds of the overlay. The logical controls read its direction.

#include "foundation/object.hpp"

namespace hk {

class o_joystick final : public Kind<o_joystick, Object> {
  public:
    double joystick_radius = 120;
    double stick_radius = joystick_radius / 2.5;
    double joystick_center_x = 0, joystick_center_y = 0;
    double stick_x = 0, stick_y = 0;  // the knob
    int stick_pressed = -1;           // the pointer that holds the stick, -1 for none
    // A unit vector from the centre toward the holding touch (y grows downward), or (0, 0).
    double joystick_delta_x = 0, joystick_delta_y = 0;
    double treshold = 0.15;  // a component beyond it drives the matching control

    /// The first pointer of 0 to 4 held within the radius of the centre; -1 when none, or at once
    /// when the stick already has a holder.
    int touch_in_circle(double centre_x, double centre_y, double radius) const;

    void on_create() override;
    void step() override;
    void draw_overlay(rt::Painter& painter) override;
};

}  // namespace hk
