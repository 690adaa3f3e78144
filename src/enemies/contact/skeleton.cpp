/*
 * Uses the sprite as the state: walking, bones while falling and lying, bones2 while rising. A hit
 * sets fallen and starts get_up; the timer or the hero's touch clears it, step then starts the
 * rise, and on_animation_end returns to the walking sprite.
 */
#include "assets/sprites.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr rt::Colour light_grey{192, 192, 192};
constexpr double fall_animation = 0.2, rise_animation = 0.3;
constexpr double walk_speed = 0.3;
constexpr ByRank<double> walk_look{.plain = 0.35, .perfect = 0.5};
constexpr double lie_seconds_low = 1.5, lie_seconds_high = 4;
}  // namespace

/// Walks at the hero; a hit knocks it into a heap of bones that gets up again.
void o_e_skeleton::on_create() {
    o_enemy::on_create();
    hp = 6;
    money = 0;
    blood_color = light_grey;
    animated = 1;
    sprite = s_e_skeleton;
}

bool o_e_skeleton::walking() const {
    return sprite == s_e_skeleton;
}

void o_e_skeleton::step() {
    o_enemy::step();
    if (fallen) {
        // Stops the parent's animate_20 from overwriting the picture of the fall.
        animated = 0;
        // Entered once per fall; setting image_index again each step would freeze the animation at
        // its start.
        if (sprite != s_e_skeleton_bones) {
            sprite = s_e_skeleton_bones;
            image_index = 0;
            image_speed = fall_animation;
            set_speed(0);
        }
        return;
    }
    if (sprite == s_e_skeleton_bones) {
        sprite = s_e_skeleton_bones2;
        image_index = 0;
        image_speed = rise_animation;
    }
    if (walking()) {
        animated = 1;
        turn_to_player();
        refresh_facing();
        set_speed(walk_speed);
        // A perfect skeleton moves no faster, its legs only look quicker.
        animate_20_as(walk_look[perfect]);
    }
}

void o_e_skeleton::on_animation_end() {
    if (sprite == s_e_skeleton_bones) {
        image_index = frame_count() - 1;
        image_speed = 0;
    } else if (sprite == s_e_skeleton_bones2) {
        sprite = s_e_skeleton;
        image_speed = 0;
    }
}

void o_e_skeleton::hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) {
    // Bones and a rising skeleton take no damage.
    if (!walking()) return;
    take_hero_hit(attack, attack_dmg, gauntlet, push);
    fallen = 1;
    // Between 91 and 241 frames on the ground.
    get_up.start(1 + 60 * dice().real_between(lie_seconds_low, lie_seconds_high));
}

}  // namespace hk
