#pragma once
// A room with a hero and whatever enemies a test puts in it, stepped frame by frame; or a whole
// run, for the bosses and the final fight.

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/controls.hpp"
#include "game_fixture.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"
#include "run_start.hpp"

namespace hk::testing {

class Room : public GameFixture {
  protected:
    Room() : GameFixture(sprite_table()) {}

    /// A hero standing still at a place, with no run around him.
    o_hero& place_hero(rt::Vec2 at = {88, 120}) {
        o_hero& h = world.create<o_hero>(at);
        h.hero_class = 1;
        run_frames(1);  // his class's figures
        h.visible = true;
        return h;
    }
    o_hero& hero() { return *world.find<o_hero>(); }

    template <typename T>
    T& spawn(rt::Vec2 at, bool perfect = false) {
        T& e = world.create<T>(at);
        e.perfect = perfect ? 1 : 0;
        return e;
    }
    template <typename T>
    int count() {
        return world.count<T>();
    }

    /// A run in its start room, the start sequence skipped.
    o_game& start_run(int seed = 7, int hero_class = 1) {
        globals.debug = true;  // no start sequence
        o_game& game = create_run(world, globals, seed, hero_class);
        run_frames(3);
        globals.debug = false;
        return game;
    }
    /// Moves the run to a room and builds it.
    void go_to(o_game& game, Cell c) { testing::enter_room(game, c); }
    /// The frames after which a condition first holds, or -1.
    template <typename Condition>
    int frames_until(Condition done, int limit) {
        for (int n = 1; n <= limit; ++n) {
            run_frames(1);
            if (done()) return n;
        }
        return -1;
    }
    void clear_enemies() {
        for (o_enemy& e : world.each<o_enemy>()) e.destroy();
    }
};

}  // namespace hk::testing
