/*
 * Builds a castle from dice draws, so the same seed and options lead to the same castle as long as
 * the order of the draws is kept. generate runs the placing steps one after another on one Castle,
 * and later steps read what earlier ones wrote. Bosses and specials come first because they make
 * rooms unique, plans follow because artefacts and ladders look for rooms that have one, and orbs
 * copy the places of artefacts already laid. Most steps look for a room by drawing until a
 * condition fits and skip the item when no room is found.
 */
#include "castle/model/generation.hpp"

#include <optional>
#include <vector>

namespace hk {

namespace {

// A "draw until" that finds nothing after this many draws looks through the cells in order
// instead, so that generation ends even when almost nothing qualifies (no plans loaded, say).
constexpr int draws_before_search = 1 << 16;

// Column before row: swapping the two draws would give other castles for the same seeds.
Cell draw_cell(rt::Dice& dice, int floor) {
    int column = dice.between(0, castle_width - 1);
    int row = dice.between(0, castle_height - 1);
    return {floor, column, row};
}

Cell draw_cell_and_floor(rt::Dice& dice) {
    // Floor 1 is a placeholder, replaced by the next draw; the floor is drawn after the column and
    // row.
    Cell cell = draw_cell(dice, 1);
    cell.floor = dice.between(1, castle_floors);
    return cell;
}

// The ordered search takes nothing from the dice and covers the given floors completely, so an
// empty result means that no cell there fits. The first fit in the order floor, column, row is
// taken. The condition has to hold every rule by itself, since the search does not go through
// draw.
template <typename Draw, typename Fits>
std::optional<Cell> draw_until(Draw draw, Fits fits, int first_floor, int last_floor) {
    for (int i = 0; i < draws_before_search; ++i) {
        Cell cell = draw();
        if (fits(cell)) return cell;
    }
    for (int z = first_floor; z <= last_floor; ++z)
        for (int x = 0; x < castle_width; ++x)
            for (int y = 0; y < castle_height; ++y)
                if (fits(Cell{z, x, y})) return Cell{z, x, y};
    return std::nullopt;
}

template <typename Fits>
std::optional<Cell> draw_on_floor_until(rt::Dice& dice, int floor, Fits fits) {
    return draw_until([&] { return draw_cell(dice, floor); }, fits, floor, floor);
}

template <typename Fits>
std::optional<Cell> draw_anywhere_until(rt::Dice& dice, Fits fits) {
    return draw_until([&] { return draw_cell_and_floor(dice); }, fits, 1, castle_floors);
}

// At most `tries` draws; nothing when none fits.
template <typename Fits>
std::optional<Cell> draw_anywhere_tries(rt::Dice& dice, int tries, Fits fits) {
    // There is no ordered search afterwards, so the result can be empty although some room would
    // fit.
    for (int i = 0; i < tries; ++i) {
        Cell cell = draw_cell_and_floor(dice);
        if (fits(cell)) return cell;
    }
    return std::nullopt;
}

// Right for 0 to 9 only; a larger value would give a character that is no digit.
char digit(int value) {
    return static_cast<char>('0' + value);
}

// Floors form a ring: 3 gives 4, and 6 gives 6 % 6 + 1 = 1.
int floor_above(int floor) {
    return floor % castle_floors + 1;
}
int floor_below(int floor) {
    // The ring the other way: 1 gives (1 + 4) % 6 + 1 = 6. Adding before taking the remainder
    // keeps the value from going negative.
    return (floor + castle_floors - 2) % castle_floors + 1;
}

bool empty(const std::string& cell) {
    return cell == empty_text;
}

// Draws 1..(count - 1); with nothing loaded still a number, which the room change reads as 0.
int draw_plan_number(rt::Dice& dice, int count) {
    // The count includes entry 0, so a count of 5 draws from 1 to 4. The result is never 0, and a
    // level_type of 0 can therefore stand for a room that got no plan.
    return dice.between(1, std::max(1, count - 1));
}

// Needs both boss floors drawn and the grids cleared. The cell is kept twice, in the coordinates
// that is_unique reads and as a mark in level_boss. The rooms cannot coincide because their floors
// differ.
void place_bosses(Castle& c, rt::Dice& dice) {
    Cell first = draw_cell(dice, c.boss_floor);
    c.boss1_x = first.column;
    c.boss1_y = first.row;
    c.level_boss[first] = static_cast<int>(BossMark::fallen_hero);
    Cell second = draw_cell(dice, c.boss2_floor);
    c.boss2_x = second.column;
    c.boss2_y = second.row;
    c.level_boss[second] = static_cast<int>(BossMark::final_boss);
}

void place_specials(Castle& c, rt::Dice& dice) {
    for (int z = 1; z <= castle_floors; ++z)
        for (int i = 0; i < Quotas::specials_per_floor; ++i) {
            // A room already made special is unique, so each special gets a room of its own and
            // the start and boss rooms are spared.
            auto cell = draw_on_floor_until(dice, z, [&](Cell x) { return !c.is_unique(x); });
            if (!cell) continue;
            c.level_special[*cell] =
                dice.between(static_cast<int>(RoomKind::anvil), static_cast<int>(RoomKind::statue));
        }
    // Placed after the others so that none of them can overwrite the mark; it may lie on any
    // floor.
    if (auto cell = draw_anywhere_until(dice, [&](Cell x) { return !c.is_unique(x); }))
        c.level_special[*cell] = static_cast<int>(RoomKind::code_room);
}

void place_plans(Castle& c, rt::Dice& dice) {
    for (int z = 1; z <= castle_floors; ++z)
        for (int x = 0; x < castle_width; ++x)
            for (int y = 0; y < castle_height; ++y) {
                // Skipped rooms keep type 0 and terrain 0 from the clearing. Later steps use a
                // type other than 0 as the sign of an ordinary room.
                if (c.zxy_is_unique(z, x, y)) continue;
                c.level_type.at(z, x, y) = draw_plan_number(dice, c.level_types);
                if (dice.between(0, 1) == 0)  // about half the rooms get a terrain
                    c.level_terrain.at(z, x, y) = draw_plan_number(dice, c.level_terrain_types);
            }
}

void place_artefacts(Castle& c, rt::Dice& dice) {
    auto fits = [&](Cell x) {
        // One artefact to a room, no terrain, and a type other than 0, which rules out the start,
        // special and boss rooms.
        return empty(c.level_artefact[x]) && c.level_terrain[x] == 0 && c.level_type[x] != 0;
    };
    for (int type = 1; type <= artefact_types; ++type) {
        auto cell = draw_anywhere_until(dice, fits);
        if (!cell) {
            // Every ordinary room has terrain: the artefact takes the first one and clears it.
            cell = draw_anywhere_until(dice,
                                       [&](Cell x) { return empty(c.level_artefact[x]) && !c.is_unique(x); });
            if (!cell) continue;
            c.level_terrain[*cell] = 0;
        }
        // Stored at type - 1, so the ten fragments and jewels fill the first ten places, the range
        // that place_orbs reads.
        c.artefact_locations[type - 1] = location_text(*cell);
        // Type 7 on tiles 2 and 4 is stored as "624", since the code character of type 7 is '6'.
        std::string code(1, artefact_code(type));
        code += digit(dice.between(0, artefact_tile_last));
        code += digit(dice.between(0, artefact_tile_last));
        c.level_artefact[*cell] = code;
    }
}

void place_ladders(Castle& c, rt::Dice& dice) {
    constexpr int corners = 3;  // corner codes 0..3
    for (int z = 1; z <= castle_floors; ++z)
        for (bool up : {true, false}) {
            // Floors wrap here too: a ladder up from floor 6 arrives on floor 1.
            int partner = up ? floor_above(z) : floor_below(z);
            int placed = 0;
            // Counts the pairs started from this floor and direction; the passes of the
            // neighbouring floors put further ladder ends here. When the tries run out first,
            // fewer pairs are placed.
            for (int tries = 1; placed < Quotas::ladders_each_way && tries < Quotas::ladder_tries; ++tries) {
                Cell here = draw_cell(dice, z);
                int corner = dice.between(0, corners);
                Cell there{partner, here.column, here.row};
                // Nothing is written until both ends have passed. A type other than 0 keeps the
                // far end out of unique rooms. The near end must be free of terrain already, while
                // the far end may have some and loses it below.
                if (c.zxy_is_current(z, here.column, here.row) || c.is_unique(here) ||
                    !empty(c.level_ladder[here]) || !empty(c.level_ladder[there]) ||
                    c.level_type[there] == 0 || c.level_terrain[here] != 0)
                    continue;
                c.level_terrain[there] = 0;
                // Both ends share the corner and have opposite directions: a ladder up from floor
                // 2 in corner 1 writes "11" there and "10" on floor 3.
                c.level_ladder[here] = std::string{digit(corner), up ? '1' : '0'};
                c.level_ladder[there] = std::string{digit(corner), up ? '0' : '1'};
                ++placed;
            }
        }
}

void place_shops(Castle& c, rt::Dice& dice, int z) {
    for (int i = 0; i < Quotas::shops_per_floor; ++i) {
        auto cell = draw_on_floor_until(dice, z, [&](Cell x) {
            // Ladders of all floors are in place by now, so no shop lands in a ladder's room.
            return !c.is_unique(x) && empty(c.level_ladder[x]) && empty(c.level_shopkeeper[x]);
        });
        if (!cell) continue;
        std::string shop;
        shop += digit(dice.between(0, room_tile_last));
        shop += digit(dice.between(0, room_tile_last));
        shop += digit(dice.between(1, shop_types));
        shop += '0';
        c.level_shopkeeper[*cell] = shop;
    }
}

void place_portals(Castle& c, rt::Dice& dice, int z) {
    bool leaves_floor = false;
    for (int i = 0; i < Quotas::portals_per_floor; ++i) {
        auto cell =
            draw_on_floor_until(dice, z, [&](Cell x) { return !c.is_unique(x) && empty(c.level_portal[x]); });
        if (!cell) continue;
        // If no portal of this floor has led elsewhere so far, the last one must. A single portal
        // to another floor is enough to lift the demand.
        bool force_other_floor = i == Quotas::portals_per_floor - 1 && !leaves_floor;
        auto draw_target = [&] {
            int column = dice.between(1, castle_width);
            int row = dice.between(1, castle_height);
            int floor = dice.between(1, castle_floors);
            if (force_other_floor)
                while (floor == z) floor = dice.between(1, castle_floors);
            return Cell{floor, column - 1, row - 1};
        };
        auto target = draw_until(
            draw_target,
            [&](Cell t) {
                // Repeats the demand for another floor because the ordered search of draw_until
                // visits all floors, this one included.
                return !c.is_unique(t) && c.level_terrain[t] == 0 && !(force_other_floor && t.floor == z);
            },
            1, castle_floors);
        if (!target) continue;
        if (target->floor != z) leaves_floor = true;
        // Written from 1 as column, row, floor: a target on floor 4, column 1, row 2 becomes
        // "234".
        c.level_portal[*cell] =
            std::string{digit(target->column + 1), digit(target->row + 1), digit(target->floor)};
    }
}

void place_orbs(Castle& c, rt::Dice& dice, int z, int& orbs_placed) {
    constexpr int shown_artefacts = 10;  // fragments and jewels; the fire and the sign are never shown
    for (int i = 0; i < Quotas::orbs_per_floor; ++i) {
        auto cell = draw_on_floor_until(dice, z, [&](Cell x) {
            // Portals of this floor are placed before its orbs, so this test keeps the two out of
            // the same room.
            return !c.is_unique(x) && empty(c.level_sphere[x]) && empty(c.level_portal[x]);
        });
        if (!cell) continue;
        // The counter belongs to generate and runs on from floor to floor, so the orbs go through
        // the ten places in turn: the twelfth orb, with the counter at 11, shows place 11 % 10 = 1
        // again. An orb that found no room does not advance it.
        c.level_sphere[*cell] = c.artefact_locations[orbs_placed % shown_artefacts];
        ++orbs_placed;
    }
}

void place_strength(Castle& c, rt::Dice& dice, int z) {
    const StrengthShares& shares = z == 1                                      ? first_floor_strength
                                   : (z == c.boss_floor || z == c.boss2_floor) ? boss_floor_strength
                                                                               : other_floor_strength;
    // Shares are percentages of 36 rooms, rounded down: 40 percent gives 1440 / 100 = 14. The
    // three counts may add up to less than 36. Their order must follow the numbers of Strength, as
    // the drawn kind is the index.
    std::array<int, 3> left{castle_square * shares.ordinary / 100, castle_square * shares.perfect / 100,
                            castle_square * shares.random / 100};
    constexpr int most_draws = 51;
    for (int x = 0; x < castle_width; ++x)
        for (int y = 0; y < castle_height; ++y) {
            int kind = 0;
            for (int draw = 0; draw < most_draws; ++draw) {
                kind = dice.between(static_cast<int>(Strength::ordinary), static_cast<int>(Strength::random));
                // A kind whose count is used up is drawn again. A random room uses up one of the
                // random count but is stored as ordinary or perfect, decided here.
                if (left[kind] > 0) {
                    --left[kind];
                    if (kind == static_cast<int>(Strength::random))
                        kind = dice.between(static_cast<int>(Strength::ordinary),
                                            static_cast<int>(Strength::perfect));
                    break;
                }
            }
            // When 51 draws hit no free count, the kind drawn last is stored as it is.
            c.level_perfect.at(z, x, y) = kind;
        }
}

void place_false_fragments(Castle& c, rt::Dice& dice) {
    for (int i = 0; i < Quotas::false_fragments; ++i) {
        auto cell = draw_anywhere_tries(dice, Quotas::scatter_tries, [&](Cell x) {
            return !c.is_unique(x) && empty(c.level_fake_artefact[x]);
        });
        if (!cell) continue;
        std::string fake;
        // The plain number from 1 to 5, as fake_artefact_valid expects, without the shift of
        // artefact_code. Fragment 3 on tiles 0 and 7 is "307".
        fake += digit(dice.between(1, sword_slots));
        fake += digit(dice.between(0, room_tile_last));
        fake += digit(dice.between(0, room_tile_last));
        c.level_fake_artefact[*cell] = fake;
    }
}

void place_chests(Castle& c, rt::Dice& dice) {
    for (int i = 0; i < Quotas::chests; ++i) {
        auto cell = draw_anywhere_tries(dice, Quotas::scatter_tries, [&](Cell x) {
            // Rooms with a ladder are left out, so this has to run after place_ladders. With a
            // limited number of tries a castle may end up with fewer chests than the quota.
            return !c.is_unique(x) && empty(c.level_chest[x]) && empty(c.level_ladder[x]);
        });
        if (!cell) continue;
        std::string chest;
        chest += digit(dice.between(0, room_tile_last));
        chest += digit(dice.between(0, room_tile_last));
        c.level_chest[*cell] = chest;
    }
}

}  // namespace

// Must come before generate, which never draws the start but keeps it free through is_unique.
void draw_start_cell(Castle& castle, rt::Dice& dice) {
    castle.xx_start = dice.between(1, castle_width);
    castle.yy_start = dice.between(1, castle_height);
    castle.zz_start = 1;
}

// A doorway is recorded in both rooms it joins, and both characters change together. Opening the
// right side of column 5 also opens the left side of column 0, because neighbour wraps.
void castle_door_set(Castle& castle, Cell cell, Side side, char value) {
    castle.level_doors[cell][door_index(side)] = value;
    castle.level_doors[neighbour(cell, side)][door_index(opposite(side))] = value;
}

// Starts each floor with all doors shut and grows a labyrinth from a random room, opening a drawn
// wall when the room behind it has not been reached. Every room is reached through one such
// opening, so a floor of 36 rooms gets 35 and no loops. It reads the start and the final boss's
// room at the end, so both must be known.
void generate_doors(Castle& castle, rt::Dice& dice) {
    castle.level_doors.fill("0000");
    struct Wall {
        Cell cell;
        Side side;
    };
    for (int z = 1; z <= castle_floors; ++z) {
        std::array<std::array<bool, castle_height>, castle_width> visited{};
        std::vector<Wall> walls;
        auto add_walls = [&](Cell cell) {
            for (Side side : all_sides)
                if (castle.level_doors[cell][door_index(side)] == '0') walls.push_back({cell, side});
        };
        Cell first = draw_cell(dice, z);
        visited[first.column][first.row] = true;
        add_walls(first);
        while (!walls.empty()) {
            auto index = static_cast<std::size_t>(dice.between(0, static_cast<int>(walls.size()) - 1));
            // Copied, not referenced: add_walls appends to the vector and may move its elements.
            // The index stays right because new walls go to the end.
            Wall wall = walls[index];
            Cell next = neighbour(wall.cell, wall.side);
            if (!visited[next.column][next.row]) {
                // The door is opened before the walls of the next room are gathered, so the side
                // just passed is no longer among them.
                castle_door_set(castle, wall.cell, wall.side, '1');
                add_walls(next);
                visited[next.column][next.row] = true;
            }
            walls.erase(walls.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    // Opens these two rooms on their own side only; the matching characters next door are brought
    // in line by door_repair.
    castle.level_doors[castle.start()] = std::string(all_doors_open);
    castle.level_doors[castle.final_boss()] = std::string(all_doors_open);
}

void door_repair(Castle& castle) {
    for (int x = 0; x < castle_width; ++x)
        for (int y = 0; y < castle_height; ++y)
            for (int z = 1; z <= castle_floors; ++z) {
                Cell cell{z, x, y};
                for (Side side : {Side::up, Side::right, Side::left, Side::down}) {
                    char& mine = castle.level_doors[cell][door_index(side)];
                    char& theirs = castle.level_doors[neighbour(cell, side)][door_index(opposite(side))];
                    // A doorway open on one side is opened on both and never shut, so no room
                    // loses an exit. One pass is enough, since a change touches no other doorway.
                    if (mine != theirs) mine = theirs = '1';
                }
            }
}

void generate(Castle& c, rt::Dice& dice, const GenerationOptions& options) {
    // At least 1, since entry 0 is part of the count even when nothing is loaded.
    c.level_types = std::max(1, options.patterns);
    c.level_terrain_types = std::max(1, options.terrains);
    c.boss_floor = dice.between(2, castle_floors);
    // Drawn again until the floors differ. Both start at 2, which keeps the bosses off the first
    // floor.
    do c.boss2_floor = dice.between(2, castle_floors);
    while (c.boss2_floor == c.boss_floor);
    c.clear();
    place_bosses(c, dice);
    if (options.labyrinth) generate_doors(c, dice);
    place_specials(c, dice);
    place_plans(c, dice);
    place_artefacts(c, dice);
    place_ladders(c, dice);
    // Lives outside the loop so that the orbs of one floor continue where those of the floor
    // before stopped.
    int orbs_placed = 0;
    for (int z = 1; z <= castle_floors; ++z) {
        place_shops(c, dice, z);
        place_portals(c, dice, z);
        place_orbs(c, dice, z, orbs_placed);
        place_strength(c, dice, z);
    }
    place_false_fragments(c, dice);
    place_chests(c, dice);
    c.level_cleared[c.start()] = 1;
    // place_strength gives every room a value without asking whether it is unique, so the boss
    // rooms are set back to ordinary afterwards.
    for (Cell boss : {c.fallen_hero_boss(), c.final_boss()}) {
        c.level_type[boss] = 0;
        c.level_perfect[boss] = 0;
    }
    // Comes after the doors are made, as the rooms opened on all sides there do not yet agree with
    // their neighbours. Without a labyrinth all doors are open and nothing changes.
    door_repair(c);
}

Castle generate_castle(std::uint64_t seed, rt::Dice& dice, const GenerationOptions& options) {
    Castle castle;
    dice.reseed(seed);
    draw_start_cell(castle, dice);
    // Starts the dice again so that generate's draws do not depend on those used for the start
    // room. Without it the same seed would give another castle.
    dice.reseed(seed);
    generate(castle, dice, options);
    return castle;
}

std::array<Cell, castle_size> check_pass_order() {
    std::array<Cell, castle_size> order{};
    std::size_t i = 0;
    for (int x = 0; x < castle_width; ++x)
        for (int y = 0; y < castle_height; ++y)
            for (int z = 1; z <= castle_floors; ++z) order[i++] = Cell{z, x, y};
    return order;
}

}  // namespace hk
