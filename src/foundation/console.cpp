/*
 * Routes debug lines to the platform's hook or, without one, to the standard log. It also keeps
 * the logged lines of debug mode for an overlay drawn over the scene. log appends to the console
 * object's list if that object exists; its step flips the overlay with Tab and its draw paints the
 * list from the newest line upwards.
 */
#include "foundation/console.hpp"

#include <iostream>

#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr rt::Colour console_green{0, 128, 0};
constexpr double console_shade = 0.2;
constexpr int console_left = 4;
constexpr int console_bottom_margin = 8;
constexpr int console_line_step = 8;
}  // namespace

void show_debug_message(const Globals& globals, std::string_view text) {
    if (globals.debug_output)
        globals.debug_output(text);
    else
        std::clog << text << '\n';
}

void o_console::on_create() {
    persistent = true;
    depth = -1000000;  // over everything in the scene
}

void o_console::step() {
    if (input().key_pressed(rt::vk::tab)) show = !show;
}

void o_console::draw(rt::Painter& painter) {
    if (!show) return;
    painter.colour = rt::black;
    painter.alpha = console_shade;
    painter.rect(0, 0, view_width - 1, view_height - 1);
    painter.alpha = 1;
    painter.colour = console_green;
    painter.font = globals().sprite_font;
    rt::HAlign halign = painter.halign;
    rt::VAlign valign = painter.valign;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::bottom;
    // The newest line lies lowest; "#" breaks a line as in every text of the game.
    double bottom = view_height - console_bottom_margin;
    for (auto it = msg_list.rbegin(); it != msg_list.rend() && bottom > 0; ++it) {
        // A copy, so the stored message keeps its "#".
        std::string line = *it;
        std::replace(line.begin(), line.end(), '#', '\n');
        painter.text_ext(console_left, bottom, line, console_line_step, 0);
        // A message with one "#" fills two lines and moves the next one up by 16 pixels.
        bottom -= console_line_step * static_cast<double>(std::count(line.begin(), line.end(), '\n') + 1);
    }
    // Put back because later drawing with this painter would inherit the alignment.
    painter.halign = halign;
    painter.valign = valign;
    painter.colour = rt::white;
}

void log(rt::World& world, std::string_view text) {
    if (o_console* console = world.find<o_console>()) console->msg_list.emplace_back(text);
}

}  // namespace hk
