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

namespace hk::testing {

class Room : public GameFixture {
  protected:
    Room() : GameFixture(sprite_table()) {}

    o_game& start_run(int seed = 7, int hero_class = 1) {
        globals.seed = seed;
        globals.class_selected = hero_class;
        globals.debug = true;  // no start sequence
        world.create<o_controls>(0, 0);
        world.create<o_floor>(0, 0);
        o_game& made = world.create<o_game>(0, 0);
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

    /// Holds a key for one frame.
    void press(int key) {
        input.keys.press(static_cast<std::size_t>(key));
        run_frames(1);
        input.keys.release(static_cast<std::size_t>(key));
        run_frames(1);
    }
    void press_c() { press('C'); }

    /// Puts the hero where his centre is on that point.
    void hero_centre_at(double cx, double cy) {
        hero().move_to({cx - 8, cy - 8});
        hero().hit = 0;
    }
};

}  // namespace hk::testing
