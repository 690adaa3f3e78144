/*
 * Chases the hero and cycles between two timers: next_jump puts the mummy near him with damaging
 * off, and landing turns it back on and sets the next jump. The drain runs apart from that cycle,
 * paced by drain_pause.
 */
#include <algorithm>

#include "assets/sprites.hpp"
#include "enemies/contact/contact.hpp"
#include "foundation/audio.hpp"

namespace hk {

namespace {
constexpr rt::Colour green{0, 128, 0};
constexpr int first_jump = 50;
constexpr int harmless_after_jump = 60;
constexpr int jump_interval = 120, jump_interval_spread = 180;
constexpr double landing_spread = 48;
constexpr int drain_interval = 30;
constexpr ByRank<double> mana_drain{.plain = 1, .perfect = 2};
constexpr ByRank<double> chase_speed{.plain = 0.3, .perfect = 0.5};
}  // namespace

/// Shuffles after the hero, now and then jumps next to him, and drains his mana.
void o_e_mummy::on_create() {
    o_enemy::on_create();
    hp = 3;
    money = 9;
    blood_color = green;
    animated = 1;
    sprite = s_e_mummy;
    next_jump.start(first_jump);
}

void o_e_mummy::jump() {
    damaging = 0;
    if (o_hero* h = hero_here())
        move_to({h->x - 16 + dice().between(0, static_cast<int>(landing_spread)),
                 h->y - 16 + dice().between(0, static_cast<int>(landing_spread))});
    sound_vplay(world(), snd_mummy_teleport);
    start_chained(landing, harmless_after_jump);
}

void o_e_mummy::land() {
    damaging = 1;
    visible = true;
    // The next jump comes 120 to 300 frames after landing.
    next_jump.start(jump_interval + dice().real(jump_interval_spread));
}

void o_e_mummy::step() {
    if (damaging)
        sprite = perfect ? s_e_mummy2 : s_e_mummy;
    else
        sprite = perfect ? s_e_mummy2_fx : s_e_mummy_fx;
    o_enemy::step();
    turn_to_player();
    refresh_facing();
    set_speed(chase_speed[perfect]);
    animate_20();
}

void o_e_mummy::drain(o_hero& hero) {
    // The timer serves only as a cooldown, so its handler is empty.
    if (drain_pause.running()) return;
    // Mana stops at 0: with 1 left, a perfect mummy takes 1, not 2.
    hero.mp = std::max(0.0, hero.mp - mana_drain[perfect]);
    drain_pause.start(drain_interval);
}

}  // namespace hk
