/*
 * Plays out what follows a hero's death. The fresh corpse records the death in the shared
 * last_death and, outside a boss fight, starts the timer that makes another hero. That hero draws
 * a class and two doors in on_create; step then walks him to the centre and out again, with
 * move_phase choosing the target. If he is killed on the way, on_destroy leaves an old corpse in
 * his place, and touching one pays out from last_death.
 */
#include "hero/corpses/corpses.hpp"

#include <fmt/format.h>
#include <cmath>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/audio.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
constexpr int next_hero_after = 780;  // thirteen seconds
constexpr int wait_at_centre_frames = 180;
constexpr rt::Vec2 room_middle{88, 88};
// Wider than a stride of the fastest walker (1.4), so nobody steps over his target without being
// caught.
constexpr double arrived = 3;
// Bounds the search for an entry door, which would never end in a room without an open one.
constexpr int door_draws = 100;
constexpr double walk_phase_rate = 8;
constexpr int text_gold_found = 5;

/// The doorway points, sides in door-string order: down, left, right, up.
constexpr std::array<rt::Vec2, 4> doorway_points{{{88, 152}, {24, 88}, {152, 88}, {88, 24}}};

struct Walker {
    double spd;
    rt::Sprite sheet;
};
/// Speed and walking sheet of each class.
const std::array<Walker, 6>& walkers() {
    static const std::array<Walker, 6> table{{
        {1.1, s_hero_warrior},
        {1.4, s_hero_archer},
        {1.2, s_hero_mage},
        {1.0, s_hero_champion},
        {1.3, s_hero_rogue},
        {1.35, s_hero_shamanesse},
    }};
    return table;
}
}  // namespace

// ---- The hero who just died -------------------------------------------------------------------

void o_hero_corpse::on_create() {
    sound_vplay(world(), snd_hero_death);
    // Set before the base on_create, which works out the depth from the sprite's height.
    sprite = s_hero_corpse;
    image_speed = 0;
    o_justobjects::on_create();
    LastDeath& death = globals().last_death;
    o_game* game = find<o_game>();
    if (game) {
        // Mind the names: x and y keep the game's xx and yy, while xx and yy keep the place inside
        // the room.
        death.x = game->xx;
        death.y = game->yy;
    }
    death.xx = x;
    death.yy = y;
    death.rob = 0;
    if (!game || game->boss_fight == 0) next_hero.start(next_hero_after);
}

void o_hero_corpse::send_next_hero() {
    create<o_hero_future>(0, 0);
}

// ---- The next hero ----------------------------------------------------------------------------

o_hero_future::o_hero_future()
    : touch_spikes{this, &o_hero_future::on_spikes},
      touch_enemy{this, &o_hero_future::on_enemy},
      touch_damager{this, &o_hero_future::on_damager},
      touch_water{this, &o_hero_future::on_water} {}

void o_hero_future::on_create() {
    o_justobjects::on_create();
    const Globals& g = globals();
    int highest = g.class_selected > 3 ? 6 : 3;
    // Draws again until the class differs from the player's: with class 2 selected the result is 1
    // or 3, with class 5 it is any of 1 to 6 but 5.
    do {
        hero_class = dice().between(1, highest);
    } while (hero_class == g.class_selected);
    const Walker& w = walkers()[static_cast<std::size_t>(hero_class - 1)];
    spd = w.spd;
    sprite = w.sheet;
    image_speed = 0;

    o_game* game = find<o_game>();
    std::string doors = game ? game->castle.level_doors[game->cell()] : "1111";
    for (std::size_t i = 0; i < 4; ++i) door[i] = i < doors.size() && doors[i] == '1' ? 1 : 0;
    bool found = false;
    for (int draw = 0; draw < door_draws && !found; ++draw) {
        dir_from = dice().between(0, 3);
        found = door[static_cast<std::size_t>(dir_from)] == 1;
    }
    if (!found) {
        // A room closed on every side: nobody comes, and nobody is left behind.
        exit_ok = true;
        destroy();
        return;
    }
    // Needs no limit, since at least the entry door is open. Both draws may agree, and then he
    // leaves the way he came.
    do {
        dir_to = dice().between(0, 3);
    } while (door[static_cast<std::size_t>(dir_to)] != 1);
    move_to(doorway_points[static_cast<std::size_t>(dir_from)]);
    xe = doorway_points[static_cast<std::size_t>(dir_to)].x;
    ye = doorway_points[static_cast<std::size_t>(dir_to)].y;
}

void o_hero_future::walk_towards(double tx, double ty) {
    rt::Vec2 to{tx, ty};
    // Snaps onto the target once within reach. In phase 0 this branch runs every frame of the
    // wait, so the timer is started only when it is not running yet; in phase 1 he has left, and
    // exit_ok keeps on_destroy from leaving a corpse.
    if (rt::point_distance(position(), to) < arrived) {
        move_to(to);
        set_speed(0);
        if (move_phase == 0) {
            if (!wait_at_centre.running()) wait_at_centre.start(wait_at_centre_frames);
        } else {
            exit_ok = true;
            destroy();
        }
        return;
    }
    set_motion(rt::point_direction(position(), to), spd);
}

void o_hero_future::step() {
    depth = static_cast<int>(-y);
    // Quarter turns become 0 to 3, so 270 degrees gives 3; the cap keeps a direction of 360 from
    // giving 4.
    dir = std::min(static_cast<int>(direction() / 90), 3);
    // The enemies' walk: four pictures a facing, then a still one a facing.
    if (animated) {
        anim_frame_delta = speed() == 0 ? 0 : speed() / walk_phase_rate;
        if (anim_frame_delta == 0) anim_frame = 0;
        anim_frame = std::fmod(anim_frame + anim_frame_delta, 4.0);
        // Walking with dir 2 and anim_frame 1.7 shows picture 4 * 2 + 1 = 9; standing still with
        // dir 2 shows 18.
        image_index = anim_frame_delta == 0 ? 16 + dir : 4 * dir + std::floor(anim_frame);
    }
    if (move_phase == 0)
        walk_towards(room_middle.x, room_middle.y);
    else
        walk_towards(xe, ye);
}

void o_hero_future::die() {
    // Several touches can kill him in the same frame; the sound and the destruction happen once.
    if (dying) return;
    dying = true;
    sound_vplay(world(), snd_hero_hit);
    destroy();
}

void o_hero_future::on_spikes(o_spikes& spikes) {
    if (spikes.damage) die();
}

void o_hero_future::on_water(o_water& water) {
    create<o_spark>(x + world().cosmetic_dice().real(16), y + 16);
    if (water.in_hot_zone(position())) die();
}

void o_hero_future::on_destroy() {
    if (exit_ok) return;
    o_hero_old_corpse& corpse = create<o_hero_old_corpse>(x, y);
    // Shows the dead walker's own class instead of the one on_create takes from last_death.
    corpse.image_index = hero_class - 1;
}

// ---- The former hero's corpse -----------------------------------------------------------------

o_hero_old_corpse::o_hero_old_corpse() : touch_hero{this, &o_hero_old_corpse::on_hero} {}

void o_hero_old_corpse::on_create() {
    sprite = s_hero_corpse;
    image_speed = 0;
    // A recorded class of 0 would give -1, so the first picture is the lowest.
    image_index = std::max(0.0, globals().last_death.hero_class - 1);
    o_justobjects::on_create();
}

void o_hero_old_corpse::on_hero(o_hero& hero) {
    if (!hero_works(*this, hero)) return;
    // Its soul is the corpse itself, so that a raised image brings it back to be robbed again.
    o_enemy_death& image = create<o_enemy_death>(x, y);
    image.sprite = sprite;
    image.image_index = image_index;
    image.soul = objnum::hero_old_corpse;
    sound_vplay_unless_playing(world(), snd_enemy_death);
    LastDeath& death = globals().last_death;
    // The tenth replaces the recorded sum, so a corpse brought back pays a tenth of that: 470 gold
    // gives 47, then 5. Below 5 the share rounds to 0 and nothing is paid or shown.
    death.gold = std::round(death.gold / 10);
    if (death.gold > 0) {
        if (o_game* game = find<o_game>()) {
            game->money += death.gold;
            game->message2(text_gold_found, fmt::format("{}", static_cast<long long>(death.gold)));
        }
    }
    death.rob = 1;
    destroy();
}

}  // namespace hk
