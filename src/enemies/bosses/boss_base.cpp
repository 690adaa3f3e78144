/*
 * Gives the fallen heroes their shared start and end of a fight. When a boss object is destroyed,
 * on_destroy opens the room first and stops there if hp is left; otherwise it goes on to the
 * corpse, the victory scene, the loot and the unlock, in that order. The champion and the
 * shamaness call on_create and step here before their own code, which then replaces values such as
 * hp.
 */
#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "foundation/audio.hpp"
#include "hero/effects/arrival.hpp"
#include "hero/features/start_portal.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int fallen_heroes_index = 15;
constexpr int victory_quiet = 300;

// One row of the loot table: on_destroy rolls a count between least and most and makes that many.
// A roll of 0 leaves nothing; the coin row makes 3 to 30 separate drops, each with its own roll
// from 1 to 100.
struct Reward {
    int object_number;  // -1: a coin drop; -2: a chest
    int least, most;
};
constexpr int coin_drop = -1, chest = -2;
constexpr std::array<Reward, 6> rewards{{{objnum::health_potion, 0, 5},
                                         {objnum::mana_potion, 0, 3},
                                         {coin_drop, 3, 30},
                                         {objnum::shield, 0, 1},
                                         {chest, 0, 4},
                                         {objnum::gem, 0, 20}}};
constexpr int coin_drop_least = 1, coin_drop_most = 100;

// Two neighbouring spots on each side of the room. on_destroy compares positions exactly, so a
// wall even slightly off stays.
constexpr std::array<rt::Vec2, 8> door_positions{
    {{80, 160}, {96, 160}, {16, 80}, {16, 96}, {160, 80}, {160, 96}, {80, 16}, {96, 16}}};

struct Unlock {
    int corpse_frame;
};
// Indexed by FallenHero, so the order matters: shamaness is 2 and takes corpse frame 5.
constexpr std::array<Unlock, 3> unlocks{{{3}, {4}, {5}}};
}  // namespace

void o_boss_super::on_create() {
    o_enemy::on_create();
    set_direction(270);
    image_index = 19;
    image_speed = 0;
    boss = 1;
    hp = 20;
    hp_max = hp;
    money = 500;
    dash = false;
    angry = false;
    stun = 0;
    charge = 0;
    t0.start(60);
}

void o_boss_super::step() {
    o_enemy::step();
    o_game* g = game();
    if (!g) return;
    if (hp <= 0) {
        g->castle.level_boss[g->castle.fallen_hero_boss()] = 0;
        return;
    }
    if (o_hero* h = hero_here()) stay_in_room_square(*h);
}

void o_boss_super::on_destroy() {
    o_game* g = game();
    if (!g) return;
    // Comparing the address of the kind picks plain o_wall objects only; the later sweep by
    // position has no such limit.
    for (o_wall& w : each<o_wall>())
        if (&w.kind() == &o_wall::kind_info() && w.door == 1) w.destroy();
    g->boss_fight = 0;
    world().audio().stop_all();
    g->bgm_check_if_playing = 1;
    for (o_wall& w : each<o_wall>())
        for (rt::Vec2 at : door_positions)
            if (w.position() == at) w.destroy();
    // Sides marked '0' are closed after the sweeps, since the position sweep clears all eight
    // spots whatever the map says. A string that is not four long closes nothing.
    const std::string& doors = g->castle.level_doors[g->cell()];
    for (Side side : all_sides)
        if (doors.size() == 4 && doors[door_index(side)] == '0')
            close_doorway(world(), static_cast<int>(side));
    for (o_start_portal& emblem : each<o_start_portal>()) {
        emblem.sprite = s_start_emblem_reverse;
        emblem.image_index = 0;
        emblem.image_speed = 0;
    }
    // A boss taken out of the fight alive (a debug teleport) is not beaten: the room is open
    // again and the fight is over, but nothing is won.
    if (hp > 0) return;
    globals().monster_killcount[fallen_heroes_index] += 1;
    // Must come before mark_corpse_and_unlock, which sets the frame on corpses that already exist.
    create<o_boss1corpse>(x, y);
    scr_boss_dead();
    for (const Reward& r : rewards) {
        int n = dice().between(r.least, r.most);
        for (int i = 0; i < n; ++i) {
            if (r.object_number == coin_drop)
                enemy_drop_money(world(), box_centre(), dice().between(coin_drop_least, coin_drop_most));
            else if (r.object_number == chest)
                create_chest();
            else
                create_numbered(world(), r.object_number, x, y);
        }
    }
    mark_corpse_and_unlock();
}

void o_boss_super::scr_boss_dead() {
    o_game* g = game();
    // Takes back the 1 that on_destroy has just set; the watchdog timer is started instead.
    g->bgm_check_if_playing = 0;
    g->music_watchdog.start(victory_quiet);
    world().audio().stop_all();
    music_play(world(), music_jingle2);
    if (o_hero* h = g->hero.get()) {
        h->no_controls = 1;
        h->visible = false;
        create<o_player_happy>(h->x, h->y).of_class(h->hero_class);
    }
}

void o_boss_super::mark_corpse_and_unlock() {
    auto which_one = static_cast<std::size_t>(which());
    for (o_boss1corpse& corpse : each<o_boss1corpse>()) corpse.type = unlocks[which_one].corpse_frame;
    int& unlocked = globals().character_unlocked[which_one];
    if (unlocked != 0) return;
    unlocked = 1;
    create<o_unlock_save>(0, 0);
}

}  // namespace hk
