/*
 * Runs an enemy that faces the hero, throws fireballs on a timer that each throw restarts, and
 * marks the images of dead enemies for resurrection. A step picks the picture before it scans
 * those images, so a raising begun in one step shows from the next. Throwing and raising share no
 * state and may overlap.
 */
#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "enemies/ranged/ranged.hpp"
#include "foundation/audio.hpp"

namespace hk {

namespace {
constexpr int first_throw_delay = 150;
constexpr ByRank<int> throw_interval{.plain = 180, .perfect = 150};
constexpr double fireball_speed = 1.5, second_fireball_speed = 2;
constexpr int facing_period = 30;
constexpr double raising_animation = 0.08;
}  // namespace

/// Stands, throws fireballs, and raises every enemy that dies while it stands.
void o_e_reanimator::on_create() {
    o_enemy::on_create();
    hp = 4;
    money = 21;
    blood_color = rt::black;
    sprite = s_e_reanimator;
    image_speed = 0;
    next_throw.start(first_throw_delay);
}

void o_e_reanimator::throw_fireball() {
    dir = facing_of_direction();
    auto fire = [&](double spd) {
        o_e_at_fireball& ball = create<o_e_at_fireball>(x + 8, y + 8);
        // Without a hero the ball is still made but gets no motion.
        if (o_hero* h = hero_here()) ball.head_for(h->centre(), spd);
        ball.dir = dir;
    };
    fire(fireball_speed);
    // Both balls start at one point on one line, so at 2 against 1.5 the second pulls ahead.
    if (perfect) fire(second_fireball_speed);
    next_throw.start(throw_interval[perfect]);
}

void o_e_reanimator::step() {
    sprite = perfect ? s_e_reanimator2 : s_e_reanimator;
    o_enemy::step();
    turn_to_player();
    refresh_facing(facing_period);
    if (restruct_anim) {
        anim_frame += raising_animation;
        // At 0.08 a step, the four pictures last about 50 steps.
        if (anim_frame >= 4) {
            restruct_anim = 0;
            anim_frame = 0;
        }
    } else {
        anim_frame = 0;
    }
    image_index = restruct_anim ? dir * 4 + std::floor(anim_frame) : still_picture + dir;
    raise_the_dead();
}

void o_e_reanimator::raise_the_dead() {
    bool another_stands = count<o_e_reanimator>() > 0;
    for (o_enemy_death& image : each<o_enemy_death>()) {
        // An image already marked is passed over, so the sound and the animation start once for
        // each death.
        if (image.resurrect) continue;
        if (image.soul == objnum::reanimator && !another_stands) continue;
        image.resurrect = 1;
        sound_vplay(world(), snd_resurrect);
        restruct_anim = 1;
    }
}

}  // namespace hk
