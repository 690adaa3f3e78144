/*
 * Turns a standing statue into a hopping enemy. While the run's progress is high enough, a statue
 * tests its enabled triggers on each step; once one holds, a crumble timer starts, and its end
 * puts a gargoyle in the statue's place. The gargoyle then chains hops: its step starts one
 * whenever `cj_alarm` is -1, and CurveJump carries it along the arc until the counter is back at
 * -1.
 */
#include "enemies/gargoyles.hpp"

#include <cmath>
#include <numbers>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "foundation/audio.hpp"
#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr int hop_frames = 50;
constexpr double hop_height = 16;
constexpr int hop_reach_low = 8, hop_reach_high = 24;
// Has to keep as many entries as `below(4)` in the gargoyle's on_create can pick.
constexpr std::array<int, 4> loot_kinds{objnum::health_potion, objnum::mana_potion, objnum::book,
                                        objnum::gem};

constexpr int waking_progress = 3;  // statues wake once the run's progress is above 2
constexpr int extra_trigger_chance = 8;
constexpr double near_hero = 32;
constexpr int late_progress = 9;
constexpr int crumble_frames = 120;
constexpr int chip_every = 20, puff_every = 10;
constexpr int crumbling_part = 60;
constexpr int waking_frame = 5, crumbling_frame = 10;

int sign(double v) {
    return (v > 0) - (v < 0);
}
}  // namespace

// ---- The hop --------------------------------------------------------------------------------

void CurveJump::curve_jump_start(const rt::Instance& self, double x2, double y2, int steps, double height) {
    cj_x1 = self.x;
    cj_y1 = self.y;
    cj_x2 = x2;
    cj_y2 = y2;
    cj_xl = x2 - self.x;
    cj_yl = y2 - self.y;
    cj_alarm = cj_steps = steps;
    cj_height = height;
}

// The counter runs from `cj_steps` down to 1 in flight, is 0 on the landing call and -1 at rest,
// so 50 steps take 51 calls. Each place is worked out from the stored start, so a push received in
// mid-air is overwritten. With 25 of 50 left, n is 0.5 and the sine 1: halfway along and at full
// height.
void CurveJump::curve_jump_step(rt::Instance& self) {
    if (cj_alarm > 0) {
        double n = 1 - static_cast<double>(cj_alarm) / cj_steps;
        self.x = cj_x1 + cj_xl * n;
        self.y = cj_y1 + cj_yl * n - std::sin(n * std::numbers::pi) * cj_height;
        --cj_alarm;
    } else if (cj_alarm == 0) {
        // The last flight step stops short of the end, at n = 0.98 for 50 steps, so landing sets
        // the exact point.
        self.move_to({cj_x2, cj_y2});
        cj_alarm = -1;
    }
}

// ---- The gargoyle ---------------------------------------------------------------------------

/// Hops at the hero in fixed arcs, harmful only on the frame a hop begins.
void o_e_gargoyle::on_create() {
    o_enemy::on_create();
    hp = 4;
    money = 0;
    sprite = s_e_gargoyle;
    image_speed = 0;
    dir = dice().between(0, 3);
    loot = loot_kinds[static_cast<std::size_t>(dice().below(4))];
    damaging = 0;
    jump_start_x = jump_end_x = x;
    jump_start_y = jump_end_y = y;
}

void o_e_gargoyle::step() {
    o_enemy::step();
    sprite = perfect ? s_e_gargoyle2 : s_e_gargoyle;
    // Chosen before a new hop starts below, so the frame that begins a hop still shows the resting
    // picture.
    image_index = dir + (cj_alarm != -1 ? 4 : 0);
    if (cj_alarm == -1) {
        turn_to_player();
        damaging = 1;
        damaging_cooldown = true;
        sound_vplay(world(), snd_garg_jump);
        double sx = 0, sy = 0;
        // Without a hero, or with one exactly level on an axis, the sign is 0 and the hop covers
        // no ground on that axis.
        if (o_hero* h = hero_here()) sx = sign(h->x - x), sy = sign(h->y - y);
        jump_start_x = x;
        jump_start_y = y;
        jump_end_x = x + sx * dice().between(hop_reach_low, hop_reach_high);
        jump_end_y = y + sy * dice().between(hop_reach_low, hop_reach_high);
        curve_jump_start(*this, jump_end_x, jump_end_y, hop_frames, hop_height);
    }
    // On the starting frame only the flag is cleared and `damaging` stays 1; the next frame finds
    // the flag down and ends the harm.
    if (!damaging_cooldown)
        damaging = 0;
    else
        damaging_cooldown = false;
    curve_jump_step(*this);
}

void o_e_gargoyle::draw(rt::Painter& painter) {
    if (shadow) {
        // The shadow keeps to the straight line between the ends while the sprite rises above it:
        // from y 100 to 120 with 25 steps left, it lies at 110.
        double along = cj_alarm < 0 ? 1 : 1 - static_cast<double>(cj_alarm) / hop_frames;
        painter.sprite(s_shadow16, 0, x, jump_start_y - (jump_start_y - jump_end_y) * along);
    }
    flicker_draw(*this, painter);
}

void o_e_gargoyle::on_destroy() {
    o_enemy::on_destroy();
    create_numbered(world(), loot, x, y);
}

// ---- Statues --------------------------------------------------------------------------------

void o_garg_statue::on_create() {
    o_unpassable::on_create();
    flying_passable = 1;
    sprite = s_garg_stand;
    image_speed = 0;
    depth = static_cast<int>(-y - sprite_height() / 2);
}

int o_garg_statue::draw_facing(rt::Dice& dice) {
    return dice.between(0, 3);
}

void o_garg_statue::step() {
    // Needed each frame, since an enemy's on_obstacle can shift a statue by half a pixel at a
    // time.
    stay_in_room(*this);
}

void o_garg_stand_true::on_create() {
    o_garg_statue::on_create();
    const Look look = draw_at_creation(world(), position());
    dir = look.facing;
    image_index = look.frame;
}

o_garg_stand_true::Look o_garg_stand_true::draw_at_creation(rt::World& world, rt::Vec2) {
    rt::Dice& dice = world.dice();
    // Drawn into a variable first, so that the facing takes its dice before the frame does.
    const int facing = draw_facing(dice);
    return {facing, dice.between(0, 3)};
}

/// Stands as an obstacle; from progress 3 on one of its triggers wakes it into a gargoyle.
void o_garg_stand::on_create() {
    o_garg_statue::on_create();
    const Waking waking = draw_at_creation(world(), position());
    dir = waking.facing;
    image_index = dir;
    activation = waking.activation;
}

o_garg_stand::Waking o_garg_stand::draw_at_creation(rt::World& world, rt::Vec2) {
    rt::Dice& dice = world.dice();
    Waking waking;
    waking.facing = draw_facing(dice);
    const o_game* g = world.find<o_game>();
    if (g && g->progress > 2) {
        for (int i = 0; i < 4; ++i)
            waking.activation[static_cast<std::size_t>(i)] = dice.one_in(extra_trigger_chance);
        waking.activation[4] = true;
    }
    // One trigger is enabled at any progress, and it may be one that is already on. The set is
    // fixed at creation, whatever the progress becomes later.
    waking.activation[static_cast<std::size_t>(dice.below(triggers))] = true;
    return waking;
}

void o_garg_stand::step() {
    o_garg_statue::step();
    o_game* g = find<o_game>();
    if (is_stand && g && g->progress >= waking_progress) {
        test_triggers();
        if (activation_flag) wake();
    }
    if (crumble.running()) {
        int left = crumble.left();
        if (left % chip_every == 0) create_stone_chip();
        if (left <= crumbling_part) {
            image_index = crumbling_frame + dir;
            if (left % puff_every == 0) create_puff();
        }
    }
}

// The caller must have found the game object. Results 0, 1, 2 and 4 are worked out anew each
// frame; result 3 is set by its timer after 60 to 300 frames and then stays, which also keeps that
// timer from starting again.
void o_garg_stand::test_triggers() {
    o_game& g = *find<o_game>();
    o_hero* h = find<o_hero>();
    int enemies = count<o_enemy>();
    auto& r = activation_result;
    if (activation[0]) r[0] = enemies - count<o_e_gargoyle>() == 0;
    if (activation[1]) r[1] = h && rt::distance_to_box(h->position(), box()) <= near_hero;
    if (activation[2]) r[2] = enemies < g.room_start_enemy_count;
    if (activation[3] && !own_delay.running() && !r[3]) own_delay.start(60 * (1 + dice().between(0, 4)));
    if (activation[4]) r[4] = g.progress >= late_progress;
    for (int i = 0; i < triggers; ++i)
        if (activation[static_cast<std::size_t>(i)] && r[static_cast<std::size_t>(i)]) activation_flag = true;
}

void o_garg_stand::wake() {
    // Stops the trigger tests in step, which would otherwise restart the crumble every frame.
    is_stand = false;
    image_index = waking_frame + dir;
    crumble.start(crumble_frames);
}

void o_garg_stand::release() {
    // The statue remains an obstacle until this moment; the gargoyle takes its place but draws a
    // facing of its own.
    create<o_e_gargoyle>(x, y);
    sound_vplay(world(), snd_garg_outstone_2);
    destroy();
}

}  // namespace hk
