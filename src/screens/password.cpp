// The code entry: a progress code typed as 13 runes, one control a rune, then tested.

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "assets/sprites.hpp"
#include "castle/model/progress_code.hpp"
#include "foundation/audio.hpp"
#include "foundation/scenes.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {

// Turns button presses into a row of rune numbers and tests them as a progress code once the last
// slot is filled. The slots hold the entered values, and the input object gathers them when it is
// created, so they must exist before it. Each step takes at most one rune, puts it in the current
// slot and moves on. A code that passes is left in the globals for the game scene; one that fails
// sets the slots to rune 0 and entry starts again.
constexpr int silence_after = 50;
constexpr int rune_frame_time = 50;
constexpr double symbol_repeat_seconds = 1;

// The index is the rune number. The array is built on the first call and shared by reference
// afterwards.
const std::array<rt::Sprite, 8>& rune_sprites() {
    static const std::array<rt::Sprite, 8> runes{s_rune_0, s_rune_1, s_rune_2, s_rune_3,
                                                 s_rune_4, s_rune_5, s_rune_6, s_rune_7};
    return runes;
}

/// A rune's control and on-screen button.
struct Symbol {
    Control control;
    // Points to kit_pressed for one button type, so that a single loop can ask about eight
    // different types.
    bool (*button)(rt::World&);
    const char* legend;
    int ps4_frame;
};
// The position in this table is the rune's value, as stored in a slot and written into the code.
// It must keep the order of rune_sprites, because draw shows legend and picture side by side by
// the same index.
const std::array<Symbol, 8> symbols{{
    {Control::up, kit_pressed<oButtonMenuUp>, "  \u2191", 0},
    {Control::down, kit_pressed<oButtonMenuDown>, "  \u2193", 2},
    {Control::left, kit_pressed<oButtonMenuLeft>, "  \u2190", 3},
    {Control::right, kit_pressed<oButtonMenuRight>, "  \u2192", 1},
    {Control::a, kit_pressed<oButtonMenuA>, "  A", 17},
    {Control::b, kit_pressed<oButtonMenuB>, "  B", 16},
    {Control::c, kit_pressed<oButtonMenuC>, "  C", 18},
    {Control::start, kit_pressed<oButtonMenuD>, "  D", 20},
}};

}  // namespace

class o_password_slot final : public Kind<o_password_slot, Object> {
  public:
    int item = 0;
    void on_create() override { hold(0); }
    /// Shows a rune.
    void hold(int rune) {
        item = rune;
        sprite = rune_sprites()[static_cast<std::size_t>(rune)];
        image_speed = 0.02;
    }
};

class o_password_input final : public Kind<o_password_input, Object> {
  public:
    std::vector<Ref<o_password_slot>> slot;
    int current = 0;
    int counter = 0;

    void on_create() override {
        silence.start(silence_after);
        // The order in which the slots are met here is the order in which they are filled and
        // read.
        for (o_password_slot& s : each<o_password_slot>()) slot.emplace_back(s);
        current = 0;
        io_clear(world());
        counter = 0;
    }

    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    Timer silence{this, 0, &o_password_input::quiet};
    void quiet() { world().audio().stop_all(); }

    // The lowest number wins when several controls are pressed together: up with a gives 0. -1
    // means that no rune was entered.
    int rune_pressed() {
        rt::World& w = world();
        for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
            const Symbol& s = symbols[static_cast<std::size_t>(i)];
            if (pressed(w, s.control) || s.button(w)) return i;
            // The last rune answers to d as well as to the start control in its table entry.
            if (i == 7 && pressed(w, Control::d)) return i;
        }
        return -1;
    }

    void start_over() {
        for (auto& s : slot)
            if (s) s->hold(0);
        current = 0;
        // Starting the timer again means that whatever sounds after a failed code, snd_fake
        // included, is stopped when the 50 have run out.
        silence.start(silence_after);
    }

    void test_code();
};

void o_password_input::step() {
    rt::World& w = world();
    const rt::Gamepad& pad = input().gamepads[0];
    // Face 4 is rune 7 here, so only Escape, the pad's start and the back button leave.
    if (input().key_pressed(rt::vk::escape) || pad.pressed(rt::gp::start) ||
        kit_pressed<oButtonMenuBack>(w)) {
        sound_vplay(w, snd_menu_click);
        w.goto_scene(r_title);
        return;
    }
    int rune = rune_pressed();
    // Without slots there is nothing to index, so the press is ignored.
    if (rune < 0 || slot.empty()) return;
    if (o_password_slot* s = slot[static_cast<std::size_t>(current)].get()) {
        s->hold(rune);
        const rt::SpriteDef& def = w.painter().sprite_def(s->sprite);
        s->x += def.xorigin;
        s->y += def.yorigin;
    }
    // With 13 slots, current runs from 0 to 12; the rune placed at 12 doesn't advance it but sends
    // the code to be tested.
    if (current + 1 < static_cast<int>(slot.size()))
        ++current;
    else
        test_code();
}

void o_password_input::test_code() {
    rt::World& w = world();
    std::string runes;
    // Adds one character from '0' to '7' for each slot; a slot that no longer exists counts as 0,
    // which keeps the length unchanged.
    for (auto& s : slot) runes += static_cast<char>('0' + (s ? s->item : 0));
    std::optional<std::string> digits = password_to_binary(runes);
    // The conversion can yield no value, so it has to be tested before the result is dereferenced
    // for the check.
    if (digits && password_check(*digits)) {
        sound_vplay(w, snd_zorvik_code);
        // The game receives the converted digits, not the runes as typed.
        globals().game_password = *digits;
        feats_keeper(w).counters.use_ritual = 1;
        w.goto_scene(r_game);
    } else {
        sound_vplay(w, snd_fake);
        start_over();
    }
}

void o_password_input::draw(rt::Painter& painter) {
    const Globals& g = globals();
    painter.alpha = 1;
    painter.font = g.sprite_font;
    painter.colour = g.cn_white;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    for (int i = 0; i < 8; ++i) {
        const Symbol& s = symbols[static_cast<std::size_t>(i)];
        if (g.system == System::ps4)
            painter.sprite(s_controller_xbox, s.ps4_frame, 214, 33 + 16 * i);
        else
            painter.text(214, 37 + 16 * i, s.legend);
        // Integer division holds each frame for 50 draws: counter 49 still gives frame 0, and 120
        // gives frame 2.
        painter.sprite(rune_sprites()[static_cast<std::size_t>(i)], counter / rune_frame_time, 196,
                       32 + 16 * i);
    }
    // Marks the slot that the next rune will go into.
    if (!slot.empty())
        if (const o_password_slot* s = slot[static_cast<std::size_t>(current)].get())
            painter.sprite(s_ability_placeholder, 0, s->x + 8, s->y + 8);
    ++counter;
    painter.colour = rt::white;
}

void place_r_password(rt::World& world) {
    // The thirteen slots stand in a ring, as the runes do in the code room.
    constexpr rt::Vec2 centre{88, 96};
    constexpr double radius = 64;
    for (int i = 0; i < progress_code_runes; ++i) {
        // Starts at 90 degrees and goes down by 360 / 13, about 27.7, for each slot: 90, 62.3,
        // 34.6 and so on.
        double angle = 90 - 360.0 * i / progress_code_runes;
        world.create<o_password_slot>(centre + rt::lengthdir(radius, angle));
    }
    // Created after the ring because its on_create collects the slots that exist at that moment;
    // made earlier it would find none and ignore every rune.
    world.create<o_password_input>(0, 0);
    // The symbol buttons take their hold repeat at a rune a second.
    pButton* made[] = {&world.create<oButtonMenuUp>(64, 120),  &world.create<oButtonMenuDown>(64, 300),
                       &world.create<oButtonMenuLeft>(0, 210), &world.create<oButtonMenuRight>(128, 210),
                       &world.create<oButtonMenuA>(825, 120),  &world.create<oButtonMenuB>(880, 210),
                       &world.create<oButtonMenuC>(765, 210),  &world.create<oButtonMenuD>(825, 300)};
    for (pButton* b : made) b->cooldown_time = symbol_repeat_seconds;
    world.create<oButtonMenuBack>(64, 440);
}

}  // namespace hk
