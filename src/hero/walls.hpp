#pragma once
// The floor that paints a room's inside and open doorways, and the wall pieces around it. Their
// look depends only on the floor of the castle and on a hash of position and room, so a room
// looks the same on every visit.

#include "foundation/object.hpp"
#include "runtime/sprite.hpp"

namespace hk {

/// The decoration hash of a position in the current room, with optional offsets.
int fake_random(const rt::Instance& self, int in_x = 0, int in_y = 0);

class o_floor final : public Kind<o_floor, Object> {
  public:
    rt::Colour floor_color_current = rt::white;
    int floor_tileset = 0;
    rt::Sprite sprite_floor, sprite_wall_corner, sprite_horizontal, sprite_floor_decoration;
    int decor_index = 1;

    Timer first_restyle{this, 0, &o_floor::restyle_all};

    void on_create() override;
    void draw(rt::Painter& painter) override;
    /// Recomputes the look for the current room.
    void restyle();

  private:
    void restyle_all();
};

enum class WallType { none, left, right, top, bottom, cul, cur, cbl, cbr };

/// What the pieces of the walls take their look from, found once for all of them.
struct WallLook {
    const o_floor* floor = nullptr;
    int xx = 1, yy = 1, zz = 1;  // the current room, as the decoration hash reads it
    int progress = 0;
    bool final_boss_room = false;
};
WallLook wall_look(rt::World& world);

class o_wall : public Kind<o_wall, Object> {
  public:
    WallType type = WallType::none;
    int door = 0;
    rt::Sprite s_horizontal, s_corner;
    int decor_index = 0;
    bool torch_here = false, torch_fire = false;
    double torch_frame = 0;

    Timer animate_decoration{this, 0, &o_wall::swap_decoration};

    void on_create() override;
    void draw(rt::Painter& painter) override;
    /// Recomputes the look for the current room.
    virtual void restyle(const WallLook& look);

  private:
    void swap_decoration();
};

/// The 28 pieces of the wall ring, built once per run.
void build_wall_ring(rt::World& world);
/// The two door walls that close one side of the room, restyled at once.
void close_doorway(rt::World& world, int side);

/// The room's picture, floor, walls and doorways: the square at the view's corner. The HUD
/// column and the text strip lie beyond it.
inline constexpr rt::Box room_picture{0, 0, 192, 192};
/// Where its picture covers as drawn, turned and scaled, or whole and upright as the flicker
/// draws it.
rt::Box drawn_bounds(const rt::Instance& self);
/// What flies out of the room through an open doorway ends once its picture reaches past the
/// room's picture, so that nothing is drawn over the HUD. It is moved far out of sight first,
/// so that whatever its end leaves is not seen. True when it ended.
bool end_beyond_room(rt::Instance& flyer);

}  // namespace hk
