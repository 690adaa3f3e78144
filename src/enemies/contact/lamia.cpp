/*
 * Walks the lamia in straight legs with pauses, through the timer pair stop_walking and
 * walk_again, and tests its gaze each step. The gaze needs a hero who has not moved, looks the
 * opposite way to the lamia, stands within 20 degrees of its facing, is not already stoned and
 * lacks the haste ability.
 */
#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/contact/contact.hpp"
#include "foundation/audio.hpp"

namespace hk {

namespace {
constexpr int walk_frames = 60, walk_spread = 60;
constexpr int stand_frames = 60;
constexpr ByRank<double> walk_speed{.plain = 0.3, .perfect = 0.6};
constexpr ByRank<int> stone_presses{.plain = 10, .perfect = 20};
constexpr int haste = 8;
constexpr double sector_half_width = 20;

/// The angle from the lamia to the hero lies inside the sector of its facing (bounds excluded).
bool in_gaze(int facing, double angle) {
    double centre = facing * 90.0;
    // Adding 180 before the wrap and taking it off after gives the short way round. Facing 0 with
    // the hero at 350: 530 wraps to 170, and 170 - 180 is 10 degrees off, not 350.
    double off = std::abs(rt::wrap_degrees(angle - centre + 180) - 180);
    return off < sector_half_width;
}
}  // namespace

/// Walks straight, stops, turns; its gaze turns a still hero who looks at it to stone.
void o_e_lamia::on_create() {
    o_enemy::on_create();
    hp = 3;
    money = 17;
    animated = 1;
    sprite = s_e_lamia;
    const Leg leg = draw_leg(dice(), walk_frames, walk_spread);
    set_direction(leg.direction);
    stop_walking.start(leg.frames);
    gaze_ready.start(1);
}

Leg o_e_lamia::draw_at_creation(rt::World& world, rt::Vec2) {
    return draw_leg(world.dice(), walk_frames, walk_spread);
}

void o_e_lamia::stand() {
    standing = true;
    set_speed(0);
    start_chained(walk_again, stand_frames);
}

void o_e_lamia::turn() {
    standing = false;
    const Leg leg = draw_leg(dice(), walk_frames, walk_spread);
    set_direction(leg.direction);
    stop_walking.start(leg.frames);
}

void o_e_lamia::meet_wall(bool, bool) {
    set_direction(direction() + 180);
}

void o_e_lamia::step() {
    o_enemy::step();
    sprite = perfect ? s_e_lamia2 : s_e_lamia;
    refresh_facing();
    // A standing lamia keeps the zero speed that stand gave it.
    if (!standing) set_speed(walk_speed[perfect]);
    // Comes after refresh_facing, so the sector is tested against this step's facing.
    gaze();
    animate_20();
}

void o_e_lamia::gaze() {
    o_hero* h = hero_here();
    if (!can_turn || !h) return;
    bool still = h->x == h->xprevious && h->y == h->yprevious;
    // Facings count quarter turns, so a lamia facing 3 needs a hero facing 1.
    bool facing_us = h->dir == (dir + 2) % 4;
    o_game* g = game();
    bool hasted = g && g->ability == haste;
    if (still && facing_us && in_gaze(dir, angle_to_hero()) && h->stoned <= 0 && !hasted) {
        h->stoned = stone_presses[perfect];
        sound_vplay(world(), snd_stoned);
    }
}

}  // namespace hk
