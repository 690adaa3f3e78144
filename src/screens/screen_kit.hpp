#pragma once
// What the screens share: reading controls and kit buttons, the play-time text, and outlined text.

#include <string>
#include <string_view>

#include "foundation/button_kit.hpp"
#include "foundation/controls.hpp"
#include "foundation/object.hpp"

namespace hk {

/// A kit button of that kind fired this frame.
template <std::derived_from<pButton> T>
bool kit_pressed(rt::World& world) {
    for (T& b : world.each<T>())
        if (b.pressed) return true;
    return false;
}

inline bool pressed(rt::World& world, Control c) {
    return get_control_pressed(world, c);
}
inline bool held(rt::World& world, Control c) {
    return get_control_current(world, c);
}

/// Shows or hides every kit button of a family.
template <std::derived_from<pButton> T>
void show_buttons(rt::World& world, bool on) {
    for (T& b : world.each<T>()) b.visible = on;
}

/// The run's play time as h:mm:ss, counted at 50 frames a second in PAL mode, 59.96 otherwise.
std::string play_time_text(const Globals& globals);

/// Text with a black outline one pixel wide, in a colour, wrapped at a width.
void outlined_text(rt::Painter& painter, double x, double y, std::string_view text, rt::Colour colour,
                   double separation, double width);

/// Every kit button, the keyboard and the pointers let go: what was held does not press again.
void io_clear(rt::World& world);

}  // namespace hk
