#pragma once
// Castle generation: a seed (and a start cell drawn from it) gives the whole castle.

#include <array>
#include <cstdint>
#include <functional>

#include "castle/model/castle.hpp"
#include "runtime/dice.hpp"

namespace hk {

struct GenerationOptions {
    int patterns = 1;        // loaded patterns, entry 0 included
    int terrains = 1;        // loaded terrains, entry 0 included
    bool labyrinth = false;  // the "Labirint" mutator
};

/// How many of each thing generation places.
struct Quotas {
    static constexpr int specials_per_floor = 4;
    static constexpr int code_rooms = 1;
    static constexpr int ladders_each_way = 2;  // up and down, placed from every floor
    static constexpr int ladder_tries = 500;    // a batch of two stops at its 500th try
    static constexpr int shops_per_floor = 5;
    static constexpr int portals_per_floor = 5;
    static constexpr int orbs_per_floor = 5;
    static constexpr int false_fragments = castle_size * 4 / 100;
    static constexpr int chests = castle_size * 29 / 100;
    static constexpr int scatter_tries = 51;  // per false fragment, per chest
};

/// Shares of ordinary, perfect and random rooms on a floor, in per cent of its rooms.
struct StrengthShares {
    int ordinary, perfect, random;
};
inline constexpr StrengthShares first_floor_strength{100, 0, 0};
inline constexpr StrengthShares boss_floor_strength{25, 50, 25};
inline constexpr StrengthShares other_floor_strength{84, 8, 8};

/// Draws the start room (column and row 1..6, floor 1). Called right after seeding the dice with
/// the run's seed, so that one seed always gives one castle, a typed code included; the dice are
/// then seeded again with the same seed before generation.
void draw_start_cell(Castle& castle, rt::Dice& dice);

/// Fills every grid of the castle, whose start cell is already set. Ends whatever the number of
/// plans loaded, none included.
void generate(Castle& castle, rt::Dice& dice, const GenerationOptions& options);

/// Seeds the dice, draws the start cell, seeds them again and generates: a new run's or a code
/// start's castle.
Castle generate_castle(std::uint64_t seed, rt::Dice& dice, const GenerationOptions& options);

/// The labyrinth of doorways on every floor (a randomised Prim's on the 6x6 torus).
void generate_doors(Castle& castle, rt::Dice& dice);
/// Sets one side of a room's door string and the facing side of its neighbour.
void castle_door_set(Castle& castle, Cell cell, Side side, char value);
/// Makes every pair of neighbouring door strings agree, always by opening.
void door_repair(Castle& castle);

/// The order in which the check pass builds the 216 rooms (column outermost, floor innermost).
/// The run object builds each with `room_change`, which prunes the grids, and then builds the
/// room where play begins once more.
std::array<Cell, castle_size> check_pass_order();

}  // namespace hk
