// The built-in manual: eight page pictures under one another, panned and zoomed with the controls.

#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "foundation/scenes.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {
// Shows the help pages as one column of pictures sharing a single position and zoom. The file
// names are settled once by platform when the object is created, step then moves x and y and
// changes zoom while controls are held, and draw_overlay places the pages from those values and
// prints the key help over them. The ordinary draw pass is empty, so the pages appear on the
// overlay alone.
constexpr int pages = 8;
constexpr double page_step = 380;
constexpr double pan = 4, zoom_step = 0.01;
constexpr double help_scale = 4;

std::string page_file(const Globals& g, int page) {
    bool built_in = g.system == System::uwp || g.system == System::ps4;
    // Pages count from 1 here. Page 7 has its own picture on uwp; on ps4 the same page gives
    // "Manual/Built-in/m7.png", elsewhere plain "m7.png".
    std::string name = g.system == System::uwp && page == 7 ? "m7xbox.png" : fmt::format("m{}.png", page);
    return built_in ? "Manual/Built-in/" + name : name;
}
}  // namespace

class o_manual final : public Kind<o_manual, Object> {
  public:
    std::array<std::string, pages> page;
    double zoom = 1;

    void on_create() override {
        const Globals& g = globals();
        io_clear(world());
        x = 300;
        zoom = 1;
        for (int i = 0; i < pages; ++i) page[static_cast<std::size_t>(i)] = page_file(g, i + 1);
        if (g.system != System::uwp && g.system != System::ps4) {
            rt::Files& files = world().files();
            bool first = files.exists(page[0]);
            world().dialogs().message(fmt::format("{} {} {}", first ? 0 : -1, first ? 1 : 0,
                                                  files.exists("Manual/Built-in/m8.png") ? 1 : 0));
        }
    }

    void step() override {
        rt::World& w = world();
        // Left moves the pages right, so the view itself goes left. Scaling by zoom makes a step
        // cover the same share of a page at every size.
        if (held(w, Control::left)) x += pan * zoom;
        if (held(w, Control::right)) x -= pan * zoom;
        if (held(w, Control::up)) y += pan * zoom;
        if (held(w, Control::down)) y -= pan * zoom;
        // The shift uses the zoom just changed: from 1 to 1.01, the pages move 4.04 left and up
        // while they grow.
        if (held(w, Control::a)) {
            zoom += zoom_step;
            x -= pan * zoom;
            y -= pan * zoom;
        }
        if (held(w, Control::b)) {
            zoom -= zoom_step;
            x += pan * zoom;
            y += pan * zoom;
        }
        if (pressed(w, Control::start) || kit_pressed<oButtonMenuBack>(w)) w.goto_scene(r_title);
    }

    void draw(rt::Painter&) override {}
    void draw_overlay(rt::Painter& painter) override {
        const Globals& g = globals();
        painter.alpha = 1;
        // The spacing scales with the pictures, or they would overlap or drift apart: at zoom 1.5,
        // i = 2 starts 1140 below y.
        for (int i = 0; i < pages; ++i)
            painter.image(page[static_cast<std::size_t>(i)], x, y + page_step * zoom * i, zoom, zoom);
        bool ps4 = g.system == System::ps4;
        // Repeated 0.01 steps are inexact in floating point, so the percentage is rounded; plain
        // truncation could show one too few.
        std::string help = fmt::format("\n \u2191  {}\n\u2190 \u2192 {}\n \u2193  {}%", ps4 ? "X+" : "A+",
                                       ps4 ? "O-" : "B-", static_cast<int>(std::lround(zoom * 100)));
        painter.font = g.sprite_font;
        painter.halign = rt::HAlign::left;
        painter.valign = rt::VAlign::top;
        painter.colour = rt::black;
        // Four black copies, each 4 off the white text at (354, 4) on both axes, form its outline
        // and must be drawn first.
        for (auto [hx, hy] : {std::pair{350, 0}, {350, 8}, {358, 8}, {358, 0}})
            painter.text_transformed(hx, hy, help, help_scale);
        painter.colour = rt::white;
        painter.text_transformed(354, 4, help, help_scale);
    }
};

void place_r_manual(rt::World& world) {
    world.create<o_manual>(0, 0);
    // Back to the title for a player who only has the screen.
    world.create<oButtonMenuBack>(864, 440);
}

}  // namespace hk
