/*
 * Translates SDL events into the game's input snapshot, one event at a time in handle. Keys go
 * through virtual_key, mouse and finger positions through the frame placement into the 960×540
 * overlay space, and controller events through a slot found by pad_slot. The mapper itself
 * remembers which finger and which controller owns which slot, and which triggers count as down;
 * the rest is written straight into the snapshot. A controller has to be added before its other
 * events, or vibrate, have an effect.
 */
#include "platform/input.hpp"

#include <algorithm>

namespace platform {

// Works from scancodes, the physical place of a key, and not from the letter it types: the key
// right of Tab gives 'Q' on a French keyboard too, though it types "a". Ranges are converted by
// offset, so F5 gives rt::vk::f1 + 4 and keypad 5 gives 97 + 4 = 101. A key with no entry gives 0.
int virtual_key(const SDL_Keysym& key) {
    SDL_Scancode s = key.scancode;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
    // SDL numbers 0 after 9, both in the top row and on the keypad, so each zero needs its own
    // case outside the range.
    if (s == SDL_SCANCODE_0) return '0';
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return rt::vk::f1 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return 97 + (s - SDL_SCANCODE_KP_1);
    switch (s) {
        case SDL_SCANCODE_KP_0:
            return 96;
        // Both Enter keys share one code, as do the left and right Shift, Control and Alt, so the
        // game can't tell the sides apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return rt::vk::enter;
        case SDL_SCANCODE_ESCAPE:
            return rt::vk::escape;
        case SDL_SCANCODE_BACKSPACE:
            return rt::vk::backspace;
        case SDL_SCANCODE_TAB:
            return rt::vk::tab;
        case SDL_SCANCODE_SPACE:
            return rt::vk::space;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return rt::vk::shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return rt::vk::control;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return rt::vk::alt;
        case SDL_SCANCODE_LEFT:
            return rt::vk::left;
        case SDL_SCANCODE_RIGHT:
            return rt::vk::right;
        case SDL_SCANCODE_UP:
            return rt::vk::up;
        case SDL_SCANCODE_DOWN:
            return rt::vk::down;
        case SDL_SCANCODE_PAGEUP:
            return rt::vk::page_up;
        case SDL_SCANCODE_PAGEDOWN:
            return rt::vk::page_down;
        case SDL_SCANCODE_HOME:
            return rt::vk::home;
        case SDL_SCANCODE_END:
            return rt::vk::end;
        case SDL_SCANCODE_INSERT:
            return rt::vk::insert;
        case SDL_SCANCODE_DELETE:
            return rt::vk::delete_key;
        case SDL_SCANCODE_KP_MULTIPLY:
            return 106;
        case SDL_SCANCODE_KP_PLUS:
            return 107;
        case SDL_SCANCODE_KP_MINUS:
            return 109;
        case SDL_SCANCODE_KP_PERIOD:
            return 110;
        case SDL_SCANCODE_KP_DIVIDE:
            return rt::vk::pad_divide;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return rt::vk::num_lock;
        case SDL_SCANCODE_APPLICATION:
            return rt::vk::apps;
        case SDL_SCANCODE_PAUSE:
            return 19;
        case SDL_SCANCODE_CAPSLOCK:
            return 20;
        case SDL_SCANCODE_PRINTSCREEN:
            return 44;
        case SDL_SCANCODE_LGUI:
            return 91;
        case SDL_SCANCODE_RGUI:
            return 92;
        case SDL_SCANCODE_SCROLLLOCK:
            return 145;
        case SDL_SCANCODE_SEMICOLON:
            return 186;
        case SDL_SCANCODE_EQUALS:
            return 187;
        case SDL_SCANCODE_COMMA:
            return 188;
        case SDL_SCANCODE_MINUS:
            return 189;
        case SDL_SCANCODE_PERIOD:
            return 190;
        case SDL_SCANCODE_SLASH:
            return 191;
        case SDL_SCANCODE_GRAVE:
            return 192;
        case SDL_SCANCODE_LEFTBRACKET:
            return 219;
        case SDL_SCANCODE_BACKSLASH:
            return 220;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 221;
        case SDL_SCANCODE_APOSTROPHE:
            return 222;
        default:
            return 0;
    }
}

// Window points are first turned into pixels, then measured from the frame's corner and scaled to
// 960×540. With 2 pixels per point and a 1920×1080 frame at (0, 60), the window point (480, 330)
// is pixel (960, 660) and comes out as (480, 300). A point beside the frame gives values below 0
// or above 960 and 540, since the result is not clamped.
rt::Vec2 FramePlacement::to_overlay(double window_x, double window_y) const {
    double px = window_x * pixels_per_point, py = window_y * pixels_per_point;
    // The lower bound of 1 keeps a frame with no size from dividing by zero.
    double x = (px - frame.x) * 960.0 / std::max(1, frame.w);
    double y = (py - frame.y) * 540.0 / std::max(1, frame.h);
    return {x, y};
}

InputMapper::~InputMapper() {
    for (SDL_GameController* pad : pads_)
        if (pad) SDL_GameControllerClose(pad);
}

// pressed and released mark only a change, so a second press of a pointer already held moves it
// without a new press. Neither this nor release_pointer clears the marks, so a tap that begins and
// ends between two frames leaves both set.
void InputMapper::press_pointer(rt::Pointer& p, rt::Vec2 at) {
    p.x = at.x, p.y = at.y;
    if (!p.held) p.pressed = true;
    p.held = true;
}

void InputMapper::release_pointer(rt::Pointer& p, rt::Vec2 at) {
    p.x = at.x, p.y = at.y;
    if (p.held) p.released = true;
    p.held = false;
}

int InputMapper::pad_slot(SDL_JoystickID id) const {
    for (int n = 0; n < rt::gamepad_slots; ++n)
        if (pads_[static_cast<std::size_t>(n)] && pad_ids_[static_cast<std::size_t>(n)] == id) return n;
    return -1;
}

namespace {
// 0 means that the button has no counterpart here, and handle drops the event.
int pad_button(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return rt::gp::face1;
        case SDL_CONTROLLER_BUTTON_B:
            return rt::gp::face2;
        case SDL_CONTROLLER_BUTTON_X:
            return rt::gp::face3;
        case SDL_CONTROLLER_BUTTON_Y:
            return rt::gp::face4;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return rt::gp::shoulder_l;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return rt::gp::shoulder_r;
        case SDL_CONTROLLER_BUTTON_BACK:
            return rt::gp::select;
        case SDL_CONTROLLER_BUTTON_START:
            return rt::gp::start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return rt::gp::stick_l;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return rt::gp::stick_r;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return rt::gp::pad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return rt::gp::pad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return rt::gp::pad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return rt::gp::pad_right;
        default:
            return 0;
    }
}
}  // namespace

void InputMapper::handle(const SDL_Event& e, rt::InputSnapshot& input, const FramePlacement& placement) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int k = virtual_key(e.key.keysym);
            if (!rt::InputSnapshot::valid_key(k)) break;
            if (e.type == SDL_KEYDOWN) {
                // The repeats that the system sends for a held key are no new presses.
                if (!e.key.repeat) {
                    input.keys.press(static_cast<std::size_t>(k));
                    input.last_key = k;
                }
            } else {
                input.keys.release(static_cast<std::size_t>(k));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Once the focus is gone the key-up events go to another window, so held keys would
            // otherwise stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.release_all();
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events under this id; taking them would count a
            // finger twice, as the finger cases below handle it.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            {
                rt::Vec2 at = placement.to_overlay(e.motion.x, e.motion.y);
                // The mouse is pointer 0, which the first finger also uses.
                input.pointers[0].x = at.x, input.pointers[0].y = at.y;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Only the left button presses pointer 0; the others have button states of their own
            // but still move the pointer to where they were clicked.
            if (e.button.button != SDL_BUTTON_LEFT) {
                rt::ButtonStates<2>* buttons = nullptr;
                std::size_t n = 0;
                switch (e.button.button) {
                    case SDL_BUTTON_X1:
                    case SDL_BUTTON_X2:
                        buttons = &input.mouse_side, n = e.button.button == SDL_BUTTON_X1 ? 0 : 1;
                        break;
                    case SDL_BUTTON_RIGHT:
                    case SDL_BUTTON_MIDDLE:
                        buttons = &input.mouse_other, n = e.button.button == SDL_BUTTON_RIGHT ? 0 : 1;
                        break;
                    default:
                        break;
                }
                if (!buttons) break;
                rt::Vec2 at = placement.to_overlay(e.button.x, e.button.y);
                input.pointers[0].x = at.x, input.pointers[0].y = at.y;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    buttons->press(n);
                else
                    buttons->release(n);
                break;
            }
            if (e.type == SDL_MOUSEBUTTONDOWN)
                press_pointer(input.pointers[0], placement.to_overlay(e.button.x, e.button.y));
            else
                release_pointer(input.pointers[0], placement.to_overlay(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are fractions of the window.
            int w = 0, h = 0;
            // The window under the mouse stands in when the event names none. With neither, w and
            // h stay 0 and the touch lands on the window's top left corner.
            if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID))
                SDL_GetWindowSize(window, &w, &h);
            else if (SDL_Window* focus = SDL_GetMouseFocus())
                SDL_GetWindowSize(focus, &w, &h);
            rt::Vec2 at = placement.to_overlay(e.tfinger.x * w, e.tfinger.y * h);
            int slot = -1;
            // Finds the slot this finger already holds. A finger keeps its slot until it is
            // lifted: if the first of two fingers goes up, the second stays pointer 1 and the next
            // one down takes the free 0.
            for (int n = 0; n < rt::pointer_count; ++n)
                if (finger_down_[static_cast<std::size_t>(n)] &&
                    fingers_[static_cast<std::size_t>(n)] == e.tfinger.fingerId)
                    slot = n;
            if (e.type == SDL_FINGERDOWN && slot < 0) {
                for (int n = 0; n < rt::pointer_count && slot < 0; ++n)
                    if (!finger_down_[static_cast<std::size_t>(n)]) slot = n;
                if (slot < 0) break;  // a sixth finger
                finger_down_[static_cast<std::size_t>(slot)] = true;
                fingers_[static_cast<std::size_t>(slot)] = e.tfinger.fingerId;
            }
            if (slot < 0) break;
            rt::Pointer& p = input.pointers[static_cast<std::size_t>(slot)];
            if (e.type == SDL_FINGERDOWN) {
                press_pointer(p, at);
            } else if (e.type == SDL_FINGERUP) {
                release_pointer(p, at);
                finger_down_[static_cast<std::size_t>(slot)] = false;
            } else {
                p.x = at.x, p.y = at.y;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device, which is an index into the device list; for the other
            // controller events it is an instance id. The id therefore has to be asked for after
            // opening.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) break;
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts the opens of one controller, so closing here gives back only the extra
            // one and the pad in its slot stays usable.
            if (pad_slot(id) >= 0) {
                SDL_GameControllerClose(pad);  // already open
                break;
            }
            // The lowest empty slot is taken; with none left the pad is closed again and has no
            // slot for its events to reach.
            auto free_slot = std::find(pads_.begin(), pads_.end(), nullptr);
            if (free_slot == pads_.end()) {
                SDL_GameControllerClose(pad);
                break;
            }
            auto n = static_cast<std::size_t>(free_slot - pads_.begin());
            pads_[n] = pad;
            pad_ids_[n] = id;
            input.gamepads[n] = rt::Gamepad{};
            input.gamepads[n].connected = true;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            int slot = pad_slot(e.cdevice.which);
            if (slot < 0) break;
            auto n = static_cast<std::size_t>(slot);
            SDL_GameControllerClose(pads_[n]);
            pads_[n] = nullptr;
            pad_ids_[n] = -1;
            // An unplugged pad sends no more events, so what was held or pushed is let go here;
            // the trigger states are cleared for the next pad in the slot.
            input.gamepads[n].buttons.release_all();
            input.gamepads[n].axes = {};
            input.gamepads[n].connected = false;
            triggers_[n] = {};
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int slot = pad_slot(e.cbutton.which), button = pad_button(e.cbutton.button);
            if (slot < 0 || button == 0) break;
            auto& buttons = input.gamepads[static_cast<std::size_t>(slot)].buttons;
            auto index = rt::Gamepad::index(button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                buttons.press(index);
            else
                buttons.release(index);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int slot = pad_slot(e.caxis.which);
            if (slot < 0) break;
            auto n = static_cast<std::size_t>(slot);
            // The axis runs from -32768 to 32767, so full left gives a little under -1 and is
            // clamped.
            double value = std::clamp(e.caxis.value / 32767.0, -1.0, 1.0);
            rt::Gamepad& pad = input.gamepads[n];
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    pad.axes[0] = value;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    pad.axes[1] = value;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    pad.axes[2] = value;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    pad.axes[3] = value;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    // Triggers act as buttons, with some slack so that a resting finger does not flutter.
                    std::size_t side = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
                    int button = side == 0 ? rt::gp::trigger_l : rt::gp::trigger_r;
                    bool& down = triggers_[n][side];
                    // A pull to 0.6 presses, easing to 0.4 changes nothing and 0.25 releases;
                    // between 0.3 and 0.5 the last state holds.
                    if (!down && value > 0.5) {
                        down = true;
                        pad.buttons.press(rt::Gamepad::index(button));
                    } else if (down && value < 0.3) {
                        down = false;
                        pad.buttons.release(rt::Gamepad::index(button));
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void InputMapper::vibrate(int slot, double left, double right) {
    if (slot < 0 || slot >= rt::gamepad_slots || !pads_[static_cast<std::size_t>(slot)]) return;
    // Turns 0 to 1 into SDL's 16-bit range, cut down to a whole number, so 0.5 gives 32767. The
    // clamp comes first because a value outside the range would not fit the 16 bits.
    auto strength = [](double v) { return static_cast<Uint16>(std::clamp(v, 0.0, 1.0) * 65535.0); };
    // The game sets a strength and later sets it back to zero; SDL wants a length, so the
    // longest one stands for "until changed".
    SDL_GameControllerRumble(pads_[static_cast<std::size_t>(slot)], strength(left), strength(right), 0xFFFF);
}

}  // namespace platform
