/*
 * Runs the villain's second form together with the arena's doors and their fireballs. Two
 * variables steer him: phased says how he moves, and stole_sword counts the theft from 0 (not
 * begun) through 1 (sword approaching) and 2 (flash) to 3 (merged). Separately, active tells
 * whether he is in the arena or hidden while the doors shoot. Each step handles taunts, then the
 * theft, then movement, so a theft that begins holds back the movement in that same step. Timers
 * carry him between dashes, flashes and returns.
 */
#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/status.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/audio.hpp"
#include "foundation/scenes.hpp"
#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr double villain_hp = 120;
constexpr int first_immunity = 9;
constexpr rt::Vec2 arena_centre{80, 64};
constexpr rt::Vec2 hidden_at{-10000, -10000};
constexpr double walk_speed = 0.35, sword_walk_speed = 0.45, dash_speed = 3;
constexpr int walk_frames = 150, first_sword_walk = 120, dash_frames = 60;
constexpr int walking_before_hiding = 480;
constexpr int flash_frames = 10;
constexpr double theft_hp = 50;
constexpr double spiral_turn = 15;
constexpr long counter_wrap = 10'000'000;
constexpr rt::Box room_area{0, 0, 192, 192};

// A line spoken once, when his hit points fall to at_hp. The member pointer names the flag that
// remembers it was shown.
struct Taunt {
    double at_hp;
    bool after_theft;
    int text;
    bool o_fb_phase2::*shown;
};
constexpr std::array<Taunt, 3> taunts{{{100, false, 125, &o_fb_phase2::msg1},
                                       {44, true, 126, &o_fb_phase2::msg2},
                                       {38, true, 127, &o_fb_phase2::msg3}}};
constexpr int merged_text = 128;
}  // namespace

/// The villain in his arena: he chases and dashes, hides while the doors shoot, and at 50 hit
/// points takes the hero's sword.
void o_fb_phase2::on_create() {
    o_enemy::on_create();
    boss = 1;
    hp = hp_max = villain_hp;
    money = 500;
    dir = 3;
    hit = first_immunity;
    shadow = false;
    sprite = s_boss2;
    image_speed = 0;
    dash_start.start(walk_frames);
}

bool o_fb_phase2::clamped() const {
    // Holds only in the states that stay inside the arena: hiding and the end of the spiral both
    // put him outside on purpose.
    return active && phased != VillainMove::spiralling && phased != VillainMove::gone;
}

void o_fb_phase2::step() {
    o_enemy::step();
    taunt();
    steal_sword();
    // During theft stages 1 and 2 neither branch runs, so the walking count stands still as well.
    if (active && (stole_sword == 0 || stole_sword == 3))
        move_active();
    else if (!active)
        wait_hidden();
    if (hp <= 0) world().goto_scene(r_ending);
}

void o_fb_phase2::taunt() {
    o_game* g = game();
    for (const Taunt& m : taunts)
        if (!(this->*m.shown) && hp <= m.at_hp && (!m.after_theft || stole_sword == 3)) {
            this->*m.shown = true;
            if (g) show_status(*g, m.text);
        }
}

void o_fb_phase2::steal_sword() {
    o_game* g = game();
    // The theft waits until he is walking in the arena, so it never cuts into a dash or a hiding
    // spell.
    if (!g || hp > theft_hp || phased != VillainMove::walking || !active) return;
    if (stole_sword == 0) {
        stole_sword = 1;
        // A dash starting now would change phased, and the test above would then hold up the
        // theft.
        dash_start.stop();
        dash_end.stop();
        set_speed(0);
        sound_vplay(world(), snd_vornak_laugh);
    }
    if (stole_sword == 1) {
        rt::Vec2 above{x + 8, y - 48};
        // Moves the sword one pixel a step on each axis. The axis that arrives first stays within
        // a pixel of its goal while the other catches up, so the test below is sure to be met.
        auto approach = [](double& v, double target) { v += v < target ? 1 : v > target ? -1 : 0; };
        approach(g->sword_x, above.x);
        approach(g->sword_y, above.y);
        if (std::abs(g->sword_x - above.x) < 1 && std::abs(g->sword_y - above.y) < 1) {
            stole_sword = 2;
            sound_vplay(world(), snd_thunder);
            g->thunder = 1;
            sword_arrived.start(flash_frames);
            // He gets a full walking spell after the theft before he hides again.
            timer_active = 0;
        }
    }
    if (stole_sword == 1 || stole_sword == 2) set_speed(0);
}

void o_fb_phase2::move_active() {
    bool sword = stole_sword == 3;
    switch (phased) {
        case VillainMove::walking:
            sprite = sword ? s_boss2sword : s_boss2;
            villain_walk(*this, sword ? sword_walk_speed : walk_speed);
            break;
        case VillainMove::dashing:
            sprite = sword ? s_vornak_shadow2 : s_vornak_shadow;
            villain_approach(*this, {target_x, target_y}, dash_speed);
            break;
        case VillainMove::spiralling: {
            sprite = s_vornak_shadow2;
            set_speed(0);
            rad1 += 1;
            rad2 += 1;
            // The angle grows by 1/15 radian and the radius by half a pixel a step, so one turn
            // takes about 94 steps and widens the spiral by about 47 pixels.
            move_to({arena_centre.x + std::cos(rad1 / spiral_turn) * rad2 / 2,
                     arena_centre.y + std::sin(rad1 / spiral_turn) * rad2 / 2});
            // He spirals on until his box is wholly outside the room, then waits out the flash
            // unseen.
            if (!box().overlaps(room_area)) {
                sound_vplay(world(), snd_thunder);
                if (o_game* g = game()) g->thunder = 1;
                back_in.start(flash_frames);
                phased = VillainMove::gone;
            }
            break;
        }
        case VillainMove::gone:
            set_speed(0);
            break;
    }
    if (++t > counter_wrap) t = 0;
    // Only walking steps count toward hiding. As hide is reached only from here, phased is still
    // walking when he comes back.
    if (phased == VillainMove::walking && ++timer_active >= walking_before_hiding) hide();
}

void o_fb_phase2::hide() {
    active = 0;
    set_speed(0);
    sound_vplay(world(), snd_thunder);
    if (o_game* g = game()) g->thunder = 1;
    // Otherwise a dash could begin while he is hidden.
    dash_start.stop();
    dash_end.stop();
    doors_open.start(flash_frames);
}

void o_fb_phase2::wait_hidden() {
    // Repeated each step, which keeps him far out of reach of the hero.
    move_to(hidden_at);
    set_speed(0);
    // Counts the same variable back down that walking counted up: after 480 walking steps he stays
    // hidden for 480.
    if (--timer_active > 0) return;
    active = 1;
    move_to(arena_centre);
    sound_vplay(world(), snd_thunder);
    if (o_game* g = game()) g->thunder = 1;
    dash_start.start(first_sword_walk);
    flash_off.start(flash_frames);
    // Shots still in flight end with his return, and the doors go back to rest.
    for (o_dangerous_damager& d : each<o_dangerous_damager>()) d.destroy();
    for (o_fb_door& door : each<o_fb_door>()) door.rest();
}

void o_fb_phase2::dash() {
    phased = VillainMove::dashing;
    // Before the theft he dashes at the hero's place of that moment. With the sword he dashes to
    // the arena's centre, where the spiral begins.
    if (stole_sword == 0) {
        if (o_hero* h = hero_here()) target_x = h->x - 8, target_y = h->y - 8;
    } else {
        target_x = arena_centre.x;
        target_y = arena_centre.y;
    }
    start_chained(dash_end, dash_frames);
}

void o_fb_phase2::after_dash() {
    if (stole_sword == 0) {
        phased = VillainMove::walking;
        dash_start.start(walk_frames);
    } else {
        // The spiral starts at radius 0, on the centre he has just dashed to, so he does not jump.
        rad1 = rad2 = 0;
        phased = VillainMove::spiralling;
    }
}

void o_fb_phase2::open_doors() {
    if (o_game* g = game()) g->thunder = 0;
    for (o_fb_door& door : each<o_fb_door>()) {
        // A door shoots only when it is active and its type is 0, so both are set here.
        door.active = 1;
        door.type = 0;
        door.start_sliding.start(1);
    }
}

void o_fb_phase2::end_flash() {
    if (o_game* g = game()) g->thunder = 0;
}

void o_fb_phase2::come_back_in() {
    if (o_game* g = game()) g->thunder = 0;
    move_to(arena_centre);
    phased = VillainMove::walking;
    dash_start.start(walk_frames);
}

void o_fb_phase2::merge_with_sword() {
    o_game* g = game();
    sprite = s_boss2sword;
    stole_sword = 3;
    if (g) {
        g->sword_exists = false;
        g->thunder = 0;
        // The blade is emptied along with its bonuses, so the hero loses the sword's strength as
        // well as its picture.
        g->blade.fill(Fragment::none);
        g->blade_stat.fill(0);
        g->blade_complite = false;
        show_status(*g, merged_text);
    }
    music_play_loop(world(), music_vorn2, true);
    // Hits landed during the theft are made good, 47 going back to 50, but a villain already at 0
    // is not revived.
    if (hp > 0) hp = theft_hp;
    // From now on the doors shoot more often and their balls fly at 2.5 instead of 2.
    for (o_fb_door& door : each<o_fb_door>()) door.perfect = 1;
    dash_start.start(first_sword_walk);
}

void o_fb_phase2::draw(rt::Painter& painter) {
    if (!active || phased == VillainMove::gone) return;
    if (phased == VillainMove::dashing)
        villain_draw_dash(*this, painter, t, dash_end.left());
    else
        flicker_draw(*this, painter);
}

// ---- The doors and their fireballs ----------------------------------------------------------

namespace {
constexpr double door_low = 32, door_high = 128;
constexpr double wall_middle = 80;
constexpr int slide_low = 15, slide_high = 120;
constexpr ByRank<int> fire_odds{.plain = 220, .perfect = 120};
constexpr ByRank<double> fireball_speed{.plain = 2, .perfect = 2.5};
constexpr double lean = 30;
constexpr int fireball_harmless_to_walls = 60;
constexpr double fireball_animation = 0.4;

bool slides_across(int side) {
    return side == 2 || side == 8;
}
}  // namespace

void o_fb_door::on_create() {
    sprite = s_fb_door;
    image_speed = 0;
    set_speed(0);
    active = 0;
    type = -1;
    perfect = 0;
}

void o_fb_door::change_slide() {
    // The top and the right door lead; the bottom and the left door follow them.
    if (side == 2) set_hspeed(dice().between(-1, 1));
    if (side == 4) set_vspeed(dice().between(-1, 1));
    // The following doors get no timer, since they copy their leader's place each step.
    if (side == 2 || side == 4) slide.start(dice().between(slide_low, slide_high));
}

void o_fb_door::step() {
    // Two pictures for each side, the active one first: side 2 uses 1 at rest and 0 when active,
    // side 8 uses 7 and 6.
    image_index = side - 1 - active;
    if (slides_across(side))
        x = std::clamp(x, door_low, door_high);
    else
        y = std::clamp(y, door_low, door_high);
    // The left door takes the right door's height, and below, the bottom door takes the top door's
    // x, so opposite doors stay in line.
    if (side == 6)
        for (o_fb_door& d : each<o_fb_door>())
            if (d.side == 4) y = d.y;
    if (side == 8)
        for (o_fb_door& d : each<o_fb_door>())
            if (d.side == 2) x = d.x;
    // Drawn anew each step: about 2 chances in 220, or one shot in some 110 steps, and about one
    // in 60 when perfect is set.
    if (active && type == 0 && dice().between(0, fire_odds[perfect]) <= 1) shoot();
}

void o_fb_door::shoot() {
    // Pairs of door side and ball facing, each pointing into the room: the ball from side 2 flies
    // down, the one from side 6 to the right.
    static constexpr std::array<std::pair<int, int>, 4> away{{{4, 2}, {2, 3}, {6, 0}, {8, 1}}};
    o_fb_at_fireball& ball = create<o_fb_at_fireball>(x + 16, y + 16);
    for (auto [s, d] : away)
        if (s == side) ball.dir = d;
    ball.spd = fireball_speed[perfect];
    // Drawn once for each ball, which therefore flies straight, up to 30 degrees off the door's
    // axis.
    ball.offset = dice().real_between(-lean, lean);
}

void o_fb_door::rest() {
    active = 0;
    // Without this the running timer would set the door sliding again.
    slide.stop();
    set_speed(0);
    if (slides_across(side))
        x = wall_middle;
    else
        y = wall_middle;
}

void o_fb_at_fireball::on_create() {
    o_dangerous_damager::on_create();
    image_speed = fireball_animation;
    dmg = 1;
    sound_vplay(world(), snd_fireball);
    // The ball starts at the door, so walls must not end it at first.
    destructible = 0;
    harden.start(fireball_harmless_to_walls);
    sprite = s_attack_mage_bottom;
}

void o_fb_at_fireball::step() {
    o_dangerous_damager::step();
    static constexpr std::array<rt::Sprite, 4> by_dir{s_attack_mage_right, s_attack_mage_top,
                                                      s_attack_mage_left, s_attack_mage_bottom};
    sprite = by_dir[static_cast<std::size_t>(((dir % 4) + 4) % 4)];
    // Moves the ball by its own spd and angle: facing 3 with an offset of -20 flies at 250
    // degrees.
    rt::Vec2 step = rt::lengthdir(spd, dir * 90.0 + offset);
    x += step.x;
    y += step.y;
    if (destructible && world().meeting<o_wall>(box(), this)) destroy();
}

}  // namespace hk
