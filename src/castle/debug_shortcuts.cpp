// The run's debug shortcuts, present in every build: the teleport, the code display, the glyph
// test line, the restart and any text on the status line.

#include <charconv>

#include <fmt/format.h>

#include "castle/password_show.hpp"
#include "castle/run.hpp"
#include "foundation/scenes.hpp"
#include "foundation/texts.hpp"
#include "runtime/utf8.hpp"

namespace hk {

namespace {
constexpr std::array<const char*, 3> teleport_captions{"x", "y", "z"};
constexpr int default_locale_code = 169;
constexpr std::size_t x_button_1 = 0, x_button_2 = 1;

// The overlay's pointer positions over the 256x224 view.
constexpr double overlay_w = 960, overlay_h = 540, view_w = 256, view_h = 224;
}  // namespace

std::string glyph_test_line() {
    // Arrows, printable ASCII, accented Latin, Cyrillic and Greek capitals: what the fonts carry.
    return rt::utf8_encode(sprite_font_glyphs);
}

void o_game::debug_shortcuts() {
    const rt::InputSnapshot& in = input();
    const bool ctrl = in.key_held(rt::vk::control);
    rt::Dialogs& dialogs = world().dialogs();
    if (ctrl && in.mouse_side.pressed[x_button_1] && teleport.asking < 0) ask_teleport(0);
    if (ctrl && in.mouse_side.pressed[x_button_2]) {
        const rt::Pointer& mouse = in.pointers[0];
        create<o_password_show>(mouse.x * view_w / overlay_w, mouse.y * view_h / overlay_h);
    }
    if (in.key_pressed(rt::vk::num_lock)) draw_font_debug = draw_font_debug ? 0 : 1;
    if (ctrl && in.key_pressed(rt::vk::pad_divide) && restart_question < 0)
        restart_question = dialogs.question("Restart game?");
    if (in.key_pressed(rt::vk::apps) && locale_prompt < 0)
        locale_prompt = dialogs.prompt_number("Locale code", default_locale_code);
}

void o_game::ask_teleport(int step) {
    teleport.answered = step;
    teleport.asking = world().dialogs().prompt_text(teleport_captions[static_cast<std::size_t>(step)], "1");
}

void o_game::on_reply(const rt::Reply& reply) {
    if (reply.type != rt::ReplyType::dialog) return;
    if (reply.id == teleport.asking) {
        teleport.asking = -1;
        if (reply.status != 1) return;
        int value = 0;
        std::from_chars(reply.text.data(), reply.text.data() + reply.text.size(), value);
        teleport.cell[static_cast<std::size_t>(teleport.answered)] = value;
        if (teleport.answered < 2)
            ask_teleport(teleport.answered + 1);
        else
            teleport_to(teleport.cell);
    } else if (reply.id == restart_question) {
        restart_question = -1;
        if (reply.status == 1) world().goto_scene(r_intro);
    } else if (reply.id == locale_prompt) {
        locale_prompt = -1;
        if (reply.status == 1) message2(static_cast<int>(reply.value));
    }
}

void o_game::teleport_to(std::array<int, 3> target) {
    // A number outside 1..6 names no room of the castle: the teleport is refused.
    auto inside = [](int v) { return v >= 1 && v <= castle_width; };
    if (!inside(target[0]) || !inside(target[1]) || !inside(target[2])) {
        world().dialogs().message(fmt::format("No room at {} {} {}", target[0], target[1], target[2]));
        return;
    }
    room_check_status();
    xx = target[0];
    yy = target[1];
    zz = target[2];
    minotaurs = minotaurs_perfect = 0;
    new_room_side = EntrySide::centre;
    room_change();
}

}  // namespace hk
