/*
 * Keeps the floor map as a stored picture and shows it on the screen. step_begin counts steps and
 * flags a repaint; draw acts on that flag by pointing the painter at the picture, letting draw_map
 * fill it and pointing the painter back. Between repaints draw shows the stored picture unchanged.
 * draw_map reads the castle's grids for the floor in game.zz and asks map_marker for a room's
 * symbol when the artefact that allows it is held.
 */
#include "castle/map.hpp"

#include "assets/sprites.hpp"
#include "castle/run.hpp"

namespace hk {

namespace {
constexpr int cell_size = 8;
constexpr rt::Colour cleared_colour{0, 0, 96};
constexpr rt::Colour not_cleared_colour{96, 0, 0};

// s_map_walls frames
constexpr int walls_posts = 0;
constexpr int walls_unvisited = 9;
constexpr int walls_orb_read = 10;
constexpr int walls_current = 11;
constexpr int walls_first_side = 12;  // 12..15: the four walls
// The doorway down is frame 3 in a cleared room and 3 + 4 = 7 in one that is not cleared.
constexpr int walls_not_cleared = 4;  // added to a doorway's frame

// s_map_markers frames
constexpr int marker_unvisited = 10;
constexpr int marker_knives = 1, marker_orb = 2, marker_ladder_up = 3, marker_ladder_down = 4,
              marker_chest = 5, marker_portal = 7, marker_shop = 8, marker_fallen_hero = 11,
              marker_villain = 12, marker_code = 13, marker_golden_chest = 14, marker_statue = 15;

constexpr int most_counted = 6;

/// The doorways in the order the map draws them, with their frames for a cleared room.
struct Doorway {
    Side side;
    int frame;
};
constexpr std::array<Doorway, 4> doorway_frames{
    {{Side::up, 1}, {Side::left, 2}, {Side::down, 3}, {Side::right, 4}}};

bool text_set(const std::string& cell) {
    return cell != empty_text;
}
}  // namespace

void o_map::on_create() {
    depth = -9500;
    // The picture is made in the first drawing, where the renderer hears of it.
}

void o_map::keep_surface(rt::Painter& painter) {
    // Asked in each drawing because the surface may not exist yet or may be gone; an existing one
    // is kept with its picture.
    if (!painter.surface_exists(map_surface)) map_surface = painter.surface_create(size, size);
}

void o_map::step_begin() {
    // t climbs from 1 and falls back to 0 on reaching 30, so a repaint is flagged once in 30
    // steps. A new map starts at 0 and is flagged in its first step.
    if (t == 0) {
        repaint_due = true;
        t = 1;
    } else if (++t >= map_speed) {
        t = 0;
    }
}

void o_map::draw(rt::Painter& painter) {
    keep_surface(painter);
    if (repaint_due) {
        // Lowered before the search for the game object: when none is found, the old picture stays
        // until the next flag.
        repaint_due = false;
        if (const o_game* game = find<o_game>()) {
            painter.surface_set_target(map_surface);
            painter.clear(rt::black, 0);
            draw_map(painter, *game);
            // The target has to go back before the picture is shown, or the call below would draw
            // into the picture itself.
            painter.surface_reset_target();
        }
    }
    painter.surface(map_surface, at.x, at.y);
}

void o_map::on_destroy() {
    world().painter().surface_free(map_surface);
}

// The first match wins, so the order of the tests ranks the contents: a room with both an orb and
// a shopkeeper shows the orb.
int map_marker(const o_game& game, Cell c) {
    const Castle& castle = game.castle;
    if (c == castle.fallen_hero_boss()) return marker_fallen_hero;
    if (c == castle.final_boss()) return marker_villain;
    if (text_set(castle.level_sphere[c])) return marker_orb;
    if (const std::string& ladder = castle.level_ladder[c]; text_set(ladder))
        return ladder.size() > 1 && ladder[1] == '1' ? marker_ladder_up : marker_ladder_down;
    // A chest counts while level_treasure is 0 for the room; otherwise the later tests decide.
    if (text_set(castle.level_chest[c]) && castle.level_treasure[c] == 0) return marker_chest;
    if (text_set(castle.level_portal[c])) return marker_portal;
    const int special = castle.level_special[c];
    const auto kind = static_cast<RoomKind>(special);
    if (text_set(castle.level_shopkeeper[c]) || kind == RoomKind::anvil || kind == RoomKind::slot_machine ||
        kind == RoomKind::games_room)
        return marker_shop;
    if (text_set(castle.level_knives[c])) return marker_knives;
    if (kind == RoomKind::code_room) return marker_code;
    if (kind == RoomKind::golden_chest) return marker_golden_chest;
    if (kind == RoomKind::statue) return marker_statue;
    return -1;
}

void draw_map(rt::Painter& painter, const o_game& game) {
    const Castle& castle = game.castle;
    const int floor = game.zz;
    painter.alpha = 1;
    painter.colour = rt::white;
    painter.sprite(s_map_frame, 0, 0, 0);
    for (int i = 0; i < castle_width; ++i) {
        for (int j = 0; j < castle_height; ++j) {
            const Cell c{floor, i, j};
            const double x = cell_size * i, y = cell_size * j;
            // A room not opened yet gets the two unvisited frames and nothing else in this loop,
            // so its doors, state and contents stay hidden.
            if (castle.level_opened[c] != 1) {
                painter.sprite(s_map_walls, walls_unvisited, x, y);
                painter.sprite(s_map_markers, marker_unvisited, x + 1, y + 1);
                continue;
            }
            const bool cleared = castle.level_cleared[c] == 1;
            painter.colour = cleared ? cleared_colour : not_cleared_colour;
            painter.rect(x, y, x + cell_size, y + cell_size);
            painter.colour = rt::white;
            for (int wall = 0; wall < 4; ++wall) painter.sprite(s_map_walls, walls_first_side + wall, x, y);
            const std::string& doors = castle.level_doors[c];
            // The length is tested before door_index picks a character, as a shorter string would
            // be read past its end. Doorways are drawn over the four walls, and the posts over
            // both.
            for (auto [side, frame] : doorway_frames)
                if (doors.size() == 4 && doors[door_index(side)] == '1')
                    painter.sprite(s_map_walls, frame + (cleared ? 0 : walls_not_cleared), x, y);
            painter.sprite(s_map_walls, walls_posts, x, y);
            if (game.artefact[1] == 1) {
                if (int marker = map_marker(game, c); marker >= 0)
                    painter.sprite(s_map_markers, marker, x + 1, y + 1);
            }
        }
    }
    if (game.artefact[0] == 1 && game.map_broken == 0) {
        // Indexed by the floor number itself, hence one slot more than there are floors.
        std::array<int, castle_floors + 1> counts{};
        for (const Cell& read : game.coordinates) {
            if (read.floor >= 0 && read.floor <= castle_floors)
                ++counts[static_cast<std::size_t>(read.floor)];
            if (read.floor == floor && !(read == game.cell()))
                painter.sprite(s_map_walls, walls_orb_read, cell_size * read.column, cell_size * read.row);
        }
        // Counters stand 8 units apart, going up with the floor: floor 1 at 48 - 8 = 40, floor 6
        // at 0. Nine entries on a floor still show frame 6.
        for (int f = 0; f <= castle_floors; ++f)
            painter.sprite(s_counter, std::min(counts[static_cast<std::size_t>(f)], most_counted), -8,
                           48 - cell_size * f);
    }
    // Runs after the rooms so that the black squares cover what was drawn there. The current
    // room's mark is left out while the map is broken.
    if (game.map_broken > 0) {
        painter.colour = rt::black;
        for (int i = 0; i < castle_width; ++i)
            for (int j = 0; j < castle_height; ++j)
                if (game.map_broken_grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] == 1)
                    painter.rect(cell_size * i, cell_size * j, cell_size * i + cell_size,
                                 cell_size * j + cell_size);
        painter.colour = rt::white;
    } else {
        // xx and yy count from 1 and the picture's cells from 0: xx 3 lands at 8 * 2 = 16.
        painter.sprite(s_map_walls, walls_current, cell_size * (game.xx - 1), cell_size * (game.yy - 1));
    }
}

}  // namespace hk
