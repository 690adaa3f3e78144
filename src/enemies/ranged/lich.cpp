/*
 * Keeps a caster turned to the hero and throws on a timer that each throw restarts, with a casting
 * animation as warning.
 */
#include <cmath>

#include "assets/sprites.hpp"
#include "enemies/ranged/ranged.hpp"

namespace hk {

namespace {
constexpr int first_throw_delay = 150;
constexpr int cast_warning = 20;
constexpr ByRank<int> throw_interval{.plain = 180, .perfect = 150};
constexpr double pumpkin_speed = 1.5;
constexpr double cast_animation = 0.2;
}  // namespace

/// Stands its ground and lobs pumpkins at the hero.
void o_e_lich::on_create() {
    o_enemy::on_create();
    hp = 4;
    money = 21;
    sprite = s_e_lich;
    image_speed = 0;
    next_throw.start(first_throw_delay);
}

void o_e_lich::throw_pumpkin() {
    o_e_at_pumpkin& pumpkin =
        perfect ? create<o_e_at_pumpkin_big>(x + 8, y + 8) : create<o_e_at_pumpkin>(x + 8, y + 8);
    // Without a hero the pumpkin is still created but given no heading.
    if (o_hero* h = hero_here()) pumpkin.head_for(h->centre(), pumpkin_speed);
    next_throw.start(throw_interval[perfect]);
}

void o_e_lich::step() {
    sprite = perfect ? s_e_lich2 : s_e_lich;
    o_enemy::step();
    turn_to_player();
    refresh_facing();
    // Covers the last 19 frames before a throw, the first one included.
    if (next_throw.running() && next_throw.left() < cast_warning) {
        sprite = perfect ? s_e_lich2_cast : s_e_lich_cast;
        anim_frame = std::fmod(anim_frame + cast_animation, 4.0);
        // Four pictures per facing: `dir` 2 with `anim_frame` 1.4 shows picture 9.
        image_index = dir * 4 + std::floor(anim_frame);
    } else {
        image_index = still_picture + dir;
    }
}

}  // namespace hk
