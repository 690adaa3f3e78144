/*
 * Carries the fight from the first phase to the second: o_fb_before_phase2 waits until tp_cnt
 * reaches six, breaks the map cell by cell, lets the villain laugh, then builds the arena in three
 * picture sets and creates o_fb_phase2. Each stage starts the timer of the next, so the order
 * lives in that chain, while step only triggers the first link and blinks the face. The arena's
 * walls and floor are told through take_set which pictures to draw, and set 3 also animates the
 * floor.
 */
#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/audio.hpp"

namespace hk {

namespace {
constexpr int wraps_before_break = 6;
constexpr int first_break = 60, break_interval = 10;
// break_map never picks the hero's own cell, so this is the most it can break; with one more, its
// search for a whole cell would not end.
constexpr int cells_to_break = castle_width * castle_height - 1;
constexpr int before_laughs = 70, laugh_interval = 25, laughs = 6;
constexpr int face_blinking = 120, face_blink = 10;
constexpr int set_interval = 60;
constexpr int thunder_frames = 10;
constexpr rt::Vec2 hero_at{88, 120};
constexpr rt::Vec2 villain_at{80, 64};

struct Gap {
    rt::Vec2 at;
    WallType type;
};
constexpr std::array<Gap, 8> gaps{{{{80, 16}, WallType::top},
                                   {{96, 16}, WallType::top},
                                   {{80, 160}, WallType::bottom},
                                   {{96, 160}, WallType::bottom},
                                   {{16, 80}, WallType::left},
                                   {{16, 96}, WallType::left},
                                   {{160, 80}, WallType::right},
                                   {{160, 96}, WallType::right}}};
struct Door {
    rt::Vec2 at;
    int side;
};
constexpr std::array<Door, 4> doors{{{{80, 0}, 2}, {{80, 160}, 8}, {{0, 80}, 6}, {{160, 80}, 4}}};
}  // namespace

/// Counts the wraps of the sealed room, breaks the map, and raises the arena.
void o_fb_before_phase2::step() {
    o_game* g = find<o_game>();
    if (!g) return;
    // Once the count has been reached, map_disap keeps later steps from starting the delay afresh.
    if (g->tp_cnt >= wraps_before_break && !map_disap) {
        map_disap = 1;
        break_cell.start(first_break);
    }
    if (raise.running() && raise.left() % face_blink == 0)
        g->map_draw_vornak_mugshot = g->map_draw_vornak_mugshot ? 0 : 1;
}

void o_fb_before_phase2::break_map() {
    o_game* g = find<o_game>();
    if (!g) return;
    if (g->map_broken < cells_to_break) {
        // xx and yy count from 1 and the grid from 0, so a hero at xx 3, yy 2 protects column 2,
        // row 1. Random cells are drawn until one is neither his nor already broken; the test
        // above ensures that one is left, as long as map_broken agrees with the grid.
        int here_c = g->xx - 1, here_r = g->yy - 1;
        int c, r;
        do {
            c = dice().below(castle_width);
            r = dice().below(castle_height);
        } while ((c == here_c && r == here_r) ||
                 g->map_broken_grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == 1);
        g->map_broken_grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = 1;
        ++g->map_broken;
        sound_vplay_unless_playing(world(), snd_stone_break);
        // Drawn on its own line because C++ leaves the order of argument evaluation open; this way
        // the first number goes to low and the second to high.
        const double across = dice().real();
        rumble(across, dice().real());
        break_cell.start(break_interval);
        return;
    }
    rumble(0, 0);
    vornak_laugh = 0;
    start_chained(laugh, before_laughs);
}

// Six calls laugh and start the timer again; the seventh, with vornak_laugh at 6, shows the face,
// clears the map and starts the blinking wait.
void o_fb_before_phase2::laugh_again() {
    o_game* g = find<o_game>();
    if (vornak_laugh < laughs) {
        ++vornak_laugh;
        sound_vplay(world(), snd_vornak_laugh);
        laugh.start(laugh_interval);
        return;
    }
    if (g) g->map_draw_vornak_mugshot = 1;
    remove_map();
    start_chained(raise, face_blinking);
}

void o_fb_before_phase2::raise_arena() {
    // The track loops by itself; the watchdog is the run object's and stays as it is.
    music_play_loop(world(), music_vorn1, true);
    create<o_fb_floor>(0, 0);
    // Walls with a door value are left out. The kind is compared exactly because o_fb_wall is
    // itself an o_wall, and the pieces added here must not be copied in turn. The old walls stay
    // until start_phase2.
    for (o_wall& w : each<o_wall>())
        if (&w.kind() == &o_wall::kind_info() && w.door == 0) create<o_fb_wall>(w.position()).type = w.type;
    if (o_game* g = find<o_game>()) g->map_draw_vornak_mugshot = 1;
    start_chained(second_set, set_interval);
}

void o_fb_before_phase2::arena_set_2() {
    for (o_fb_wall& w : each<o_fb_wall>()) w.take_set(2);
    start_chained(third_set, set_interval);
}

void o_fb_before_phase2::arena_set_3() {
    // New pieces come up in set 1 from on_create, so they are added before the loop that moves the
    // ring to set 3.
    for (const Gap& gap : gaps) create<o_fb_wall>(gap.at).type = gap.type;
    for (const Door& d : doors) create<o_fb_door>(d.at).side = d.side;
    for (o_fb_wall& w : each<o_fb_wall>()) w.take_set(3);
    sound_vplay(world(), snd_thunder);
    if (o_game* g = find<o_game>()) g->thunder = 1;
    start_chained(open_fight, thunder_frames);
}

// The exact kind test destroys the plain walls and spares the ring of o_fb_wall. The arena floor
// survives the next loop as well, since o_fb_floor derives from Object and not from o_floor.
void o_fb_before_phase2::start_phase2() {
    for (o_wall& w : each<o_wall>())
        if (&w.kind() == &o_wall::kind_info()) w.destroy();
    for (o_floor& f : each<o_floor>()) f.destroy();
    for (o_fb_floor& f : each<o_fb_floor>()) {
        f.take_set(3);
        f.floor_falling = 1;
    }
    if (o_hero* h = find<o_hero>()) {
        h->move_to(hero_at);
        h->dir = facing_right;
    }
    if (o_game* g = find<o_game>()) g->thunder = 0;
    create<o_fb_phase2>(villain_at);
}

void o_fb_before_phase2::rumble(double low, double high) {
    world().machine().vibrate(0, low, high);
}

// break_map switches the motors off only after the last cell, so an object destroyed halfway has
// to stop them here.
void o_fb_before_phase2::on_destroy() {
    rumble(0, 0);
}

// ---- The arena ------------------------------------------------------------------------------

namespace {
constexpr int floor_step = 10;
constexpr int falling_pictures = 4;
constexpr int slice_frames = 9;
constexpr rt::Vec2 fallin_at{48, 48};
constexpr double floor_animation = 0.2;
}  // namespace

void o_fb_wall::on_create() {
    o_wall::on_create();
    take_set(1);
}

void o_fb_wall::take_set(int set) {
    // The pictures hold the three sets one after another; the fields name the pictures in use.
    arena_set = set;
    // The qualified names reach the sprites of the namespace; a bare name would find the member
    // and assign it to itself.
    s_vertical = ::hk::s_vertical;
    s_horizontal = ::hk::s_horizontal;
    s_corner = ::hk::s_corner;
}

void o_fb_wall::draw(rt::Painter& painter) {
    // Each set has two pictures per side sprite and four corners. In set 3 the bases are 4 and 8,
    // so the right wall is picture 5 and the bottom right corner picture 11.
    int side_base = (arena_set - 1) * 2, corner_base = (arena_set - 1) * 4;
    auto side = [&](rt::Sprite s, int frame, double at_x, double at_y) {
        painter.sprite(s, side_base + frame, at_x, at_y);
    };
    auto corner = [&](int frame, double at_x, double at_y) {
        painter.sprite(s_corner, corner_base + frame, at_x, at_y);
    };
    switch (type) {
        case WallType::left:
            side(s_vertical, 0, x - 16, y);
            break;
        case WallType::right:
            side(s_vertical, 1, x, y);
            break;
        case WallType::top:
            side(s_horizontal, 0, x, y - 16);
            break;
        case WallType::bottom:
            side(s_horizontal, 1, x, y);
            break;
        case WallType::cul:
            corner(0, x - 16, y - 16);
            break;
        case WallType::cur:
            corner(1, x, y - 16);
            break;
        case WallType::cbl:
            corner(2, x - 16, y);
            break;
        case WallType::cbr:
            corner(3, x, y);
            break;
        case WallType::none:
            break;
    }
}

void o_fb_floor::on_create() {
    depth = 10000;
    take_set(1);
    animation_index = 0;
    t = 0;
    image_speed = floor_animation;
    sprite = s_floor_fallin;
    floor_falling = 0;
}

void o_fb_floor::take_set(int set) {
    arena_set = set;
    static constexpr std::array<rt::Sprite, 3> floors{s_fb_floor_0, s_fb_floor_1, s_fb_floor_2};
    // Only sets 1 to 3 are valid, as set - 1 is the index.
    sprite_floor = floors[static_cast<std::size_t>(set - 1)];
}

void o_fb_floor::step() {
    if (arena_set != 3) return;
    if (++t >= floor_step) {
        t = 0;
        animation_index = (animation_index + 1) % falling_pictures;
    }
}

void o_fb_floor::draw(rt::Painter& painter) {
    // Spreads nine pictures over 8 by 8 tiles: corners, edges and a repeated middle. Tile i 8, j 1
    // gives column 2, row 0, so picture 2. An inner tile gives 4, and with animation_index 2 the
    // falling floor draws 2 * 9 + 4 = 22 for it.
    auto slice = [](int i, int j) {
        int column = i == 1 ? 0 : i == 8 ? 2 : 1;
        int row = j == 1 ? 0 : j == 8 ? 2 : 1;
        return row * 3 + column;
    };
    bool falling_floor = arena_set == 3;
    for (int j = 1; j <= 8; ++j)
        for (int i = 1; i <= 8; ++i) {
            double px = (1 + i) * 16, py = (1 + j) * 16;
            if (falling_floor)
                painter.sprite(s_fb_floor_falling, animation_index * slice_frames + slice(i, j), px, py);
            else
                painter.sprite(sprite_floor, slice(i, j), px, py);
        }
    if (falling_floor && floor_falling) painter.sprite(s_floor_fallin, image_index, fallin_at.x, fallin_at.y);
}

}  // namespace hk
