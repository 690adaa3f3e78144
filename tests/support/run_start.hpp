#pragma once
// A new run's objects as the character screen leaves them: the player's controls, the floor and
// the run itself, with the seed and the class chosen.

#include "castle/run.hpp"
#include "foundation/controls.hpp"
#include "foundation/globals.hpp"
#include "hero/walls.hpp"
#include "runtime/world.hpp"

namespace hk::testing {

inline o_game& create_run(rt::World& world, Globals& globals, int seed, int hero_class) {
    globals.seed = seed;
    globals.class_selected = hero_class;
    if (!world.exists<o_controls>()) world.create<o_controls>(0, 0);
    world.create<o_floor>(0, 0);
    return world.create<o_game>(0, 0);
}

/// Moves the run to a room, entering at its centre, and builds it.
inline void enter_room(o_game& game, Cell c) {
    game.zz = c.floor;
    game.xx = c.column + 1;
    game.yy = c.row + 1;
    game.new_room_side = EntrySide::centre;
    game.room_change();
}

}  // namespace hk::testing
