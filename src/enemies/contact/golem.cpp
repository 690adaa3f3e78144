/*
 * Walks the golem about and keeps a ring of stones turning around it. For a plain golem,
 * stop_walking and walk_again hand over to each other through stand and turn; a perfect one drops
 * out of that cycle at the first stand and chases instead. gather_stones fills the stone refs a
 * frame after creation, and step then places them by angle.
 */
#include <numbers>

#include "assets/sprites.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr rt::Colour yellow{255, 255, 0};
constexpr int walk_frames = 60, walk_spread = 60;
constexpr int stand_frames = 60;
constexpr double walk_speed = 0.2, perfect_chase_speed = 0.4;
// Neither count may exceed most_stones, the size of the stone array that gather_stones fills.
constexpr ByRank<int> stone_count{.plain = 4, .perfect = 8};
constexpr double stone_radius = 16;
constexpr double stone_turn = 0.1;  // radians a frame
constexpr double stone_animation = 0.25;
}  // namespace

/// A slow walker of one hit point behind a ring of stones.
void o_e_golem::on_create() {
    o_enemy::on_create();
    hp = 1;
    money = 17;
    blood_color = yellow;
    animated = 1;
    sprite = s_e_golem;
    const Leg leg = draw_leg(dice(), walk_frames, walk_spread);
    set_direction(leg.direction);
    stop_walking.start(leg.frames);
    // The delay lets a change made to perfect or the position right after creation still count
    // when the stones are made.
    make_stones.start(1);
    counter = 0;
}

void o_e_golem::gather_stones() {
    stones = stone_count[perfect];
    for (int i = 0; i < stones; ++i) {
        o_e_at_golem_stone& s = create<o_e_at_golem_stone>(x, y);
        if (perfect) s.sprite = s_e_at_golem_stone2;
        stone[static_cast<std::size_t>(i)] = s;
    }
}

void o_e_golem::stand() {
    if (perfect) return;
    standing = true;
    set_speed(0);
    start_chained(walk_again, stand_frames);
}

Leg o_e_golem::draw_at_creation(rt::World& world, rt::Vec2) {
    return draw_leg(world.dice(), walk_frames, walk_spread);
}

void o_e_golem::turn() {
    if (perfect) return;
    standing = false;
    const Leg leg = draw_leg(dice(), walk_frames, walk_spread);
    set_direction(leg.direction);
    stop_walking.start(leg.frames);
}

void o_e_golem::meet_wall(bool, bool) {
    // Legs run along one axis, so turning right round is the same as bouncing.
    set_direction(direction() + 180);
}

void o_e_golem::step() {
    o_enemy::step();
    sprite = perfect ? s_e_golem2 : s_e_golem;
    refresh_facing();
    if (perfect) {
        turn_to_player();
        set_speed(perfect_chase_speed);
    } else if (!standing) {
        set_speed(walk_speed);
    }
    for (int i = 0; i < stones; ++i) {
        // The angle divides by the number made, not the number left, so a lost stone leaves a gap.
        // With four stones and counter 0, stone 0 sits at y + 16 and stone 1 at x + 16. While
        // stones is 0 the loop never divides.
        double a = counter + 2 * std::numbers::pi * i / stones;
        if (o_e_at_golem_stone* s = stone[static_cast<std::size_t>(i)].get())
            s->move_to({x + stone_radius * std::sin(a), y + stone_radius * std::cos(a)});
    }
    counter += stone_turn;
    if (hp <= 0)
        for (auto& s : stone)
            if (s) s->destroy();
    animate_20();
}

void o_e_golem::on_destroy() {
    o_enemy::on_destroy();
    // A golem that a polymorph takes back goes with its stones too.
    for (auto& s : stone)
        if (s) s->destroy();
}

void o_e_at_golem_stone::on_create() {
    o_dangerous_damager::on_create();
    sprite = s_e_at_golem_stone;
    image_speed = stone_animation;
    dmg = 1;
}

void o_e_at_golem_stone::step() {
    o_dangerous_damager::step();
}

void o_e_at_golem_stone::on_destroy() {
    leave_chips();
}

}  // namespace hk
