// Laying out a room's pattern (its enemies, statues and knife traps) and its terrain.

#include <fmt/format.h>

#include "assets/plan_names.hpp"
#include "castle/model/plans.hpp"
#include "castle/run.hpp"
#include "enemies/roster.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
constexpr int knives_from_progress = 3;  // knife traps only above progress 2
constexpr int phantom_chance = 100;

/// The object number a pattern code places, and whether the kind must be unlocked first.
struct PatternKind {
    char code;
    int number;
    // When set, a kind that is not yet unlocked goes to enemy_replace instead of being placed.
    bool lockable;
};
// Upper and lower case are different codes: 'm' is the mummy and 'M' the minotaur. The order of
// the rows does not matter, but a repeated code would let the later row win.
constexpr std::array<PatternKind, 15> pattern_kinds{{
    {'g', objnum::goblin, false},
    {'G', objnum::ghost, false},
    {'L', objnum::lich, false},
    {'m', objnum::mummy, true},
    {'H', objnum::harpy, true},
    {'C', objnum::centaur, true},
    {'S', objnum::spider, true},
    {'l', objnum::lamia, true},
    {'X', objnum::golem, true},
    {'M', objnum::minotaur, true},
    {'R', objnum::reanimator, true},
    {'P', objnum::polymorph, true},
    {'D', objnum::doppelganger, true},
    {'Y', objnum::garg_stand, false},
    {'y', objnum::garg_stand_true, false},
}};

// Every cell of every room's pattern is looked up, most of them empty: by the code itself.
constexpr std::array<int, 128> pattern_kind_slots = [] {
    std::array<int, 128> slots{};
    // -1 marks a code that places nothing, because 0 is a valid index, that of the goblin.
    slots.fill(-1);
    for (std::size_t i = 0; i < pattern_kinds.size(); ++i)
        slots[static_cast<std::size_t>(pattern_kinds[i].code)] = static_cast<int>(i);
    return slots;
}();

const PatternKind* pattern_kind(char code) {
    // A plain char may be negative. As unsigned char such a code becomes 128 or more and fails the
    // range test instead of indexing before the table.
    const auto at = static_cast<unsigned char>(code);
    if (at >= pattern_kind_slots.size() || pattern_kind_slots[at] < 0) return nullptr;
    return &pattern_kinds[static_cast<std::size_t>(pattern_kind_slots[at])];
}

rt::Vec2 tile_corner(int column, int row) {
    return {32.0 + 16 * column, 32.0 + 16 * row};
}
}  // namespace

void o_game::level_type_create(int number) {
    // Reset first, since it is set again only if this pattern leaves enemies in the room.
    enemy_room = 0;
    Globals& g = globals();
    const Plan& plan =
        g.pattern[static_cast<std::size_t>(usable_plan(number, static_cast<int>(g.pattern.size())))];
    const bool cleared = castle.level_cleared[cell()] == 1;
    for (int row = 0; row < plan_side; ++row) {
        for (int column = 0; column < plan_side; ++column) {
            const char code = plan_code(plan, column, row);
            const rt::Vec2 at = tile_corner(column, row);
            if (code == static_cast<char>(PatternCode::knife_trap) ||
                code == static_cast<char>(PatternCode::knife_trap_other)) {
                // Progress 2 leaves the trap out and progress 3 places it.
                if (progress < knives_from_progress) continue;
                // The cell is marked in the level_knives grid once a trap is really placed; a trap
                // skipped for low progress leaves no mark.
                castle.level_knives[cell()].assign(1, '1');
                enemy_create(*this, at.x, at.y,
                             code == static_cast<char>(PatternCode::knife_trap) ? objnum::knives
                                                                                : objnum::knives_second);
                continue;
            }
            const PatternKind* kind = pattern_kind(code);
            // Knife traps were handled above, so they return in a cleared room. Enemies and
            // gargoyle statues do not.
            if (!kind || cleared) continue;
            if (kind->lockable && !enemy_unlocked(g, kind->number))
                enemy_replace(*this, code, at.x, at.y);
            else
                enemy_create(*this, at.x, at.y, kind->number);
        }
    }
    // The count is taken after the whole pattern is laid. Only a room left without enemies draws
    // from the dice for a phantom, about one time in 100.
    if (enemy_count() > 0)
        enemy_room = 1;
    else if (dice().real(phantom_chance) < 1)
        create_phantom();
    room_start_enemy_count = enemy_count();
}

}  // namespace hk

namespace hk {

// The world's context must already point to the Globals, as the cast does not check it. The plans
// must be loaded before a room is built, because the room code indexes these lists.
void load_room_plans_into(rt::World& world) {
    Globals& g = *static_cast<Globals*>(world.context());
    // A folder lister is supplied only on Windows; elsewhere load_room_plans receives it empty.
    ListFolder list;
    if (g.system == System::windows)
        list = [&world](const std::string& folder) { return world.files().list(folder, ""); };
    auto read = [&world](const std::string& path) { return world.files().read(path); };
    auto report = [&world](const std::string& path) {
        world.dialogs().message(fmt::format("The room plan {} is missing or not 8 lines of 8 codes.", path));
    };
    RoomPlans plans =
        load_room_plans(assets::pattern_db(), assets::terrain_db(), list, read, report, world.dice());
    // The old lists are replaced whole, so a reference to a plan taken before this call must not
    // be used after it.
    g.pattern = std::move(plans.pattern);
    g.terrain = std::move(plans.terrain);
}

}  // namespace hk
