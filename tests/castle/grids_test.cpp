/*
 * Pins down the castle's data rules: wrapping neighbours, which rooms count as unique, and the
 * text forms of grids, lists and locations. A generated castle is written out and read back as a
 * whole, and then malformed texts must be refused without changing anything. Columns and rows
 * count from 0 in the grids and the boss fields, but from 1 in the start fields and the location
 * texts; floors count from 1 throughout.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "castle/model/castle.hpp"
#include "castle/model/generation.hpp"

namespace hk {
namespace {

TEST(Castle, MovingOffAnEdgeWrapsToTheOtherSide) {
    struct Case {
        Cell from;
        Side side;
        Cell to;
    };
    // One case for each edge and one move inside the floor. Each is also walked back through the
    // opposite side, which must end where it began.
    for (auto [from, side, to] :
         {Case{{1, 0, 2}, Side::left, {1, 5, 2}}, Case{{2, 5, 2}, Side::right, {2, 0, 2}},
          Case{{3, 4, 5}, Side::down, {3, 4, 0}}, Case{{4, 4, 0}, Side::up, {4, 4, 5}},
          Case{{5, 2, 2}, Side::down, {5, 2, 3}}}) {
        EXPECT_EQ(neighbour(from, side), to);
        EXPECT_EQ(neighbour(to, opposite(side)), from);
    }
}

TEST(Castle, StartAndBossRoomsAreUniqueWithoutASpecialKind) {
    Castle castle;
    castle.xx_start = 2;
    castle.yy_start = 6;
    castle.boss_floor = 4;
    castle.boss1_x = 3;
    castle.boss1_y = 1;
    // The start fields count from 1, so column 2, row 6 is asked for as 1, 5. The same position on
    // floor 2 is an ordinary room.
    EXPECT_TRUE(castle.zxy_is_unique(1, 1, 5));
    EXPECT_FALSE(castle.zxy_is_special(1, 1, 5));
    EXPECT_FALSE(castle.zxy_is_unique(2, 1, 5));
    // A beaten boss clears its mark, but the room stays a boss room.
    castle.level_boss.at(4, 3, 1) = 0;
    EXPECT_TRUE(castle.zxy_is_boss(4, 3, 1));
    // This overload takes column and row before the floor, unlike the zxy functions.
    EXPECT_TRUE(castle.room_has_boss(3, 1, 4));
    castle.level_special.at(5, 0, 0) = static_cast<int>(RoomKind::statue);
    EXPECT_TRUE(castle.zxy_is_unique(5, 0, 0));
}

TEST(Castle, EveryGridReadsBackFromItsTextForm) {
    rt::Dice dice;
    Castle castle = generate_castle(77, dice, {.patterns = 113, .terrains = 115, .labyrinth = true});
    // Set by hand so that these two grids hold a marked cell whatever generation left in them.
    castle.level_opened.at(2, 3, 4) = 1;
    castle.level_knives.at(6, 5, 5) = "1";
    auto entries = castle_grid_entries(castle);
    // One entry for each of 18 grids on each of 6 floors. It is an assertion because front() and
    // back() below need a list that is not empty.
    ASSERT_EQ(entries.size(), 18u * 6u);
    EXPECT_EQ(entries.front().first, "level_type1");
    EXPECT_EQ(entries.back().first, "level_terrain6");

    Castle restored;
    for (const auto& [key, text] : entries) {
        // The floor is the last character of the key: "level_type1" splits into "level_type" and
        // 1. This relies on floor numbers having a single digit.
        std::string name = key.substr(0, key.size() - 1);
        int floor = key.back() - '0';
        ASSERT_TRUE(read_grid(restored, name, floor, text)) << key << " = " << text;
    }
    // The entries carry grids only, so the remaining fields are copied by hand before whole
    // castles are compared. A field added to that comparison needs a line here too.
    restored.xx_start = castle.xx_start;
    restored.yy_start = castle.yy_start;
    restored.boss_floor = castle.boss_floor;
    restored.boss1_x = castle.boss1_x;
    restored.boss1_y = castle.boss1_y;
    restored.boss2_floor = castle.boss2_floor;
    restored.boss2_x = castle.boss2_x;
    restored.boss2_y = castle.boss2_y;
    restored.level_types = castle.level_types;
    restored.level_terrain_types = castle.level_terrain_types;
    restored.artefact_locations = castle.artefact_locations;
    EXPECT_EQ(restored, castle);
}

TEST(Castle, AGridIsItsCellsRowByRow) {
    Castle castle;
    castle.level_type.at(1, 1, 0) = 7;  // second cell of the first row
    castle.level_type.at(1, 0, 1) = 9;  // first cell of the second row
    std::string text = grid_text(castle.level_type, 1);
    // The column runs fastest, so a cell's place is row * 6 + column: the 7 comes at place 1 and
    // the 9 at place 6.
    EXPECT_EQ(text.substr(0, 16), "0,7,0,0,0,0,9,0,");
    EXPECT_EQ(grid_text(castle.level_doors, 2).substr(0, 10), "1111,1111,");
}

TEST(Castle, AGridTextThatDoesNotFitIsRefusedWhole) {
    // Fills up to a whole floor with valid cells, so that only the given first cell can cause a
    // refusal.
    auto with = [](std::string cell) {
        std::string text = cell;
        for (int i = 1; i < castle_square; ++i) text += ",0";
        return text;
    };
    // A doors cell has four digits, so the filler is 1111 here instead of 0.
    auto doors = [](std::string first) {
        std::string text = first;
        for (int i = 1; i < castle_square; ++i) text += ",1111";
        return text;
    };
    struct Case {
        std::string_view name;
        int floor;
        std::string text;
    };
    // The first two texts have 3 and 37 cells instead of 36. Then come cells that are no valid
    // number, floors outside 1 to 6, and values just beyond what each grid accepts.
    std::vector<Case> refused{
        {"level_type", 1, "0,0,0"},
        {"level_type", 1, with("0") + ",0"},
        {"level_type", 1, with("-1")},
        {"level_type", 1, with("x")},
        {"level_type", 1, with("")},
        {"level_type", 0, with("0")},
        {"level_type", 7, with("0")},
        {"level_cleared", 1, with("2")},
        {"level_boss", 2, with("3")},
        {"level_special", 3, with("6")},
        {"level_special", 3, with("665")},
        {"level_perfect", 3, with("3")},
        {"level_doors", 1, doors("1121")},
        {"level_doors", 1, doors("111")},
        {"level_ladder", 1, with("52")},
        {"level_ladder", 1, with("02")},
        {"level_shopkeeper", 1, with("8010")},
        {"level_shopkeeper", 1, with("0040")},
        {"level_shopkeeper", 1, with("001")},
        {"level_portal", 1, with("701")},
        {"level_portal", 1, with("11")},
        {"level_sphere", 1, with("7 1 1")},
        {"level_sphere", 1, with("1-1-1")},
        {"level_artefact", 1, with("C00")},
        {"level_artefact", 1, with("060")},
        {"level_fake_artefact", 1, with("600")},
        {"level_fake_artefact", 1, with("180")},
        {"level_chest", 1, with("80")},
        {"level_knives", 1, with("2")},
        {"level_nothing", 1, with("0")},
    };
    for (const auto& [name, floor, text] : refused) {
        SCOPED_TRACE(fmt::format("{} {}: {}", name, floor, text.substr(0, 12)));
        Castle castle;
        Castle before = castle;
        EXPECT_FALSE(read_grid(castle, name, floor, text));
        // A reader that stored cells while parsing would fail here: the text with 37 cells has 36
        // good ones before the surplus.
        EXPECT_EQ(castle, before);
    }
    // Accepted neighbours of refused values, so that a reader refusing everything would not pass:
    // 666 is taken where 665 is not, and "B55" where "C00" is not.
    Castle castle;
    EXPECT_TRUE(read_grid(castle, "level_special", 2, with("666")));
    EXPECT_EQ(castle.level_special.at(2, 0, 0), 666);
    EXPECT_TRUE(read_grid(castle, "level_sphere", 2, with("3 6 2")));
    EXPECT_EQ(castle.level_sphere.at(2, 0, 0), "3 6 2");
    EXPECT_TRUE(read_grid(castle, "level_artefact", 2, with("B55")));
    EXPECT_TRUE(read_grid(castle, "level_perfect", 2, with("2")));
}

TEST(Castle, ListsReadBackAndRefuseWhatIsOutOfRange) {
    EXPECT_EQ(list_text({130, 131, 132}), "130,131,132");
    EXPECT_EQ(parse_list("130,131,132", 0, 255), (std::vector<int>{130, 131, 132}));
    EXPECT_EQ(parse_list("", 0, 255), std::vector<int>{});
    EXPECT_EQ(list_text({}), "");
    // A stray comma makes the whole list fail; it is neither skipped nor read as a zero.
    for (std::string_view bad : {"130,,131", "130,", "300", "-1", "13a", ","})
        EXPECT_FALSE(parse_list(bad, 0, 255)) << bad;
}

TEST(Castle, LocationTextsNameARoom) {
    // Column and row come first, each raised by one, and the floor last and unchanged: floor 2,
    // column 2, row 5 becomes "3 6 2".
    EXPECT_EQ(location_text(Cell{2, 2, 5}), "3 6 2");
    EXPECT_EQ(parse_location_text("3 6 2"), (Cell{2, 2, 5}));
    // Floor 7 and column 0 are out of range, and the last text shows that even a trailing space is
    // refused.
    for (std::string_view bad : {"3 6 7", "0 1 1", "3 6", "3,6,2", "3 6 2 "})
        EXPECT_FALSE(parse_location_text(bad)) << bad;
}

}  // namespace
}  // namespace hk
