#pragma once
// The castle as plain data: six floors of 6x6 rooms and the level grids that remember every room
// between two visits. Generation fills it, room changes read and prune it, the run save stores it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hk {

inline constexpr int castle_width = 6;
inline constexpr int castle_height = 6;
inline constexpr int castle_floors = 6;
inline constexpr int castle_square = castle_width * castle_height;
inline constexpr int castle_size = castle_square * castle_floors;

/// Room tiles: the inside of a room is 8x8 tiles; artefacts lie on tiles 0..5 only.
inline constexpr int room_tile_last = 7;
inline constexpr int artefact_tile_last = 5;

/// A room of the castle: floor 1..6, column and row 0..5 (the grids' counting).
struct Cell {
    int floor = 1;
    int column = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// Doorway sides in door-string order; the number is the side of the door-setting operations.
enum class Side : int { down = 1, left = 2, right = 3, up = 4 };
inline constexpr std::array<Side, 4> all_sides{Side::down, Side::left, Side::right, Side::up};

Side opposite(Side side);
/// The room beyond a side, wrapping at the edges of the floor.
Cell neighbour(Cell cell, Side side);
/// The character of a door string that belongs to a side.
inline constexpr std::size_t door_index(Side side) {
    return static_cast<std::size_t>(side) - 1;
}

/// What `level_special` says of a room.
enum class RoomKind : int {
    ordinary = 0,
    anvil = 1,
    slot_machine = 2,
    games_room = 3,  // anvil, slot machine and the thimble shopkeeper
    golden_chest = 4,
    statue = 5,
    code_room = 666,
};

/// What `level_boss` says of a room.
enum class BossMark : int { none = 0, fallen_hero = 1, final_boss = 2 };

/// What `level_perfect` holds; only `perfect` makes a room's enemies stronger.
enum class Strength : int { ordinary = 0, perfect = 1, random = 2 };

/// Artefact types: 1..5 sword fragments, 6..10 jewels, 11 the blue fire, 12 the golden sign.
inline constexpr int artefact_types = 12;
inline constexpr int sword_slots = 5;
inline constexpr int jewels = 5;
/// Shop types of `level_shopkeeper`: the potion shops 1 and 3, the armour buyer 2.
inline constexpr int shop_types = 3;
inline constexpr int first_jewel = 6;
inline constexpr int blue_fire = 11;
inline constexpr int golden_sign = 12;
/// The character that names an artefact type in `level_artefact`, and back (0 when not one).
char artefact_code(int type);
int artefact_type(char code);

/// One property of every room: element 0 is unused, then a 6x6 grid per floor, [column][row].
template <typename T>
struct LevelGrid {
    std::array<std::array<std::array<T, castle_height>, castle_width>, castle_floors + 1> floors{};

    T& at(int floor, int column, int row) { return floors[floor][column][row]; }
    const T& at(int floor, int column, int row) const { return floors[floor][column][row]; }
    T& operator[](Cell c) { return at(c.floor, c.column, c.row); }
    const T& operator[](Cell c) const { return at(c.floor, c.column, c.row); }
    void fill(const T& value) {
        for (int z = 1; z <= castle_floors; ++z)
            for (auto& column : floors[z]) column.fill(value);
    }
    friend bool operator==(const LevelGrid&, const LevelGrid&) = default;
};
using NumberGrid = LevelGrid<int>;
/// Text cells: "0" is the empty cell.
using TextGrid = LevelGrid<std::string>;

inline constexpr std::string_view all_doors_open = "1111";
inline constexpr std::string_view empty_text = "0";

/// The castle of one run: every field that generation writes, as the run object holds it.
struct Castle {
    // The start room, counted from 1; the run begins on floor 1.
    int xx_start = 1, yy_start = 1, zz_start = 1;
    // Boss rooms: floors from 1, cells from 0.
    int boss_floor = 2, boss1_x = 0, boss1_y = 0;
    int boss2_floor = 3, boss2_x = 0, boss2_y = 0;
    // The numbers of loaded patterns and terrains that generation drew from (entry 0 included).
    int level_types = 1, level_terrain_types = 1;
    // Where the twelve artefacts lie, as location texts in the order of their placing.
    std::array<std::string, artefact_types> artefact_locations{};

    TextGrid level_doors;
    NumberGrid level_type;
    NumberGrid level_terrain;
    NumberGrid level_special;
    NumberGrid level_special_switch;
    NumberGrid level_boss;
    NumberGrid level_cleared;
    NumberGrid level_opened;
    NumberGrid level_treasure;
    TextGrid level_ladder;
    TextGrid level_shopkeeper;
    TextGrid level_portal;
    TextGrid level_sphere;
    NumberGrid level_perfect;
    TextGrid level_artefact;
    TextGrid level_fake_artefact;
    TextGrid level_chest;
    TextGrid level_knives;

    Castle() { clear(); }
    /// Every grid back to its default: doors all open, numbers 0, texts "0".
    void clear();

    Cell start() const { return {zz_start, xx_start - 1, yy_start - 1}; }
    Cell fallen_hero_boss() const { return {boss_floor, boss1_x, boss1_y}; }
    Cell final_boss() const { return {boss2_floor, boss2_x, boss2_y}; }

    // The predicates of generation and the room change; the floor comes first, cells from 0.
    bool zxy_is_current(int floor, int column, int row) const;
    bool zxy_is_special(int floor, int column, int row) const;
    bool zxy_is_boss(int floor, int column, int row) const;
    bool zxy_is_unique(int floor, int column, int row) const;
    bool zxy_is_terrain(int floor, int column, int row) const;
    bool room_has_boss(int column, int row, int floor) const { return zxy_is_boss(floor, column, row); }
    bool is_unique(Cell c) const { return zxy_is_unique(c.floor, c.column, c.row); }

    /// The code room: the one room whose `level_special` is 666.
    std::optional<Cell> code_room() const;

    friend bool operator==(const Castle&, const Castle&) = default;
};

/// A room's place as the crystal orbs show it: column, row and floor from 1, blank-separated.
std::string location_text(Cell cell);
std::optional<Cell> parse_location_text(std::string_view text);

// ---- Text form for the run save ------------------------------------------------------------

/// A floor of a grid: its 36 cells row by row, joined by commas.
std::string grid_text(const NumberGrid& grid, int floor);
std::string grid_text(const TextGrid& grid, int floor);
/// A list: its entries joined by commas.
std::string list_text(const std::vector<int>& list);
/// Reads a list back; nothing when an entry is not a whole number within [low, high].
std::optional<std::vector<int>> parse_list(std::string_view text, int low, int high);

/// The grids by the names under which the run save keeps them (the name and the floor 1..6),
/// in the order the save writes them.
inline constexpr std::array<std::string_view, 18> grid_names{
    "level_type",       "level_cleared",        "level_opened",        "level_treasure", "level_ladder",
    "level_shopkeeper", "level_chest",          "level_portal",        "level_sphere",   "level_perfect",
    "level_artefact",   "level_boss",           "level_fake_artefact", "level_knives",   "level_doors",
    "level_special",    "level_special_switch", "level_terrain"};

/// Every grid of every floor as (key, text), for example ("level_doors3", "1111,1111,...").
std::vector<std::pair<std::string, std::string>> castle_grid_entries(const Castle& castle);
/// Reads one floor of the named grid from its text form. Refuses (and leaves the grid as it was)
/// an unknown name, a floor outside 1..6, a text that is not 36 cells, or any cell that the grid
/// cannot hold.
bool read_grid(Castle& castle, std::string_view name, int floor, std::string_view text);

/// True when the castle's own cells lie inside it: start room, boss floors and cells.
bool castle_cells_valid(const Castle& castle);

}  // namespace hk
