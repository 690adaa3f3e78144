#pragma once
// A run started in debug mode (no start sequence), its hero the player's, in the start room.

#include <gtest/gtest.h>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/controls.hpp"
#include "game_fixture.hpp"
#include "hero/families.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"
#include "run_start.hpp"

namespace hk::testing {

inline constexpr int key_a = 'Z', key_b = 'X', key_c = 'C';

class HeroRoom : public GameFixture {
  protected:
    HeroRoom() : GameFixture(sprite_table()) {}

    o_game& start_as(HeroClass hero_class, int seed = 7) {
        for (rt::Instance* i : world.all_instances()) i->destroy();
        input.keys.release_all();
        run_frames(1);
        globals.debug = true;
        o_game& made = create_run(world, globals, seed, static_cast<int>(hero_class));
        EXPECT_TRUE(run_until([&] { return hero().no_controls == 0; }, 10));
        hero().move_to({56, 56});  // away from the pentagram
        run_frames(20);            // the first attack waits for the class's cooldown
        return made;
    }
    o_hero& hero() { return *world.find<o_hero>(); }
    /// Takes away what the room was built with, so that a test sees only what it makes.
    void clear_room() {
        for (rt::Instance* i : world.all_instances())
            if (i->kind().is_a(o_justobjects::kind_info()) || i->kind().is_a(o_enemy::kind_info()) ||
                i->kind().is_a(o_dangerous_damager::kind_info()))
                i->destroy();
    }
    o_game& game() { return *world.find<o_game>(); }

    void hold(int key) { input.keys.press(static_cast<std::size_t>(key)); }
    void release(int key) { input.keys.release(static_cast<std::size_t>(key)); }
    /// Pressed for one frame and let go on the next.
    void tap(int key) { tap_key(key); }
    /// Held for n frames, then released (the release counts in the frame after).
    void hold_for(int key, int frames) {
        hold(key);
        run_frames(frames);
        release(key);
        run_frames(1);
    }
    template <typename T>
    int count() {
        return world.count<T>();
    }
};

}  // namespace hk::testing
