/*
 * Turns the hero's button presses into attack objects and moves those objects until they hit, run
 * out or are drawn back. The press, hold and release handlers choose by hero class, and state kept
 * on the hero, such as the cooldown, the bow's load, the dash and the page slots, decides whether
 * an attack may start. An attack's on_create runs inside create, before the caller can set its
 * direction, so callers fill in the fields first and then refresh the picture or place. Walls and
 * burnt webs are handled by the attack objects themselves.
 */
#include "hero/attacks/attack.hpp"

#include <array>
#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/ranged/ranged.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/feats.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/effects/effects.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr double spear_rate = 0.25;
constexpr double whole_sword_grip = 14;  // from the middle of its picture to its grip
constexpr rt::Colour drawn_back_tint{192, 192, 192};
constexpr double arrow_first_speed = 2, arrow_top_speed = 3;
constexpr double flame_speed = 2;
constexpr double gauntlet_pull = 0.1;
constexpr int gauntlet_frames = 20;
constexpr double claw_rate = 0.25;
constexpr double page_rate = 0.08;
// At 0.05 lost per frame a speed of 4 lasts 4 / 0.05 = 80 frames, so the claw comes to rest about
// when its 80 frames are over.
constexpr double flying_claw_speed = 4, flying_claw_friction = 0.05;
constexpr int flying_claw_frames = 80;

// One row for each facing, in the order right, up, left, down: where the hand is relative to the
// hero's corner, for the plain spear and the whole sword, and what to add to the depth.
struct SpearRow {
    rt::Vec2 offset, offset_super;
    int depth;
};
constexpr std::array<SpearRow, 4> spear_rows{{
    {{11, 8}, {9, 8}, 0},
    {{2, 9}, {2, 9}, 16},
    {{5, 8}, {5, 8}, 9},
    {{14, 12}, {9, 12}, 0},
}};

rt::Sprite spear_sprite(int type, int dir) {
    static constexpr std::array<std::array<rt::Sprite, 4>, 3> sheets{{
        {s_attack_warrior1_right, s_attack_warrior1_top, s_attack_warrior1_left, s_attack_warrior1_bottom},
        {s_attack_warrior2_right, s_attack_warrior2_top, s_attack_warrior2_left, s_attack_warrior2_bottom},
        {s_attack_warrior3_right, s_attack_warrior3_top, s_attack_warrior3_left, s_attack_warrior3_bottom},
    }};
    // Types outside 1..3 take the nearest sheet, and the mask keeps dir within the four columns.
    return sheets[static_cast<std::size_t>(std::clamp(type, 1, 3) - 1)][static_cast<std::size_t>(dir & 3)];
}

bool sword_whole(rt::World& world) {
    o_game* game = world.find<o_game>();
    return game && game->blade_complite;
}

int sign(double v) {
    // The cosine of 90 degrees comes out as a tiny number instead of 0; without the tolerance
    // end_dash would shift a straight claw 16 pixels sideways.
    constexpr double eps = 1e-9;
    return v > eps ? 1 : v < -eps ? -1 : 0;
}
}  // namespace

// ---- The family -----------------------------------------------------------------------------

void o_attack::on_create() {
    // Read once at creation. Subclasses call this before choosing a sprite, because that choice
    // depends on super_.
    super_ = sword_whole(world());
}

void o_attack::step() {
    depth = static_cast<int>(-y);
}

void o_attack::draw(rt::Painter& painter) {
    Object::draw(painter);
}

// ---- Spear --------------------------------------------------------------------------------------

void o_attack_spear::on_create() {
    o_attack::on_create();
    dmg = 2;
    image_speed = spear_rate;
    sprite = super_ ? s_attack_warrior_super : spear_sprite(type, dir);
    first_sound.start(1);
}

void o_attack_spear::sound() {
    sound_vplay(world(), snd_spear);
}

// Runs at the start of each step and once from attack_press, as soon as dir and type are set. The
// sprite is chosen again here because on_create picked it before those fields had their values.
// Without a hero the spear stays where it was.
void o_attack_spear::pin_to_hero() {
    o_hero* hero = find<o_hero>();
    if (!hero) return;
    const SpearRow& row = spear_rows[static_cast<std::size_t>(dir & 3)];
    rt::Vec2 off = super_ ? row.offset_super : row.offset;
    if (super_) {
        sprite = s_attack_warrior_super;
    } else {
        sprite = spear_sprite(type, dir);
    }
    base_ = {hero->x + off.x, hero->y + off.y};
    if (!super_) {
        // The pictures' origins are at the hand, so the shaft reaches out from here.
        move_to(base_);
    } else {
        // The whole sword is drawn from its middle and turned; its grip is at the hand. Held up or
        // down it strikes along a standing box.
        sword_centre_ = base_ + rt::lengthdir(whole_sword_grip, 90.0 * dir);
        bool standing = dir == facing_up || dir == facing_down;
        // Only the collision box uses this mask and the shifted position below. The draw method
        // uses sword_centre_, so the shift does not move the picture.
        mask = standing ? s_attack_warrior3_bottom : rt::no_sprite;
        move_to(standing ? sword_centre_ - rt::Vec2{8, 16} : sword_centre_);
    }
    // Taken from the hand and not from y, which for a standing sword has been moved to fit the
    // box.
    depth = static_cast<int>(-base_.y) + row.depth;
}

void o_attack_spear::step_begin() {
    // Must come first: the wall test measures from the hand position that this sets.
    pin_to_hero();
    draw_back_from_walls();
}

void o_attack_spear::step() {
    // Its depth is its own, set with its place.
}

void o_attack_spear::draw(rt::Painter& painter) {
    if (!super_) {
        o_attack::draw(painter);
        return;
    }
    painter.sprite_ext(sprite, image_index, sword_centre_.x, sword_centre_.y, 1, 1, 90.0 * dir, image_blend,
                       image_alpha);
}

// Cuts a thrust short when a wall lies between the hand and the tip. The first half of the
// animation reaches out and the second half draws back, so only frames up to the middle are
// tested. With 8 frames and a 32-pixel picture, frame 2 reaches 32 * 2 / 4 = 16 pixels; if a wall
// is crossed there, the animation jumps to frame 6, the matching one on the way back, and plays at
// double speed.
void o_attack_spear::draw_back_from_walls() {
    if (drawn_back) return;
    int n = frame_count();
    int m = n / 2;
    int i = static_cast<int>(image_index);
    if (m <= 0 || i > m) return;
    int k = i < m ? i : n - i;
    double reach = std::floor(std::max(sprite_width(), sprite_height()) * static_cast<double>(k) / m);
    rt::Vec2 from = base_;  // the hand
    rt::Vec2 to = from + rt::lengthdir(reach, 90.0 * dir);
    if (!world().crossing<o_wall>(from, to, this)) return;
    // Set once so that the speed is not doubled again on a later step.
    drawn_back = true;
    image_index = n - i;
    image_speed *= 2;
    image_blend = drawn_back_tint;
}

void o_attack_spear::on_destroy() {
    // Undoes the lock that attack_press set for the thrust, but not while another spear is still
    // out.
    if (o_hero* hero = find<o_hero>(); hero && count<o_attack_spear>() <= 1) hero->dir_lock = -1;
}

// ---- What burns webs and feathers -----------------------------------------------------------

namespace {
/// A web or a feather burnt away, with a small flame where it was.
void burn(Object& thing) {
    // Half of a 16×16 tile, so the flame sits in the middle of the thing burnt.
    thing.create<o_fire_out>(thing.x + 8, thing.y + 8);
    thing.destroy();
}
}  // namespace

o_attack_arrow::o_attack_arrow()
    : web_touch(this, &o_attack_arrow::burn_web), feather_touch(this, &o_attack_arrow::burn_feather) {}

void o_attack_arrow::burn_web(o_e_at_web& web) {
    // Only a perfect arrow burns; the fireballs below burn whether perfect or not.
    if (perfect == 1) burn(web);
}

void o_attack_arrow::burn_feather(o_e_at_feather& feather) {
    if (perfect == 1) burn(feather);
}

o_attack_flame::o_attack_flame()
    : web_touch(this, &o_attack_flame::burn_web), feather_touch(this, &o_attack_flame::burn_feather) {}

void o_attack_flame::burn_web(o_e_at_web& web) {
    burn(web);
}

void o_attack_flame::burn_feather(o_e_at_feather& feather) {
    burn(feather);
}

// ---- Arrow --------------------------------------------------------------------------------------

void o_attack_arrow::on_create() {
    o_attack::on_create();
    dmg = 1;
    image_speed = 0;
    sound_vplay(world(), snd_arrow);
    take_load.start(1);
    // Gives a first picture with the default fields; the hero calls it again after setting dir and
    // perfect.
    take_look();
}

void o_attack_arrow::take_look() {
    image_xscale = 1;
    image_angle = 90.0 * dir;
    if (super_) {
        sprite = s_attack_archer_super;
    } else if (perfect == 1) {
        sprite = s_attack_archer_right2;
        // Mirrored instead of turned by 180 degrees, which would put the picture upside down.
        if (dir == facing_left) {
            image_xscale = -1;
            image_angle = 0;
        }
    } else {
        sprite = s_attack_archer_right;
    }
}

void o_attack_arrow::step() {
    o_attack::step();
    // Uses the speed worked out in the previous step; the first step has none yet and takes 2.
    set_motion(90.0 * dir, first_moving_frame ? arrow_first_speed : spd);
    first_moving_frame = false;
    // Load falls by one a frame and the speed falls with it: with load_max at 120, 60 left gives 3
    // * 60 / 120 = 1.5. While load_max is 0 the arrow neither slows nor runs out, and the division
    // is not reached.
    if (load_max > 0) {
        load -= 1;
        if (load <= 0) {
            destroy();
            return;
        }
        spd = arrow_top_speed * load / load_max;
    }
}

void o_attack_arrow::on_destroy() {
    if (perfect == 1) create<o_fire_out>(x, y).facing = direction();
}

void o_attack_arrow::hit_wall(o_wall&) {
    destroy();
}

void o_attack_arrow::draw(rt::Painter& painter) {
    o_attack::draw(painter);
}

// ---- Fireball -----------------------------------------------------------------------------------

void o_attack_flame::on_create() {
    o_attack::on_create();
    dmg = 2.5;
    sound_vplay(world(), snd_fireball);
}

void o_attack_flame::take_look() {
    sprite = super_ ? s_attack_mage_super : perfect == 1 ? s_attack_mage_right2 : s_attack_mage_right;
    // Follows dir alone, so a fireball flying at an offset still has its picture turned to the
    // hero's facing.
    image_angle = 90.0 * dir;
}

void o_attack_flame::step() {
    o_attack::step();
    take_look();
    set_motion(90.0 * dir + offset, flame_speed);
}

void o_attack_flame::on_destroy() {
    create<o_fire_out>(x, y).facing = direction();
}

void o_attack_flame::hit_wall(o_wall&) {
    destroy();
}

// ---- Gauntlet -----------------------------------------------------------------------------------

void o_attack_gauntlet::on_create() {
    o_attack::on_create();
    dmg = 1;
    sprite = super_ ? s_gauntlet3 : s_gauntlet;
    image_speed = 0;
    pull_starts.start(1);
    runs_out.start(gauntlet_frames);
}

void o_attack_gauntlet::step() {
    o_attack::step();
    image_index = dir;
}

// Gravity along the line of flight speeds the gauntlet up without bending its path. It reads the
// direction that attack_press sets after creation, so it cannot run from on_create.
void o_attack_gauntlet::start_pull() {
    gravity = gauntlet_pull;
    gravity_direction = direction();
}

void o_attack_gauntlet::run_out() {
    // Far outside the room, so that the puff it leaves is not seen.
    x = -9000;
    y = -9000;
    destroy();
}

void o_attack_gauntlet::hit_wall(o_wall&) {
    destroy();
}

void o_attack_gauntlet::struck() {
    sound_vplay(world(), snd_champ_strike);
    destroy();
}

void o_attack_gauntlet::on_destroy() {
    // Left on each way out, including run_out, which is why that moves the gauntlet away first.
    create<o_puff>(x, y);
}

// ---- Claws ---------------------------------------------------------------------------------------

void o_attack_claw::on_create() {
    o_attack::on_create();
    dmg = 1;
    sprite = s_attack_claw;
    image_speed = claw_rate;
    sound_vplay(world(), snd_wolf_atk);
}

void o_attack_claw_super::on_create() {
    o_attack::on_create();
    dmg = 1;
    sprite = s_attack_claw_super;
    image_speed = 0;
    friction = flying_claw_friction;
    take_look.start(1);
    runs_out.start(flying_claw_frames);
}

// Frame 0 serves the straight directions and frame 1 the diagonal ones, whose picture needs a
// further 135 degrees: a flight at 45 is drawn at 180. Rounding first lets 89.9 count as straight.
void o_attack_claw_super::turn() {
    double theta = direction();
    bool square = std::fmod(rt::wrap_degrees(std::round(theta)), 90.0) == 0;
    image_index = square ? 0 : 1;
    image_angle = square ? theta : theta + 135;
}

void o_attack_claw_super::on_destroy() {
    create<o_puff>(x, y);
}

// ---- Pages --------------------------------------------------------------------------------------

void o_attack_blade_page::on_create() {
    o_attack::on_create();
    dmg = 2;
    sprite = super_ ? s_attack_shaman_page_super : s_shamanesse_page_1;
    image_speed = page_rate;
}

void o_attack_blade_page::step() {
    o_attack::step();
}

void o_attack_blade_page::on_animation_end() {
    // The first picture plays through once, then the second stays; the super page keeps its own.
    if (!super_) sprite = s_shamanesse_page_2;
}

// ---- The hero's side ------------------------------------------------------------------------------

namespace {
int random_offset(rt::Dice& dice) {
    return dice.between(-40, 40);
}
}  // namespace

bool o_hero::exists_spear() {
    return world().exists<o_attack_spear>();
}

void o_hero::attack_press() {
    rt::World& w = world();
    o_game* game = find<o_game>();
    bool a = get_control_pressed(w, Control::a), b = get_control_pressed(w, Control::b);
    // A press counts only with the cooldown at 0 and no shop mode on.
    if (!(a || b) || cd != 0 || !game || game->shopmode != ShopMode::none) return;

    bool perfect = false;
    // Button b pays one gem or one mp, depending on the setting, for a perfect attack. If there is
    // nothing to pay with, the attack goes on as a plain one.
    if (b) {
        if (globals().settings.dexterity_emblems == 1) {
            if (game->gems > 0) {
                game->gems -= 1;
                perfect = true;
            }
        } else if (mp > 0) {
            mp -= 1;
            perfect = true;
        }
    }
    if (perfect && globals().feats) globals().feats->counters.nimble_attack = 1;

    switch (static_cast<HeroClass>(hero_class)) {
        case HeroClass::cardinal: {
            auto fireball = [&](double offset, int perfect_one) {
                o_attack_flame& f = create<o_attack_flame>(centre());
                f.dir = dir;
                f.offset = offset;
                f.perfect = perfect_one;
                f.take_look();
            };
            cd = cd_max;
            if (perfect) {
                slow = 0;
                fireball(0, 1);
                fireball(45, 1);
                fireball(-45, 1);
            } else {
                // A plain fireball strays by up to 40 degrees to either side; the perfect one is a
                // fan of three at 0, 45 and -45.
                fireball(random_offset(dice()), 0);
            }
            break;
        }
        case HeroClass::huntress:
            // A press looses only the perfect arrow. Plain arrows are loaded in attack_hold and
            // loosed in attack_release, and a bow already being loaded blocks this branch.
            if (holds(*game, Ability::bookstuck) || arrow_load != 0) break;
            cd = cd_max;
            if (perfect) {
                slow = 0;
                o_attack_arrow& arrow = create<o_attack_arrow>(centre());
                arrow.dir = dir;
                arrow.perfect = 1;
                // The same as the full load that attack_hold can reach.
                arrow.load = 120;
                arrow.dmg = 2;
                arrow.take_look();
            }
            break;
        case HeroClass::guardsman: {
            if (exists_spear()) break;
            const SpearRow& row = spear_rows[static_cast<std::size_t>(dir & 3)];
            o_attack_spear& spear = create<o_attack_spear>(x + row.offset.x, y + row.offset.y);
            spear.dir = dir;
            dir_lock = dir;
            if (perfect) {
                spear.type = 3;
                spear.image_blend = {0, 136, 252};
            } else {
                // A plain thrust uses up the stored power: at 3 it is of type 3, and the next is
                // of type 1 unless some power has come back by then.
                spear.type = spear_power;
                spear_power = 1;
                spear_regain.start(spear_power_restore_time);
            }
            // Puts the spear in place with the right sprite now, without waiting for its next
            // step.
            spear.pin_to_hero();
            break;
        }
        case HeroClass::champion: {
            if (world().exists<o_attack_gauntlet>()) break;
            o_attack_gauntlet& g = create<o_attack_gauntlet>(centre());
            g.dir = dir;
            g.image_index = dir;
            g.set_motion(90.0 * dir, perfect ? 1.5 : 0.5);
            if (perfect) g.sprite = s_gauntlet2;
            break;
        }
        case HeroClass::bandit: {
            if (dash != 0) break;
            bool moved = x != xprevious || y != yprevious;
            // Dash direction in steps of 45 degrees. A last move up and to the right gives 1;
            // standing still and facing up (dir 1) gives 2, which is 90 degrees.
            dir2 = moved ? static_cast<int>(
                               std::round(rt::point_direction({xprevious, yprevious}, position()) / 45))
                         : 2 * dir;
            if (perfect) {
                dash_perfect = true;
                dash = 1;
                dash_end.start(20);
            } else if (!world().exists<o_attack_claw>()) {
                // A plain strike is the end of a dash without the dash: the claw comes out at
                // once.
                end_dash();
            }
            break;
        }
        case HeroClass::shamaness:
            if (!perfect) break;
            sound_vplay(w, snd_sham_sheet_up);
            for (Ref<o_attack_blade_page>& slot : blade_pages)
                if (!slot) slot = create<o_attack_blade_page>(x, y);
            blade_pages_count = 8;
            break;
    }
}

void o_hero::attack_hold() {
    rt::World& w = world();
    if (!get_control_current(w, Control::a)) return;
    o_game* game = find<o_game>();
    bool bookstuck = game && holds(*game, Ability::bookstuck);
    if (hero_class == static_cast<int>(HeroClass::huntress) && !bookstuck)
        arrow_load = std::min(arrow_load + 1, 120);
    if (hero_class == static_cast<int>(HeroClass::shamaness)) {
        int pages = 0;
        for (Ref<o_attack_blade_page>& slot : blade_pages) pages += slot ? 1 : 0;
        // Packs the pages into the first four slots, which place_pages sets a quarter turn apart.
        if (pages <= 4) refill_pages();
        // Low health lets pages grow back, one for each 20 frames held: at 2 hp up to 3 pages, at
        // 5 hp or more none. The shamaness uses arrow_load as the frame counter for this.
        if (pages < 5 - hp) {
            arrow_load += 1;
            if (arrow_load >= 20) {
                arrow_load = 0;
                add_page();
                sound_vplay(w, snd_sham_sheet_up);
            }
        }
    }
}

void o_hero::attack_release() {
    rt::World& w = world();
    if (!get_control_released(w, Control::a)) return;
    if (hero_class != static_cast<int>(HeroClass::huntress)) return;
    o_game* game = find<o_game>();
    if (game && holds(*game, Ability::bookstuck)) return;
    // A load of 12 or less looses nothing, yet it is still cleared below.
    if (arrow_load > 12) {
        o_attack_arrow& arrow = create<o_attack_arrow>(centre());
        arrow.dir = dir;
        arrow.load = arrow_load;
        arrow.perfect = 0;
        arrow.take_look();
    }
    arrow_load = 0;
}

// Moves the remaining pages to the front in their old order and leaves the other slots empty.
void o_hero::refill_pages() {
    std::array<Ref<o_attack_blade_page>, 8> packed{};
    std::size_t next = 0;
    for (Ref<o_attack_blade_page>& slot : blade_pages)
        if (slot) packed[next++] = slot;
    blade_pages = packed;
}

// Puts a page in the first empty slot and returns its index, or -1 when the eight are taken.
int o_hero::add_page() {
    for (std::size_t i = 0; i < blade_pages.size(); ++i) {
        if (!blade_pages[i]) {
            blade_pages[i] = create<o_attack_blade_page>(x, y);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void o_hero::place_pages() {
    blade_pages_count = 0;
    for (std::size_t i = 0; i < blade_pages.size(); ++i) {
        o_attack_blade_page* page = blade_pages[i].get();
        if (!page) {
            blade_pages[i].reset();
            continue;
        }
        ++blade_pages_count;
        // The angle is counted in units of pi, so 0.015 a call makes a full turn in about 133
        // calls. Slots 4 to 7 sit an eighth of a turn on from slots 0 to 3, filling the gaps
        // between them; slot 5 starts at 135 degrees.
        double a = std::numbers::pi * blade_pages_angle + static_cast<double>(i) * std::numbers::pi / 2 +
                   (i >= 4 ? std::numbers::pi / 4 : 0);
        page->x = x + 8 + 20 * std::cos(a);
        // Subtracted because y grows downward while angles run anticlockwise.
        page->y = y + 8 - 20 * std::sin(a);
    }
    blade_pages_angle += 0.015;
}

void o_hero::dash_step() {
    rt::World& w = world();
    sprite = s_hero_rogue_dash;
    image_index = dir;
    double k = dash_perfect ? 1.5 : 1;
    double angle = rt::degrees_to_radians(45.0 * dir2);
    // Rounded before the perfect factor: with spd 1 on a diagonal, 1.77 becomes 2, and a perfect
    // dash makes it 3.
    double sx = std::round(2.5 * spd * std::cos(angle)) * k;
    double sy = std::round(-2.5 * spd * std::sin(angle)) * k;
    ignore_damage = true;
    const double f = (2.0 - slow) / 2.0;
    // The axes are tested apart, so a dash slides along a wall it meets at a slant. The test uses
    // the full step even when slow shortens the real one.
    if (!w.solid_meeting(box_at(x + sx, y), this)) x += sx * f;
    if (!w.solid_meeting(box_at(x, y + sy), this)) y += sy * f;
    // A new press cuts the dash to one more frame.
    if (get_control_pressed(w, Control::a) || get_control_pressed(w, Control::b)) dash_end.start(1);
}

void o_hero::end_dash() {
    dash = 0;
    static constexpr std::array<rt::Vec2, 4> claw_at{{{16, 0}, {0, -16}, {-16, 0}, {0, 16}}};
    rt::Vec2 off = claw_at[static_cast<std::size_t>(dir & 3)];
    // The claw's picture is centred; it covers the tile beside the hero.
    create<o_attack_claw>(x + 8 + off.x, y + 8 + off.y);
    // Ends the protection that dash_step renews on each of its calls.
    ignore_damage = false;
    dash_perfect = false;
    dash_frame = 0;
    if (sword_whole(world())) {
        // The flying claw goes opposite to the dash: with dir2 at 0 theta is -180, so it starts 16
        // pixels to the left of the hero's middle and flies left.
        double theta = 45.0 * dir2 - 180;
        double r = rt::degrees_to_radians(theta);
        o_attack_claw_super& flying =
            create<o_attack_claw_super>(x + 8 + 16 * sign(std::cos(r)), y + 8 - 16 * sign(std::sin(r)));
        flying.set_motion(rt::wrap_degrees(theta), flying_claw_speed);
    }
}

// Adds one step and starts the timer again until the power is 3, so coming back from 1 takes two
// full waits.
void o_hero::regain_spear_power() {
    if (spear_power == 3) return;
    spear_power += 1;
    spear_regain.start(spear_power_restore_time);
}

}  // namespace hk
