/*
 * Runs the terrain and traps of a room: water and lava, ice, blocks, bubbles, spikes, knives and
 * the chain ball. Most of the work hangs on touch handlers, which push, break, raise or redirect,
 * while step methods hold the results within their limits. Timers put off what must wait, such as
 * the search for neighbouring water tiles, the spikes' lowering and the hanging of the ball. Some
 * choices made at creation are stored in the sprite or frame and read back later, as with water
 * and lava.
 */
#include "hero/hazards/hazards.hpp"

#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "hero/actor.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr double tile = 16;
constexpr double plan_low = 32, plan_high = 144;  // corners of the first and last room tiles
constexpr double hot_zone = 12;
constexpr double block_push = 0.5;
constexpr int lava_sparks = 8, lava_flames = 4;
constexpr double spike_rate = 0.1;
constexpr double spike_top = 3;
constexpr int spike_lower_after = 50;
constexpr int spike_rearm_after = 50;
constexpr double knife_speed = 1.5;
constexpr int knife_launch_after = 60;
constexpr double knife_ladder_reach = 32;
constexpr double chain_step = 3;
}  // namespace

// ---- Water and lava ---------------------------------------------------------------------------

void o_water::on_create() {
    o_justobjects::on_create();
    o_game* game = find<o_game>();
    // Only floor 1 has water and the others lava; without a game the tile counts as water.
    bool first_floor = !game || game->zz == 1;
    // is_water reads this sprite, and both the shore drawing and the burning of blocks depend on
    // it.
    sprite = first_floor ? s_water_actual : s_water;
    image_speed = 0.2;
    depth = 5000;  // behind every other room object
    // Waits a step so that tiles laid after this one exist when look_around searches.
    find_neighbours.start(1);
}

bool o_water::is_water() const {
    return sprite == s_water_actual;
}

// Reaches 12 px to the left, right and up but not below y: a tile at (48, 64) covers x 36 to 60
// and y 52 to 64.
bool o_water::in_hot_zone(rt::Vec2 p) const {
    return p.y >= y - hot_zone && p.y <= y && p.x >= x - hot_zone && p.x <= x + hot_zone;
}

// Records for draw whether a water or lava tile lies exactly one tile away on each side, with half
// a pixel of tolerance.
void o_water::look_around() {
    auto water_at = [&](double at_x, double at_y) {
        for (o_water& other : each<o_water>())
            if (&other != this && std::abs(other.x - at_x) < 0.5 && std::abs(other.y - at_y) < 0.5) return 1;
        return 0;
    };
    left = water_at(x - tile, y);
    top = water_at(x, y - tile);
    right = water_at(x + tile, y);
    bottom = water_at(x, y + tile);
}

void o_water::draw(rt::Painter& painter) {
    painter.sprite(sprite, image_index, x, y);
    rt::Sprite shore = is_water() ? s_water_shore : s_lava_shore;
    // The tile itself carries one piece for its open top and left sides: frame 0 for both, 1 for
    // the top alone, 2 for the left alone. Open bottom and right sides show only on the
    // neighbouring tiles.
    if (!top && !left)
        painter.sprite(shore, 0, x, y);
    else if (!top)
        painter.sprite(shore, 1, x, y);
    else if (!left)
        painter.sprite(shore, 2, x, y);
    // Shores on the neighbouring tiles, never beyond the edges of the plan.
    if (!bottom && y != plan_high) painter.sprite(shore, 3, x, y + tile);
    if (!left && x != plan_low) painter.sprite(shore, 4, x - tile, y);
    if (!top && y != plan_low) painter.sprite(shore, 5, x, y - tile);
    if (!right && x != plan_high) painter.sprite(shore, 6, x + tile, y);
}

// ---- Ice --------------------------------------------------------------------------------------

void o_ice_tile::on_create() {
    o_justobjects::on_create();
    depth = 0;
    sprite = s_ice;
    image_speed = 0;
    // The floor's look when the tile is laid: a room change lays the terrain before it restyles.
    o_floor* floor = find<o_floor>();
    bool second_set = floor && floor->sprite_floor_decoration == s_floor_decoration_1;
    // Two choices packed into frames 0 to 3: the second floor set adds 1 and a crack adds 2, so a
    // cracked tile of the second set shows frame 3.
    image_index = (second_set ? 1 : 0) + (draw_crack(dice()) ? 2 : 0);
}

void o_ice_tile::draw(rt::Painter& painter) {
    painter.sprite(sprite, image_index, x, y);
}

// ---- Blocks -----------------------------------------------------------------------------------

o_block::o_block()
    : touch_block{this, &o_block::on_block},
      touch_water{this, &o_block::on_water},
      touch_damager{this, &o_block::on_damager},
      touch_attack{this, &o_block::on_attack} {}

void o_block::on_create() {
    sprite = s_block;
    image_speed = 0;
    o_justobjects::on_create();
}

void o_block::step() {
    // Pushes move the block without looking at the walls, so each step brings it back into the
    // room.
    stay_in_room(*this);
}

void o_block::draw(rt::Painter& painter) {
    painter.sprite(sprite, image_index, x, y);
}

void o_block::pushed_from(rt::Vec2 from) {
    // Both axes always move, so blocks in one row part vertically too.
    x += from.x < x ? block_push : -block_push;
    // A tie counts as coming from below: pushed from (40, 64), a block at (48, 64) goes to (48.5,
    // 63.5).
    y += from.y < y ? block_push : -block_push;
}

// Moves the other block and not this one.
void o_block::on_block(o_block& other) {
    other.pushed_from(position());
}

void o_block::on_water(o_water& water) {
    // A block over several lava tiles burns up on the first of them.
    if (water.is_water() || !alive()) return;
    // Sparks and flames use the cosmetic dice, so they take no rolls from the dice that decide
    // play.
    rt::Dice& looks = world().cosmetic_dice();
    // Each place is drawn across, then down: a call's arguments are evaluated in no set order.
    for (int i = 0; i < lava_sparks; ++i) {
        const double across = looks.real(tile);
        create<o_spark>(x + across, y + looks.real(tile));
    }
    for (int i = 0; i < lava_flames; ++i) {
        const double across = looks.real(tile);
        create<o_fire_out>(x + across, y + looks.real(tile));
    }
    destroy();
}

void o_block::shatter() {
    create<o_puff>(x + 8, y + 8);
    shatter_block(world(), x, y);
    destroy();
}

void o_block::on_damager(o_dangerous_damager&) {
    shatter();
}

void o_block::on_attack(o_attack& attack) {
    shatter();
    // The shot is spent on the block, except a spear, which flies on through it.
    if (!attack.kind().is_a(o_attack_spear::kind_info())) attack.destroy();
}

// ---- Bubbles ----------------------------------------------------------------------------------

o_bubble::o_bubble()
    : touch_block{this, &o_bubble::on_block},
      touch_damager{this, &o_bubble::on_damager},
      touch_attack{this, &o_bubble::on_attack} {}

void o_bubble::on_create() {
    sprite = s_bubble;
    image_speed = 0;
    o_justobjects::on_create();
    // Bubbles come in the plan's reading order, so only those to the left and above are there.
    bool joined = false;
    for (o_bubble& other : each<o_bubble>()) {
        if (&other == this) continue;
        double dx = std::abs(other.x - x), dy = std::abs(other.y - y);
        // Joined means exactly one tile away along one axis and level on the other; a diagonal
        // neighbour at 16 and 16 fails both tests.
        if ((std::abs(dx - tile) < 0.5 && dy < 0.5) || (dx < 0.5 && std::abs(dy - tile) < 0.5)) joined = true;
    }
    image_index = joined ? 1 : 0;
}

void o_bubble::on_attack(o_attack&) {
    destroy();
}

// Made here rather than in the touch handlers, so the pop follows whatever destroyed the bubble.
void o_bubble::on_destroy() {
    create<o_bubble_pop>(x, y);
}

// ---- Spikes -----------------------------------------------------------------------------------

o_spikes::o_spikes()
    : touch_hero{this, &o_spikes::on_hero},
      touch_enemy{this, &o_spikes::on_enemy},
      touch_ladder{this, &o_spikes::on_ladder} {}

void o_spikes::on_create() {
    sprite = s_spikes;
    image_speed = 0;
    image_index = 0;
    o_justobjects::on_create();
}

void o_spikes::step() {
    // Every touch calls raise again, even on a spike that is fully up, so the frame keeps creeping
    // past 3 and has to be set back.
    if (image_index > spike_top) {
        image_index = spike_top;
        image_speed = 0;
    }
    bool walked_on = world().place<o_hero>(*this, x, y) || world().place<o_enemy>(*this, x, y);
    if (!walked_on && image_index >= spike_top) {
        // Started only when idle; starting it on every step would put off the lowering for ever.
        if (!lower_timer.running()) lower_timer.start(spike_lower_after);
    } else {
        // Stepping on the spike cancels the wait, and a full 50 steps begin again once it is
        // clear.
        lower_timer.stop();
    }
    // Snaps to the lowest frame as soon as the index falls under 1, and ends the lowering so that
    // a touch can raise the spike again.
    if (lowering() && image_index < 1) {
        image_index = 0;
        image_speed = 0;
    }
}

void o_spikes::raise() {
    image_speed = spike_rate;
}

void o_spikes::start_lowering() {
    image_speed = -spike_rate;
}

void o_spikes::on_hero(o_hero& hero) {
    // A spike on its way down ignores the hero until it has come to rest.
    if (lowering()) return;
    raise();
    // The first touch only sets the spike rising; at 0.1 a step it needs about 30 steps to reach
    // frame 3, where it begins to hurt.
    if (image_index < spike_top) return;
    sprite = s_spikes_blood;
    if (!damage) return;
    // The spike keeps its own pause; the hero's blink does not shield him from it.
    damage = false;
    rearm.start(spike_rearm_after);
    hero.hurt(dmg);
}

void o_spikes::on_enemy(o_enemy& enemy) {
    // Flyers pass over without setting it off. Walkers raise and bloody the spike, but this
    // handler takes no health from them.
    if (lowering() || enemy.flying != 0) return;
    raise();
    if (image_index >= spike_top) sprite = s_spikes_blood;
}

// ---- Knife traps ------------------------------------------------------------------------------

o_knives::o_knives()
    : touch_hero{this, &o_knives::on_hero},
      touch_enemy{this, &o_knives::on_enemy},
      touch_wall{this, &o_knives::on_wall},
      touch_attack{this, &o_knives::on_attack} {}

rt::Sprite o_knives::clean_sprite() const {
    return s_knives;
}

rt::Sprite o_knives_second::clean_sprite() const {
    return s_knives2;
}

void o_knives::on_create() {
    sprite = clean_sprite();
    image_speed = 0.25;
    switch (draw_at_creation(world(), position())) {
        case Laying::none:
            destroy();
            break;
        case Laying::trembling:
            trembling = 1;
            break;
        case Laying::flying:
            trembling = 0;
            // The knife lies still for 60 steps before it is launched.
            launch.start(knife_launch_after);
            break;
    }
}

o_knives::Laying o_knives::draw_at_creation(rt::World& world, rt::Vec2 at) {
    for (o_ladder& ladder : world.each<o_ladder>())
        if (rt::point_distance(at, ladder.position()) <= knife_ladder_reach) return Laying::none;
    // One knife in nine trembles and the rest fly. Near a ladder the function has already
    // returned, so no roll is used.
    return world.dice().between(0, 8) == 8 ? Laying::trembling : Laying::flying;
}

void o_knives::fly_off() {
    // One of eight directions, 45 degrees apart.
    set_motion(45.0 * dice().between(0, 7), knife_speed);
}

void o_knives::step() {
    o_dangerous_damager::step();
    if (trembling == 1) {
        // Offsets of less than a pixel from the starting place, not from the last one, so the
        // knife shakes without wandering off.
        x = xstart + dice().real();
        y = ystart + dice().real();
    }
}

void o_knives::step_end() {
    end_beyond_room(*this);
}

void o_knives::bloody() {
    sprite = s_knives_bloody;
}

void o_knives::on_attack(o_attack& attack) {
    // A spear leaves the knife's course as it is.
    if (attack.kind().is_a(o_attack_spear::kind_info())) return;
    // A struck knife flies toward the attack, not away from it.
    double toward = rt::point_direction(position(), attack.position());
    // Rounded down to a multiple of 45 degrees: 100 becomes 90 and 350 becomes 315.
    set_motion(std::floor(toward / 45) * 45, knife_speed);
    // Otherwise step would keep putting the knife back at its starting place.
    trembling = 0;
}

// ---- Chain ball -------------------------------------------------------------------------------

void o_chainball::on_create() {
    sprite = s_chain_post;
    image_speed = 0;
    o_justobjects::on_create();
    // The ball comes one step later through make_ball, which leaves it out if broken has been set
    // by then.
    hang_ball.start(1);
}

// Angle 0 hangs straight below the post, since y grows downward, and 90 lies to its right: with a
// range of 32, (x, y + 32) and (x + 32, y).
rt::Vec2 o_chainball::ball_place(double angle) const {
    double a = rt::degrees_to_radians(angle);
    return {x + ball_range * std::sin(a), y + ball_range * std::cos(a)};
}

void o_chainball::make_ball() {
    if (broken == 1) return;
    ball_range = 32;
    ball_angle = 45.0 * dice().between(0, 7);
    ball = create<o_ball>(ball_place(ball_angle));
    // Tells step and draw that range and angle are set; before this they leave the ball and chain
    // alone.
    ball_start = 1;
}

void o_chainball::step() {
    if (ball_start != 1) return;
    // 3 degrees a step makes a full turn in 120 steps. The angle may grow past 360, as sine and
    // cosine repeat.
    ball_angle += chain_step;
    if (o_ball* b = ball.get()) b->move_to(ball_place(ball_angle));
}

void o_chainball::on_destroy() {
    // The post owns the ball and takes it along; the reference is empty if the ball was never hung
    // or is already gone.
    if (o_ball* b = ball.get()) b->destroy();
}

void o_chainball::draw(rt::Painter& painter) {
    if (ball_start == 1) {
        if (o_ball* b = ball.get()) {
            // Links at three quarters, half and a quarter of the way to the ball: with the ball 32
            // px to the right they sit at 24, 16 and 8. The post is drawn afterwards, over them.
            for (double share : {0.75, 0.5, 0.25})
                painter.sprite(s_chain, 0, x + (b->x - x) * share, y + (b->y - y) * share);
        }
    }
    o_justobjects::draw(painter);
}

void o_ball::on_create() {
    sprite = s_chain_ball;
    image_speed = 0;
}

}  // namespace hk
