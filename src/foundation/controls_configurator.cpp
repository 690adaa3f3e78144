/*
 * Runs the rebinding screen as a cursor over ten rows and two columns, one for keyboard keys and
 * one for gamepad buttons. It edits its own copies of the first bindings, loaded from `o_controls`
 * on creation, and hands them back through `control_save_changes` only on leaving. Each step
 * either moves the cursor or, while `new_button_selection` is set, waits for one key or button to
 * bind to the selected cell. Drawing reads the same cursor and copies, and changes neither.
 */
#include "foundation/controls_configurator.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "assets/sprites.hpp"
#include "foundation/audio.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/controls.hpp"
#include "foundation/scenes.hpp"
#include "foundation/sounds.hpp"
#include "foundation/texts.hpp"

namespace hk {

namespace {

constexpr int rows = 10;
// Rows 0 to 7 index `key` and `btn` directly, so these two have to stay behind them: waiting for a
// binding starts only on the other rows, which keeps `take` inside its arrays.
constexpr int reset_row = 8, back_row = 9;
// The values 0 and 1 matter, because the step swaps columns with `1 - now_configuring`.
constexpr int keyboard_column = 0, gamepad_column = 1;

/// A row's label: a text of the language, or the same in every language.
struct Label {
    // Used only when `literal` is null; the -1 beside a literal is never looked up.
    int text_id;
    const char* literal;
};
constexpr std::array<Label, rows> labels{{{-1, "  \u2191"},
                                          {-1, "  \u2193"},
                                          {-1, "  \u2190"},
                                          {-1, "  \u2192"},
                                          {17, nullptr},  // ATTACK
                                          {18, nullptr},  // SKILL
                                          {19, nullptr},  // ACTION
                                          {-1, "START"},
                                          {69, nullptr},    // RESET
                                          {48, nullptr}}};  // BACK

// The keys that are fixed second bindings already, and both Ctrl keys.
constexpr std::array<int, 10> refused_keys{162,          163,          rt::vk::control, rt::vk::shift,
                                           rt::vk::tab,  rt::vk::left, rt::vk::up,      rt::vk::right,
                                           rt::vk::down, rt::vk::enter};

// RESET gives these whatever the system's confirm button is.
constexpr std::array<int, 8> default_keys{'W', 'S', 'A', 'D', 'Z', 'X', 'C', rt::vk::enter};
// Same order as `rebindable_controls`, as with the keys above: index 4 is `Control::a`, which
// RESET gives Z and `face1`.
constexpr std::array<int, 8> default_buttons{rt::gp::pad_up,    rt::gp::pad_down, rt::gp::pad_left,
                                             rt::gp::pad_right, rt::gp::face1,    rt::gp::face2,
                                             rt::gp::face3,     rt::gp::select};

// ---- The screen ---------------------------------------------------------------------------

class o_controls_configurator final : public Kind<o_controls_configurator, Object> {
  public:
    int option = 0;
    int now_configuring = keyboard_column;
    // While set, the cursor is frozen and the step only listens for a binding.
    bool new_button_selection = false;
    std::array<Control, 8> button = rebindable_controls;
    // Working codes by row, 0 where the control has no binding; RESET and `take` change these and
    // not the live controls.
    std::array<int, 8> key{};
    std::array<int, 8> btn{};
    int random_character = 0, random_character2 = 0;

    void on_create() override {
        // Only element 0 of each list is the player's own; the fixed bindings behind it are
        // neither shown nor changed here. Without a controls object all codes stay 0.
        if (const o_controls* controls = find<o_controls>()) {
            for (std::size_t i = 0; i < button.size(); ++i) {
                const ControlEntry& e = controls->entry(button[i]);
                key[i] = e.keys.empty() ? 0 : e.keys[0];
                btn[i] = e.buttons.empty() ? 0 : e.buttons[0];
            }
        }
        rt::Dice& dice = world().cosmetic_dice();
        // Two different picks, rolled again until they differ, so the portraits over the two
        // columns never show the same character. The cosmetic dice are used because the choice
        // affects nothing but the picture.
        random_character = dice.below(6);
        do random_character2 = dice.below(6);
        while (random_character2 == random_character);
    }

    void step() override {
        // Comes before the navigation, so that a key pressed as the new binding does not also move
        // the cursor or leave the screen.
        if (new_button_selection) {
            wait_for_binding();
            return;
        }
        // With two columns, left and right both mean "the other one"; pressing both in one frame
        // cancels out.
        if (pressed(Control::right) != pressed(Control::left)) now_configuring = 1 - now_configuring;
        // Has to follow the swap, which may have landed on a column that is not on offer: on
        // Windows with no pad seen, a press of right goes to the gamepad column and comes straight
        // back.
        keep_to_offered_columns();
        // Adding `rows` first keeps the remainder from going negative: from row 0, (0 + 10 - 1) %
        // 10 gives row 9.
        if (pressed(Control::up)) option = (option + rows - 1) % rows;
        if (pressed(Control::down)) option = (option + 1) % rows;
        if (pressed(Control::a) || pressed(Control::start)) {
            if (option == reset_row) {
                sound_vplay(world(), snd_jester_get_hit);
                key = default_keys;
                btn = default_buttons;
            } else if (option == back_row) {
                // Returns straight after, otherwise a `b` or Escape press in the same frame would
                // save and change scene a second time.
                leave();
                return;
            } else {
                // Listening starts with the next step, so the press that chose the cell is not
                // itself taken as the binding.
                new_button_selection = true;
            }
        }
        // Escape is read as a key and not through a control, so it leaves whatever the player has
        // bound to `b`.
        if (input().key_pressed(rt::vk::escape) || pressed(Control::b)) leave();
    }

    void draw(rt::Painter& painter) override;

  private:
    bool pressed(Control c) { return button_check_pressed(world(), c); }
    bool windows() const { return globals().system == System::windows; }
    bool cell_selected(int column, int row) const { return now_configuring == column && option == row; }

    /// Only the columns on offer can be chosen: the keyboard's on Windows, the gamepad's once a pad was seen.
    /// Returns whether the column had to change.
    bool keep_to_offered_columns() {
        bool pad = find<o_controls>() && find<o_controls>()->gamepad;
        if (!pad && now_configuring == gamepad_column) {
            now_configuring = keyboard_column;
            return true;
        }
        if (!windows() && now_configuring == keyboard_column) {
            now_configuring = gamepad_column;
            return true;
        }
        return false;
    }

    void wait_for_binding() {
        if (now_configuring == keyboard_column && input().any_key_pressed()) {
            int pressed_key = input().last_key;
            // A refused key leaves the cell waiting for another one. Escape is not on the list, so
            // in the keyboard column it is bound like any other key.
            if (std::find(refused_keys.begin(), refused_keys.end(), pressed_key) != refused_keys.end()) {
                sound_vplay(world(), snd_enemy_hit);
                return;
            }
            take(key, pressed_key);
        } else if (int pad_button = gamepad_anykey_pressed(world());
                   now_configuring == gamepad_column && pad_button != 0) {
            take(btn, pad_button);
        }
        // If the column had to change, the waiting cell is no longer the one the player chose, so
        // the wait ends.
        if (keep_to_offered_columns()) new_button_selection = false;
        // A player whose only device is not the one the cell listens to (a pad on the keyboard
        // column, the keyboard on the pad's, or a touch screen) lets go of it with back.
        if (new_button_selection && (pressed(Control::b) || input().key_pressed(rt::vk::escape)))
            new_button_selection = false;
    }

    /// Binds the code to the selected row; a row that had it takes the selected row's old one.
    void take(std::array<int, 8>& codes, int code) {
        // Swapping keeps distinct codes distinct. With the defaults, pressing X on row 4 (Z) first
        // gives row 5 the Z, then row 4 the X. The old code must be handed over before it is
        // overwritten below.
        auto selected = static_cast<std::size_t>(option);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i != selected && codes[i] == code) {
                codes[i] = codes[selected];
                break;
            }
        }
        codes[selected] = code;
        new_button_selection = false;
    }

    void leave() {
        // Every way out passes through here, so changes are saved on leaving and the screen offers
        // no way to discard them.
        control_save_changes(world(), button, key, btn);
        world().goto_scene(r_options);
    }
};

void o_controls_configurator::draw(rt::Painter& painter) {
    const Globals& g = globals();
    bool pad = find<o_controls>() && find<o_controls>()->gamepad;
    painter.font = g.sprite_font;
    painter.alpha = 1;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    // Each character has two neighbouring frames, the even one for the keyboard column and the odd
    // one for the gamepad: picks 4 and 2 draw frames 8 and 5.
    painter.sprite(s_controller, random_character * 2, 128, 3);
    if (pad) painter.sprite(s_controller, random_character2 * 2 + 1, 198, 3);

    for (int i = 0; i < rows; ++i) {
        painter.colour = option == i ? g.cn_white : g.cn_gray;
        const Label& label = labels[static_cast<std::size_t>(i)];
        if (label.literal) {
            painter.text(20, 40 + 16 * i, label.literal);
        } else if (locale_is_big(g)) {
            // Spreads the taller texts 20 pixels apart instead of 16: rows 4, 5 and 6 land at 88,
            // 108 and 128, RESET and BACK at 178 and 198. START is a literal and stays at 152.
            locale_render(world(), label.text_id, 20,
                          40 + 16 * i + 10 * (i > 7) + 4 * (i - 4) * (i > 3) - 16 * (i >= 4));
        } else {
            // RESET and BACK move down one extra row, to 184 and 200, which puts them below the
            // column frames that end at 168.
            locale_render(world(), label.text_id, 20, 40 + 16 * i + 16 * (i > 7));
        }
        painter.font = g.sprite_font;  // the texts may have taken a language's own font
    }

    for (int i = 0; i < 8; ++i) {
        auto row = static_cast<std::size_t>(i);
        bool waiting_here = new_button_selection && option == i;
        if (windows()) {
            painter.colour = cell_selected(keyboard_column, i) ? g.cn_white : g.cn_gray;
            painter.halign = rt::HAlign::centre;
            // 128 is the middle of the column frame, which runs from 94 to 162; the gamepad column
            // is centred on 198 in the same way.
            painter.text(128, 40 + 16 * i, vk2char(g, key[row]));
            painter.halign = rt::HAlign::left;
            if (cell_selected(keyboard_column, i)) {
                painter.colour = g.cn_white;
                // The last argument turns false while this cell waits, which sets it apart from
                // one that is merely selected.
                painter.rect(94, 39 + 16 * i, 162, 49 + 16 * i, !waiting_here);
            }
        }
        if (pad) {
            int frame = jk2image(btn[row]);
            if (frame >= 0) {
                painter.sprite(s_controller_xbox, frame, 190, 37 + 16 * i);
            } else {
                // An axis or an unknown code has no picture: its number stands in for it.
                painter.colour = g.cn_gray;
                painter.halign = rt::HAlign::centre;
                painter.text(198, 40 + 16 * i, vk2char(g, btn[row]));
                painter.halign = rt::HAlign::left;
            }
            if (cell_selected(gamepad_column, i)) {
                painter.colour = g.cn_white;
                painter.rect(164, 36 + 16 * i, 232, 52 + 16 * i, !waiting_here);
            }
        }
    }

    if (windows()) {
        painter.colour = now_configuring == keyboard_column ? g.cn_white : g.cn_gray;
        painter.rect(94, 8, 162, 168, true);
    }
    if (pad) {
        painter.colour = now_configuring == gamepad_column ? g.cn_white : g.cn_gray;
        painter.rect(164, 8, 232, 168, true);
    }
    painter.colour = rt::white;
}

}  // namespace

void place_r_controls(rt::World& world) {
    // A new object each time the scene is set up, so the cursor and the working copies start
    // afresh from the bindings then in force.
    world.create<o_controls_configurator>(0, 0);
    // The arrows in the left margin, choose and back in the right one.
    world.create<oButtonGameUp>(73, 150);
    world.create<oButtonGameLeft>(9, 214);
    world.create<oButtonGameRight>(137, 214);
    world.create<oButtonGameDown>(73, 278);
    world.create<oButtonGameA>(815, 170);
    world.create<oButtonGameB>(815, 290);
}

}  // namespace hk
