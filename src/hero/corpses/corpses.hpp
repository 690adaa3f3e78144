#pragma once
// What a fallen hero leaves: his corpse, the next hero who walks through the room after him,
// and the former hero's corpse that a later visit can rob of a tenth of his gold.

#include <array>

#include "hero/families.hpp"

namespace hk {

class o_hero;
class o_enemy;
class o_spikes;
class o_water;

/// The hero who just died. Thirteen seconds later the next hero comes.
class o_hero_corpse final : public Kind<o_hero_corpse, o_justobjects> {
  public:
    Timer next_hero{this, 0, &o_hero_corpse::send_next_hero};

    void on_create() override;

  private:
    void send_next_hero();
};

/// Another hero who walks in through a doorway, waits at the centre and walks out, or dies.
class o_hero_future final : public Kind<o_hero_future, o_justobjects> {
  public:
    o_hero_future();
    int hero_class = 1;
    double spd = 1;
    std::array<int, 4> door{};     // doorways open: down, left, right, up
    int dir_from = 0, dir_to = 0;  // 0 down, 1 left, 2 right, 3 up
    double xe = 0, ye = 0;
    int move_phase = 0;  // 0 walking to the centre, 1 walking out
    bool exit_ok = false;
    // The enemies' walking animation.
    int animated = 1;
    double anim_frame = 0, anim_frame_delta = 0;
    int anim_direction = 0;
    int dir = 0;

    Timer wait_at_centre{this, 0, &o_hero_future::walk_out};

    void on_create() override;
    void on_destroy() override;
    void step() override;
    bool drifts() const override { return false; }
    /// Dies where it stands (user operation 4).
    void die();

  private:
    Touch touch_spikes;
    Touch touch_enemy;
    Touch touch_damager;
    Touch touch_water;
    void on_spikes(o_spikes& spikes);
    void on_enemy(o_enemy&) { die(); }
    void on_damager(o_dangerous_damager&) { die(); }
    void on_water(o_water& water);
    void walk_out() { move_phase = 1; }
    void walk_towards(double tx, double ty);
    bool dying = false;
};

/// The corpse of the last hero who died, or of a next hero: robbed once for a tenth of his gold.
class o_hero_old_corpse final : public Kind<o_hero_old_corpse, o_justobjects> {
  public:
    o_hero_old_corpse();
    void on_create() override;

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
};

}  // namespace hk
