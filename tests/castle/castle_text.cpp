/*
 * Turns a generated castle into plain text and loads saved plans. castle_text writes the start,
 * the bosses and the artefacts, then for each floor a wall map followed by one table per property.
 * The map takes its walls from the door strings and its room contents from room_mark. source_plans
 * reads a folder of plan files into a list sorted by name.
 */
#include "castle_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hk::test {

namespace {

// Gives two characters, so the map's columns line up. The first match wins: start, bosses, special
// room, then artefact; an ordinary room leaves the switch to reach the artefact test.
std::string room_mark(const Castle& c, Cell cell) {
    if (cell == c.start()) return "@@";
    if (cell == c.fallen_hero_boss()) return "B1";
    if (cell == c.final_boss()) return "B2";
    switch (static_cast<RoomKind>(c.level_special[cell])) {
        case RoomKind::anvil:
            return "an";
        case RoomKind::slot_machine:
            return "sl";
        case RoomKind::games_room:
            return "ga";
        case RoomKind::golden_chest:
            return "gc";
        case RoomKind::statue:
            return "st";
        case RoomKind::code_room:
            return "##";
        case RoomKind::ordinary:
            break;
    }
    const std::string& artefact = c.level_artefact[cell];
    if (artefact != empty_text) {
        // The first character alone gives the type. Types below first_jewel print as f and their
        // number, jewels count from 1, so first_jewel itself is j1, and what lies above blue_fire
        // is gs.
        int type = artefact_type(artefact[0]);
        if (type < first_jewel) return fmt::format("f{}", type);
        if (type < blue_fire) return fmt::format("j{}", type - first_jewel + 1);
        return type == blue_fire ? "bf" : "gs";
    }
    return "  ";
}

bool open(const Castle& c, Cell cell, Side side) {
    return c.level_doors[cell][door_index(side)] == '1';
}

template <typename Grid, typename Show>
void table(std::string& out, std::string_view title, const Grid& grid, int floor, Show show) {
    out += fmt::format("  {}\n", title);
    for (int row = 0; row < castle_height; ++row) {
        out += "   ";
        for (int column = 0; column < castle_width; ++column)
            out += fmt::format(" {:>5}", show(grid.at(floor, column, row)));
        out += '\n';
    }
}

std::string number(int value) {
    return std::to_string(value);
}
std::string text(const std::string& value) {
    std::string shown = value == empty_text ? "." : value;
    // Spaces inside a value become underscores, so each table cell stays one word.
    std::replace(shown.begin(), shown.end(), ' ', '_');
    return shown;
}

}  // namespace

std::string castle_text(const Castle& c) {
    std::string out =
        fmt::format("start {} {} {}; fallen-hero boss floor {} room {} {}; final boss floor {} room {} {}\n",
                    c.xx_start, c.yy_start, c.zz_start, c.boss_floor, c.boss1_x + 1, c.boss1_y + 1,
                    c.boss2_floor, c.boss2_x + 1, c.boss2_y + 1);
    out += "artefacts:";
    for (const auto& place : c.artefact_locations) out += " [" + place + "]";
    out += "\n";
    for (int z = 1; z <= castle_floors; ++z) {
        out += fmt::format("\nfloor {}\n", z);
        // Runs one row past the last. There the row wraps to 0, so the bottom border shows the
        // upward doors of the top row, and no rooms are printed below it.
        for (int y = 0; y <= castle_height; ++y) {
            int row = y % castle_height;
            std::string walls, rooms;
            for (int x = 0; x < castle_width; ++x) {
                Cell cell{z, x, row};
                walls += open(c, cell, Side::up) ? "+  " : "+--";
                rooms += open(c, cell, Side::left) ? " " : "|";
                rooms += room_mark(c, cell);
            }
            walls += "+";
            // Each room draws only its left side, so the last column's right side is added here.
            rooms += open(c, Cell{z, castle_width - 1, row}, Side::right) ? " " : "|";
            out += "  " + walls + "\n";
            if (y < castle_height) out += "  " + rooms + "\n";
        }
        table(out, "pattern", c.level_type, z, number);
        table(out, "terrain", c.level_terrain, z, number);
        table(out, "strength", c.level_perfect, z, number);
        table(out, "ladder", c.level_ladder, z, text);
        table(out, "shop", c.level_shopkeeper, z, text);
        table(out, "portal", c.level_portal, z, text);
        table(out, "orb", c.level_sphere, z, text);
        table(out, "artefact", c.level_artefact, z, text);
        table(out, "false fragment", c.level_fake_artefact, z, text);
        table(out, "chest", c.level_chest, z, text);
    }
    return out;
}

std::optional<std::string> read_text_file(const std::string& path) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::pair<std::string, Plan>> source_plans(const std::string& folder) {
    std::vector<std::pair<std::string, Plan>> plans;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(HK_PLAN_SOURCES) + "/" + folder)) {
        auto text = read_text_file(entry.path().string());
        auto plan = text ? plan_from_text(*text) : std::nullopt;
        // A file that cannot be read or parsed still gets an entry, with a default Plan, instead
        // of vanishing from the list.
        plans.emplace_back(entry.path().filename().string(), plan.value_or(Plan{}));
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(plans.begin(), plans.end());
    return plans;
}

}  // namespace hk::test
