/*
 * Runs two moods on one flag: a calm goblin strolls along random eighth-turn headings, an angry
 * one steers at the hero each step. A hit or an ambush raises angry, and nothing here lowers it.
 */
#include "assets/sprites.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr int wander_chance = 51;
constexpr double wander_speed = 0.2;
constexpr ByRank<double> chase_speed{.plain = 0.4, .perfect = 0.5};
}  // namespace

/// Wanders until it is hit, then chases the hero.
void o_e_goblin::on_create() {
    o_enemy::on_create();
    hp = 3;
    money = 1;
    animated = 1;
    sprite = s_e_goblin;
    // Speed 0 keeps it standing until the first wander draw in step.
    set_motion(draw_at_creation(world(), position()), 0);
}

double o_e_goblin::draw_at_creation(rt::World& world, rt::Vec2) {
    return world.dice().between(0, 7) * 45.0;
}

void o_e_goblin::step() {
    sprite = perfect ? s_e_goblin2 : s_e_goblin;
    o_enemy::step();
    if (ambush) angry = 1;  // one brought by an ambush comes for the hero at once
    if (!angry) {
        // One chance in 51 a frame, so a heading lasts about 51 frames on average.
        if (dice().one_in(wander_chance)) set_motion(dice().between(0, 7) * 45.0, wander_speed);
    } else {
        turn_to_player();
        set_speed(chase_speed[perfect]);
    }
    refresh_facing();
    animate_20();
}

void o_e_goblin::hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) {
    take_hero_hit(attack, attack_dmg, gauntlet, push);
    // Set even when take_hero_hit ignores the blow.
    angry = 1;
    if (perfect)
        for (o_e_goblin& goblin : each<o_e_goblin>()) goblin.angry = 1;
}

}  // namespace hk
