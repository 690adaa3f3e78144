/*
 * Runs a boss that walks at the hero, stops close to him and punches, and also the punch itself.
 * Control passes between timers and step: t0 starts a walk and sets t1, t1 stops him to charge,
 * and t2 follows a punch and leads back to t0. On reaching the hero, step picks the pattern in pt,
 * then counts charge down until release_pattern fires it. A punch speeds up until its timer, a
 * wall or an obstacle ends it.
 */
#include "assets/sprites.hpp"
#include "enemies/bosses/bosses.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr double champion_hp = 30;
constexpr double walk_speed = 1;
constexpr int walk_frames = 150;
constexpr int long_charge = 60, short_charge = 30;
constexpr double punch_reach = 10;
constexpr int after_punch = 30;
constexpr int standing_patience = 120;
constexpr double walk_animation = 0.2;
/// A figure that anger changes.
struct ByAnger {
    double calm, angry;
    constexpr double operator[](bool is_angry) const { return is_angry ? angry : calm; }
};
constexpr ByAnger quick_punch{.calm = 0.3, .angry = 0.5};
constexpr ByAnger charged_punch{.calm = 0.7, .angry = 1.2};
enum Pattern : int { none = 0, quick = 1, single = 2, ring = 3 };
}  // namespace

/// The fallen champion walks up to the hero and punches in one of three patterns.
void o_boss1champ::on_create() {
    o_boss_super::on_create();
    hp = hp_max = champion_hp;
    sprite = s_boss1a;
    set_direction(270);
    image_index = 19;
    t0.start(60);
}

void o_boss1champ::on_timer0() {
    set_speed(walk_speed);
    start_chained(t1, walk_frames);
}

void o_boss1champ::on_timer1() {
    set_speed(0);
    charge = long_charge;
}

void o_boss1champ::on_timer2() {
    t0.start(1);
}

void o_boss1champ::punch(double direction, double spd) {
    o_e_at_punch& p = create<o_e_at_punch>(x + 8, y + 8);
    p.launch(direction, spd);
}

// Called once per charge, when the count reaches 1. With pt at none or quick it fires nothing and
// does not start t2, so the standing count in step can be what gets him walking again.
void o_boss1champ::release_pattern() {
    if (pt == single) {
        turn_to_player();
        dir = facing_of_direction();
        punch(dir * 90.0, charged_punch[angry]);
        t2.start(after_punch);
    } else if (pt == ring) {
        // Calm gives 0, 90, 180 and 270 degrees; angry adds 45, 135, 225 and 315.
        for (int i = 0; i < (angry ? 8 : 4); ++i)
            punch(i < 4 ? i * 90.0 : 45 + (i - 4) * 90.0, charged_punch[angry]);
        t2.start(after_punch);
    }
}

void o_boss1champ::step() {
    o_boss_super::step();
    if (hp <= 0) return;
    if (hp <= hp_max / 2) angry = true;
    o_hero* h = hero_here();
    if (speed() > 0 && h && rt::distance_to_box(h->centre(), box()) < punch_reach) {
        set_speed(0);
        pt = dice().between(quick, ring);
        if (pt == quick) {
            punch(dir * 90.0, quick_punch[angry]);
            t2.start(after_punch);
        } else {
            charge = pt == single ? short_charge : long_charge;
        }
    }
    if (speed() == 0) {
        // On the 121st still step in a row he walks again. The limit has to stay above the longest
        // charge plus the pause after a punch, 60 + 30, or it would cut attacks short.
        if (++speed_timer > standing_patience) {
            turn_to_player();
            speed_timer = 0;
            set_speed(walk_speed);
        }
    } else {
        speed_timer = 0;
    }
    if (charge > 0) {
        sprite = charge % 8 < 4 ? s_boss1a_charge : s_boss1a;
        if (--charge == 1) release_pattern();
    } else {
        sprite = s_boss1a;
    }
    if (speed() > 0) turn_to_player();
    dir = facing_of_direction();
    if (speed() == 0) {
        image_index = still_picture + dir;
    } else {
        image_index = 4 * dir + std::floor(frame);
        frame += walk_animation;
        if (frame >= 4) frame = 0;
    }
}

// ---- The punch ------------------------------------------------------------------------------

namespace {
constexpr int punch_life = 10;
}

void o_e_at_punch::on_create() {
    o_dangerous_damager::on_create();
    sprite = s_e_at_punch;
    image_speed = 0;
    dmg = 1;
    life.start(punch_life);
}

// The punch starts at speed 0 and step adds spd each time, so 0.3 gives 0.3, 0.6, 0.9.
void o_e_at_punch::launch(double direction, double speed_up) {
    set_motion(direction, 0);
    spd = speed_up;
    // Halves round away from zero: 45 degrees gives picture 1, and 315 gives 4, which % 4 turns
    // into 0.
    image_index = static_cast<int>(std::lround(direction / 90.0)) % 4;
}

void o_e_at_punch::step() {
    o_dangerous_damager::step();
    set_speed(speed() + spd);
    if (world().meeting<o_wall>(box(), this)) {
        end();
        return;
    }
    for (o_unpassable& u : each<o_unpassable>())
        if (u.flying_passable == 0 && u.box().overlaps(box())) {
            end();
            return;
        }
}

void o_e_at_punch::end() {
    create_puff();
    destroy();
}

}  // namespace hk
