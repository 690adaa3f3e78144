#pragma once
// The fixed features a room may hold besides its shops: the crystal orb, the portal, the ladder,
// the chests and the phantom. The start pentagram is in start_portal.hpp.

#include <string>

#include "hero/families.hpp"
#include "hero/features/start_portal.hpp"

namespace hk {

class o_hero;

/// The hero works a feature when his centre is less than 4 px from its box and "c" was pressed
/// this frame, and he lives: a dead hero works nothing.
bool hero_works(const Object& feature, const o_hero& hero);
/// The looser rule of the anvil, the pentagram and the final boss's portal: touching is enough.
bool hero_presses_c(const Object& feature, const o_hero& hero);

/// The depth of what lies flat on the floor (the pentagram, the portals): under every walker,
/// over the water.
inline constexpr int flat_on_the_floor = 4000;

/// The crystal orb: gazing into it shows where a fragment or a jewel lies.
class o_sphere final : public Kind<o_sphere, o_justobjects> {
  public:
    o_sphere();
    std::string text;  // "column row floor", 1-based, one digit each

    void on_create() override;
    void step() override;

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
};

/// A portal to another room, or to the villain once the sword and the jewels are whole.
class o_portal final : public Kind<o_portal, o_justobjects> {
  public:
    o_portal();
    int xx = 1, yy = 1, zz = 1;  // the target cell, 1-based column and row, floor

    void on_create() override;
    bool evil() const;

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
};

/// A ladder in a corner to the floor above or below.
class o_ladder final : public Kind<o_ladder, o_justobjects> {
  public:
    o_ladder();
    int dir = 0;  // 0 leads down, 1 leads up
    bool enabled = true;

    void on_create() override;
    void on_animation_end() override;
    /// The look of a ladder in a room not yet cleared: its opening animation, standing still.
    void close_until_cleared();
    /// Clearing the room plays the opening; at its end the ladder can be used.
    void start_opening();

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
    void settle();
};

/// An ordinary chest, or the golden chest of its special room.
class o_chest final : public Kind<o_chest, o_justobjects> {
  public:
    o_chest();
    bool golden = false;
    int open = 0;

    Timer read_grid{this, 0, &o_chest::look_up_open};

    void on_create() override;
    void step() override;

  private:
    Touch touch_chest;
    Touch touch_hero;
    void on_chest(o_chest& other);
    void on_hero(o_hero& hero);
    void look_up_open();
    void open_ordinary();
    void open_golden();
};

/// Drifts through an empty room and takes the hero's gold on its way.
class o_phantom final : public Kind<o_phantom, o_justobjects> {
  public:
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    Ref<Object> stolen;  // the flying text of the gold it took
};

}  // namespace hk
