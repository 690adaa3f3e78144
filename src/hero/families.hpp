#pragma once
// The three families through which the rest of the game treats room objects alike.

#include "foundation/object.hpp"

namespace hk {

class o_portal;
class o_sphere;
class o_water;

/// Plain room objects: drawn by depth from their lower edge, with the flicker; a room change
/// removes them all. One that lands on the centre's portal or orb slides down off it, and water
/// draws it toward the room's centre.
class o_justobjects : public Kind<o_justobjects, Object> {
  public:
    o_justobjects();
    void on_create() override;
    void draw(rt::Painter& painter) override;
    /// Water draws it toward the room's centre and the centre's fixtures push it off them; the
    /// terrain's own tiles and walkers keep their course.
    virtual bool drifts() const { return true; }

  private:
    Touch touch_portal;
    Touch touch_sphere;
    Touch touch_water;
    void on_portal(o_portal&) { slide_off(); }
    void on_sphere(o_sphere&) { slide_off(); }
    void slide_off() {
        if (drifts()) y += 1;
    }
    void drift_to_centre(o_water& water);
};

/// Obstacles: the hero never walks into one, walkers push them, shots stop on them.
class o_unpassable : public Kind<o_unpassable, Object> {
  public:
    int flying_passable = 0;  // 1 lets flyers and shots over it
};

/// Things that hurt the hero on touch.
class o_dangerous_damager : public Kind<o_dangerous_damager, Object> {
  public:
    double dmg = 1;
    void step() override { depth = static_cast<int>(-y); }
    void draw(rt::Painter& painter) override;
};

}  // namespace hk
