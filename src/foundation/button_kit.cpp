/*
 * Turns touches, mouse buttons, keys and gamepad buttons into per-frame flags on overlay buttons,
 * and draws those buttons. A button takes its settings from its constructors, measures its touch
 * box a moment later in set_up, and from then on detect refreshes the flags in step_begin, so that
 * step and press find them ready. The input tests at the top work on a snapshot and a box and keep
 * no state. Bases and presets differ only in their settings, except the fullscreen one, which also
 * replaces its touch box.
 */
#include "foundation/button_kit.hpp"

#include <algorithm>

#include "assets/sprites.hpp"
#include "foundation/utilities.hpp"
#include "foundation/virtual_stick.hpp"

namespace hk {

namespace {
// Added once per step, so an icon fades in fully over about 25 steps.
constexpr double alpha_step = 0.04;
constexpr int kit_pointers = 4;  // the fifth pointer only ever grabs the virtual stick

template <std::size_t N>
bool any_in_state(const rt::ButtonStates<N>& b, InputState state) {
    switch (state) {
        case InputState::pressed:
            return b.pressed.any();
        case InputState::held:
            return b.held.any();
        case InputState::released:
            return b.released.any();
    }
    return false;
}

bool pointer_in_state(const rt::Pointer& p, InputState state) {
    switch (state) {
        case InputState::pressed:
            return p.pressed;
        case InputState::held:
            return p.held;
        case InputState::released:
            return p.released;
    }
    return false;
}

/// A finger, or for the mouse (pointer 0) any of its buttons.
bool device_in_state(const rt::InputSnapshot& input, int device, InputState state) {
    return pointer_in_state(input.pointers[static_cast<std::size_t>(device)], state) ||
           (device == 0 && (any_in_state(input.mouse_other, state) || any_in_state(input.mouse_side, state)));
}
}  // namespace

// ---- Input tests --------------------------------------------------------------------------------

bool input_check_keys(const rt::InputSnapshot& input, InputSource source, const std::vector<int>& codes,
                      InputState state) {
    const rt::Gamepad& pad = input.gamepads[0];
    for (int code : codes) {
        bool on = false;
        switch (state) {
            case InputState::pressed:
                on = source == InputSource::keyboard ? input.key_pressed(code) : pad.pressed(code);
                break;
            case InputState::held:
                on = source == InputSource::keyboard ? input.key_held(code) : pad.held(code);
                break;
            case InputState::released:
                on = source == InputSource::keyboard ? input.key_released(code) : pad.released(code);
                break;
        }
        if (on) return true;
    }
    return false;
}

// Place and state must come from the same pointer: one finger resting on the box and another
// lifted elsewhere do not add up to a release here. Pointer 0 is a valid answer, so callers
// compare with >= 0 rather than test for truth.
int mouse_check_state_in_rect(const rt::InputSnapshot& input, const Rectangle& r, InputState state) {
    for (int device = 0; device < kit_pointers; ++device)
        if (vector_in_rect(mouse_vector(input, device), r) && device_in_state(input, device, state))
            return device;
    return -1;
}

rt::Vec2 mouse_vector(const rt::InputSnapshot& input, int device) {
    const rt::Pointer& p = input.pointers[static_cast<std::size_t>(device)];
    return {p.x, p.y};
}

// Two boxes that share an edge both contain a point on it, so a single touch there can work both
// buttons.
bool vector_in_rect(rt::Vec2 v, const Rectangle& r) {
    return r.x <= v.x && v.x <= r.x2() && r.y <= v.y && v.y <= r.y2();
}

// For (3, 4) the length is 5 and the result 0.6; the zero test avoids dividing 0 by 0, which would
// give NaN.
double norm_x(double x, double y) {
    double length = distance_sqrt(x, y);
    return length == 0 ? 0 : x / length;
}

double norm_y(double x, double y) {
    double length = distance_sqrt(x, y);
    return length == 0 ? 0 : y / length;
}

void draw_rect(rt::Painter& painter, const Rectangle& r, rt::Colour colour, double opacity) {
    if (r.w <= 0 || r.h <= 0) return;
    rt::Colour was_colour = painter.colour;
    double was_alpha = painter.alpha;
    painter.colour = colour;
    painter.alpha = opacity;
    // The far corner is the last pixel inside the box: x 10 with w 5 draws from 10 to 14.
    painter.rect(r.x, r.y, r.x2() - 1, r.y2() - 1);
    painter.colour = was_colour;
    painter.alpha = was_alpha;
}

// ---- The root button ----------------------------------------------------------------------------

pButton::pButton() {
    sprite = s_kit_button;
}

// Sets how many frames detect must count down before a hold fires again. At 60 frames per second
// 0.14 seconds gives 8.4, which reaches zero on the ninth frame after the press. Without cooldown
// the -1 is lifted to zero at once, so a hold fires on each frame.
void pButton::cooldown() {
    block_counter = cooldown_on ? world().frame_rate * cooldown_time : -1;
}

void pButton::on_create() {
    pressed = first_pressed = released = previously_clicked = false;
    alpha = 0;
    cooldown();
    setup_completed = false;
    // The delay lets a position or scale given right after creation still count; until set_up has
    // run, detect and draw_overlay do nothing.
    setup.start(1);
}

// Measures the box once, so moving or scaling the button afterwards does not move its touch area.
// The icon gets a square as tall as the button, centred across it: a width of 100 and a height of
// 40 put it 30 pixels in from the left.
void pButton::set_up() {
    double w = sprite_width() * image_xscale, h = sprite_height() * image_yscale;
    button_bounds = Rectangle{x, y, w, h};
    icon_border = Rectangle{x + (w - h) / 2, y, h, h};
    setup_completed = true;
}

bool pButton::lists_in_state(InputState state) const {
    return input_check_keys(input(), InputSource::keyboard, keyboard_keys, state) ||
           input_check_keys(input(), InputSource::gamepad, gamepad_keys, state);
}

void pButton::step_begin() {
    detect();
}

void pButton::detect() {
    if (!setup_completed) return;
    // Cleared before the early return below, so a hidden or blocked button does not keep last
    // frame's flags.
    pressed = released = first_pressed = false;
    if (world().exists<Blocker>() || !visible) return;
    const rt::InputSnapshot& in = input();
    const Rectangle& bounds = *button_bounds;

    // A fresh press ends the frame's work for an ordinary button; a release_only button just notes
    // it and goes on to the release test.
    if (lists_in_state(InputState::pressed) ||
        mouse_check_state_in_rect(in, bounds, InputState::pressed) >= 0) {
        first_pressed = previously_clicked = true;
        if (!release_only) {
            cooldown();
            pressed = true;
            return;
        }
    }
    // A finger that slid off keeps its press: the next lift on the button ends it.
    bool ended = lists_in_state(InputState::released) ||
                 mouse_check_state_in_rect(in, bounds, InputState::released) >= 0;
    // The press must have begun here: a finger that went down elsewhere, slid on and lifted gives
    // no released flag.
    if (previously_clicked && ended) {
        released = true;
        if (release_only) pressed = true;
    }
    if (ended) previously_clicked = false;

    block_counter = std::max(0.0, block_counter - 1);
    if (block_counter > 0) return;
    // A hold needs no press that began here, so a thumb sliding from one arrow to the next works
    // the new one at once. For release_only buttons only the pause restarts and nothing fires.
    if (lists_in_state(InputState::held) || mouse_check_state_in_rect(in, bounds, InputState::held) >= 0) {
        cooldown();
        if (!release_only) pressed = true;
    }
}

void pButton::step() {
    if (alpha < 1) alpha = std::min(1.0, alpha + alpha_step);
    // Runs again on each repeat of a hold, because detect raises pressed anew each time.
    if (visible && pressed) press();
}

void pButton::draw_overlay(rt::Painter& painter) {
    if (!setup_completed || !icon_border) return;
    const Rectangle& r = *icon_border;
    if (back_on) {
        if (back_rectangle) {
            draw_rect(painter, r, back_color, back_alpha);
        } else if (s_kit_circle.valid()) {
            const rt::SpriteDef& circle = painter.sprite_def(s_kit_circle);
            // The scale stretches the sprite to the box: a 64-pixel box over a 128-pixel circle
            // gives 0.5.
            painter.sprite_ext(s_kit_circle, 0, r.x, r.y, r.w / circle.width, r.h / circle.height, 0,
                               back_color, back_alpha);
        }
    }
    if (icon.valid() && icon.id < static_cast<int>(painter.sprites().sprites.size())) {
        const rt::SpriteDef& def = painter.sprite_def(icon);
        painter.sprite_ext(icon, 0, r.x, r.y, r.w / def.width, r.h / def.height, 0, color, alpha);
    }
}

// ---- Bases --------------------------------------------------------------------------------------

pButtonGameArrow::pButtonGameArrow() {
    sprite = s_kit_arrow;
    back_alpha = 0.3;
}

pButtonGameArrowDiag::pButtonGameArrowDiag() {
    sprite = s_kit_arrow;
    back_on = false;
}

pButtonGameLetter::pButtonGameLetter() {
    icon = s_kit_letter;
    back_on = false;
    cooldown_on = true;
    // A held letter repeats only after 0.8 seconds, 48 frames at 60 a second, instead of the
    // default 0.14.
    cooldown_time = 0.8;
}

pButtonMenu::pButtonMenu() {
    back_alpha = 1;
    cooldown_on = true;
}

pButtonPause::pButtonPause() {
    back_on = false;
    // Has no effect while the back is off; oButtonPauseBack switches the back on and gets this
    // full opacity.
    back_alpha = 1;
}

// ---- Presets ------------------------------------------------------------------------------------

oButtonGameA::oButtonGameA() {
    icon = s_kit_a;
    // Undoes the 0.8-second pause that the base constructor has already set: a held A fires on
    // each frame.
    cooldown_on = false;
}
oButtonGameB::oButtonGameB() {
    icon = s_kit_b;
}
oButtonGameC::oButtonGameC() {
    icon = s_kit_c;
}
oButtonGameUp::oButtonGameUp() {
    icon = s_kit_up;
}
oButtonGameDown::oButtonGameDown() {
    icon = s_kit_down;
}
oButtonGameLeft::oButtonGameLeft() {
    icon = s_kit_left;
}
oButtonGameRight::oButtonGameRight() {
    icon = s_kit_right;
}
oButtonGameUpLeft::oButtonGameUpLeft() {
    icon = s_kit_up_left;
}
oButtonGameUpRight::oButtonGameUpRight() {
    icon = s_kit_up_right;
}
oButtonGameDownLeft::oButtonGameDownLeft() {
    icon = s_kit_down_left;
}
oButtonGameDownRight::oButtonGameDownRight() {
    icon = s_kit_down_right;
}
oButtonGameMenu::oButtonGameMenu() {
    icon = s_kit_menu;
    release_only = true;
    back_on = false;
    keyboard_keys = {rt::vk::backspace};
}
oButtonGameOverRetry::oButtonGameOverRetry() {
    icon = s_kit_retry;
    release_only = true;
    back_on = false;
    keyboard_keys = {rt::vk::backspace};
}
oButtonMenuConfirm::oButtonMenuConfirm() {
    icon = s_kit_confirm;
    back_color = {41, 51, 30};
    release_only = true;
}
oButtonMenuBack::oButtonMenuBack() {
    icon = s_kit_back;
    release_only = true;
    back_on = false;
}
oButtonMenuBackBig::oButtonMenuBackBig() {
    icon = s_kit_back;
}
oButtonMenuUp::oButtonMenuUp() {
    icon = s_kit_up;
}
oButtonMenuDown::oButtonMenuDown() {
    icon = s_kit_down;
}
oButtonMenuLeft::oButtonMenuLeft() {
    icon = s_kit_left;
}
oButtonMenuRight::oButtonMenuRight() {
    icon = s_kit_right;
}
oButtonMenuA::oButtonMenuA() {
    icon = s_kit_letter;
}
oButtonMenuB::oButtonMenuB() {
    icon = s_kit_menu_b;
}
oButtonMenuC::oButtonMenuC() {
    icon = s_kit_menu_c;
}
oButtonMenuD::oButtonMenuD() {
    icon = s_kit_menu_d;
}
oButtonMenuSandclock::oButtonMenuSandclock() {
    icon = s_kit_sandclock;
    back_on = false;
}
oButtonSeedUp::oButtonSeedUp() {
    icon = s_kit_seed_up;
    back_on = false;
    cooldown_on = true;
}
oButtonSeedDown::oButtonSeedDown() {
    icon = s_kit_seed_down;
    back_on = false;
    cooldown_on = true;
}
oButtonSeedNext::oButtonSeedNext() {
    icon = s_kit_seed_next;
    back_on = false;
    cooldown_on = true;
}
oButtonPauseBack::oButtonPauseBack() {
    icon = s_kit_back;
    back_on = true;
    back_color = {25, 25, 25};
}
oButtonPauseSaveAndExit::oButtonPauseSaveAndExit() {
    icon = s_kit_save_exit;
    color = {255, 255, 255};
}

oButtonFullscreen::oButtonFullscreen() {
    back_on = false;
    release_only = true;
    icon = rt::no_sprite;
}

void oButtonFullscreen::set_up() {
    // The base has to run first: it marks the setup as completed, without which detect returns
    // early, and sets the box that the next line replaces. The timer holds a pointer to a virtual
    // member, so its call lands in this override.
    pButton::set_up();
    button_bounds = Rectangle{0, 0, overlay_width, overlay_height};
}

// ---- The run's layout ---------------------------------------------------------------------------

void place_run_touch_layout(rt::World& world) {
    // A ring of 64-pixel arrows low in the left margin, where a left thumb rests.
    constexpr double left = 9, step = 64, top = 300;
    world.create<o_joystick>(0, 0);
    world.create<oButtonGameUpLeft>(left, top);
    world.create<oButtonGameUp>(left + step, top);
    world.create<oButtonGameUpRight>(left + 2 * step, top);
    // The middle cell of the ring, at (73, 364), stays empty; the lowest row starts at y 428.
    world.create<oButtonGameLeft>(left, top + step);
    world.create<oButtonGameRight>(left + 2 * step, top + step);
    world.create<oButtonGameDownLeft>(left, top + 2 * step);
    world.create<oButtonGameDown>(left + step, top + 2 * step);
    world.create<oButtonGameDownRight>(left + 2 * step, top + 2 * step);
    // The actions under the right thumb, clear of the revive offer; the pause at the top.
    world.create<oButtonGameB>(860, 330);
    world.create<oButtonGameC>(760, 430);
    world.create<oButtonGameA>(860, 430);
    world.create<oButtonGameMenu>(860, 20);
}

}  // namespace hk
