#pragma once
// A run in its start room, emptied of its own objects, for placing room objects by hand.

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/controls.hpp"
#include "game_fixture.hpp"
#include "hero/families.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"
#include "run_start.hpp"

namespace hk::testing {

class Room : public GameFixture {
  protected:
    Room() : GameFixture(sprite_table()) {}

    o_game& start_run(int seed = 7, int hero_class = 1) {
        globals.debug = true;  // no start sequence
        o_game& made = create_run(world, globals, seed, hero_class);
        EXPECT_TRUE(run_until([&] { return hero().no_controls == 0; }, 120));
        clear_room();
        return made;
    }
    o_game& game() { return *world.find<o_game>(); }
    o_hero& hero() { return *world.find<o_hero>(); }

    /// Removes what the room placed, so that a test sees only its own objects.
    void clear_room() {
        for (o_justobjects& j : world.each<o_justobjects>()) j.destroy();
        for (o_unpassable& u : world.each<o_unpassable>()) u.destroy();
        for (o_dangerous_damager& d : world.each<o_dangerous_damager>()) d.destroy();
        for (o_enemy& e : world.each<o_enemy>()) e.destroy();
        run_frames(1);
    }

    void press(int key) { tap_key(key); }
    void press_c() { tap_key('C'); }

    /// Puts the hero where his centre is on that point.
    void hero_centre_at(double cx, double cy) {
        hero().move_to({cx - 8, cy - 8});
        hero().hit = 0;
    }
};

}  // namespace hk::testing
