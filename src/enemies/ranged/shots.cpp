/*
 * Moves the enemies' shots and decides what ends them. A flying shot tests for walls and obstacles
 * each step and hands the outcome to on_stopped, which subclasses change: a plain shot vanishes,
 * while a pumpkin bursts into a ring of gas. Webs use the same test but come to rest instead, and
 * wear out on a timer. The salamander's flame does not fly at all; it is a linked chain of
 * segments, built, moved and destroyed from its first one.
 */
#include "assets/sprites.hpp"
#include "enemies/gargoyles.hpp"
#include "enemies/ranged/ranged.hpp"
#include "foundation/audio.hpp"
#include "foundation/video.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr double gas_speed = 0.75;
constexpr int gas_life = 40;
constexpr double gas_animation = 0.1;
constexpr int web_life = 500, web_blinking = 100;
constexpr double fireball_animation = 0.4;

/// Whatever a flying shot runs into: a wall, or an obstacle it cannot pass.
bool shot_blocked(rt::World& world, const rt::Instance& shot, bool by_statues, bool by_any_obstacle) {
    rt::Box b = shot.box();
    if (world.meeting<o_wall>(b, &shot)) return true;
    for (o_unpassable& u : world.each<o_unpassable>()) {
        if (!u.box().overlaps(b)) continue;
        // An obstacle closed to flyers stops every shot tested here; an open one stops only shots
        // that ask for any obstacle.
        if (u.flying_passable == 0 || by_any_obstacle) return true;
        // Statues let flyers through in general, so they are told apart by type for the shots that
        // break on them.
        if (by_statues && dynamic_cast<o_garg_statue*>(&u)) return true;
    }
    return false;
}
}  // namespace

// ---- The flying shot ------------------------------------------------------------------------

void o_enemy_shot::head_for(rt::Vec2 target, double spd) {
    set_motion(rt::point_direction(position(), target), spd);
}

void o_enemy_shot::step() {
    o_dangerous_damager::step();
    // Tested last, because on_stopped may destroy the shot.
    if (shot_blocked(world(), *this, stopped_by_statues(), stopped_by_any_obstacle())) on_stopped();
}

void o_enemy_shot::step_end() {
    // Out of sight it can meet nothing more: it is let go rather than flying on over the HUD
    // until the room changes, and it bursts into nothing.
    end_beyond_room(*this);
}

void o_enemy_shot::draw(rt::Painter& painter) {
    flicker_draw(*this, painter);
}

// ---- Pumpkins and their gas -----------------------------------------------------------------

void o_e_at_pumpkin::on_create() {
    o_enemy_shot::on_create();
    sprite = s_e_at_pumpkin;
    dmg = 1;
    sound_vplay_unless_playing(world(), snd_pumpkin);
}

void o_e_at_pumpkin::on_stopped() {
    int n = clouds();
    // Spreads the clouds evenly: 4 go at 0, 90, 180 and 270 degrees, 8 go at every 45. The 360.0
    // keeps the division from being cut to whole degrees.
    for (int i = 0; i < n; ++i) create<o_e_at_gas>(x, y).set_motion(i * 360.0 / n, gas_speed);
    destroy();
}

void o_e_at_pumpkin_big::on_create() {
    // The parent sets its own picture, so it has to run before the big one is chosen.
    o_e_at_pumpkin::on_create();
    sprite = s_e_at_pumpkin_big;
}

void o_e_at_gas::on_create() {
    o_dangerous_damager::on_create();
    sprite = s_e_at_gas;
    image_speed = gas_animation;
    dmg = 2;
    // At 0.75 a frame for 40 frames, a cloud drifts about 30 pixels before it vanishes.
    fade.start(gas_life);
    sound_vplay_unless_playing(world(), snd_gas);
}

void o_e_at_gas::step_end() {
    end_beyond_room(*this);
}

// ---- Feathers -------------------------------------------------------------------------------

void o_e_at_feather::on_create() {
    o_enemy_shot::on_create();
    sprite = s_e_at_feather;
    image_speed = 0;
    dmg = 1;
    sound_vplay_unless_playing(world(), snd_arrow);
}

// ---- Webs -----------------------------------------------------------------------------------

void o_e_at_web::on_create() {
    sprite = s_e_at_web;
    image_speed = 0;
    life.start(web_life);
}

void o_e_at_web::step() {
    depth = static_cast<int>(-y);
    // A web that hits a wall stays there until its life runs out. The speed test spares resting
    // webs the search through the obstacles.
    if (speed() != 0 && shot_blocked(world(), *this, false, false)) set_speed(0);
    // Steady for the first 400 of its 500 frames, then shown on every second frame as a warning.
    visible = life.left() > web_blinking || world().frame() % 2 == 0;
}

void o_e_at_web::step_end() {
    end_beyond_room(*this);
}

void o_e_at_web::draw(rt::Painter& painter) {
    flicker_draw(*this, painter);
}

void o_e_at_web::burn() {
    destroy();
}

// ---- Fireballs ------------------------------------------------------------------------------

void o_e_at_fireball::on_create() {
    o_enemy_shot::on_create();
    sprite = s_attack_mage_right;
    image_speed = fireball_animation;
    dmg = 1;
    sound_vplay(world(), snd_fireball);
}

void o_e_at_fireball::step() {
    static constexpr std::array<rt::Sprite, 4> by_facing{s_attack_mage_right, s_attack_mage_top,
                                                         s_attack_mage_left, s_attack_mage_bottom};
    // The double remainder keeps the index in 0 to 3 for a negative facing too: -1 gives 3.
    sprite = by_facing[static_cast<std::size_t>(((dir % 4) + 4) % 4)];
    o_enemy_shot::step();
}

void o_e_at_fireball::burn_web(o_e_at_web& web) {
    // The fire takes its place from the web, so this comes before the web is destroyed.
    burst_into_fire(web.box_centre());
    web.burn();
}

// ---- The salamander's flame -----------------------------------------------------------------

namespace {
constexpr double segment_length = 48;
constexpr double flame_animation = 0.2;
constexpr double chain_low = 32, chain_high = 196;
}  // namespace

void o_e_at_salamander::on_create() {
    sprite = s_e_at_sala;
    image_speed = flame_animation;
    dmg = 1;
    depth = static_cast<int>(-y + 9);
}

void o_e_at_salamander::step() {
    // The chain keeps the depth it was laid with, so a flame breathed upward stays behind.
    if (o_e_at_salamander* n = next.get()) n->move_to({x + dx, y + dy});
}

// Needs dir and the position set beforehand. Each call lays one segment and recurses, and it ends
// at a wall or at the bounds, which a step of 48 must reach.
void o_e_at_salamander::build() {
    image_angle = dir * 90.0;
    rt::Vec2 reach = rt::lengthdir(segment_length, dir * 90.0);
    dx = reach.x;
    dy = reach.y;
    // A wall within this segment's reach makes it the end piece, and nothing is linked after it.
    if (world().crossing<o_wall>(position(), position() + reach)) {
        sprite = s_e_at_sala_end;
        return;
    }
    double nx = x + dx, ny = y + dy;
    // The bounds are exclusive. Facing 0 from x = 100, the next segment goes to 148, but the one
    // after would be at 196 and is not made.
    if (nx > chain_low && nx < chain_high && ny > chain_low && ny < chain_high) {
        sprite = s_e_at_sala;
        // Snaps the offset to exactly 48 along one axis and 0 along the other, as the sine and
        // cosine leave tiny remainders that would add up along the chain.
        dx = std::abs(dx) > std::abs(dy) ? (dx > 0 ? segment_length : -segment_length) : 0;
        dy = dx == 0 ? (dy > 0 ? segment_length : -segment_length) : 0;
        o_e_at_salamander& more = create<o_e_at_salamander>(x + dx, y + dy);
        more.dir = dir;
        next = more;
        more.build();
    }
}

void o_e_at_salamander::on_destroy() {
    // Passes the end down the chain, so destroying the first segment removes them all.
    if (o_e_at_salamander* n = next.get()) n->destroy();
}

void o_e_at_salamander::draw(rt::Painter& painter) {
    Object::draw(painter);
}

}  // namespace hk
