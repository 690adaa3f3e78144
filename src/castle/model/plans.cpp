/*
 * Builds the tables of room plans from text and re-arranges each loaded plan at random. For each
 * table, load_room_plans gets a list of names and load_plans reads one file per name, parses it
 * with plan_from_text and passes the result to pattern_shuffle. The shifts, mirrors and turns are
 * coordinate maps run through remap, which returns a new plan and leaves its argument alone.
 * Randomness comes only from the dice passed in, so the order of tables, names and shuffle steps
 * decides which draws a plan gets.
 */
#include "castle/model/plans.hpp"

#include <algorithm>

namespace hk {

namespace {

// Eight shifts would bring a row of eight back to where it began, so seven is the largest count
// that still moves it.
constexpr int most_shifts = 7;

bool coin(rt::Dice& dice) {
    return dice.real() > 0.5;
}

// Rows that a shift rotates; the rows through the doorways (0, 3, 4, 7) never move.
constexpr bool shifted_row(int row) {
    return row == 1 || row == 2 || row == 5 || row == 6;
}

// The map takes a cell of the new plan and gives the old cell that fills it, so it runs backwards:
// moving codes left means reading from the right. The plan must hold all 64 codes, since the reads
// are not range-checked.
template <typename From>
Plan remap(const Plan& plan, From from) {
    Plan out(plan_cells, '0');
    for (int row = 0; row < plan_side; ++row)
        for (int column = 0; column < plan_side; ++column) {
            auto [c, r] = from(column, row);
            out[row * plan_side + column] = plan[r * plan_side + c];
        }
    return out;
}

}  // namespace

Plan empty_plan() {
    return Plan(plan_cells, '0');
}

bool terrain_locks(char code) {
    switch (static_cast<TerrainCode>(code)) {
        case TerrainCode::water:
        case TerrainCode::spikes:
        case TerrainCode::block:
        case TerrainCode::bubble:
        case TerrainCode::gargoyle:
        case TerrainCode::chain_ball:
            return true;
        case TerrainCode::ice:
            return false;
    }
    // Reached by codes outside the enum, such as the '0' of an empty cell.
    return false;
}

Plan plan_shift(const Plan& plan) {
    // In row 1, column 0 takes the code of column 1 and column 7 takes that of column 0, so no
    // code is lost.
    return remap(plan, [](int c, int r) { return std::pair{shifted_row(r) ? (c + 1) % plan_side : c, r}; });
}

Plan plan_mirror_left_right(const Plan& plan) {
    return remap(plan, [](int c, int r) { return std::pair{plan_side - 1 - c, r}; });
}

Plan plan_mirror_top_bottom(const Plan& plan) {
    return remap(plan, [](int c, int r) { return std::pair{c, plan_side - 1 - r}; });
}

Plan plan_turn_clockwise(const Plan& plan) {
    // new P[r][c] = old P[7 - c][r]
    return remap(plan, [](int c, int r) { return std::pair{r, plan_side - 1 - c}; });
}

Plan pattern_shuffle(const Plan& plan, rt::Dice& dice) {
    Plan p = plan;
    auto shifts = [&] {
        if (!coin(dice)) return;
        for (int n = dice.between(0, most_shifts); n > 0; --n) p = plan_shift(p);
    };
    shifts();
    if (coin(dice)) p = plan_mirror_left_right(p);
    if (coin(dice)) p = plan_mirror_top_bottom(p);
    for (int turn = 0; turn < 3; ++turn)
        if (coin(dice)) p = plan_turn_clockwise(p);
    // After an odd number of quarter turns, this second pass rotates what were columns in the
    // file.
    shifts();
    return p;
}

std::optional<Plan> plan_from_text(std::string_view text) {
    Plan plan;
    int lines = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string codes;
        for (char c : line)
            if (c != '\r' && c != '\t') codes += c;
        // A blank last line (a file ending in a line break twice) adds nothing.
        if (codes.empty() && text.empty()) break;
        // Counted after tabs and carriage returns are gone. A blank line with more text behind it
        // fails here.
        if (codes.size() != static_cast<std::size_t>(plan_side)) return std::nullopt;
        plan += codes;
        ++lines;
    }
    if (lines != plan_side) return std::nullopt;
    return plan;
}

std::vector<std::string> plan_names(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        auto end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        // Stripped before the test for emptiness, so that a blank CR LF line also ends the list.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        names.emplace_back(line);
    }
    return names;
}

std::vector<Plan> load_plans(std::string_view folder, const std::vector<std::string>& names,
                             const ReadFile& read, const ReportBadPlan& report, rt::Dice& dice) {
    std::vector<Plan> plans{empty_plan()};
    for (const auto& raw : names) {
        std::string name = raw;
        std::erase(name, '\t');
        std::string path = std::string(folder) + "/" + name;
        std::optional<Plan> plan;
        if (auto text = read(path)) plan = plan_from_text(*text);
        if (!plan) {
            report(path);
            // The bad plan keeps its entry, so later plan numbers do not move. It is shuffled too:
            // the draws do not depend on the codes, so the plans after it are turned just as they
            // would be after a good file.
            plan = empty_plan();
        }
        plans.push_back(pattern_shuffle(*plan, dice));
    }
    return plans;
}

RoomPlans load_room_plans(std::string_view pattern_list, std::string_view terrain_list,
                          const ListFolder& list, const ReadFile& read, const ReportBadPlan& report,
                          rt::Dice& dice) {
    auto names = [&](const std::string& folder, std::string_view built_in) {
        // A listing that comes back empty is used as it is, leaving only entry 0; the built-in
        // names serve only when no lister is given.
        return list ? list(folder) : plan_names(built_in);
    };
    RoomPlans plans;
    plans.pattern = load_plans("Patterns", names("Patterns", pattern_list), read, report, dice);
    plans.terrain = load_plans("Terrains", names("Terrains", terrain_list), read, report, dice);
    return plans;
}

}  // namespace hk
