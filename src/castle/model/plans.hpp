#pragma once
// Room plans: an 8x8 text of cell codes per room. Patterns say where enemies, gargoyle statues and
// knife traps stand; terrains where water or lava, spikes, blocks, bubbles, dormant gargoyles,
// chain balls and ice lie. Each plan is turned at random once, when it is loaded.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dice.hpp"

namespace hk {

inline constexpr int plan_side = 8;
inline constexpr int plan_cells = plan_side * plan_side;

/// 64 cell codes, row by row from the top; code i is room tile (i mod 8, i div 8).
using Plan = std::string;
/// The plan that places nothing: entry 0 of both tables.
Plan empty_plan();
inline char plan_code(const Plan& plan, int column, int row) {
    return plan[row * plan_side + column];
}

/// The plan a room's stored number stands for: a number not below the plans loaded (a run made
/// with more of them) or below 0 is the empty plan 0.
inline int usable_plan(int number, int loaded) {
    return number >= 0 && number < loaded ? number : 0;
}

/// Pattern cell codes.
enum class PatternCode : char {
    goblin = 'g',
    ghost = 'G',
    lich = 'L',
    mummy = 'm',
    harpy = 'H',
    centaur = 'C',
    spider = 'S',
    lamia = 'l',
    golem = 'X',
    minotaur = 'M',
    reanimator = 'R',
    polymorph = 'P',
    doppelganger = 'D',
    gargoyle_statue = 'Y',   // wakes when the hero comes near
    stone_gargoyle = 'y',    // never wakes
    knife_trap = 'K',        // object 93
    knife_trap_other = 'I',  // object 92
};
inline constexpr std::string_view pattern_enemy_codes = "gGLmHCSlXMRPD";
inline constexpr std::string_view pattern_statue_codes = "Yy";
inline constexpr std::string_view pattern_knife_codes = "KI";

/// Terrain cell codes.
enum class TerrainCode : char {
    water = 'W',  // lava above the first floor
    spikes = 'S',
    block = 'B',  // pushable
    bubble = 'b',
    gargoyle = 'G',  // dormant, stands one tile above its cell
    chain_ball = 'C',
    ice = '-',
};
inline constexpr std::string_view terrain_codes = "WSBbGC-";
/// True when the terrain code takes its tile in the room change's tile lock grid.
bool terrain_locks(char code);

/// The random re-arrangement of a plan made once at loading: shifts of rows 1, 2, 5 and 6,
/// mirrors and quarter turns, each step taken with probability one half.
Plan pattern_shuffle(const Plan& plan, rt::Dice& dice);
/// One shift: rows 1, 2, 5 and 6 move one place to the left; the others stay.
Plan plan_shift(const Plan& plan);
Plan plan_mirror_left_right(const Plan& plan);
Plan plan_mirror_top_bottom(const Plan& plan);
Plan plan_turn_clockwise(const Plan& plan);

/// A plan file's text as a plan: its lines joined with the line ends and tabs left out. Nothing
/// when it is not eight lines of eight codes.
std::optional<Plan> plan_from_text(std::string_view text);

/// Gives the whole text of a data file ("Patterns/goblins4"), or nothing when it cannot be read.
using ReadFile = std::function<std::optional<std::string>(const std::string& path)>;
/// Told the path of a plan file that is missing or not 8x8; the plan then places nothing.
using ReportBadPlan = std::function<void(const std::string& path)>;

/// The names of a built-in list, one a line (CR LF between them), up to the first empty one.
std::vector<std::string> plan_names(std::string_view list);

/// The table of one folder ("Patterns" or "Terrains"): entry 0 is the empty plan, then one plan
/// per name in order, each re-arranged at random.
std::vector<Plan> load_plans(std::string_view folder, const std::vector<std::string>& names,
                             const ReadFile& read, const ReportBadPlan& report, rt::Dice& dice);

/// Both tables, as the start-up keeps them.
struct RoomPlans {
    std::vector<Plan> pattern{empty_plan()};
    std::vector<Plan> terrain{empty_plan()};
    int patterns() const { return static_cast<int>(pattern.size()); }
    int terrains() const { return static_cast<int>(terrain.size()); }
};

/// The plain files of a data folder in the platform's order, where the platform lists folders.
using ListFolder = std::function<std::vector<std::string>(const std::string& folder)>;

/// Loads "Patterns" and then "Terrains": by the folder listing when one is given, else by the
/// built-in name lists.
RoomPlans load_room_plans(std::string_view pattern_list, std::string_view terrain_list,
                          const ListFolder& list, const ReadFile& read, const ReportBadPlan& report,
                          rt::Dice& dice);

}  // namespace hk
