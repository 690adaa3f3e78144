/*
 * Supplies the helpers shared by the screens: a clock text made from a frame count, text with an
 * outline, and a reset of control state that keeps one press from counting twice.
 */
#include "screens/screen_kit.hpp"

#include <cmath>

#include <fmt/format.h>

namespace hk {

std::string play_time_text(const Globals& g) {
    double frames_a_second = g.settings.pal() ? 50 : 59.96;
    auto s = static_cast<long long>(std::floor(g.playtime / frames_a_second));
    // In PAL mode 183050 frames make 3661 seconds, shown as 1:01:01; hours are not padded.
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

void outlined_text(rt::Painter& painter, double x, double y, std::string_view text, rt::Colour colour,
                   double separation, double width) {
    painter.colour = rt::black;
    // The black copies go first so that the coloured text covers their middle.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        painter.text_ext(x + dx, y + dy, text, separation, width);
    painter.colour = colour;
    painter.text_ext(x, y, text, separation, width);
}

void io_clear(rt::World& world) {
    for (pButton& b : world.each<pButton>()) {
        b.pressed = b.first_pressed = b.released = false;
        b.previously_clicked = false;
    }
    for (o_controls& c : world.each<o_controls>())
        for (ControlEntry& e : c.buttons) e.pressed = e.released = false;
}

}  // namespace hk
