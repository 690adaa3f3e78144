/*
 * Holds the castle's rules: how rooms adjoin, which rooms are reserved, and how the grids turn
 * into text and back. The table grid_slots ties a grid's save name to its member in Castle and to
 * a test for its cells. castle_grid_entries walks that table to write, and read_grid looks a name
 * up in it to read, so both directions share one list. Reading checks a whole floor before it
 * changes a cell. Start coordinates count columns and rows from 1 while the grids count them from
 * 0, and the conversions between the two are made here.
 */
#include "castle/model/castle.hpp"

#include <algorithm>
#include <charconv>

namespace hk {

namespace {

// Accepts a whole number and nothing around it: "12" gives 12, while "12a", " 12" and "+12" give
// nothing. A number too large for int is refused as well, since from_chars reports it as an error.
std::optional<int> parse_int(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool digit_in(char c, char low, char high) {
    return c >= low && c <= high;
}

// Splits at commas; an empty text gives no entries.
std::vector<std::string_view> split_commas(std::string_view text) {
    // The parts are views into the caller's text, which must outlive them. Empty parts are kept,
    // so "1,,2" gives three entries and a missing cell is noticed by the tests that follow instead
    // of shifting its neighbours.
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    for (;;) {
        auto comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

// What a cell of each grid may hold. Pattern and terrain numbers may exceed the plans loaded now
// (they are then read as 0), but not without bound.
constexpr int most_plans = 9999;

bool number_in(std::string_view cell, int low, int high) {
    auto value = parse_int(cell);
    return value && *value >= low && *value <= high;
}

// Exactly four characters are required because door_index picks a character from 0 to 3 without a
// further check.
bool door_string_valid(std::string_view s) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == '1'; });
}

// First the corner, then the direction: "21" is corner 2 with a ladder up, "20" the same corner
// with a ladder down.
bool ladder_valid(std::string_view s) {
    // Corner 4 is never generated but the room change knows it.
    return s == empty_text || (s.size() == 2 && digit_in(s[0], '0', '4') && digit_in(s[1], '0', '1'));
}

// Two tile numbers, the shop type and a flag of 0 or 1: "3520" is a shop of type 2 on tiles 3 and
// 5 with the flag at 0.
bool shop_valid(std::string_view s) {
    return s == empty_text || (s.size() == 4 && digit_in(s[0], '0', '7') && digit_in(s[1], '0', '7') &&
                               digit_in(s[2], '1', '3') && digit_in(s[3], '0', '1'));
}

// The target's column, row and floor, counted from 1 and without blanks: "234" leads to column 1,
// row 2 of floor 4 in the grids' counting.
bool portal_valid(std::string_view s) {
    return s == empty_text ||
           (s.size() == 3 && std::all_of(s.begin(), s.end(), [](char c) { return digit_in(c, '1', '6'); }));
}

bool sphere_valid(std::string_view s) {
    return s == empty_text || parse_location_text(s).has_value();
}

// The type comes first as its code character, then two tiles: "A05" is the blue fire on tiles 0
// and 5. Three characters keep a code of '0' apart from the empty cell "0".
bool artefact_valid(std::string_view s) {
    return s == empty_text || (s.size() == 3 && artefact_type(s[0]) != 0 && digit_in(s[1], '0', '5') &&
                               digit_in(s[2], '0', '5'));
}

// Here the first character is the fragment's number itself, 1 to 5, and not a code from
// artefact_code. The tiles reach 7, against 5 for a real artefact.
bool fake_artefact_valid(std::string_view s) {
    return s == empty_text || (s.size() == 3 && digit_in(s[0], '1', '5') && digit_in(s[1], '0', '7') &&
                               digit_in(s[2], '0', '7'));
}

bool chest_valid(std::string_view s) {
    return s == empty_text || (s.size() == 2 && digit_in(s[0], '0', '7') && digit_in(s[1], '0', '7'));
}

bool knives_valid(std::string_view s) {
    return s == "0" || s == "1";
}

// The kinds run from 0 to 5 without a gap and the code room stands far off at 666, so it needs a
// test of its own.
bool special_valid(std::string_view s) {
    auto value = parse_int(s);
    return value && ((*value >= 0 && *value <= static_cast<int>(RoomKind::statue)) ||
                     *value == static_cast<int>(RoomKind::code_room));
}

// One grid of the castle under its save name, with what its cells may hold.
struct GridSlot {
    std::string_view name;
    // One of number and text is set and the other is null; readers of the table test number to
    // learn which grid to use. The two helper functions below keep this rule.
    NumberGrid Castle::*number;
    TextGrid Castle::*text;
    bool (*valid)(std::string_view);
};

constexpr GridSlot number_slot(std::string_view name, NumberGrid Castle::*grid,
                               bool (*valid)(std::string_view)) {
    return {name, grid, nullptr, valid};
}
constexpr GridSlot text_slot(std::string_view name, TextGrid Castle::*grid, bool (*valid)(std::string_view)) {
    return {name, nullptr, grid, valid};
}

// The order of the entries is the order in which castle_grid_entries writes a floor, and it
// matches grid_names in the header. A new grid needs an entry in both, and a test that accepts
// whatever generation and play store in it.
const std::array<GridSlot, 18> grid_slots{
    number_slot("level_type", &Castle::level_type,
                [](std::string_view s) { return number_in(s, 0, most_plans); }),
    number_slot("level_cleared", &Castle::level_cleared,
                [](std::string_view s) { return number_in(s, 0, 1); }),
    number_slot("level_opened", &Castle::level_opened, [](std::string_view s) { return number_in(s, 0, 1); }),
    number_slot("level_treasure", &Castle::level_treasure,
                [](std::string_view s) { return number_in(s, 0, 1); }),
    text_slot("level_ladder", &Castle::level_ladder, ladder_valid),
    text_slot("level_shopkeeper", &Castle::level_shopkeeper, shop_valid),
    text_slot("level_chest", &Castle::level_chest, chest_valid),
    text_slot("level_portal", &Castle::level_portal, portal_valid),
    text_slot("level_sphere", &Castle::level_sphere, sphere_valid),
    number_slot("level_perfect", &Castle::level_perfect,
                [](std::string_view s) { return number_in(s, 0, static_cast<int>(Strength::random)); }),
    text_slot("level_artefact", &Castle::level_artefact, artefact_valid),
    number_slot("level_boss", &Castle::level_boss,
                [](std::string_view s) { return number_in(s, 0, static_cast<int>(BossMark::final_boss)); }),
    text_slot("level_fake_artefact", &Castle::level_fake_artefact, fake_artefact_valid),
    text_slot("level_knives", &Castle::level_knives, knives_valid),
    text_slot("level_doors", &Castle::level_doors, door_string_valid),
    number_slot("level_special", &Castle::level_special, special_valid),
    number_slot("level_special_switch", &Castle::level_special_switch,
                [](std::string_view s) { return number_in(s, 0, 1); }),
    number_slot("level_terrain", &Castle::level_terrain,
                [](std::string_view s) { return number_in(s, 0, most_plans); }),
};

const GridSlot* find_slot(std::string_view name) {
    for (const auto& slot : grid_slots)
        if (slot.name == name) return &slot;
    return nullptr;
}

template <typename T, typename Show>
std::string floor_text(const LevelGrid<T>& grid, int floor, Show show) {
    // Rows are the outer loop although the grid is stored column first, so the text reads like the
    // floor seen from above. Column 2 of row 1 becomes entry 1 * 6 + 2 = 8, counted from 0;
    // read_grid undoes exactly this.
    std::string text;
    for (int row = 0; row < castle_height; ++row)
        for (int column = 0; column < castle_width; ++column) {
            if (!text.empty()) text += ',';
            text += show(grid.at(floor, column, row));
        }
    return text;
}

}  // namespace

Side opposite(Side side) {
    switch (side) {
        case Side::down:
            return Side::up;
        case Side::left:
            return Side::right;
        case Side::right:
            return Side::left;
        case Side::up:
            return Side::down;
    }
    // Reached just for a number that is not one of the four sides.
    return Side::up;
}

// Stays on the floor and wraps at its edges. Going left adds 5 instead of subtracting 1, so the
// remainder is never negative: column 0 gives (0 + 5) % 6 = 5. A step to a side and one to its
// opposite lead back to the same room, which the door functions rely on.
Cell neighbour(Cell cell, Side side) {
    switch (side) {
        case Side::down:
            cell.row = (cell.row + 1) % castle_height;
            break;
        case Side::left:
            cell.column = (cell.column + castle_width - 1) % castle_width;
            break;
        case Side::right:
            cell.column = (cell.column + 1) % castle_width;
            break;
        case Side::up:
            cell.row = (cell.row + castle_height - 1) % castle_height;
            break;
    }
    return cell;
}

char artefact_code(int type) {
    // Shifted by one so that ten types fit the ten digits: type 1 is '0', type 10 is '9'. Types 11
    // and 12 go on with letters.
    if (type >= 1 && type <= 10) return static_cast<char>('0' + type - 1);
    if (type == blue_fire) return 'A';
    if (type == golden_sign) return 'B';
    return '\0';
}

int artefact_type(char code) {
    if (code >= '0' && code <= '9') return code - '0' + 1;
    if (code == 'A') return blue_fire;
    if (code == 'B') return golden_sign;
    return 0;
}

// Resets the grids and the artefact locations but leaves the start room, the boss cells and the
// plan counts alone. generate depends on that, as it draws the boss floors before it calls this.
void Castle::clear() {
    level_doors.fill(std::string(all_doors_open));
    for (NumberGrid* grid : {&level_type, &level_terrain, &level_special, &level_special_switch, &level_boss,
                             &level_cleared, &level_opened, &level_treasure, &level_perfect})
        grid->fill(0);
    for (TextGrid* grid : {&level_ladder, &level_shopkeeper, &level_portal, &level_sphere, &level_artefact,
                           &level_fake_artefact, &level_chest, &level_knives})
        grid->fill(std::string(empty_text));
    artefact_locations.fill(std::string{});
}

// Compares with the start room, wherever the player is now. The start fields count from 1, hence
// the - 1 on column and row but not on the floor.
bool Castle::zxy_is_current(int floor, int column, int row) const {
    return floor == zz_start && column == xx_start - 1 && row == yy_start - 1;
}

bool Castle::zxy_is_special(int floor, int column, int row) const {
    return level_special.at(floor, column, row) != 0;
}

// Reads the boss coordinates, not level_boss, so the answer is right only once both boss cells
// have been drawn.
bool Castle::zxy_is_boss(int floor, int column, int row) const {
    return (floor == boss_floor && column == boss1_x && row == boss1_y) ||
           (floor == boss2_floor && column == boss2_x && row == boss2_y);
}

// Generation leaves such rooms out when it hands out plans, ladders, shops and the like. A room
// becomes unique as soon as its level_special is set, so the answer changes while specials are
// being placed.
bool Castle::zxy_is_unique(int floor, int column, int row) const {
    return zxy_is_current(floor, column, row) || zxy_is_special(floor, column, row) ||
           zxy_is_boss(floor, column, row);
}

bool Castle::zxy_is_terrain(int floor, int column, int row) const {
    return level_terrain.at(floor, column, row) != 0;
}

// Searches by floor, then column, then row and returns the first hit, or nothing when no room
// carries the mark.
std::optional<Cell> Castle::code_room() const {
    for (int z = 1; z <= castle_floors; ++z)
        for (int x = 0; x < castle_width; ++x)
            for (int y = 0; y < castle_height; ++y)
                if (level_special.at(z, x, y) == static_cast<int>(RoomKind::code_room)) return Cell{z, x, y};
    return std::nullopt;
}

std::string location_text(Cell cell) {
    // The template fixes the blanks, and one digit is enough because no coordinate passes 6. Floor
    // 4, column 1, row 2 becomes "2 3 4"; the floor already counts from 1 and gets no shift.
    std::string text = "0 0 0";
    text[0] = static_cast<char>('1' + cell.column);
    text[2] = static_cast<char>('1' + cell.row);
    text[4] = static_cast<char>('0' + cell.floor);
    return text;
}

std::optional<Cell> parse_location_text(std::string_view text) {
    if (text.size() != 5 || text[1] != ' ' || text[3] != ' ') return std::nullopt;
    if (!digit_in(text[0], '1', '6') || !digit_in(text[2], '1', '6') || !digit_in(text[4], '1', '6'))
        return std::nullopt;
    return Cell{text[4] - '0', text[0] - '1', text[2] - '1'};
}

std::string grid_text(const NumberGrid& grid, int floor) {
    return floor_text(grid, floor, [](int value) { return std::to_string(value); });
}

std::string grid_text(const TextGrid& grid, int floor) {
    return floor_text(grid, floor, [](const std::string& value) { return value; });
}

std::string list_text(const std::vector<int>& list) {
    std::string text;
    for (int value : list) {
        if (!text.empty()) text += ',';
        text += std::to_string(value);
    }
    return text;
}

// A single bad entry refuses the whole list. An empty text is a valid list without entries.
std::optional<std::vector<int>> parse_list(std::string_view text, int low, int high) {
    std::vector<int> list;
    for (auto part : split_commas(text)) {
        auto value = parse_int(part);
        if (!value || *value < low || *value > high) return std::nullopt;
        list.push_back(*value);
    }
    return list;
}

std::vector<std::pair<std::string, std::string>> castle_grid_entries(const Castle& castle) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Floors are the outer loop, so the 18 grids of floor 1 come before those of floor 2, 108
    // entries in all.
    for (int floor = 1; floor <= castle_floors; ++floor)
        for (const auto& slot : grid_slots) {
            std::string key = std::string(slot.name) + std::to_string(floor);
            entries.emplace_back(std::move(key), slot.number ? grid_text(castle.*slot.number, floor)
                                                             : grid_text(castle.*slot.text, floor));
        }
    return entries;
}

bool read_grid(Castle& castle, std::string_view name, int floor, std::string_view text) {
    const GridSlot* slot = find_slot(name);
    if (!slot || floor < 1 || floor > castle_floors) return false;
    auto cells = split_commas(text);
    // The loop below indexes 36 cells without a check, so the count has to be exact.
    if (cells.size() != static_cast<std::size_t>(castle_square)) return false;
    // All cells are tested before the first is written; a bad last cell therefore leaves the grid
    // untouched. The tests of number grids also make sure that parse_int succeeds, which the
    // dereference below needs.
    if (!std::all_of(cells.begin(), cells.end(), slot->valid)) return false;
    for (int i = 0; i < castle_square; ++i) {
        // Entry 8 goes to column 8 % 6 = 2 and row 8 / 6 = 1.
        int column = i % castle_width, row = i / castle_width;
        if (slot->number)
            (castle.*slot->number).at(floor, column, row) = *parse_int(cells[i]);
        else
            (castle.*slot->text).at(floor, column, row) = std::string(cells[i]);
    }
    return true;
}

// The start counts from 1 and the boss cells from 0, hence the different ranges. The bosses must
// be on different floors and not on floor 1, as generate draws them.
bool castle_cells_valid(const Castle& c) {
    auto inside = [](int value, int low, int high) { return value >= low && value <= high; };
    return inside(c.xx_start, 1, castle_width) && inside(c.yy_start, 1, castle_height) &&
           inside(c.zz_start, 1, castle_floors) && inside(c.boss_floor, 2, castle_floors) &&
           inside(c.boss2_floor, 2, castle_floors) && c.boss_floor != c.boss2_floor &&
           inside(c.boss1_x, 0, castle_width - 1) && inside(c.boss1_y, 0, castle_height - 1) &&
           inside(c.boss2_x, 0, castle_width - 1) && inside(c.boss2_y, 0, castle_height - 1);
}

}  // namespace hk
