// A hero of each class walks through the rooms of a generated castle.

#include <gtest/gtest.h>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "foundation/controls.hpp"
#include "game_fixture.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"
#include "run_start.hpp"

namespace hk::testing {
namespace {

class Road : public GameFixture {
  protected:
    Road() : GameFixture(sprite_table()) {}

    // Returns only after the hero can be controlled, or after 600 frames with a failed
    // expectation. Tests can therefore press keys at once.
    o_game& start_run(int seed, int hero_class = 1) {
        o_game& game = create_run(world, globals, seed, hero_class);
        // Thunder, the forming figures and the present pose: then the hero is the player's.
        EXPECT_TRUE(run_until([&] { return world.find<o_hero>()->no_controls == 0; }, 600));
        return game;
    }
    // Looked up anew on each call, so no test keeps hold of a hero from a run that has been
    // destroyed. A run must have been started first.
    o_hero& hero() { return *world.find<o_hero>(); }

    /// Holds a key until the room changes or the frames run out; the frames it took, or -1.
    int walk_until_room_changes(o_game& game, int key, int limit = 400) {
        Cell from = game.cell();
        input.keys.press(static_cast<std::size_t>(key));
        int frames = -1;
        for (int f = 1; f <= limit; ++f) {
            run_frames(1);
            if (!(game.cell() == from)) {
                frames = f;
                break;
            }
        }
        // Reached on both outcomes, so the next walk starts with the key up. The extra frame is
        // not in the returned count, and the hero may have moved on during it.
        input.keys.release(static_cast<std::size_t>(key));
        run_frames(1);
        return frames;
    }
    int door_walls() {
        int n = 0;
        for (o_wall& w : world.each<o_wall>()) n += w.door;
        return n;
    }
};

/// A seed whose start room has that side open ('1') or closed ('0').
int seed_with_start(Side side, char door) {
    // Each seed gets fresh dice, so the castle depends on the seed alone and not on those tried
    // before. The first match wins; with none the result is -1, which callers must check.
    for (int seed = 0; seed < 1024; ++seed) {
        rt::Dice dice;
        Castle castle = generate_castle(static_cast<std::uint64_t>(seed), dice, {1, 1, true});
        if (castle.level_doors[castle.start()][door_index(side)] == door) return seed;
    }
    return -1;
}

TEST_F(Road, ARunBeginsInItsStartRoomWithTheWallRingAndTheDoorWallsOfItsDoorString) {
    o_game& game = start_run(7);
    EXPECT_EQ(game.cell(), game.castle.start());
    const std::string& doors = game.castle.level_doors[game.cell()];
    int closed = static_cast<int>(std::count(doors.begin(), doors.end(), '0'));
    // Each closed side adds two door walls to the 28 of the ring. A door string with one '0' gives
    // 2 door walls and 30 walls in all.
    EXPECT_EQ(door_walls(), 2 * closed);
    EXPECT_EQ(world.count<o_wall>(), 28 + 2 * closed);
    EXPECT_TRUE(hero().visible);
    EXPECT_EQ(hero().no_controls, 0);
}

TEST_F(Road, EachClassWalksRightThroughAnOpenDoorwayIntoTheNextRoom) {
    int seed = seed_with_start(Side::right, '1');
    ASSERT_GE(seed, 0);
    for (int hero_class = 1; hero_class <= 6; ++hero_class) {
        SCOPED_TRACE(hero_class);
        // The old run's objects go first, with a frame to clear them away, so that the lookups and
        // wall counts below meet only the new run.
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        o_game& game = start_run(seed, hero_class);
        Cell start = game.cell();
        hero().y = 88;  // level with the doorway
        EXPECT_GT(walk_until_room_changes(game, rt::vk::right), 0);
        EXPECT_EQ(game.cell(), neighbour(start, Side::right));
        // A hero who leaves on the right comes in at x 21. The tolerance is one step at the
        // class's own speed, for the extra frame after the room change, plus a little for
        // rounding.
        EXPECT_NEAR(hero().x, 21, figures_of(hero_class).spd + 1e-9);
        const std::string& doors = game.castle.level_doors[game.cell()];
        EXPECT_EQ(door_walls(), 2 * static_cast<int>(std::count(doors.begin(), doors.end(), '0')));
    }
}

TEST_F(Road, AClosedDoorwayKeepsTheHeroInTheRoom) {
    // The start room is open on every side; a room beside it is not.
    o_game& game = start_run(5);
    struct Case {
        Side side;
        int key;
    };
    for (auto [side, key] : {Case{Side::left, rt::vk::left},
                             {Side::right, rt::vk::right},
                             {Side::up, rt::vk::up},
                             {Side::down, rt::vk::down}}) {
        SCOPED_TRACE(static_cast<int>(side));
        std::optional<Cell> closed;
        // Both loops also stop on closed, so the first room found with this side shut is used.
        for (int column = 0; column < castle_width && !closed; ++column)
            for (int row = 0; row < castle_height && !closed; ++row)
                if (game.castle.level_doors.at(1, column, row)[door_index(side)] == '0')
                    closed = Cell{1, column, row};
        ASSERT_TRUE(closed);
        // Nothing else leads out of the room: no portal in its centre, no ladder.
        game.castle.level_portal[*closed] = std::string(empty_text);
        game.castle.level_ladder[*closed] = std::string(empty_text);
        // The game's xx and yy count from one, while a cell's column and row count from zero:
        // column 0 is xx 1. The portal and ladder are emptied before room_change so that the room
        // is set up without them.
        game.xx = closed->column + 1;
        game.yy = closed->row + 1;
        game.room_change();
        hero().move_to({88, 88});
        // Here -1 is the wanted answer: 300 frames of pushing and still the same room.
        EXPECT_EQ(walk_until_room_changes(game, key, 300), -1);
        EXPECT_TRUE(hero().x >= 32 && hero().x <= 144 && hero().y >= 32 && hero().y <= 144);
    }
}

TEST_F(Road, WalkingLeftFromTheFirstColumnWrapsToTheLast) {
    int seed = seed_with_start(Side::left, '1');
    ASSERT_GE(seed, 0);
    o_game& game = start_run(seed);
    Cell start = game.cell();
    hero().move_to({40, 88});
    ASSERT_GT(walk_until_room_changes(game, rt::vk::left), 0);
    Cell expected = neighbour(start, Side::left);
    EXPECT_EQ(game.cell(), expected);
    // The mirror image of arriving on the left: 155 and 21 lie equally far, 67, from the middle at
    // 88.
    EXPECT_NEAR(hero().x, 155, figures_of(1).spd + 1e-9);
    if (start.column == 0) {
        EXPECT_EQ(game.cell().column, 5);
    }
}

TEST_F(Road, WithGlitchExitsARightExitLandsInTheNextRoomsExitAndGoesStraightBack) {
    int seed = seed_with_start(Side::right, '1');
    ASSERT_GE(seed, 0);
    for (int glitch : {0, 1}) {
        SCOPED_TRACE(glitch);
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        // The setting outlives the objects destroyed above, so each round sets it anew before its
        // run starts.
        globals.settings.glitch_exits = glitch;
        o_game& game = start_run(seed);
        const Cell start = game.cell();
        // One past 155, where a hero coming in on the right is placed, and already far enough to
        // leave. The room changes in a single frame with no key pressed.
        hero().move_to({156, 88});
        run_frames(1);
        EXPECT_EQ(game.cell(), neighbour(start, Side::right));
        // Without glitch exits the hero arrives at 21, clear of the exit. With them it is 21 - 4 =
        // 17, still inside the left exit, so the next frame leads back to the start room and
        // places the hero at 155.
        EXPECT_EQ(hero().x, 21 - 4 * glitch);
        run_frames(1);
        if (glitch == 1) {
            EXPECT_EQ(game.cell(), start);
            EXPECT_EQ(hero().x, 155);
        } else {
            EXPECT_EQ(game.cell(), neighbour(start, Side::right));
            EXPECT_EQ(hero().x, 21);
        }
    }
}

}  // namespace
}  // namespace hk::testing
