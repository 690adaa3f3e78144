#pragma once
// The hero's arrival: two images that slide together, then the present pose, whose end starts play.

#include "foundation/object.hpp"

namespace hk {

class o_player_forming final : public Kind<o_player_forming, Object> {
  public:
    int hero_class = 1;  // `class`, set by its maker
    double t = 60;       // frames left

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    void on_destroy() override;
    /// Ended by the skip of the start sequence: no pose follows.
    void skip() {
        skipped = true;
        destroy();
    }

  private:
    bool skipped = false;
};

class o_player_happy final : public Kind<o_player_happy, Object> {
  public:
    int hero_class = 1;

    /// Gives the pose its class, whose picture it shows from its first frame on.
    o_player_happy& of_class(int c);

    void on_create() override;
    void step() override;
    void on_animation_end() override { destroy(); }
    void on_destroy() override;
    /// Ended by the skip of the start sequence, which starts play itself on the next frame.
    void skip() {
        skipped = true;
        destroy();
    }

  private:
    bool skipped = false;
};

}  // namespace hk
