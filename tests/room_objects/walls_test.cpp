// The floor's and the walls' looks: the same on every visit, richer as the run goes on.

#include <map>

#include "room_fixture.hpp"

namespace hk::testing {
namespace {

// Visits rooms and compares how their wall pieces and floor look, piece by piece. visit() moves
// the run to a cell and rebuilds the room, and wall_looks() takes a copy of the looks that can be
// compared after later visits. The progress is set before the visit whose looks it should affect.
class Walls : public Room {
  protected:
    struct Look {
        int decor_index;
        bool torch;
        friend bool operator==(const Look&, const Look&) = default;
    };
    /// Every wall piece's look by its place.
    std::map<std::pair<double, double>, Look> wall_looks() {
        std::map<std::pair<double, double>, Look> looks;
        for (o_wall& w : world.each<o_wall>()) looks[{w.x, w.y}] = {w.decor_index, w.torch_here};
        return looks;
    }
    // Cells count columns and rows from 0, the run counts them from 1, and the floor is the same
    // in both: {2, 3, 2} becomes zz 2, xx 4, yy 3.
    void visit(Cell c) {
        game().xx = c.column + 1, game().yy = c.row + 1, game().zz = c.floor;
        game().room_change();
    }
};

TEST_F(Walls, ARoomLooksTheSameOnEveryVisitAndRicherLater) {
    o_game& run = start_run();
    run.progress = 0;
    int torches = 0;
    for (int column = 0; column < castle_width; ++column) {
        visit({2, column, 2});
        for (auto& [place, look] : wall_looks()) {
            EXPECT_EQ(look.decor_index, 0) << "progress 0 shows the plain frame";
            torches += look.torch;
        }
    }
    EXPECT_GT(torches, 0) << "torches still hang where the hash is odd";

    run.progress = 6;
    visit({2, 3, 2});
    auto first = wall_looks();
    int floor_decor = world.find<o_floor>()->decor_index;
    // Going to another room in between makes the second visit a real rebuild, not just the same
    // objects seen twice.
    visit({2, 4, 2});
    visit({2, 3, 2});
    EXPECT_EQ(wall_looks(), first);
    EXPECT_EQ(world.find<o_floor>()->decor_index, floor_decor);
}

TEST_F(Walls, TheFinalBossRoomCarriesNoDecorationAndFloorsOneAndFiveDifferOnlyInTint) {
    o_game& run = start_run();
    run.progress = 8;
    visit({run.castle.boss2_floor, run.castle.boss2_x, run.castle.boss2_y});
    for (o_wall& w : world.each<o_wall>()) {
        EXPECT_EQ(w.decor_index, 0);
        EXPECT_FALSE(w.torch_here);
    }

    // Its floor loses the decoration picture only when its roll gives it the richer decoration:
    // a floor that rolls the plain eight frames stops there, whatever the room.
    o_floor& boss_floor = *world.find<o_floor>();
    bool seen[2] = {false, false};
    // The boss room and the run move together, so the room stays the boss room while its roll
    // changes with the cell. The search ends up trying each of the two outcomes once.
    for (int floor = 1; floor <= castle_floors; ++floor)
        for (int row = 0; row < castle_height; ++row)
            for (int column = 0; column < castle_width; ++column) {
                run.castle.boss2_floor = floor, run.castle.boss2_x = column, run.castle.boss2_y = row;
                run.xx = column + 1, run.yy = row + 1, run.zz = floor;
                // The limit is 256 x 3 / 4 = 192: rolls from 0 to 191 are plain, those from 192 to
                // 255 richer.
                const bool plain = fake_random(boss_floor) % 256 < 256 * 3 / 4;
                if (seen[plain]) continue;
                seen[plain] = true;
                SCOPED_TRACE(plain ? "plain" : "richer");
                boss_floor.restyle();
                EXPECT_EQ(boss_floor.decor_index, plain ? 8 : 24);
                EXPECT_EQ(boss_floor.sprite_floor_decoration.valid(), plain);
            }
    EXPECT_TRUE(seen[0] && seen[1]);

    visit({1, 0, 0});
    o_floor& floor = *world.find<o_floor>();
    // Copied, since the second visit restyles the same floor object that the reference still
    // points to.
    rt::Sprite first_floor = floor.sprite_floor;
    rt::Colour first_tint = floor.floor_color_current;
    EXPECT_EQ(floor.floor_tileset, 1);
    visit({5, 0, 0});
    EXPECT_EQ(floor.floor_tileset, 1);
    EXPECT_EQ(floor.sprite_floor, first_floor);
    EXPECT_NE(floor.floor_color_current, first_tint);
    EXPECT_EQ(floor.floor_color_current, (rt::Colour{0, 232, 216}));
}

TEST_F(Walls, OnlyThePiecesOfTheAnimatedPairChangeAndEvery120To130Frames) {
    o_game& run = start_run();
    run.progress = 10;
    // Find a room with a piece on frame 5 or 6.
    o_wall* animated = nullptr;
    for (int floor = 1; floor <= castle_floors && !animated; ++floor)
        for (int column = 0; column < castle_width && !animated; ++column) {
            visit({floor, column, 0});
            for (o_wall& w : world.each<o_wall>())
                if (w.decor_index == 5 || w.decor_index == 6) animated = &w;
        }
    ASSERT_NE(animated, nullptr);
    auto before = wall_looks();
    // The state is read after the first frames, so the count below starts somewhere inside a
    // period, not at its beginning.
    run_frames(2);
    int frame = animated->decor_index;
    int changes = 0, longest = 0, since = 0;
    for (int f = 0; f < 400; ++f) {
        run_frames(1);
        ++since;
        if (animated->decor_index != frame) {
            EXPECT_EQ(animated->decor_index + frame, 11) << "it alternates between 5 and 6";
            frame = animated->decor_index;
            // The first change is skipped for that reason: the time before it may be only part of
            // a period. From the second change on, since holds a whole one.
            if (changes > 0) {
                longest = std::max(longest, since);
                EXPECT_GE(since, 120);
            }
            ++changes;
            since = 0;
        }
    }
    // Periods of at most 130 frames fit three times into 400 frames, 3 x 130 = 390.
    EXPECT_GE(changes, 3);
    EXPECT_LE(longest, 130);
    for (auto& [place, look] : wall_looks()) {
        Look was = before[place];
        if (was.decor_index != 5 && was.decor_index != 6) {
            EXPECT_EQ(look, was);
        }
    }
}

}  // namespace
}  // namespace hk::testing
