/*
 * Folds keyboard, gamepad, virtual stick and on-screen buttons into one set of named controls that
 * the game asks about. o_controls holds an entry per control: on_create fills in default bindings
 * and lays the controls file over them, and step_begin turns raw input into pressed, checked and
 * released. The button_check queries read those entries first and then the touch side, so touch
 * works without the object too. The rest turns binding codes into names and picture frames, and
 * control_save_changes rewrites the live bindings and the file together.
 */
#include "foundation/controls.hpp"

#include <fmt/format.h>
#include <cmath>

#include "foundation/button_kit.hpp"
#include "foundation/services.hpp"
#include "foundation/utilities.hpp"
#include "foundation/virtual_stick.hpp"

namespace hk {

namespace {

// A stick must lean past this to count; exactly on it does not.
constexpr double stick_dead_zone = 0.2;

struct PadName {
    int code;
    const char* ps4;
    const char* other;
    int frame;  // of the controller sprite
};
constexpr std::array<PadName, 16> pad_names{{{32769, "(X)", "(A)", 7},
                                             {32770, "(O)", "(B)", 6},
                                             {32771, "(SQUARE)", "(X)", 5},
                                             {32772, "(TRIANGLE)", "(Y)", 4},
                                             {32773, "(LB)", "(LB)", 9},
                                             {32774, "(RB)", "(RB)", 8},
                                             {32775, "(LT)", "(LT)", 11},
                                             {32776, "(RT)", "(RT)", 10},
                                             {32777, "(HOME)", "(VIEW)", 12},
                                             {32778, "(OPTIONS)", "(MENU)", 13},
                                             {32779, "(LS)", "(LS)", 15},
                                             {32780, "(RS)", "(RS)", 14},
                                             {32781, "D-PAD UP", "D-PAD UP", 0},
                                             {32782, "D-PAD DOWN", "D-PAD DOWN", 2},
                                             {32783, "D-PAD LEFT", "D-PAD LEFT", 3},
                                             {32784, "D-PAD RIGHT", "D-PAD RIGHT", 1}}};

// Holds only names that need spelling out: vk2char works out letters, digits, the number pad and
// the function keys from the code itself.
struct KeyName {
    int code;
    const char* name;
};
constexpr std::array<KeyName, 32> key_names{
    {{8, "BCKSPC"},  {9, "TAB"},     {13, "ENTER"},  {16, "SHIFT"},  {17, "CTRL"},   {18, "ALT"},
     {19, "PAUSE"},  {32, "SPACE"},  {33, "PGUP"},   {34, "PGDOWN"}, {35, "END"},    {36, "HOME"},
     {37, "LEFT"},   {38, "UP"},     {39, "RIGHT"},  {40, "DOWN"},   {44, "PRTSCR"}, {45, "INSERT"},
     {46, "DELETE"}, {91, "WIN"},    {106, "*"},     {107, "+"},     {109, "-"},     {110, "."},
     {111, "/"},     {162, "LCTRL"}, {163, "RCTRL"}, {164, "LALT"},  {165, "RALT"},  {187, "="},
     {189, "-"},     {192, "~"}}};

template <typename K, typename Flag>
bool any_of_kind(rt::World& world, Flag flag) {
    for (pButton& b : world.each<K>())
        if (flag(b)) return true;
    return false;
}

template <typename... Kinds, typename Flag>
bool any_kit(rt::World& world, Flag flag) {
    return (any_of_kind<Kinds>(world, flag) || ...);
}

/// The on-screen game buttons that count for a control, as one flag asks.
template <typename Flag>
bool kit_buttons(rt::World& world, Control c, Flag flag) {
    switch (c) {
        case Control::a:
            return any_kit<oButtonGameA>(world, flag);
        case Control::b:
            return any_kit<oButtonGameB>(world, flag);
        case Control::c:
            return any_kit<oButtonGameC>(world, flag);
        case Control::up:
            // A diagonal arrow counts for both of its directions: holding oButtonGameUpLeft makes
            // up and left true together.
            return any_kit<oButtonGameUp, oButtonGameUpLeft, oButtonGameUpRight>(world, flag);
        case Control::down:
            return any_kit<oButtonGameDown, oButtonGameDownLeft, oButtonGameDownRight>(world, flag);
        case Control::left:
            return any_kit<oButtonGameLeft, oButtonGameUpLeft, oButtonGameDownLeft>(world, flag);
        case Control::right:
            return any_kit<oButtonGameRight, oButtonGameUpRight, oButtonGameDownRight>(world, flag);
        case Control::d:
        case Control::start:
            return false;
    }
    return false;
}

/// Does a virtual stick point the control's way?
bool stick_points(rt::World& world, Control c) {
    for (const o_joystick& stick : world.each<o_joystick>()) {
        double t = stick.treshold;
        // Up is a negative delta, as y grows downwards. A tilt past the threshold on both axes
        // answers for two directions, and a control without a direction gets false.
        bool on = (c == Control::left && stick.joystick_delta_x < -t) ||
                  (c == Control::right && stick.joystick_delta_x > t) ||
                  (c == Control::up && stick.joystick_delta_y < -t) ||
                  (c == Control::down && stick.joystick_delta_y > t);
        if (on) return true;
    }
    return false;
}

}  // namespace

/// The bindings in the controls file: sixteen whole numbers, each followed by ";". Anything less
/// (a short or garbled file) keeps the defaults, so that a bad file never leaves a control unbound.
std::optional<std::array<int, 16>> parse_controls(std::string_view text) {
    int cursor = 1;
    std::vector<std::string> fields = explode_string(";", string_nextline(text, cursor));
    if (fields.size() < 16) return std::nullopt;
    std::array<int, 16> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        double value = text_to_number(fields[i], NAN);
        // NAN marks a field that is not a number and fails the first test. The bound of 1e9 keeps
        // the cast below inside int; whether a code names a real key is not checked.
        if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e9)
            return std::nullopt;
        codes[i] = static_cast<int>(value);
    }
    return codes;
}

// ---- The controls object -------------------------------------------------------------------------

void o_controls::controls_button_create(Control c) {
    entry(c) = ControlEntry{};
}

void o_controls::controls_add_keys(Control c, std::initializer_list<int> keys) {
    entry(c).keys.insert(entry(c).keys.end(), keys);
}

void o_controls::controls_add_buttons(Control c, std::initializer_list<int> pad_buttons) {
    entry(c).buttons.insert(entry(c).buttons.end(), pad_buttons);
}

void o_controls::on_create() {
    persistent = true;
    visible = false;  // the gamepad diagnostic would show over every scene
    gamepad = false;
    const Globals& g = globals();
    for (Control c : {Control::a, Control::b, Control::c, Control::d, Control::left, Control::right,
                      Control::up, Control::down, Control::start})
        controls_button_create(c);
    controls_add_keys(Control::a, {'Z', rt::vk::control});
    // enter_button and cancel_button are read here once, so they have to be set before this object
    // is created.
    controls_add_buttons(Control::a, {g.enter_button});
    controls_add_keys(Control::b, {'X', rt::vk::shift});
    controls_add_buttons(Control::b, {g.cancel_button});
    controls_add_keys(Control::c, {'C', rt::vk::tab});
    controls_add_buttons(Control::c, {rt::gp::face3});
    controls_add_buttons(Control::d, {rt::gp::face4});
    controls_add_keys(Control::left, {'A', rt::vk::left});
    controls_add_buttons(Control::left, {rt::gp::pad_left});
    controls_add_keys(Control::right, {'D', rt::vk::right});
    controls_add_buttons(Control::right, {rt::gp::pad_right});
    controls_add_keys(Control::up, {'W', rt::vk::up});
    controls_add_buttons(Control::up, {rt::gp::pad_up});
    controls_add_keys(Control::down, {'S', rt::vk::down});
    controls_add_buttons(Control::down, {rt::gp::pad_down});
    controls_add_keys(Control::start, {rt::vk::enter, rt::vk::enter});
    controls_add_buttons(Control::start, {rt::gp::select});
    entry(Control::left).stick_left = true;
    entry(Control::right).stick_right = true;
    entry(Control::up).stick_up = true;
    entry(Control::down).stick_down = true;
    // Has to follow the defaults: it overwrites the first key and first button of the rebindable
    // entries and so needs them to exist.
    read_controls_file();
    current_gamepad = -1;
}

void o_controls::read_controls_file() {
    std::optional<std::string> text = world().files().read(controls_file);
    if (!text) return;
    std::optional<std::array<int, 16>> codes = parse_controls(*text);
    if (!codes) return;
    for (std::size_t i = 0; i < rebindable_controls.size(); ++i) {
        ControlEntry& e = entry(rebindable_controls[i]);
        // Numbers come in pairs, key then button: index 3 takes codes 6 and 7. Only the first
        // binding changes, so a second default such as shift for b stays in force.
        e.keys[0] = (*codes)[2 * i];
        e.buttons[0] = (*codes)[2 * i + 1];
    }
}

bool o_controls::held(const ControlEntry& e) const {
    const rt::InputSnapshot& in = input();
    // A key pressed and let go between two frames still counts as held for this one frame.
    for (int key : e.keys)
        if (in.key_held(key) || in.key_pressed(key)) return true;
    // The keyboard has answered by now. gamepad stays false and current_gamepad -1 until
    // step_begin has seen a pad, and -1 must not become an index.
    if (!gamepad || current_gamepad < 0) return false;
    const rt::Gamepad& pad = in.gamepads[static_cast<std::size_t>(current_gamepad)];
    // After a pad is unplugged and no other takes over, current_gamepad still names its slot, so
    // the connection is asked again.
    if (!pad.connected) return false;
    for (int button : e.buttons)
        if (pad.held(button) || pad.pressed(button)) return true;
    // Either stick will do: -0.3 on one horizontal axis means left even if the other rests at 0.
    for (int axis : {rt::gp::axis_lh, rt::gp::axis_rh}) {
        if (e.stick_left && pad.axis(axis) < -stick_dead_zone) return true;
        if (e.stick_right && pad.axis(axis) > stick_dead_zone) return true;
    }
    for (int axis : {rt::gp::axis_lv, rt::gp::axis_rv}) {
        if (e.stick_up && pad.axis(axis) < -stick_dead_zone) return true;
        if (e.stick_down && pad.axis(axis) > stick_dead_zone) return true;
    }
    return false;
}

void o_controls::step_begin() {
    const auto& pads = input().gamepads;
    // The lowest connected slot wins, so a pad plugged into an earlier slot takes over from the
    // one in use.
    for (std::size_t slot = 0; slot < pads.size(); ++slot) {
        if (pads[slot].connected) {
            current_gamepad = static_cast<int>(slot);
            gamepad = true;
            break;
        }
    }
    for (ControlEntry& e : buttons) {
        // checked still holds the previous frame's answer when now is compared with it, so it is
        // updated last. A key tapped within one frame gives pressed and checked now and released
        // on the next. A second key of the same control, pressed while the first is down, raises
        // no new pressed.
        bool now = held(e);
        e.pressed = e.released = false;
        if (now && !e.checked) e.pressed = true;
        if (!now && e.checked) {
            e.released = true;
            e.checked = false;
        }
        if (now) e.checked = true;
    }
}

void o_controls::step() {
    const Globals& g = globals();
    if (g.system != System::windows || !g.services || !g.services->screenshots) return;
    Screenshots& service = *g.services->screenshots;
    if (!service.requested()) return;
    // Looks only: the play's dice must not move, or a screenshot would change the castle.
    rt::Dice& dice = world().cosmetic_dice();
    // Rolled as two declarations: as arguments of one call their order would be unspecified.
    double first = dice.real(999999999), second = dice.real(999999999);
    std::string file = fmt::format("Harrowkeep_2_{:.2f}{:.2f}.png", first, second);
    if (service.save_screen(file)) service.hand_over(file, service.window_width(), service.window_height());
}

void o_controls::draw(rt::Painter& painter) {
    painter.font = globals().sprite_font;
    painter.colour = rt::white;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    const auto& pads = input().gamepads;
    painter.text(0, 0, fmt::format("CGP={}/{}", current_gamepad, pads.size()));
    for (std::size_t i = 0; i < pads.size(); ++i)
        painter.text(0, 8 + 8.0 * static_cast<double>(i),
                     fmt::format("{}{}", i, pads[i].connected ? " CON" : " NOT CON"));
}

// ---- The queries ---------------------------------------------------------------------------------

bool button_check(rt::World& world, Control c) {
    const o_controls* controls = world.find<o_controls>();
    if (controls && controls->entry(c).checked) return true;
    // The kit's pressed flag follows the hold repeat, so a held on-screen B is true only on the
    // frames it fires, while a held key is true on each frame. The stick counts here but in
    // neither of the two queries below.
    return stick_points(world, c) || kit_buttons(world, c, [](const pButton& b) { return b.pressed; });
}

bool button_check_pressed(rt::World& world, Control c) {
    const o_controls* controls = world.find<o_controls>();
    if (controls && controls->entry(c).pressed) return true;
    // Reads first_pressed rather than pressed, so the repeats of a held button are not taken for
    // new presses.
    return kit_buttons(world, c, [](const pButton& b) { return b.first_pressed; });
}

bool button_check_released(rt::World& world, Control c) {
    const o_controls* controls = world.find<o_controls>();
    if (controls && controls->entry(c).released) return true;
    return kit_buttons(world, c, [](const pButton& b) { return b.released; });
}

// Gives the first binding, the same one that control_save_changes replaces. 0 means that nothing
// is bound or no o_controls exists, and any kind but 0 asks for the gamepad.
int control_get_hint(rt::World& world, Control c, int kind) {
    const o_controls* controls = world.find<o_controls>();
    if (!controls) return 0;
    const std::vector<int>& list = kind == 0 ? controls->entry(c).keys : controls->entry(c).buttons;
    return list.empty() ? 0 : list.front();
}

std::string vk2char(const Globals& globals, int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    // 98 becomes NUMPD2; a code found nowhere, such as 200, comes back as its digits.
    if (code >= 96 && code <= 105) return fmt::format("NUMPD{}", code - 96);
    if (code >= rt::vk::f1 && code <= rt::vk::f12) return fmt::format("F{}", code - rt::vk::f1 + 1);
    for (const KeyName& k : key_names)
        if (k.name && k.code == code) return k.name;
    for (const PadName& p : pad_names)
        if (p.code == code) return globals.system == System::ps4 ? p.ps4 : p.other;
    return std::to_string(code);
}

int jk2image(int code) {
    for (const PadName& p : pad_names)
        if (p.code == code) return p.frame;
    // 0 is a real frame (D-PAD UP), so a code that is no pad button needs a negative answer.
    return -1;
}

int gamepad_anykey_pressed(const rt::World& world) {
    const rt::Gamepad& pad = world.input().gamepads[0];
    // Tries codes in rising order, so of several buttons pressed in one frame the lowest code is
    // given. 0 means none.
    for (int code = rt::gp::face1; code <= rt::gp::axis_rh; ++code)
        if (pad.pressed(code)) return code;
    return 0;
}

bool control_save_changes(rt::World& world, const std::array<Control, 8>& button,
                          const std::array<int, 8>& key, const std::array<int, 8>& btn) {
    std::string text;
    o_controls* controls = world.find<o_controls>();
    for (std::size_t i = 0; i < button.size(); ++i) {
        if (controls) {
            ControlEntry& e = controls->entry(button[i]);
            // Makes sure there is a first slot to overwrite; an entry such as d's starts without a
            // key.
            if (e.keys.empty()) e.keys.push_back(0);
            if (e.buttons.empty()) e.buttons.push_back(0);
            e.keys[0] = key[i];
            e.buttons[0] = btn[i];
        }
        // Written in the order of button, while read_controls_file assigns the pairs in the order
        // of rebindable_controls; the two orders must match or bindings change places at the next
        // load. Eight pairs give the sixteen numbers parse_controls asks for, for example
        // 90;32769; for Z and (A).
        text += fmt::format("{};{};", key[i], btn[i]);
    }
    // The live bindings have changed already, so after a failed write the caller gets false but
    // the new keys work until the object is created again.
    return world.files().write(controls_file, text);
}

}  // namespace hk
