/*
 * Generates castles from fixed seeds and checks the finished grids: the counts of rooms and items,
 * the agreement of neighbouring doorways, and whether the goals can be reached from the start. A
 * cell walker and the floor helpers serve the large checks, and a breadth-first search follows
 * doorways, ladders and portals. The sweep runs all of this with and without the labyrinth and
 * ends at the first failing seed. The remaining tests pin repeatability, the labyrinth's open
 * rooms, tiny plan counts, the check pass order and the mean time.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>

#include "castle/model/generation.hpp"
#include "castle/model/plans.hpp"

namespace hk {
namespace {

// The counts lie one past the highest plan number: with 113, ordinary rooms use patterns 1 to 112,
// and 0 is left for rooms without a plan.
constexpr GenerationOptions shipped{.patterns = 113, .terrains = 115};
constexpr GenerationOptions shipped_labyrinth{.patterns = 113, .terrains = 115, .labyrinth = true};

// An unoccupied cell of a text grid holds the marker empty_text, so cells are compared with that
// constant.
bool empty(const std::string& cell) {
    return cell == empty_text;
}

// Floors count from 1, columns and rows from 0, and the loop bounds differ accordingly.
template <typename F>
void each_cell(F f) {
    for (int z = 1; z <= castle_floors; ++z)
        for (int x = 0; x < castle_width; ++x)
            for (int y = 0; y < castle_height; ++y) f(Cell{z, x, y});
}

// The top floor leads round to the first: 6 % 6 + 1 = 1.
int floor_above(int z) {
    return z % castle_floors + 1;
}
// Adding the floor count before the remainder keeps the value from going negative: floor 1 gives
// (1 + 6 - 2) % 6 + 1 = 6.
int floor_below(int z) {
    return (z + castle_floors - 2) % castle_floors + 1;
}

// Ladder tile of a corner code, as the room change places it.
std::pair<int, int> ladder_tile(char corner) {
    // The corners run left to right, then top to bottom: 1 is tile (1, 1), 2 is (6, 1), 3 is (1,
    // 6) and 4 is (6, 6).
    int k = corner - '0';
    return {k == 2 || k == 4 ? 6 : 1, k == 3 || k == 4 ? 6 : 1};
}

// One pass over the rooms checks the rules of each room and tallies by floor; the totals are
// compared afterwards, when every floor has been counted.
void expect_quotas(const Castle& c) {
    EXPECT_TRUE(castle_cells_valid(c));
    EXPECT_EQ(c.level_boss[c.fallen_hero_boss()], static_cast<int>(BossMark::fallen_hero));
    EXPECT_EQ(c.level_boss[c.final_boss()], static_cast<int>(BossMark::final_boss));
    EXPECT_EQ(c.level_cleared[c.start()], 1);

    std::map<int, int> artefacts;  // type -> count
    std::map<std::string, int> shown;
    int code_rooms = 0, fakes = 0, chests = 0;
    // One entry more than there are floors, so that a floor number is the index; entry 0 stays
    // unused.
    std::array<int, castle_floors + 1> specials{}, shops{}, portals{}, orbs{}, ups{}, downs{}, leaving{},
        perfect{};
    each_cell([&](Cell cell) {
        // Counted before the return for unique rooms, so those rooms are included in the strength
        // tally.
        if (c.level_perfect[cell] == static_cast<int>(Strength::perfect)) ++perfect[cell.floor];
        int kind = c.level_special[cell];
        if (kind == static_cast<int>(RoomKind::code_room))
            ++code_rooms;
        else if (kind != 0) {
            EXPECT_GE(kind, 1);
            EXPECT_LE(kind, 5);
            ++specials[cell.floor];
        }
        // A unique room must have no plan, terrain or item. The return also keeps it out of the
        // item checks below, which require a plan number of at least 1.
        if (c.is_unique(cell)) {
            EXPECT_EQ(c.level_type[cell], 0);
            EXPECT_EQ(c.level_terrain[cell], 0);
            for (const TextGrid* grid :
                 {&c.level_artefact, &c.level_ladder, &c.level_shopkeeper, &c.level_portal, &c.level_sphere,
                  &c.level_fake_artefact, &c.level_chest})
                EXPECT_TRUE(empty((*grid)[cell]));
            return;
        }
        EXPECT_GE(c.level_type[cell], 1);
        EXPECT_LT(c.level_type[cell], shipped.patterns);
        EXPECT_LT(c.level_terrain[cell], shipped.terrains);
        if (const auto& a = c.level_artefact[cell]; !empty(a)) {
            int type = artefact_type(a[0]);
            ++artefacts[type];
            EXPECT_EQ(c.level_terrain[cell], 0) << "an artefact lies in terrain";
            // Types count from 1 and the location array from 0, hence the subtraction.
            EXPECT_EQ(c.artefact_locations[type - 1], location_text(cell));
        }
        if (const auto& l = c.level_ladder[cell]; !empty(l)) {
            EXPECT_EQ(c.level_terrain[cell], 0);
            EXPECT_TRUE(empty(c.level_chest[cell]));
            EXPECT_TRUE(empty(c.level_shopkeeper[cell]));
            // The ladder text is a corner and a direction, '1' for up. The partner stands in the
            // same column and row with the same corner and the other direction: "31" on floor 6
            // needs "30" on floor 1.
            int to = l[1] == '1' ? floor_above(cell.floor) : floor_below(cell.floor);
            const auto& partner = c.level_ladder[Cell{to, cell.column, cell.row}];
            std::string expected{l[0], l[1] == '1' ? '0' : '1'};
            EXPECT_EQ(partner, expected) << "a ladder without its partner";
            ++(l[1] == '1' ? ups : downs)[cell.floor];
        }
        if (!empty(c.level_shopkeeper[cell])) ++shops[cell.floor];
        if (const auto& p = c.level_portal[cell]; !empty(p)) {
            ++portals[cell.floor];
            // A portal text is column, row and floor, the first two counted from 1: "351" leads to
            // floor 1, column 2, row 4 of the zero-based grid.
            Cell target{p[2] - '0', p[0] - '1', p[1] - '1'};
            EXPECT_FALSE(c.is_unique(target));
            EXPECT_EQ(c.level_terrain[target], 0);
            if (target.floor != cell.floor) ++leaving[cell.floor];
            EXPECT_TRUE(empty(c.level_sphere[cell]));
        }
        if (const auto& o = c.level_sphere[cell]; !empty(o)) {
            ++orbs[cell.floor];
            // Tallied by the location the orb names, not by the room it lies in.
            ++shown[o];
        }
        if (!empty(c.level_fake_artefact[cell])) ++fakes;
        if (!empty(c.level_chest[cell])) ++chests;
    });
    EXPECT_EQ(code_rooms, 1);
    // Twelve keys alone would not rule out a second artefact of one type, so the counts are
    // checked as well.
    EXPECT_EQ(artefacts.size(), 12u);
    for (auto [type, count] : artefacts) EXPECT_EQ(count, 1) << "artefact " << type;
    // Every fragment and jewel is shown by three orbs; the fire and the sign by none.
    EXPECT_EQ(shown.size(), 10u);
    // Together with the size of ten this shows that no orb names any other place. The size has to
    // be checked first, because the lookup adds a key for a location that no orb shows.
    for (int type = 1; type <= 10; ++type) EXPECT_EQ(shown[c.artefact_locations[type - 1]], 3) << type;
    EXPECT_EQ(fakes, Quotas::false_fragments);
    EXPECT_EQ(chests, Quotas::chests);
    for (int z = 1; z <= castle_floors; ++z) {
        SCOPED_TRACE(fmt::format("floor {}", z));
        EXPECT_EQ(specials[z], Quotas::specials_per_floor);
        EXPECT_EQ(shops[z], Quotas::shops_per_floor);
        EXPECT_EQ(portals[z], Quotas::portals_per_floor);
        EXPECT_GE(leaving[z], 1);
        EXPECT_EQ(orbs[z], Quotas::orbs_per_floor);
        // Two up and two down placed from each floor, and their partners from the neighbours; a
        // batch runs short only when no room is left that could take a ladder.
        EXPECT_LE(ups[z], 2 * Quotas::ladders_each_way);
        EXPECT_LE(downs[z], 2 * Quotas::ladders_each_way);
        EXPECT_GE(ups[z], 1);
        EXPECT_GE(downs[z], 1);
        const StrengthShares& shares = z == 1                                      ? first_floor_strength
                                       : (z == c.boss_floor || z == c.boss2_floor) ? boss_floor_strength
                                                                                   : other_floor_strength;
        // Integer division rounds the share down, and a boss floor may have one fewer. A share of
        // 10 percent of 36 rooms, for example, asks for 3, or 2 on a boss floor.
        int least = castle_square * shares.perfect / 100 - (z == c.boss_floor || z == c.boss2_floor ? 1 : 0);
        EXPECT_GE(perfect[z], least);
        // The rooms that no quota covers (two on most floors) take whatever kind was drawn last.
        int ordinary = castle_square * shares.ordinary / 100;
        // The upper bound is whatever the ordinary share leaves over: a share of 50 percent would
        // take 18 of 36 rooms and allow at most 18 perfect ones.
        EXPECT_LE(perfect[z], castle_square - ordinary);
    }
}

// Each doorway is stored twice, once in each room it joins. Looking only down and right still
// compares every pair, because neighbours wrap at the edges and the up and left sides are met from
// the other room.
void expect_doors_agree(const Castle& c, bool labyrinth) {
    each_cell([&](Cell cell) {
        const std::string& doors = c.level_doors[cell];
        EXPECT_EQ(doors[door_index(Side::down)],
                  c.level_doors[neighbour(cell, Side::down)][door_index(Side::up)]);
        EXPECT_EQ(doors[door_index(Side::right)],
                  c.level_doors[neighbour(cell, Side::right)][door_index(Side::left)]);
        if (!labyrinth) {
            EXPECT_EQ(doors, all_doors_open);
        }
    });
    EXPECT_EQ(c.level_doors[c.start()], all_doors_open);
    EXPECT_EQ(c.level_doors[c.final_boss()], all_doors_open);
}

// Rooms reached from the start through doorways, ladders and portals. A ladder whose corner tile
// the room's artefact takes is gone on that floor, and a portal standing in terrain may lose its
// place to it, so neither is counted.
std::vector<Cell> unreachable(const Castle& c, const std::vector<Cell>& goals) {
    LevelGrid<bool> seen{};
    std::deque<Cell> todo{c.start()};
    seen[c.start()] = true;
    // A room is marked when it is queued, not when it is taken out, so it enters the queue once
    // and the search ends although the floors wrap round.
    auto go = [&](Cell next) {
        if (!seen[next]) {
            seen[next] = true;
            todo.push_back(next);
        }
    };
    while (!todo.empty()) {
        Cell cell = todo.front();
        todo.pop_front();
        for (Side side : all_sides)
            if (c.level_doors[cell][door_index(side)] == '1') go(neighbour(cell, side));
        if (const auto& l = c.level_ladder[cell]; !empty(l)) {
            const auto& a = c.level_artefact[cell];
            auto [tx, ty] = ladder_tile(l[0]);
            // The last two characters of an artefact text are its tile. A ladder in corner 2
            // stands on (6, 1), so an artefact text ending in "61" takes its place.
            bool taken = !empty(a) && a[1] - '0' == tx && a[2] - '0' == ty;
            if (!taken)
                go(Cell{l[1] == '1' ? floor_above(cell.floor) : floor_below(cell.floor), cell.column,
                        cell.row});
        }
        if (const auto& p = c.level_portal[cell]; !empty(p) && c.level_terrain[cell] == 0)
            go(Cell{p[2] - '0', p[0] - '1', p[1] - '1'});
    }
    std::vector<Cell> missed;
    for (Cell goal : goals)
        if (!seen[goal]) missed.push_back(goal);
    return missed;
}

TEST(Generation, EverySeedKeepsTheQuotasAndCanBeWon) {
    for (bool labyrinth : {false, true}) {
        for (std::uint64_t seed = 0; seed < 1024; ++seed) {
            SCOPED_TRACE(fmt::format("seed {}{}", seed, labyrinth ? " with the labyrinth" : ""));
            rt::Dice dice;
            Castle c = generate_castle(seed, dice, labyrinth ? shipped_labyrinth : shipped);
            expect_quotas(c);
            expect_doors_agree(c, labyrinth);
            // The goals are both boss rooms and the artefacts of types 1 to 10; types 11 and 12
            // are not asked for.
            std::vector<Cell> goals{c.fallen_hero_boss(), c.final_boss()};
            for (int type = 1; type <= 10; ++type)
                goals.push_back(*parse_location_text(c.artefact_locations[type - 1]));
            auto missed = unreachable(c, goals);
            // The message is built only when the check fails, so front() is read only when a goal
            // was missed. Column and row are printed from 1, as in the location texts.
            EXPECT_TRUE(missed.empty()) << "first unreachable: floor " << missed.front().floor << " room "
                                        << missed.front().column + 1 << " " << missed.front().row + 1;
            // Stops at the first bad seed, which the trace names, instead of repeating similar
            // failures over the rest of the sweep.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Shows that the search can fail at all. All doorways are open here, so only the floor changes
// matter.
TEST(Generation, WithoutLaddersAndPortalsTheBossesAreOutOfReach) {
    rt::Dice dice;
    Castle c = generate_castle(2, dice, shipped);
    EXPECT_TRUE(unreachable(c, {c.fallen_hero_boss(), c.final_boss()}).empty());
    c.level_ladder.fill(std::string(empty_text));
    EXPECT_TRUE(unreachable(c, {c.fallen_hero_boss(), c.final_boss()}).empty()) << "portals alone";
    c.level_portal.fill(std::string(empty_text));
    // With neither ladders nor portals the search cannot leave the start's floor, and both bosses
    // are on others.
    EXPECT_EQ(unreachable(c, {c.fallen_hero_boss(), c.final_boss()}).size(), 2u);
}

TEST(Generation, OneSeedGivesOneCastleAndTheStartCellFollowsFromIt) {
    rt::Dice a, b;
    Castle first = generate_castle(451, a, shipped_labyrinth);
    // Both dice start without a seed, and the second is used again for seed 452: the castle has to
    // depend on the seed passed in.
    EXPECT_EQ(first, generate_castle(451, b, shipped_labyrinth));
    EXPECT_NE(first, generate_castle(452, b, shipped_labyrinth));

    // The start cell is the seed's first draw; generation begins again at the seed's first draw.
    rt::Dice start(451);
    // Column is drawn before row; swapping these two lines would compare the wrong draws.
    EXPECT_EQ(first.xx_start, start.between(1, castle_width));
    EXPECT_EQ(first.yy_start, start.between(1, castle_height));
    rt::Dice fresh(451);
    EXPECT_EQ(first.boss_floor, fresh.between(2, castle_floors));

    // The same seed and another start cell: the same boss floors, another castle after that.
    rt::Dice c(451);
    Castle moved;
    draw_start_cell(moved, c);
    // Moves one column on and wraps, so the start stays within 1 to the width and always differs
    // from the drawn one.
    moved.xx_start = moved.xx_start % castle_width + 1;
    // Without this, generation would go on after the start cell's draws and the boss floors would
    // no longer match.
    c.reseed(451);
    generate(moved, c, shipped_labyrinth);
    EXPECT_EQ(moved.boss_floor, first.boss_floor);
    EXPECT_EQ(moved.boss2_floor, first.boss2_floor);
    EXPECT_NE(moved, first);
}

TEST(Generation, TheLabyrinthOpensStartAndFinalBossRoomsAndTheirNeighbours) {
    rt::Dice dice;
    Castle c = generate_castle(9, dice, shipped_labyrinth);
    int closed = 0;
    each_cell([&](Cell cell) {
        closed += static_cast<int>(std::count(c.level_doors[cell].begin(), c.level_doors[cell].end(), '0'));
    });
    // Proves that the labyrinth closed something, so the open doorways checked below are not
    // merely those of a fully open castle.
    EXPECT_GT(closed, 0);
    for (Cell room : {c.start(), c.final_boss()})
        for (Side side : all_sides)
            EXPECT_EQ(c.level_doors[neighbour(room, side)][door_index(opposite(side))], '1');
}

// Since the counts include number 0, both 0 and 1 mean that there is no plan, and 2 leaves plan 1
// as the only choice. Generation must still finish and place every artefact.
TEST(Generation, EndsWithNoPlansLoaded) {
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        rt::Dice dice;
        Castle c = generate_castle(5, dice, {.patterns = count, .terrains = count, .labyrinth = true});
        int artefacts = 0;
        each_cell([&](Cell cell) {
            if (!empty(c.level_artefact[cell])) ++artefacts;
            // Whatever number a room has, the room change builds it as no plan when none is loaded.
            if (count <= 1) {
                EXPECT_TRUE(c.level_type[cell] == 0 || c.level_type[cell] >= std::max(count, 1));
            }
        });
        EXPECT_EQ(artefacts, artefact_types);
        // The stored count never drops below 1: an option of 0 is kept as 1.
        EXPECT_EQ(c.level_types, std::max(count, 1));
    }
}

TEST(Generation, CheckPassVisitsEveryRoomOnceFloorInnermost) {
    auto order = check_pass_order();
    EXPECT_EQ(order[0], (Cell{1, 0, 0}));
    EXPECT_EQ(order[1], (Cell{2, 0, 0}));
    // After the six floors of one position the row moves on, not the column, so the column is the
    // outermost loop.
    EXPECT_EQ(order[6], (Cell{1, 0, 1}));
    EXPECT_EQ(order.back(), (Cell{6, 5, 5}));
    // The samples above would miss a room visited twice or left out in between, so every visit is
    // counted.
    LevelGrid<int> visits{};
    for (Cell cell : order) ++visits[cell];
    each_cell([&](Cell cell) { EXPECT_EQ(visits[cell], 1); });
}

TEST(Generation, TakesWellUnderEightMilliseconds) {
    constexpr int runs = 512;
    rt::Dice dice;
    auto begin = std::chrono::steady_clock::now();
    int code_rooms = 0;
    // Reading the code room of each castle puts every result to use and confirms that all 512 were
    // completed.
    for (int seed = 0; seed < runs; ++seed)
        code_rooms +=
            generate_castle(static_cast<std::uint64_t>(seed), dice, shipped_labyrinth).code_room() ? 1 : 0;
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
    // The limit applies to the mean, so a single slow castle does not fail the test by itself.
    double each = spent.count() / runs;
    std::printf("generation: %.3f ms a castle (labyrinth, %d castles)\n", each, runs);
    EXPECT_EQ(code_rooms, runs);
    EXPECT_LT(each, 8.0);
}

}  // namespace
}  // namespace hk
