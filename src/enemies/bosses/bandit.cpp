/*
 * Runs a boss fight on a chain of timers. The timers set the flags dash, charge and stun, and step
 * turns these flags into speed, sprite and picture. A calm bandit only needs t0, which starts a
 * dash that the room's edge ends. An angry one goes from t0 to t1 to gather, to t2 to end the
 * burst, then back to t0 or on through t3 and t4 to rest. The claws at the end look the bandit up
 * to heal him, and one kind pins the hero in place.
 */
#include <cmath>

#include "assets/sprites.hpp"
#include "enemies/bosses/bosses.hpp"
#include "foundation/audio.hpp"
#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr double bandit_hp = 20;
constexpr double clamp_low = 36, clamp_high = 140;
constexpr int rest_at_edge = 45;
constexpr double calm_dash = 3, angry_dash = 4;
constexpr double angry_walk = 0.7;
// Both times grow with stun, the number of bursts done: gathering takes 1, 5 and 9, the dash 5, 12
// and 19.
constexpr int gathering_step = 4, dash_base = 5, dash_step = 7;
constexpr int bursts = 2;  // the bursts that end in a grab; the last one lays claws
constexpr int after_burst = 5;
constexpr int claws_rest = 15, cycle_rest = 20;
constexpr int calm_rest = 30;
constexpr double walk_animation = 0.1;
constexpr double streak_animation = 0.2;
constexpr double claw_animation = 0.5;
constexpr int claw_life = 210;
constexpr int claw_ripe = 110;  // frames left once it has lived 100
constexpr int grab_linger = 5;
}  // namespace

/// The fallen bandit dashes across the room, grabs the hero to heal itself, and when angry
/// fights in cycles of three bursts and lays healing claws.
void o_boss1wolf::on_create() {
    o_boss_super::on_create();
    hp = hp_max = bandit_hp;
    sprite = s_boss1b;
    shadow = false;
}

void o_boss1wolf::heal(double amount) {
    if (hp < hp_max) hp += amount;
}

// One grab at a time: any o_e_at_claw in the room, even one left by a burst, blocks a new one. The
// controls taken here are given back by the claw's on_animation_end.
void o_boss1wolf::grab_hero() {
    o_hero* h = hero_here();
    if (!h || find<o_e_at_claw>()) return;
    o_e_at_claw& grab = create<o_e_at_claw>(h->x, h->y);
    grab.held = *h;
    grab.hold_at = h->position();
    h->no_controls = 1;
}

void o_boss1wolf::on_timer0() {
    turn_to_player();
    if (angry) {
        charge = 1;
        start_chained(t1, 1 + gathering_step * stun);
    } else {
        // No timer is started to end this dash; step ends it at the edge and sets t0 again.
        dash = true;
    }
}

void o_boss1wolf::on_timer1() {
    dash = true;
    charge = 0;
    start_chained(t2, dash_base + dash_step * stun);
}

void o_boss1wolf::on_timer2() {
    dash = false;
    turn_to_player();
    // stun is 0, 1 and 2 on the three bursts. The third does not raise it, so it stays at 2 and
    // step keeps him standing until on_timer4.
    if (stun < bursts) {
        ++stun;
        t0.start(after_burst);
        create<o_e_at_claw>(x, y);
    } else {
        start_chained(t3, after_burst);
    }
}

void o_boss1wolf::on_timer3() {
    start_chained(t4, claws_rest);
    for (rt::Vec2 at : {rt::Vec2{x, y}, {x + 16, y}, {x, y + 16}, {x, y - 16}, {x - 16, y}})
        create<o_e_at_claw_rage>(at);
}

void o_boss1wolf::on_timer4() {
    t0.start(cycle_rest);
    // Back at 0 he may walk towards the player until t0 fires.
    stun = 0;
}

void o_boss1wolf::calm_down() {
    angry = false;
    stun = 0;
    charge = 0;
    t0.start(calm_rest);
    // A link of the angry chain still pending would otherwise start a dash or lay claws while he
    // is calm.
    for (Timer* t : {&t1, &t2, &t3, &t4}) t->stop();
}

void o_boss1wolf::step() {
    if (x < clamp_low || x > clamp_high || y < clamp_low || y > clamp_high) {
        dash = false;
        turn_to_player();
        t0.start(rest_at_edge);
    }
    o_boss_super::step();
    if (hp <= 0) return;
    if (dash) {
        sprite = s_hero_rogue_evil_dash;
        // Later bursts are slower as well as longer: 4, 3, then 2.
        set_speed(angry ? angry_dash - stun : calm_dash);
    } else {
        sprite = s_boss1b;
        if (angry && !charge && stun == 0) {
            set_speed(angry_walk);
            turn_to_player();
        } else {
            set_speed(0);
        }
    }
    dir = facing_of_direction();
    // Rounds to the nearest of eight directions: 100 degrees gives 2, drawn at 90. The remainder
    // brings 350, which rounds to 8, back to 0.
    dir2 = static_cast<int>(std::lround(direction() / 45.0)) % 8;
    if (dash) {
        image_index = dir;
    } else if (speed() == 0) {
        image_index = still_picture + dir;
    } else {
        anim_frame = std::fmod(anim_frame + walk_animation, 4.0);
        // Four walking pictures for each facing: dir 2 with anim_frame 3.5 shows picture 11.
        image_index = 4 * dir + std::floor(anim_frame);
    }
    // With 20 hit points the line is 12, so healing to 13 calms him again.
    double anger_line = (hp_max + 4) / 2;
    if (hp <= anger_line)
        angry = true;
    else if (angry)
        calm_down();
}

void o_boss1wolf::on_hero(o_hero&) {
    // The claw made by the grab also blocks the next touch, so one grab heals him once.
    if (!dash || find<o_e_at_claw>()) return;
    grab_hero();
    heal(1);
}

void o_boss1wolf::draw(rt::Painter& painter) {
    flicker_draw(*this, painter);
    if (!dash) return;
    painter.sprite_ext(s_dash_wolf, dash_frame, x + 8, y + 8, 1, 1, dir2 * 45.0, rt::white, 1);
    dash_frame += streak_animation;
}

// ---- Claws ----------------------------------------------------------------------------------

void o_e_at_claw_rage::on_create() {
    o_dangerous_damager::on_create();
    sprite = s_e_at_claw_rage;
    image_speed = claw_animation;
    dmg = 1;
    life.start(claw_life);
}

void o_e_at_claw_rage::step() {
    o_dangerous_damager::step();
    // Walked over by the bandit once it has lain long enough, it heals him.
    o_boss1wolf* bandit = find<o_boss1wolf>();
    if (bandit && life.left() < claw_ripe && bandit->box().overlaps(box())) {
        bandit->heal(2);
        destroy();
    }
}

// The claw is used up even when grab_hero declines because another grab is there.
void o_e_at_claw_rage::on_hero(o_hero&) {
    if (o_boss1wolf* bandit = find<o_boss1wolf>()) {
        bandit->heal(1);
        bandit->grab_hero();
    }
    destroy();
}

void o_e_at_claw::on_create() {
    o_dangerous_damager::on_create();
    sprite = s_e_at_claw;
    image_speed = claw_animation;
    dmg = 1;
    sound_vplay(world(), snd_wolf_atk);
}

void o_e_at_claw::step() {
    o_dangerous_damager::step();
    // A running animation marks the hold. Claws left by a burst have no held hero and pin nobody.
    if (o_hero* h = held.get(); h && image_speed != 0) h->move_to(hold_at);
}

void o_e_at_claw::on_animation_end() {
    // A stopped animation means the release is done, so a further call neither restores controls
    // nor restarts linger.
    if (image_speed == 0) return;
    image_speed = 0;
    image_index = frame_count() - 1;
    if (o_hero* h = held.get()) h->no_controls = 0;
    linger.start(grab_linger);
}

}  // namespace hk
