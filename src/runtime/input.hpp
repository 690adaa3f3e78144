#pragma once
// What the input devices said during one frame. The platform fills a snapshot between frames; the
// game reads only the snapshot, so every handler of a frame sees the same input.

#include <array>
#include <bitset>
#include <cstdint>

namespace rt {

/// Keys are virtual-key codes: letters are their capitals ('A' = 65), digits '0'..'9'.
namespace vk {
inline constexpr int pad_divide = 111, num_lock = 144, apps = 93;
inline constexpr int backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18, escape = 27,
                     space = 32, page_up = 33, page_down = 34, end = 35, home = 36, left = 37, up = 38,
                     right = 39, down = 40, insert = 45, delete_key = 46, f1 = 112, f12 = 123;
}  // namespace vk
inline constexpr int key_count = 256;

/// Gamepad buttons and axes are numbered as the game stores them in its controls file.
namespace gp {
inline constexpr int face1 = 32769, face2 = 32770, face3 = 32771, face4 = 32772, shoulder_l = 32773,
                     shoulder_r = 32774, trigger_l = 32775, trigger_r = 32776, select = 32777, start = 32778,
                     stick_l = 32779, stick_r = 32780, pad_up = 32781, pad_down = 32782, pad_left = 32783,
                     pad_right = 32784, axis_lh = 32785, axis_lv = 32786, axis_rh = 32787, axis_rv = 32788;
inline constexpr int first_button = face1, button_count = pad_right - face1 + 1;
}  // namespace gp

/// Held, pressed-this-frame and released-this-frame bits for a set of buttons. A press and
/// release within one frame leaves `pressed` and `released` both set, so a short tap still counts.
template <std::size_t N>
struct ButtonStates {
    std::bitset<N> held, pressed, released;

    void press(std::size_t i) {
        if (!held[i]) pressed[i] = true;
        held[i] = true;
    }
    void release(std::size_t i) {
        if (held[i]) released[i] = true;
        held[i] = false;
    }
    /// The start of a new frame: the one-frame bits go, the held ones stay.
    void next_frame() {
        pressed.reset();
        released.reset();
    }
    void release_all() {
        released |= held;
        held.reset();
    }
};

struct Gamepad {
    bool connected = false;
    ButtonStates<gp::button_count> buttons;
    std::array<double, 4> axes{};  // left h, left v, right h, right v, each -1..1

    bool held(int button) const { return in_range(button) && buttons.held[index(button)]; }
    bool pressed(int button) const { return in_range(button) && buttons.pressed[index(button)]; }
    bool released(int button) const { return in_range(button) && buttons.released[index(button)]; }
    double axis(int code) const {
        return code >= gp::axis_lh && code <= gp::axis_rv ? axes[static_cast<std::size_t>(code - gp::axis_lh)]
                                                          : 0;
    }

    static constexpr bool in_range(int button) {
        return button >= gp::first_button && button < gp::first_button + gp::button_count;
    }
    static constexpr std::size_t index(int button) {
        return static_cast<std::size_t>(button - gp::first_button);
    }
};

/// A mouse or a finger, in overlay coordinates (960×540). The mouse is pointer 0.
struct Pointer {
    double x = 0, y = 0;
    bool held = false, pressed = false, released = false;
};

inline constexpr int gamepad_slots = 4;
inline constexpr int pointer_count = 5;

struct InputSnapshot {
    ButtonStates<key_count> keys;
    int last_key = 0;  // the last key pressed, kept until another is pressed
    std::array<Gamepad, gamepad_slots> gamepads;
    std::array<Pointer, pointer_count> pointers;
    /// The mouse's side buttons, XButton1 and XButton2.
    ButtonStates<2> mouse_side;
    /// The mouse's right and middle buttons (its left one is pointer 0).
    ButtonStates<2> mouse_other;

    bool key_held(int k) const { return valid_key(k) && keys.held[static_cast<std::size_t>(k)]; }
    bool key_pressed(int k) const { return valid_key(k) && keys.pressed[static_cast<std::size_t>(k)]; }
    bool key_released(int k) const { return valid_key(k) && keys.released[static_cast<std::size_t>(k)]; }
    bool any_key_pressed() const { return keys.pressed.any(); }

    void next_frame() {
        keys.next_frame();
        for (Gamepad& pad : gamepads) pad.buttons.next_frame();
        for (Pointer& p : pointers) p.pressed = p.released = false;
        mouse_side.next_frame();
        mouse_other.next_frame();
    }
    /// Losing focus lets go of everything.
    void release_all() {
        keys.release_all();
        mouse_side.release_all();
        mouse_other.release_all();
        for (Gamepad& pad : gamepads) pad.buttons.release_all();
        for (Pointer& p : pointers) {
            if (p.held) p.released = true;
            p.held = false;
        }
    }

    static constexpr bool valid_key(int k) { return k > 0 && k < key_count; }
};

}  // namespace rt
