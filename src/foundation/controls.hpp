#pragma once
// The nine logical controls. The keyboard, one gamepad, the on-screen game buttons and the
// virtual stick all drive them, and everything in the game asks for a control as held, pressed
// this frame or released this frame.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object.hpp"

namespace hk {

enum class Control : std::uint8_t { up, down, left, right, a, b, c, d, start };
inline constexpr int control_count = 9;

/// The eight controls that the player can rebind, in the order of the controls file ("d" is fixed).
inline constexpr std::array<Control, 8> rebindable_controls{Control::up,    Control::down, Control::left,
                                                            Control::right, Control::a,    Control::b,
                                                            Control::c,     Control::start};

/// The player's bindings, beside the program in the working directory.
inline constexpr std::string_view controls_file = "System/controls";

/// How one control is driven and what it did this frame.
struct ControlEntry {
    std::vector<int> keys;     // key codes; element 0 is the player's binding, the rest are fixed
    std::vector<int> buttons;  // gamepad constants; likewise
    bool checked = false;      // held this frame
    bool pressed = false;      // became held this frame
    bool released = false;     // stopped being held this frame
    // Which deflection of either gamepad stick drives the control.
    bool stick_left = false, stick_right = false, stick_up = false, stick_down = false;
};

/// Reads the input for the whole program, once a frame before the main steps.
class o_controls final : public Kind<o_controls, Object> {
  public:
    std::array<ControlEntry, control_count> buttons;
    bool gamepad = false;      // a pad has been found since the start (it stays true once unplugged)
    int current_gamepad = -1;  // the lowest connected slot, or the last one seen

    ControlEntry& entry(Control c) { return buttons[static_cast<std::size_t>(c)]; }
    const ControlEntry& entry(Control c) const { return buttons[static_cast<std::size_t>(c)]; }

    void on_create() override;
    void step_begin() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    void controls_button_create(Control c);
    void controls_add_keys(Control c, std::initializer_list<int> keys);
    void controls_add_buttons(Control c, std::initializer_list<int> pad_buttons);
    void read_controls_file();
    bool held(const ControlEntry& e) const;
};

/// The control is held: by its keys and buttons, the virtual stick or an on-screen button.
bool button_check(rt::World& world, Control c);
/// It was pressed this frame (the virtual stick never presses).
bool button_check_pressed(rt::World& world, Control c);
/// It was released this frame (the virtual stick never releases).
bool button_check_released(rt::World& world, Control c);

inline bool get_control_current(rt::World& world, Control c) {
    return button_check(world, c);
}
inline bool get_control_pressed(rt::World& world, Control c) {
    return button_check_pressed(world, c);
}
inline bool get_control_released(rt::World& world, Control c) {
    return button_check_released(world, c);
}

/// The first binding of a control for an on-screen hint: its key for kind 0, its gamepad button
/// for any other kind; 0 when it has none.
int control_get_hint(rt::World& world, Control c, int kind);

/// The name of a key or gamepad button as the screens show it; a code without a name gives its number.
std::string vk2char(const Globals& globals, int code);

/// The bindings of a controls file's text: sixteen whole numbers, each followed by ";"; nothing
/// for a shorter or garbled text.
std::optional<std::array<int, 16>> parse_controls(std::string_view text);

/// The frame of the controller sprite that pictures a gamepad button; -1 for anything else.
int jk2image(int code);

/// The lowest gamepad constant pressed this frame on slot 0; 0 when none was.
int gamepad_anykey_pressed(const rt::World& world);

/// Takes the configurator's choices as the first key and button of each rebindable control, in
/// the file's order, and writes them to the controls file. False when the file could not be written.
bool control_save_changes(rt::World& world, const std::array<Control, 8>& button,
                          const std::array<int, 8>& key, const std::array<int, 8>& btn);

}  // namespace hk
