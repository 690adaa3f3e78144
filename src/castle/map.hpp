#pragma once
// The floor map in the HUD column: the current floor's 6x6 rooms, kept in a small off-screen
// picture that is repainted every half second.

#include "castle/model/castle.hpp"
#include "foundation/object.hpp"

namespace hk {

class o_game;

class o_map final : public Kind<o_map, Object> {
  public:
    static constexpr int size = 64;
    static constexpr int map_speed = 30;
    static constexpr rt::Vec2 at{200, 12};

    rt::Surface map_surface;
    int t = 0;

    void on_create() override;
    void step_begin() override;
    void draw(rt::Painter& painter) override;
    void on_destroy() override;

  private:
    bool repaint_due = false;
    void keep_surface(rt::Painter& painter);
};

/// Paints the current floor into the map's picture (the painter's target).
void draw_map(rt::Painter& painter, const o_game& game);

/// The marker of a visited room while the jewel that shows the rooms' contents is held; -1 for none.
int map_marker(const o_game& game, Cell cell);

}  // namespace hk
