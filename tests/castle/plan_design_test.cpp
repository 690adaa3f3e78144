// The shipped room plans are level design: these tests hold them to its rules under every
// re-arrangement that loading can make.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "castle/model/plans.hpp"
#include "castle_text.hpp"

namespace hk {
namespace {

using Tile = std::pair<int, int>;
// The two middle tiles of each edge, as column and row. Mirrors and quarter turns map this set
// onto itself, so it serves for every arrangement of a plan.
constexpr std::array<Tile, 8> doorway_tiles{{{3, 0}, {4, 0}, {3, 7}, {4, 7}, {0, 3}, {0, 4}, {7, 3}, {7, 4}}};

bool is_doorway(int column, int row) {
    return std::find(doorway_tiles.begin(), doorway_tiles.end(), Tile{column, row}) != doorway_tiles.end();
}

// Every plan that loading can make of one: shifts, mirrors, turns and shifts again.
std::set<Plan> arrangements(const Plan& plan) {
    // There are 8 * 2 * 2 * 4 * 8 = 1024 combinations, many of them equal; the set keeps each
    // resulting plan once.
    std::set<Plan> all;
    Plan first = plan;
    // The shift is in the loop's step, so the first round works on the plan unshifted.
    for (int a = 0; a < plan_side; ++a, first = plan_shift(first))
        for (int lr = 0; lr < 2; ++lr)
            for (int tb = 0; tb < 2; ++tb) {
                Plan turned = first;
                if (lr) turned = plan_mirror_left_right(turned);
                if (tb) turned = plan_mirror_top_bottom(turned);
                for (int t = 0; t < 4; ++t, turned = plan_turn_clockwise(turned)) {
                    Plan last = turned;
                    for (int b = 0; b < plan_side; ++b, last = plan_shift(last)) all.insert(last);
                }
            }
    return all;
}

// The same plan under mirroring and turning gives one form.
Plan canonical(const Plan& plan) {
    // Takes the smallest of eight forms, four turns and the mirror of each. A top to bottom mirror
    // needs no step of its own, being a left to right mirror followed by two turns.
    Plan best = plan, turned = plan;
    for (int t = 0; t < 4; ++t, turned = plan_turn_clockwise(turned))
        best = std::min({best, turned, plan_mirror_left_right(turned)});
    return best;
}

using Blocked = std::array<std::array<bool, plan_side>, plan_side>;  // [column][row]

// What nobody walks through: gargoyle statues of either plan (a terrain's stands one tile above
// its cell) and chain-ball posts.
Blocked obstacles(const Plan& plan, bool terrain) {
    // Indexed by column first, although the loops go row by row.
    Blocked blocked{};
    for (int row = 0; row < plan_side; ++row)
        for (int column = 0; column < plan_side; ++column) {
            char code = plan_code(plan, column, row);
            if (!terrain && pattern_statue_codes.find(code) != std::string_view::npos)
                blocked[column][row] = true;
            if (terrain && code == static_cast<char>(TerrainCode::chain_ball)) blocked[column][row] = true;
            // A code at column 2, row 5 blocks column 2, row 4 and leaves its own cell free. In
            // row 0 the tile above lies outside the plan, so nothing is blocked.
            if (terrain && code == static_cast<char>(TerrainCode::gargoyle) && row > 0)
                blocked[column][row - 1] = true;
        }
    return blocked;
}

// Which free tiles can be walked to from the first doorway.
Blocked reached(const Blocked& blocked) {
    Blocked seen{};
    std::vector<Tile> todo;
    auto visit = [&](int c, int r) {
        // The range tests have to come first, since the array lookups after them are valid only
        // for tiles inside the plan.
        if (c < 0 || r < 0 || c >= plan_side || r >= plan_side || blocked[c][r] || seen[c][r]) return;
        seen[c][r] = true;
        todo.push_back({c, r});
    };
    // If this tile is itself blocked, nothing is reached, and both checks built on this search
    // then fail for any plan with a free tile.
    visit(doorway_tiles[0].first, doorway_tiles[0].second);
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        // Steps go in four directions only, so a diagonal gap between two statues is no way
        // through.
        visit(c + 1, r), visit(c - 1, r), visit(c, r + 1), visit(c, r - 1);
    }
    return seen;
}

// One starting point is enough: walking works both ways, so tiles that all connect to the first
// doorway also connect to each other. Both tiles of every doorway must be free.
bool doorways_joined(const Plan& plan, bool terrain) {
    Blocked seen = reached(obstacles(plan, terrain));
    return std::all_of(doorway_tiles.begin(), doorway_tiles.end(),
                       [&](Tile t) { return seen[t.first][t.second]; });
}

// Stricter than joined doorways: any free tile that cannot be reached counts, wherever it lies.
bool nothing_walled_in(const Plan& plan, bool terrain) {
    Blocked blocked = obstacles(plan, terrain), seen = reached(blocked);
    for (int c = 0; c < plan_side; ++c)
        for (int r = 0; r < plan_side; ++r)
            if (!blocked[c][r] && !seen[c][r]) return false;
    return true;
}

bool holds(std::string_view codes, char code) {
    return codes.find(code) != std::string_view::npos;
}

struct Folder {
    std::string name;
    bool terrain;
    std::size_t count;
    std::string codes;
};
// The code lists are used in both directions: a plan may hold nothing outside its folder's list,
// and each code listed must occur in some plan.
const std::array<Folder, 2> folders{{
    {"Patterns", false, 112,
     std::string(pattern_enemy_codes) + std::string(pattern_statue_codes) + std::string(pattern_knife_codes)},
    {"Terrains", true, 114, std::string(terrain_codes)},
}};

TEST(PlanDesign, EveryPlanIsWholeDistinctAndUsesOnlyItsCodes) {
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name);
        auto plans = test::source_plans(folder.name);
        EXPECT_EQ(plans.size(), folder.count);
        std::map<Plan, std::string> forms;
        std::set<char> used;
        for (const auto& [name, plan] : plans) {
            // Ends the test at once, because the canonical form below turns and mirrors the plan
            // as a full square.
            ASSERT_EQ(plan.size(), static_cast<std::size_t>(plan_cells)) << name;
            for (char code : plan) {
                EXPECT_TRUE(code == '0' || holds(folder.codes, code)) << name << " holds " << code;
                used.insert(code);
            }
            // emplace keeps the earlier entry on a clash, so the message can name the plan that
            // had this form first.
            auto [other, fresh] = forms.emplace(canonical(plan), name);
            EXPECT_TRUE(fresh) << name << " is " << other->second << " mirrored or turned";
        }
        for (char code : folder.codes) EXPECT_TRUE(used.count(code)) << "no plan uses " << code;
    }
}

TEST(PlanDesign, NoTerrainPutsAnythingHarmfulOnADoorway) {
    for (const auto& [name, plan] : test::source_plans("Terrains"))
        for (auto [c, r] : doorway_tiles) {
            char code = plan_code(plan, c, r);
            EXPECT_TRUE(code == '0' || code == static_cast<char>(TerrainCode::ice))
                << name << " holds " << code << " on doorway tile " << c << "," << r;
        }
    // Nor does a pattern stand a statue or a knife trap there.
    for (const auto& [name, plan] : test::source_plans("Patterns"))
        for (auto [c, r] : doorway_tiles) {
            char code = plan_code(plan, c, r);
            EXPECT_FALSE(holds(pattern_statue_codes, code) || holds(pattern_knife_codes, code))
                << name << " holds " << code << " on doorway tile " << c << "," << r;
        }
}

TEST(PlanDesign, UnderNoRearrangementDoStatuesCutADoorwayOff) {
    for (const auto& folder : folders) {
        for (const auto& [name, plan] : test::source_plans(folder.name)) {
            // Asked only of the plan as shipped; the loop below holds the rearranged ones to
            // joined doorways.
            EXPECT_TRUE(nothing_walled_in(plan, folder.terrain)) << name << " walls a tile in";
            // Counted over all arrangements and checked once, so a bad plan gives one message
            // instead of up to 1024.
            int cut = 0, gargoyle_in_doorway = 0;
            for (const Plan& arranged : arrangements(plan)) {
                if (!doorways_joined(arranged, folder.terrain)) ++cut;
                if (!folder.terrain) continue;
                // Starts at row 1 because the statue is looked for on the tile above its code.
                for (int r = 1; r < plan_side; ++r)
                    for (int c = 0; c < plan_side; ++c)
                        if (plan_code(arranged, c, r) == static_cast<char>(TerrainCode::gargoyle) &&
                            is_doorway(c, r - 1))
                            ++gargoyle_in_doorway;
            }
            EXPECT_EQ(cut, 0) << name;
            EXPECT_EQ(gargoyle_in_doorway, 0) << name;
        }
    }
}

TEST(PlanDesign, PatternsFillALateRoomAndStayFairEarly) {
    constexpr int late_room = 12;  // 2 + the highest progress
    int full = 0, total = 0;
    for (const auto& [name, plan] : test::source_plans("Patterns")) {
        ++total;
        // Counts enemies and the gargoyle statues that can wake; stone gargoyles and knife traps
        // do not help to fill a room.
        auto fighters = std::count_if(plan.begin(), plan.end(), [](char code) {
            return holds(pattern_enemy_codes, code) ||
                   code == static_cast<char>(PatternCode::gargoyle_statue);
        });
        if (fighters >= late_room) ++full;
        // Early on only the first two placed appear; a statue that never wakes is not one of them.
        int unfair = 0;
        // Shifting and turning change which codes come first in reading order, so each arrangement
        // has its own first two.
        for (const Plan& arranged : arrangements(plan)) {
            int placed = 0;
            for (char code : arranged) {
                // Blanks and knife traps are passed over without using up one of the two places.
                if (!holds(pattern_enemy_codes, code) && !holds(pattern_statue_codes, code)) continue;
                if (code == static_cast<char>(PatternCode::stone_gargoyle)) ++unfair;
                // Counted after the test above, so the second placed code is still examined before
                // the loop ends.
                if (++placed == 2) break;
            }
        }
        EXPECT_EQ(unfair, 0) << name << ": a statue that never wakes can be among the first two";
    }
    // At least three quarters, in whole numbers: of 112 patterns 84 must be full, as 84 * 4 = 112
    // * 3.
    EXPECT_GE(full * 4, total * 3) << full << " of " << total << " patterns fill a late room";
}

}  // namespace
}  // namespace hk
