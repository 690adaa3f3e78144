// The hero's debug shortcuts, present in every build: a command word typed after Ctrl +
// ScrollLock, and test objects dropped at the mouse by its second side button while a letter key
// is held. The words and the letters are listed in the developer documentation.

#include <array>
#include <string>
#include <string_view>

#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "foundation/video.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/hero.hpp"
#include "hero/neighbours.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int vk_scroll_lock = 145;
constexpr int vk_pad_multiply = 106;  // the keypad's *
constexpr std::size_t second_side_button = 1;
constexpr std::size_t remember_us = 1;  // the jewel that shows the whole map
constexpr rt::Vec2 spot{88, 56};        // where a command puts what it makes: above the room's centre

/// A little apart from the spot, so that several made at once do not stand on each other.
rt::Vec2 near_spot(rt::Dice& dice) {
    return {spot.x + dice.between(-16, 16), spot.y + dice.between(-8, 8)};
}

void make(rt::World& world, int number, rt::Vec2 at) {
    create_numbered(world, number, at.x, at.y);
}

struct Command {
    std::string_view word;
    void (*run)(o_hero& hero);
};

const std::array<Command, 17>& commands() {
    static const std::array<Command, 17> table{{
        {"killall", [](o_hero& h) { kill_every_enemy(h.world()); }},
        {"salapoly",
         [](o_hero& h) {
             make(h.world(), objnum::salamander, near_spot(h.dice()));
             make(h.world(), objnum::polymorph, near_spot(h.dice()));
         }},
        {"mummyghost",
         [](o_hero& h) {
             make(h.world(), objnum::mummy, near_spot(h.dice()));
             make(h.world(), objnum::ghost, near_spot(h.dice()));
             debug_make_block(h.world(), near_spot(h.dice()));
             debug_make_block(h.world(), near_spot(h.dice()));
         }},
        {"anvil", [](o_hero& h) { debug_make_anvil(h.world(), spot); }},
        {"seed100",
         [](o_hero& h) {
             h.dice().reseed(100);
             h.dice_seed = 100;
         }},
        {"seed",
         [](o_hero& h) {
             const Globals& g = h.globals();
             long long seed = h.dice_seed >= 0 ? h.dice_seed : g.seed;
             h.world().dialogs().message("seed " + std::to_string(seed) + ", super random seed " +
                                         std::to_string(g.super_random_seed));
         }},
        {"thimbles", [](o_hero& h) { debug_make_thimble_shop(h.world(), spot); }},
        {"gargstatue", [](o_hero& h) { make(h.world(), objnum::garg_stand, near_spot(h.dice())); }},
        {"slots", [](o_hero& h) { debug_make_slot_machine(h.world(), spot); }},
        {"ice", [](o_hero& h) { debug_make_ice(h.world(), spot); }},
        {"spikes",
         [](o_hero& h) {
             for (int i = 0; i < 5; ++i) debug_make_spikes(h.world(), {32.0 + 16 * i, 128});
         }},
        {"reanimator", [](o_hero& h) { make(h.world(), objnum::reanimator, near_spot(h.dice())); }},
        {"bossstatue", [](o_hero& h) { debug_make_boss(h.world(), DebugBoss::statue, spot); }},
        {"champion", [](o_hero& h) { debug_make_boss(h.world(), DebugBoss::champion, spot); }},
        {"wolf", [](o_hero& h) { debug_make_boss(h.world(), DebugBoss::wolf, spot); }},
        {"shaman", [](o_hero& h) { debug_make_boss(h.world(), DebugBoss::shaman, spot); }},
        {"phantom", [](o_hero& h) { debug_make_phantom(h.world(), spot); }},
    }};
    return table;
}

/// The twelve letters that drop test objects, none of them a control's key.
constexpr std::array<int, 12> drop_letters{'Q', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'F', 'G', 'H'};
}  // namespace

void o_hero::step_end() {
    const rt::InputSnapshot& in = input();
    if (in.key_held(rt::vk::control) && in.key_pressed(vk_scroll_lock) && debug_prompt < 0 &&
        !world().dialogs().open())
        debug_prompt = world().dialogs().prompt_text("Command", "");
    // Ctrl and the first side button are the teleport's; god mode has a chord of its own.
    if (globals().with_parameters && in.key_held(rt::vk::control) && in.key_pressed(vk_pad_multiply))
        debug_god_mode();

    if (!in.mouse_side.pressed[second_side_button]) return;
    const rt::Pointer& mouse = in.pointers[0];
    // The mouse is in the frame's coordinates; the room is drawn in the square in its middle.
    rt::Vec2 at{(mouse.x - view_port_left) * view_width / view_port_size,
                mouse.y * view_height / view_port_size};
    for (int letter : drop_letters)
        if (in.key_held(letter)) debug_drop(letter, at);
}

void o_hero::on_reply(const rt::Reply& reply) {
    if (reply.type != rt::ReplyType::dialog || reply.id != debug_prompt) return;
    debug_prompt = -1;
    if (reply.status == 1) debug_command(reply.text);
}

void o_hero::debug_god_mode() {
    globals().godmode = 1;
    if (o_game* game = find<o_game>()) {
        game->castle.level_opened.fill(1);
        game->artefact[remember_us] = 1;
    }
}

void o_hero::debug_command(std::string_view word) {
    for (const Command& c : commands()) {
        if (c.word == word) {
            c.run(*this);
            return;
        }
    }
    world().dialogs().message("Command not found");
}

void o_hero::debug_drop(int letter_key, rt::Vec2 at) {
    rt::World& w = world();
    switch (letter_key) {
        case 'Q':
            debug_make_wall(w, at);
            make(w, objnum::garg_stand, at);
            break;
        case 'E':
            make(w, objnum::harpy, at);
            break;
        case 'R':
            make(w, objnum::gargoyle, at);
            break;
        case 'T':
            make(w, objnum::garg_stand_true, at);
            break;
        case 'Y':
            for (int i = 0; i < 4; ++i) debug_make_ice(w, {at.x + 16 * (i % 2), at.y + 16 * (i / 2)});
            break;
        case 'U':
            for (int i = 0; i < 10; ++i) make(w, objnum::gem, at);
            make(w, objnum::armour, at);
            make(w, objnum::shield, at);
            debug_make_anvil(w, {at.x + 40, at.y});
            break;
        case 'I':
            debug_make_boss(w, DebugBoss::final_portal, at);
            break;
        case 'O':
            for (int t = 1; t <= 10; ++t) create<o_artefact>(at.x + 2 * t, at.y).type = t;
            break;
        case 'P':
            debug_make_anvil(w, at);
            break;
        case 'F':
            debug_make_thimble_shop(w, at);
            break;
        case 'G':
            make(w, objnum::doppelganger, at);
            break;
        case 'H':
            make(w, objnum::book, at);
            break;
        default:
            break;
    }
}

}  // namespace hk
