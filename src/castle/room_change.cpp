/*
 * Turns the current cell of the castle's grids into a furnished room and then settles what
 * entering it means. room_change removes the old room and runs the placers in a fixed order; those
 * that need a tile claim it in locked_space, so the earlier one wins a contested tile. The enemy
 * pattern follows, then the boss, the followers' timer and the restyling. room_check_status comes
 * near the end because it relies on the enemies being in place. With checking_room set the same
 * path runs, but without door walls and with fewer objects.
 */
#include "assets/sprites.hpp"
#include "castle/model/plans.hpp"
#include "castle/run.hpp"
#include "foundation/console.hpp"
#include "foundation/feats.hpp"
#include "hero/families.hpp"
#include "hero/features/start_portal.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int tiles = 8;
constexpr std::array<std::pair<int, int>, 4> centre_tiles{{{3, 3}, {4, 3}, {3, 4}, {4, 4}}};
constexpr int ambush_roll_delay = 50;
constexpr int followers_delay = 60;
constexpr std::array<Side, 4> door_wall_order{Side::down, Side::left, Side::right, Side::up};
}  // namespace

// Gives false outside the 8 by 8 grid, and also whenever locked_space is empty, as it is once
// room_change has finished placing.
bool o_game::rc_space_free(int column, int row) const {
    return locked_space && column >= 0 && column < tiles && row >= 0 && row < tiles &&
           (*locked_space)[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] == 0;
}

void o_game::rc_space_lock(int column, int row) {
    if (!locked_space || column < 0 || column >= tiles || row < 0 || row >= tiles) return;
    (*locked_space)[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = 1;
}

bool o_game::rc_center_free() const {
    for (auto [c, r] : centre_tiles)
        if (!rc_space_free(c, r)) return false;
    return true;
}

void o_game::rc_center_lock() {
    for (auto [c, r] : centre_tiles) rc_space_lock(c, r);
}

void o_game::room_change() {
    // The door walls of the room left behind; pieces of kinds made from the wall stay.
    for (o_wall& wall : each<o_wall>())
        if (wall.door == 1 && &wall.kind() == &o_wall::kind_info()) wall.destroy();

    read_doorways();
    ambush_roll.start(ambush_roll_delay);
    // A room that is only checked is never seen: its doorways need no walls.
    const std::string& doors = castle.level_doors[cell()];
    for (Side side : door_wall_order)
        if (!checking_room && doors.size() == 4 && doors[door_index(side)] == '0')
            close_doorway(world(), static_cast<int>(side));

    count_followers();
    // This has to follow count_followers. Zeroing the counts also keeps followers_arrive from
    // being started further down.
    if (ability == ability_untrackable) {
        minotaurs = minotaurs_perfect = jesters = curses = 0;
        curse_index.clear();
    }
    remove_old_room();

    locked_space.emplace();
    room_change_special();
    room_change_real_artefacts();
    // Plan 0 stands for no terrain, so nothing is laid and no tile is locked for it.
    const int terrain = usable_plan(castle.level_terrain[cell()], static_cast<int>(globals().terrain.size()));
    if (terrain != 0) {
        level_terrain_create(terrain);
        log(world(), "trn: " + std::to_string(terrain));
    }
    room_change_ladders();
    room_change_spheres();
    room_change_portals();
    room_change_chests();
    room_change_shops();
    room_change_fake_artefacts();
    level_type_create(castle.level_type[cell()]);
    locked_space.reset();

    // The boss comes after the pattern because wake_boss destroys the enemies that
    // level_type_create has just placed.
    wake_boss();
    if (rooms_was_checked && ability != ability_forgetfulness) castle.level_opened[cell()] = 1;
    if (minotaurs > 0 || jesters > 0 || curses > 0) {
        mino_side = new_room_side;
        followers_arrive.start(followers_delay);
    }
    show_old_corpse();

    for (o_floor& f : each<o_floor>()) f.restyle();
    const WallLook look = wall_look(world());
    for (o_wall& wall : each<o_wall>()) wall.restyle(look);
    Feats* feats = globals().feats;
    if (xx == castle.xx_start && yy == castle.yy_start && zz == castle.zz_start) {
        create<o_start_portal>(96, 96).open();
        // room_counter is raised only at the end of a room change, so the very first room entered
        // does not set start_room.
        if (rooms_was_checked && feats && feats->counters.room_counter > 0) feats->counters.start_room = 1;
    }
    if (rooms_was_checked) room_check_status();
    if (rooms_was_checked && feats) feats->counters.room_counter += 1;
}

void o_game::show_old_corpse() {
    const LastDeath& death = globals().last_death;
    if (death.rob != 0 || death.x != xx || death.y != yy || death.z != zz) return;
    // The corpse needs its class and place, which only a death since the program started gives.
    if (death.hero_class < 1 || death.xx < 0 || death.yy < 0) return;
    create_old_corpse(death.xx, death.yy);
}

}  // namespace hk

namespace hk {

namespace {
constexpr int potion_chance = 9;  // one in nine, for each kind
constexpr int minotaur_delay = 1800;
}  // namespace

void o_game::room_check_status() {
    // A room that starts without enemies counts as cleared on entry: its ladders start opening at
    // once, but enemy_room is 0 and no potion is rolled.
    if (enemy_count() == 0 && castle.level_cleared[cell()] != 1) {
        castle.level_cleared[cell()] = 1;
        if (enemy_room == 1) {
            // The draw runs from 0 to 8 and one value wins. Each potion has its own roll, so both,
            // one or neither can appear.
            if (dice().between(0, potion_chance - 1) == 1) create<o_potion_health>(80, 96);
            if (dice().between(0, potion_chance - 1) == 1) create<o_potion_mana>(112, 96);
        }
        minotaur_wanders.start(minotaur_delay);
        open_ladders();
    }
    // This also runs in a room cleared earlier, so a beaten ambush there gets a wait of 1 in place
    // of the 500 that room_enemy_ambush set.
    if (enemy_count() == 0) ambush_ends.start(1);
}

}  // namespace hk
