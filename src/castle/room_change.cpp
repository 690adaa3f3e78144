#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "hero/families.hpp"
#include "hero/features/start_portal.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {
constexpr int tiles = 8;
constexpr std::array<std::pair<int, int>, 4> centre_tiles{{{3, 3}, {4, 3}, {3, 4}, {4, 4}}};
}  // namespace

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
    static constexpr std::array<Side, 4> order{Side::down, Side::left, Side::right, Side::up};
    const std::string& doors = castle.level_doors[cell()];
    for (Side side : order)
        if (doors.size() == 4 && doors[door_index(side)] == '0')
            close_doorway(world(), static_cast<int>(side));

    remove_old_room();
    locked_space.emplace();
    locked_space.reset();

    if (rooms_was_checked) castle.level_opened[cell()] = 1;

    for (o_floor& f : each<o_floor>()) f.restyle();
    for (o_wall& wall : each<o_wall>()) wall.restyle();
    if (xx == castle.xx_start && yy == castle.yy_start && zz == castle.zz_start)
        create<o_start_portal>(96, 96).open();
    if (rooms_was_checked) room_check_status();
}

void o_game::remove_old_room() {
    // What a removal leaves behind (puffs, chips) should land outside the view.
    for (o_dangerous_damager& d : each<o_dangerous_damager>()) {
        d.x = -9000;
        d.destroy();
    }
    for (o_justobjects& j : each<o_justobjects>()) j.destroy();
    for (o_unpassable& u : each<o_unpassable>()) u.destroy();
}

void o_game::room_check_status() {
    if (castle.level_cleared[cell()] != 1) castle.level_cleared[cell()] = 1;
}

}  // namespace hk
