#pragma once
// The start pentagram at the room's centre, with its pillar of light before the run begins.

#include "hero/families.hpp"

namespace hk {

class o_hero;

class o_start_portal final : public Kind<o_start_portal, o_justobjects> {
  public:
    o_start_portal();
    int stolb = 0;           // the pillar of light is shown
    double stolb_index = 0;  // pillar frame, 0 to below 16

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// The start sequence opens the pentagram and puts the pillar out.
    void open();
    /// Closed, under its pillar of light: how a new run finds it.
    void close_with_pillar();
    void on_animation_end() override;

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
};

}  // namespace hk
