/*
 * Alternates two phases: 80 steps of retreat counted in razgon, then a straight charge of up to 60
 * frames. A wall, a hit or the charge_end timer puts it back to phase 0.
 */
#include "assets/sprites.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr double back_speed = 0.2;
constexpr int backing_frames = 80;
constexpr int charge_frames = 60;
constexpr ByRank<double> charge_speed{.plain = 1.4, .perfect = 2.0};
}  // namespace

/// Backs away from the hero, then charges at him; a wall or a hit ends the charge.
void o_e_centaur::on_create() {
    o_enemy::on_create();
    hp = 5;
    money = 18;
    animated = 1;
    sprite = s_e_centaur;
}

void o_e_centaur::step() {
    sprite = perfect ? s_e_centaur2 : s_e_centaur;
    if (phase == 0) {
        double to_hero = angle_to_hero();
        set_direction(std::round(to_hero / 45.0) * 45.0 + 180);
        refresh_facing_to(to_hero);
        set_speed(back_speed);
        if (++razgon >= backing_frames) {
            razgon = 0;
            phase = 1;
            // The charge holds this exact angle, while the retreat keeps to eighth turns: a hero
            // at 100 degrees rounds to 90, so it backs off at 270.
            set_direction(to_hero);
            refresh_facing();
            charge_end.start(charge_frames);
        }
    }
    if (phase == 1) set_speed(charge_speed[perfect]);
    // Runs after the speed is set, because its wall check reads that speed and may end the charge
    // through meet_wall.
    o_enemy::step();
}

void o_e_centaur::meet_wall(bool on_x, bool on_y) {
    o_enemy::meet_wall(on_x, on_y);
    phase = 0;
}

void o_e_centaur::hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) {
    phase = 0;
    take_hero_hit(attack, attack_dmg, gauntlet, push);
}

}  // namespace hk
