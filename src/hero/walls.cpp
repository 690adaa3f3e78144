/*
 * Builds, styles and draws the room's floor and its ring of walls, and removes flying objects
 * whose picture crosses the room's edge. Decorations come from a hash of position and cell, not
 * from dice, so a room looks the same at each visit and nothing about them has to be saved. The
 * floor chooses tint and tileset, and the walls copy its sprites through a WallLook, so the floor
 * must be restyled before them. build_wall_ring leaves a gap in the middle of each side, which
 * close_doorway fills where there is no door.
 */
#include "hero/walls.hpp"

#include <algorithm>
#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"

namespace hk {

namespace {

/// Each floor's tint, floors 1 to 6; it multiplies the grey floors and walls.
constexpr std::array<rt::Colour, 7> floor_color{{
    {255, 255, 255},
    {255, 255, 255},
    {248, 164, 192},
    {184, 248, 216},
    {168, 228, 252},
    {0, 232, 216},
    {248, 120, 248},
}};

/// The four pictures of a tileset.
struct Tileset {
    rt::Sprite floor, corner, wall_side, decoration;
};
// Built on the first call and not at program start, so the sprites it copies are ready whatever
// order the source files are initialised in.
const std::array<Tileset, 4>& tilesets() {
    static const std::array<Tileset, 4> sets{{
        {s_floor_0, s_wall_corner_0, s_wall_side_0, s_floor_decoration_0},
        {s_floor_1, s_wall_corner_1, s_wall_side_1, s_floor_decoration_1},
        {s_floor_2, s_wall_corner_2, s_wall_side_2, s_floor_decoration_2},
        {s_floor_3, s_wall_corner_3, s_wall_side_3, s_floor_decoration_3},
    }};
    return sets;
}

constexpr int decorated_share_256 = 192;  // three quarters of the pieces stay plain
constexpr int animated_pair_first = 5, animated_pair_second = 6;
constexpr int decoration_swap_frames = 120;
constexpr double out_of_sight = -9000;  // where nothing that is made is seen

// The boss cell is stored counting from 0 while xx and yy count from 1, hence the + 1: boss2_x 2
// matches xx 3. The floor number is compared as it is.
bool in_final_boss_room(const o_game& game) {
    return game.zz == game.castle.boss2_floor && game.xx == game.castle.boss2_x + 1 &&
           game.yy == game.castle.boss2_y + 1;
}

int progress_of(rt::World& world) {
    o_game* game = world.find<o_game>();
    return game ? game->progress : 0;
}

// The same place in the same cell gives the same number. A wall at 48, 16 in cell 2, 3 on floor 1
// has the product 4608, remainder 305, and ends at 10494. The 10101 outweighs the negative offsets
// that o_floor::draw passes, at lowest -15 - 42 = -57, since a negative sum would give negative
// frame numbers.
int decoration_hash(const rt::Instance& self, int xx, int yy, int zz, int in_x, int in_y) {
    auto x = static_cast<long long>(self.x), y = static_cast<long long>(self.y);
    long long h =
        ((x * y * xx * yy * zz) % 331) + x + y + 2 * xx + 4 * yy + 8 * zz + 3 * in_x + 7 * in_y + 10101;
    return static_cast<int>(h);
}

}  // namespace

// Needs a live world but no game: without one, each cell coordinate counts as 1. Nothing is
// stored, so it can be asked again at each draw and still answer the same.
int fake_random(const rt::Instance& self, int in_x, int in_y) {
    o_game* game = self.world().find<o_game>();
    int xx = game ? game->xx : 1, yy = game ? game->yy : 1, zz = game ? game->zz : 1;
    return decoration_hash(self, xx, yy, zz, in_x, in_y);
}

// Collects once what each wall's restyle needs, so a pass over the whole ring does not look up the
// floor and the game for every piece. Without a game the defaults of WallLook stand.
WallLook wall_look(rt::World& world) {
    WallLook look;
    look.floor = world.find<o_floor>();
    if (const o_game* game = world.find<o_game>()) {
        look.xx = game->xx;
        look.yy = game->yy;
        look.zz = game->zz;
        look.progress = game->progress;
        look.final_boss_room = in_final_boss_room(*game);
    }
    return look;
}

// ---- Floor -------------------------------------------------------------------------------------

void o_floor::on_create() {
    // Gives draw and the walls usable pictures until the restyle scheduled for the next frame.
    sprite_floor = tilesets()[0].floor;
    sprite_wall_corner = tilesets()[0].corner;
    sprite_horizontal = s_wall_side_default;
    depth = 10000;  // behind every room object
    first_restyle.start(1);
}

void o_floor::restyle_all() {
    // The floor goes first because each wall copies its sprites; the other way round, the walls
    // would keep the previous tileset.
    restyle();
    const WallLook look = wall_look(world());
    for (o_wall& wall : each<o_wall>()) wall.restyle(look);
}

void o_floor::restyle() {
    o_game* game = find<o_game>();
    int floor = game ? game->zz : 1;
    // The index is not checked, so zz has to stay within 0 to 6. The four tilesets repeat while
    // the tints go on: floor 5 has its own colour but shares tileset 1 with floor 1.
    floor_color_current = floor_color[static_cast<std::size_t>(floor)];
    floor_tileset = floor % 4;
    const Tileset& set = tilesets()[static_cast<std::size_t>(floor_tileset)];
    sprite_floor = set.floor;
    sprite_wall_corner = set.corner;
    sprite_horizontal = set.wall_side;
    sprite_floor_decoration = set.decoration;
    if (fake_random(*this) % 256 < decorated_share_256) {
        // The plainer floors stop here, in the final-boss room too.
        decor_index = 8;
        return;
    }
    int progress = progress_of(world());
    // decor_index is the number of decoration frames draw may choose from, not a frame. Progress 3
    // opens 16 of them and progress 6 opens 24.
    decor_index = progress > 5 ? 24 : progress > 2 ? 16 : 8;
    // An invalid sprite makes draw fall back to the plain centre tile, which leaves this floor
    // without decoration.
    if (game && in_final_boss_room(*game)) sprite_floor_decoration = rt::no_sprite;
}

void o_floor::draw(rt::Painter& painter) {
    // Maps the 8 by 8 cells onto a picture of nine frames: the corners take 0, 2, 6 and 8, the
    // edges the ones between, and the 36 inner cells share frame 4.
    auto slice = [](int i, int j) {
        int column = i == 1 ? 0 : i == 8 ? 2 : 1;
        int row = j == 1 ? 0 : j == 8 ? 2 : 1;
        return row * 3 + column;
    };
    for (int j = 1; j <= 8; ++j) {
        for (int i = 1; i <= 8; ++i) {
            double px = (1 + i) * 16, py = (1 + j) * 16;
            int frame = slice(i, j);
            // Just the inner cells are decorated. The test for decor_index above 0 also protects
            // the remainder below from a division by zero.
            if (frame == 4 && sprite_floor_decoration.valid() && decor_index > 0) {
                painter.sprite_ext(sprite_floor_decoration, fake_random(*this, i - 6, j - 7) % decor_index,
                                   px, py, 1, 1, 0, floor_color_current, 1);
            } else {
                painter.sprite_ext(sprite_floor, frame, px, py, 1, 1, 0, floor_color_current, 1);
            }
        }
    }
    o_game* game = find<o_game>();
    if (!game) return;
    struct Doorway {
        bool open;
        int frame;
        double x, y;
    };
    // Open doors are drawn over the floor with frames 4 to 7 of the corner sprite; frames 0 to 3
    // are the corners that o_wall::draw uses.
    for (Doorway d : {Doorway{game->current_door_down == 1, 7, 80, 160},
                      {game->current_door_left == 1, 6, 0, 80},
                      {game->current_door_right == 1, 4, 160, 80},
                      {game->current_door_up == 1, 5, 80, 0}})
        if (d.open)
            painter.sprite_ext(sprite_wall_corner, d.frame, d.x, d.y, 1, 1, 0, floor_color_current, 1);
}

// ---- Walls ------------------------------------------------------------------------------------

void o_wall::on_create() {
    mask = s_floor_0;  // a piece of the ring is one 16×16 cell of it
    visible = true;
    solid = true;
    s_horizontal = s_wall_side_default;
    s_corner = tilesets()[0].corner;
}

// May run more than once on the same wall, so the plain case also clears the decoration and torch
// of an earlier look.
void o_wall::restyle(const WallLook& look) {
    if (look.floor) {
        s_horizontal = look.floor->sprite_horizontal;
        s_corner = look.floor->sprite_wall_corner;
    }
    int h = decoration_hash(*this, look.xx, look.yy, look.zz, 0, 0);
    if (h % 256 < decorated_share_256 || look.final_boss_room) {
        decor_index = 0;
        torch_here = torch_fire = false;
        torch_frame = 0;
        return;
    }
    int frames = world().painter().sprite_def(s_horizontal).frame_count;
    // Progress widens the choice. With hash 10494 and progress 3, 10494 % 7 is 1, doubled to frame
    // 2. The outer remainder keeps the result within the sprite, and a sprite without frames gives
    // 0 instead of a division by zero.
    decor_index = frames > 0 ? (2 * (h % (2 * std::max(look.progress, 0) + 1))) % frames : 0;
    // An odd hash sets a torch. Sides can get the flag too, but draw shows torches on corners
    // alone.
    torch_here = torch_fire = (h % 2) == 1;
    torch_frame = 0;
    if (decor_index == animated_pair_first || decor_index == animated_pair_second)
        animate_decoration.start(1);
}

void o_wall::swap_decoration() {
    // Ends the cycle by not restarting the timer when a restyle has meanwhile given the wall
    // another picture.
    if (decor_index != animated_pair_first && decor_index != animated_pair_second) return;
    decor_index = decor_index == animated_pair_first ? animated_pair_second : animated_pair_first;
    // The extra 0 to 10 frames let walls that started together drift apart.
    animate_decoration.start(decoration_swap_frames + world().cosmetic_dice().between(0, 10));
}

void o_wall::draw(rt::Painter& painter) {
    o_floor* floor = find<o_floor>();
    rt::Colour tint = floor ? floor->floor_color_current : rt::white;
    // One side picture serves all four sides by being turned. Its anchor moves with the angle,
    // because the turn is about that point: each time it is the corner of the drawn area where the
    // picture's own top left ends up.
    switch (type) {
        case WallType::none:
            return;
        case WallType::left:
            painter.sprite_ext(s_horizontal, decor_index, x - 16, y + 16, 1, 1, 90, tint, 1);
            break;
        case WallType::right:
            painter.sprite_ext(s_horizontal, decor_index, x + 32, y, 1, 1, 270, tint, 1);
            break;
        case WallType::top:
            painter.sprite_ext(s_horizontal, decor_index, x, y - 16, 1, 1, 0, tint, 1);
            break;
        case WallType::bottom:
            painter.sprite_ext(s_horizontal, decor_index, x + 16, y + 32, 1, 1, 180, tint, 1);
            break;
        case WallType::cul:
            painter.sprite_ext(s_corner, 0, x - 16, y - 16, 1, 1, 0, tint, 1);
            break;
        case WallType::cur:
            painter.sprite_ext(s_corner, 1, x, y - 16, 1, 1, 0, tint, 1);
            break;
        case WallType::cbl:
            painter.sprite_ext(s_corner, 2, x - 16, y, 1, 1, 0, tint, 1);
            break;
        case WallType::cbr:
            painter.sprite_ext(s_corner, 3, x, y, 1, 1, 0, tint, 1);
            break;
    }
    if (!torch_here) return;
    bool corner =
        type == WallType::cul || type == WallType::cur || type == WallType::cbl || type == WallType::cbr;
    if (torch_fire) {
        // Each flame frame lasts five draws. After the last one the count returns to 1, so frame 0
        // appears only at the start.
        torch_frame += 0.2;
        int last = painter.sprite_def(s_wall_torch_45).frame_count - 1;
        if (torch_frame > last) torch_frame = 1;
    }
    if (!corner) return;
    struct Torch {
        double dx, dy, angle;
    };
    Torch t = type == WallType::cul   ? Torch{-16, -16, 0}
              : type == WallType::cur ? Torch{32, -16, 270}
              : type == WallType::cbl ? Torch{-16, 32, 90}
                                      : Torch{32, 32, 180};
    painter.sprite_ext(s_wall_torch_45, torch_frame, x + t.dx, y + t.dy, 1, 1, t.angle, tint, 1);
}

// Walls go on the border cells, 16 pixels apart from 16 to 160. On a ten by ten grid the ring has
// 36 cells, and the two middle ones of each side stay open, leaving 28 walls. They keep their
// default look until a restyle.
void build_wall_ring(rt::World& world) {
    for (int j = 0; j < o_game::h; ++j) {
        for (int i = 0; i < o_game::w; ++i) {
            bool border = i == 0 || i == 9 || j == 0 || j == 9;
            bool gap = i == 4 || i == 5 || j == 4 || j == 5;
            if (!border || gap) continue;
            o_wall& wall = world.create<o_wall>((1 + i) * 16, (1 + j) * 16);
            wall.type = i == 0 && j == 0   ? WallType::cul
                        : i == 9 && j == 0 ? WallType::cur
                        : i == 0 && j == 9 ? WallType::cbl
                        : i == 9 && j == 9 ? WallType::cbr
                        : i == 0           ? WallType::left
                        : i == 9           ? WallType::right
                        : j == 0           ? WallType::top
                                           : WallType::bottom;
        }
    }
}

// side must be 1 to 4, as it indexes the table unchecked. The two places are the gap cells of
// build_wall_ring: columns 4 and 5 lie at 80 and 96.
void close_doorway(rt::World& world, int side) {
    struct DoorWalls {
        WallType type;
        rt::Vec2 first, second;
    };
    // Sides in door-string order: down, left, right, up.
    static constexpr std::array<DoorWalls, 4> walls{{
        {WallType::bottom, {80, 160}, {96, 160}},
        {WallType::left, {16, 80}, {16, 96}},
        {WallType::right, {160, 80}, {160, 96}},
        {WallType::top, {80, 16}, {96, 16}},
    }};
    const DoorWalls& d = walls[static_cast<std::size_t>(side - 1)];
    const WallLook look = wall_look(world);
    for (rt::Vec2 at : {d.first, d.second}) {
        o_wall& wall = world.create<o_wall>(at);
        wall.type = d.type;
        wall.door = 1;
        // Styled right away, since these walls may be made after the pass over the ring.
        wall.restyle(look);
    }
}

// ---- What flies out of the room --------------------------------------------------------------

rt::Box drawn_bounds(const rt::Instance& self) {
    // Without a picture the bounds shrink to the position itself, so the room test still works on
    // a single point.
    if (!self.sprite.valid()) return {self.x, self.y, self.x, self.y};
    const rt::SpriteDef& def = self.world().sprites().sprites[static_cast<std::size_t>(self.sprite.id)];
    // Upright and whole, as the flicker draws it.
    rt::Box b{self.x - def.xorigin, self.y - def.yorigin, self.x - def.xorigin + def.width,
              self.y - def.yorigin + def.height};
    // Scaled and mirrored about its origin, then turned counter-clockwise on the screen.
    const double ax = std::abs(self.image_xscale), ay = std::abs(self.image_yscale);
    // Mirroring puts the origin at the other end: a picture 16 wide with its origin at 4 reaches
    // 12 to the left once flipped, not 4.
    const double ox = (self.image_xscale < 0 ? def.width - def.xorigin : def.xorigin) * ax;
    const double oy = (self.image_yscale < 0 ? def.height - def.yorigin : def.yorigin) * ay;
    // The angle is negated because y grows downwards on the screen, where a positive angle in the
    // usual formula would turn clockwise.
    const double turn = -rt::degrees_to_radians(self.image_angle);
    const double c = std::cos(turn), s = std::sin(turn);
    for (double px : {-ox, def.width * ax - ox})
        for (double py : {-oy, def.height * ay - oy}) {
            const double tx = self.x + px * c - py * s, ty = self.y + px * s + py * c;
            b.left = std::min(b.left, tx), b.right = std::max(b.right, tx);
            b.top = std::min(b.top, ty), b.bottom = std::max(b.bottom, ty);
        }
    return b;
}

// Returns true only if this call destroyed the flyer, after which the caller must leave it alone.
// Crossing an edge with part of the picture is enough; it need not be wholly outside.
bool end_beyond_room(rt::Instance& flyer) {
    if (!flyer.alive()) return false;
    if (flyer.sprite.valid()) {
        // Far enough from every edge that no turn of its picture reaches one: most of the time.
        const rt::SpriteDef& def = flyer.world().sprites().sprites[static_cast<std::size_t>(flyer.sprite.id)];
        // Width plus height is longer than the diagonal, so it covers every turn about an origin
        // within the picture. At scale 2 a 16 by 16 picture gives 64, against a diagonal of about
        // 45. The scale counts as at least 1 because drawn_bounds includes the unscaled picture
        // too.
        const double reach = (def.width + def.height) *
                             std::max({1.0, std::abs(flyer.image_xscale), std::abs(flyer.image_yscale)});
        if (flyer.x - reach >= room_picture.left && flyer.y - reach >= room_picture.top &&
            flyer.x + reach <= room_picture.right && flyer.y + reach <= room_picture.bottom)
            return false;
    }
    const rt::Box b = drawn_bounds(flyer);
    // A hair's breadth for the turned corners of a picture that reaches the edge exactly.
    constexpr double hair = 1e-6;
    if (b.left >= room_picture.left - hair && b.top >= room_picture.top - hair &&
        b.right <= room_picture.right + hair && b.bottom <= room_picture.bottom + hair)
        return false;
    // Moved away before it is destroyed, so anything its destruction makes at its position appears
    // out of view.
    flyer.x = flyer.y = out_of_sight;
    flyer.destroy();
    return true;
}

}  // namespace hk
