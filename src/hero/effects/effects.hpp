#pragma once
// Short-lived things that only show something. Made at a point and forgotten: each moves and ends
// by itself.

#include <string>

#include "foundation/object.hpp"

namespace hk {

class o_puff final : public Kind<o_puff, Object> {
  public:
    void on_create() override;
    void step() override;
    void on_animation_end() override { destroy(); }
};

/// A chip of stone, flying up and falling.
class o_stone_fx final : public Kind<o_stone_fx, Object> {
  public:
    Timer ends{this, 0, &o_stone_fx::end};
    void on_create() override;

  private:
    void end() { destroy(); }
};

class o_spark final : public Kind<o_spark, Object> {
  public:
    Timer ends{this, 0, &o_spark::end};
    void on_create() override;
    /// Only over the room: a spark flying past its edge goes out of sight instead of over the HUD.
    void draw(rt::Painter& painter) override;

  private:
    void end() { destroy(); }
};

/// A small flame going out; turned to its `direction` + 90.
class o_fire_out final : public Kind<o_fire_out, Object> {
  public:
    double facing = 0;  // `direction`; it does not move
    void on_create() override;
    void step() override;
    void on_animation_end() override { destroy(); }
};

/// Blood of a hit; enemies tint it with their own colour.
class o_blood final : public Kind<o_blood, Object> {
  public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
};

class o_fx_star final : public Kind<o_fx_star, Object> {
  public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
};

/// The flash of something arriving by teleport, in the room's centre.
class o_fx_teleport final : public Kind<o_fx_teleport, Object> {
  public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
};

class o_bubble_pop final : public Kind<o_bubble_pop, Object> {
  public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
};

/// A quarter of a shattered block; four at once take the four diagonals.
class o_block_fragment final : public Kind<o_block_fragment, Object> {
  public:
    Timer ends{this, 0, &o_block_fragment::end};
    void on_create() override;

  private:
    void end() { destroy(); }
};

/// Makes the four fragments of a block at (x, y).
void shatter_block(rt::World& world, double x, double y);

/// A text flying to an instance (the gold the phantom takes).
class o_move_text final : public Kind<o_move_text, Object> {
  public:
    std::string text;
    Ref<rt::Instance> destination_id;

    void step() override;
    void draw(rt::Painter& painter) override;
    void on_destroy() override;
};

}  // namespace hk
