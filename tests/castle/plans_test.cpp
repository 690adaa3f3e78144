/*
 * Checks room plans, strings of 64 codes that lay out a room of eight rows by eight columns, from
 * their text files up to the built-in lists of names. The first cases move hand-made plans and
 * look at where the codes end up. The next ones feed plan text through readers that stand in for
 * the disk, and watch which paths are asked for and which are reported. The last case reads the
 * shipped folder itself, so HK_GAME_FOLDER must lead to the game's files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "assets/plan_names.hpp"
#include "castle/model/plans.hpp"
#include "castle_text.hpp"

namespace hk {
namespace {

// Joins the rows from top to bottom without checking their lengths, so a case must pass eight
// strings of eight codes for the index row * 8 + column to hold.
Plan rows(std::initializer_list<std::string_view> lines) {
    Plan plan;
    for (auto line : lines) plan += line;
    return plan;
}

TEST(Plans, AShiftTurnsTheMiddleRowsTogetherAndLeavesTheDoorwayRows) {
    Plan plan = rows(
        {"00000000", "12345678", "abcdefgh", "00000000", "00000000", "ABCDEFGH", "87654321", "00000000"});
    // Rows 1, 2, 5 and 6 each move one place left and their first code comes round to the end:
    // 12345678 becomes 23456781.
    Plan shifted = plan_shift(plan);
    EXPECT_EQ(shifted, rows({"00000000", "23456781", "bcdefgha", "00000000", "00000000", "BCDEFGHA",
                             "76543218", "00000000"}));
    Plan eight = plan;
    for (int i = 0; i < plan_side; ++i) eight = plan_shift(eight);
    EXPECT_EQ(eight, plan);
}

TEST(Plans, MirrorsAndTurnsMoveTheCornersWhereExpected) {
    // A code's index is row * 8 + column, while plan_code takes the column first: index 7 is (7,
    // 0) and index 56 is (0, 7).
    Plan plan = empty_plan();
    plan[0] = 'a';   // top left
    plan[7] = 'b';   // top right
    plan[56] = 'c';  // bottom left
    // A quarter turn takes top left to top right, top right to bottom right and bottom left to top
    // left.
    Plan turned = plan_turn_clockwise(plan);
    EXPECT_EQ(plan_code(turned, 7, 0), 'a');
    EXPECT_EQ(plan_code(turned, 7, 7), 'b');
    EXPECT_EQ(plan_code(turned, 0, 0), 'c');
    EXPECT_EQ(plan_code(plan_mirror_left_right(plan), 7, 0), 'a');
    EXPECT_EQ(plan_code(plan_mirror_top_bottom(plan), 0, 7), 'a');
    Plan four = plan;
    for (int i = 0; i < 4; ++i) four = plan_turn_clockwise(four);
    EXPECT_EQ(four, plan);
}

TEST(Plans, TheRearrangementKeepsEveryCodeAndVariesWithTheDice) {
    // Eight different codes, one in each row and each column, so that moving one of them is sure
    // to show.
    Plan plan = rows(
        {"g0000000", "0G000000", "00L00000", "000Y0000", "0000K000", "00000m00", "000000H0", "0000000S"});
    std::set<Plan> seen;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        rt::Dice dice(seed);
        Plan shuffled = pattern_shuffle(plan, dice);
        // Sorting both plans compares what they hold and not where, so a lost or doubled code
        // shows.
        Plan sorted_before = plan, sorted_after = shuffled;
        std::sort(sorted_before.begin(), sorted_before.end());
        std::sort(sorted_after.begin(), sorted_after.end());
        EXPECT_EQ(sorted_after, sorted_before);
        seen.insert(shuffled);
    }
    EXPECT_GT(seen.size(), 50u);
}

TEST(Plans, APlanFileIsEightLinesOfEightCodes) {
    EXPECT_EQ(
        plan_from_text("00000000\n11111111\n22222222\n33333333\n44444444\n55555555\n66666666\n77777777\n"),
        "0000000011111111222222223333333344444444555555556666666677777777");
    // Line ends of any system, a missing last line end and tabs are all taken.
    EXPECT_EQ(plan_from_text("0000\t0000\r\n00000000\r\n00000000\r\n00000000\r\n00000000\r\n00000000\r\n"
                             "00000000\r\n0000000g"),
              std::string(63, '0') + "g");
    // The refused texts are an empty one, a single row, eight rows whose first has only seven
    // codes, and nine full rows.
    for (std::string_view bad :
         {"", "00000000\n",
          "0000000\n00000000\n00000000\n00000000\n00000000\n00000000\n"
          "00000000\n00000000\n",
          "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n"
          "00000000\n"})
        EXPECT_FALSE(plan_from_text(bad)) << bad;
}

TEST(Plans, AMissingOrMisshapenFileIsReportedAndPlacesNothing) {
    std::map<std::string, std::string> files{
        {"Patterns/good", "gggggggg\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n"},
        {"Patterns/short", "gggggggg\n"},
    };
    ReadFile read = [&](const std::string& path) -> std::optional<std::string> {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
    std::vector<std::string> reported;
    rt::Dice dice(3);
    auto plans = load_plans(
        "Patterns", {"go\tod", "short", "missing"}, read,
        [&](const std::string& path) { reported.push_back(path); }, dice);
    // Plan 0 is the empty plan and every name takes the next number even when its file fails, so a
    // bad file doesn't shift the plans after it.
    ASSERT_EQ(plans.size(), 4u);
    EXPECT_EQ(plans[0], empty_plan());
    // The loader is given dice to rearrange plans with, so the codes are counted rather than
    // looked up by place. The tab in the name go\tod is dropped before the path is made.
    EXPECT_EQ(std::count(plans[1].begin(), plans[1].end(), 'g'), 8);
    EXPECT_EQ(plans[2], empty_plan());
    EXPECT_EQ(plans[3], empty_plan());
    EXPECT_EQ(reported, (std::vector<std::string>{"Patterns/short", "Patterns/missing"}));
}

TEST(Plans, AStoredNumberBeyondTheLoadedPlansIsTheEmptyPlan) {
    struct Case {
        int number, loaded, plan;
    };
    // The loaded count includes the empty plan, so with 113 loaded the last usable number is 112;
    // 113 itself and negative numbers fall back to 0.
    for (auto [number, loaded, plan] :
         {Case{5, 113, 5}, Case{113, 113, 0}, Case{1, 1, 0}, Case{-1, 9, 0}, Case{0, 1, 0}})
        EXPECT_EQ(usable_plan(number, loaded), plan) << number << " of " << loaded;
}

TEST(Plans, PatternsLoadBeforeTerrainsFromTheListingOrTheBuiltInNames) {
    std::string plan(plan_cells, '0');
    plan[9] = 'g';
    std::vector<std::string> asked;
    // Answers every path with the same plan, so two loads can differ only through their dice.
    ReadFile read = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        std::string text;
        for (int r = 0; r < plan_side; ++r)
            text += plan.substr(static_cast<std::size_t>(r) * plan_side, plan_side) + "\n";
        return text;
    };
    auto nothing_bad = [](const std::string& path) { ADD_FAILURE() << path; };
    rt::Dice built_in_dice(8), listed_dice(8);
    RoomPlans built_in = load_room_plans("a\r\nb", "c", nullptr, read, nothing_bad, built_in_dice);
    EXPECT_EQ(asked, (std::vector<std::string>{"Patterns/a", "Patterns/b", "Terrains/c"}));
    EXPECT_EQ(built_in.patterns(), 3);
    EXPECT_EQ(built_in.terrains(), 2);

    asked.clear();
    ListFolder list = [](const std::string& folder) {
        return folder == "Patterns" ? std::vector<std::string>{"x", "y"} : std::vector<std::string>{"z"};
    };
    // With a folder lister given, the built-in name lists are not used.
    RoomPlans listed = load_room_plans("ignored", "ignored", list, read, nothing_bad, listed_dice);
    EXPECT_EQ(asked, (std::vector<std::string>{"Patterns/x", "Patterns/y", "Terrains/z"}));
    // The same dice turn the same plans the same way, whatever the names.
    EXPECT_EQ(listed.pattern, built_in.pattern);
    EXPECT_EQ(listed.terrain, built_in.terrain);
}

TEST(Plans, ABuiltInListEndsAtItsFirstEmptyName) {
    EXPECT_EQ(plan_names("a\r\nb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(plan_names("a\r\n\r\nc"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(plan_names("").empty());
}

TEST(Plans, TheBuiltInListsNameEveryShippedPlanInOrder) {
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    struct Case {
        std::string_view list;
        std::string folder;
        std::size_t count;
        std::string titled;
    };
    // The last field is a piece of the regular expression below: QLM2?_ admits both QLM_ and
    // QLM2_.
    for (auto [list, folder, count, titled] : {Case{assets::pattern_db(), "Patterns", 112, "QLM2?_"},
                                               Case{assets::terrain_db(), "Terrains", 114, "QLMT2_"}}) {
        SCOPED_TRACE(folder);
        auto names = plan_names(list);
        EXPECT_EQ(names.size(), count);
        EXPECT_TRUE(
            std::is_sorted(names.begin(), names.end(),
                           [&](const std::string& a, const std::string& b) { return upper(a) < upper(b); }));
        std::regex form("[a-z]+(_[a-z]+)*[0-9]?|pt[0-9]{17,20}|" + titled + "[A-Z][a-z]*(_[A-Za-z][a-z]*)*");
        for (const auto& name : names) EXPECT_TRUE(std::regex_match(name, form)) << name;

        // Every name loads from the shipped folder as a whole plan.
        std::vector<std::string> reported;
        rt::Dice dice(1);
        auto plans = load_plans(
            std::string(HK_GAME_FOLDER) + "/" + folder, names, test::read_text_file,
            [&](const std::string& path) { reported.push_back(path); }, dice);
        EXPECT_EQ(plans.size(), count + 1);
        // The message is only evaluated on failure, when the list does have a front to read.
        EXPECT_TRUE(reported.empty()) << reported.front();
    }
    auto patterns = plan_names(assets::pattern_db());
    auto terrains = plan_names(assets::terrain_db());
    auto has = [](const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (auto name : {"goblins4", "goblin_reanimator_lich", "empty_room", "ghost_lich_mummy"})
        EXPECT_TRUE(has(patterns, name)) << name;
    for (auto name : {"chainball_reactor", "lava_trenches"}) EXPECT_TRUE(has(terrains, name)) << name;
    // Names are ordered as if in capitals, where S comes before the underscore; in small letters
    // goblin_reanimator_lich would come first.
    auto goblins4 = std::find(patterns.begin(), patterns.end(), "goblins4");
    auto goblin_reanimator_lich = std::find(patterns.begin(), patterns.end(), "goblin_reanimator_lich");
    EXPECT_LT(goblins4, goblin_reanimator_lich);
}

}  // namespace
}  // namespace hk
