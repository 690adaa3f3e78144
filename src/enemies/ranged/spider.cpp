/*
 * Runs an enemy that walks straight legs, turns on a timer or at a wall, and spits webs on a
 * second timer. Both timers restart themselves with a fresh random delay. Its death scatters a
 * ring of webs around one that stays in place.
 */
#include "assets/sprites.hpp"
#include "enemies/ranged/ranged.hpp"

namespace hk {

namespace {
constexpr rt::Colour green{0, 255, 0};
constexpr int turn_frames = 30, turn_spread = 60;
constexpr int first_web = 60, first_web_spread = 60;
constexpr int web_interval = 60, web_spread = 120;
constexpr double web_speed = 1;
constexpr ByRank<double> walk_speed{.plain = 0.6, .perfect = 0.9};
constexpr ByRank<int> burst{.plain = 4, .perfect = 8};
constexpr double burst_friction = 0.1;
}  // namespace

/// Scuttles in straight lines, spits webs at the hero and bursts into webs when it dies.
void o_e_spider::on_create() {
    o_enemy::on_create();
    hp = 3;
    money = 17;
    blood_color = green;
    animated = 1;
    sprite = s_e_spider;
    const FirstMoves first = draw_at_creation(world(), position());
    set_direction(first.leg.direction);
    next_turn.start(first.leg.frames);
    next_web.start(first.first_web);
}

o_e_spider::FirstMoves o_e_spider::draw_at_creation(rt::World& world, rt::Vec2) {
    rt::Dice& dice = world.dice();
    // The leg is drawn in its own statement before the web's delay. Swapping the two would change
    // what the same dice sequence yields.
    const Leg leg = draw_leg(dice, turn_frames, turn_spread);
    return {leg, first_web + dice.real(first_web_spread)};
}

void o_e_spider::turn() {
    const Leg leg = draw_leg(dice(), turn_frames, turn_spread);
    set_direction(leg.direction);
    next_turn.start(leg.frames);
}

void o_e_spider::spit() {
    o_e_at_web& web = create<o_e_at_web>(x, y);
    // Aimed once, at the hero's place at that moment; without a hero the web stays where it was
    // spat.
    if (o_hero* h = hero_here()) web.set_motion(rt::point_direction(position(), h->position()), web_speed);
    next_web.start(web_interval + dice().real(web_spread));
}

void o_e_spider::meet_wall(bool, bool) {
    // Turns straight back but leaves next_turn running, so the current leg keeps its length.
    set_direction(direction() + 180);
}

void o_e_spider::step() {
    o_enemy::step();
    sprite = perfect ? s_e_spider2 : s_e_spider;
    refresh_facing();
    set_speed(walk_speed[perfect]);
    animate_20();
}

void o_e_spider::on_destroy() {
    o_enemy::on_destroy();
    // A spider removed while it still has hit points leaves no webs.
    if (hp > 0) return;
    create<o_e_at_web>(x, y);
    int n = burst[perfect];
    for (int i = 0; i < n; ++i) {
        o_e_at_web& web = create<o_e_at_web>(x, y);
        // The ring is even, every 90 degrees for 4 webs or 45 for 8, but each web draws its own
        // starting speed of at least 2, so they come to rest at uneven distances.
        web.set_motion(i * 360.0 / n, 2 + dice().between(0, 2));
        web.friction = burst_friction;
    }
}

}  // namespace hk
