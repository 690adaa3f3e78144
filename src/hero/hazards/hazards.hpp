#pragma once
// What a room's terrain and knife cells lay on its tiles: water and lava, ice, blocks, bubbles,
// spike traps, knife traps and chain balls. Walkers react to them through their own contact
// handlers; these kinds carry only their own rules.

#include <string_view>

#include "hero/families.hpp"

namespace hk {

class o_portal;
class o_sphere;
class o_ladder;
class o_attack;
class o_hero;
class o_enemy;
class o_wall;

/// Water on the first floor, lava on every other. Walkers walk into it; lava burns them.
class o_water final : public Kind<o_water, o_justobjects> {
  public:
    static constexpr std::string_view type = "water";  // the wall-kind mark attacks look at
    int flying_passable = 1;
    double dmg = 1;                                // what lava deals
    int left = 0, top = 0, right = 0, bottom = 0;  // water lies next to it on that side

    Timer find_neighbours{this, 0, &o_water::look_around};

    void on_create() override;
    void draw(rt::Painter& painter) override;
    bool drifts() const override { return false; }
    /// Real water, as opposed to lava.
    bool is_water() const;
    /// Where a walker standing at `p` (its top-left corner) is burnt or drowned.
    bool in_hot_zone(rt::Vec2 p) const;

  private:
    void look_around();
};

/// Slippery floor: the hero slides on it.
class o_ice_tile final : public Kind<o_ice_tile, o_justobjects> {
  public:
    /// Whether a tile is laid cracked, drawn from the play's dice as it is made. A room that is
    /// only checked draws it without making the tile, so that the dice go on as they would.
    static bool draw_crack(rt::Dice& dice) { return dice.below(2) == 1; }

    void on_create() override;
    void draw(rt::Painter& painter) override;
    bool drifts() const override { return false; }
};

/// A block that walkers and other blocks push about; lava and harm break it.
class o_block final : public Kind<o_block, o_justobjects> {
  public:
    o_block();
    static constexpr std::string_view type = "block";

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// Moves this block half a pixel on each axis away from `from`, as walkers push it.
    void pushed_from(rt::Vec2 from);
    /// Breaks into a puff and four fragments.
    void shatter();

  private:
    Touch touch_block;
    Touch touch_water;
    Touch touch_damager;
    Touch touch_attack;
    void on_block(o_block& other);
    void on_water(o_water& water);
    void on_damager(o_dangerous_damager& damager);
    void on_attack(o_attack& attack);
};

/// A bubble that knocks walkers back; blocks, harm and attacks pop it.
class o_bubble final : public Kind<o_bubble, o_justobjects> {
  public:
    o_bubble();
    void on_create() override;
    void on_destroy() override;

  private:
    Touch touch_block;
    Touch touch_damager;
    Touch touch_attack;
    void on_block(o_block&) { destroy(); }
    void on_damager(o_dangerous_damager&) { destroy(); }
    void on_attack(o_attack&);
};

/// A spike trap that rises under a walker and hurts the hero once in 50 frames.
class o_spikes final : public Kind<o_spikes, o_justobjects> {
  public:
    o_spikes();
    double dmg = 1;
    bool damage = true;  // the spike may hurt the hero

    Timer lower_timer{this, 0, &o_spikes::start_lowering};
    Timer rearm{this, 1, &o_spikes::arm};

    void on_create() override;
    void step() override;
    bool lowering() const { return image_speed < 0; }

  private:
    Touch touch_hero;
    Touch touch_enemy;
    Touch touch_ladder;
    void on_hero(o_hero& hero);
    void on_enemy(o_enemy& enemy);
    void on_ladder(o_ladder&) { destroy(); }
    void raise();
    void start_lowering();
    void arm() { damage = true; }
};

/// A knife trap: it trembles in place or flies about, bouncing off the walls.
class o_knives : public Kind<o_knives, o_dangerous_damager> {
  public:
    o_knives();
    int trembling = 0;  // 1 stays and trembles, 0 flies

    Timer launch{this, 0, &o_knives::fly_off};

    enum class Laying { none, trembling, flying };
    /// How knives laid at `at` start: none within reach of a ladder, else one in nine trembles,
    /// drawn from the play's dice.
    static Laying draw_at_creation(rt::World& world, rt::Vec2 at);

    void on_create() override;
    void step() override;
    /// A knife that flies out through an open doorway ends at the room's edge.
    void step_end() override;

  protected:
    /// The picture before any blood.
    virtual rt::Sprite clean_sprite() const;

  private:
    Touch touch_hero;
    Touch touch_enemy;
    Touch touch_wall;
    Touch touch_attack;
    void on_hero(o_hero&) { bloody(); }
    void on_enemy(o_enemy&) { bloody(); }
    void on_wall(o_wall&) { bounce_off_solids(); }
    void on_attack(o_attack& attack);
    void fly_off();
    void bloody();
};

/// The second knife trap of the patterns: a knife trap with its own picture.
class o_knives_second final : public Kind<o_knives_second, o_knives> {
  protected:
    rt::Sprite clean_sprite() const override;
};

class o_ball;

/// A post with a ball swinging round it on a chain.
class o_chainball final : public Kind<o_chainball, o_justobjects> {
  public:
    int broken = 0;  // 1: no ball
    int ball_start = 0;
    double ball_range = 32;
    double ball_angle = 0;
    Ref<o_ball> ball;

    Timer hang_ball{this, 0, &o_chainball::make_ball};

    void on_create() override;
    void on_destroy() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// Where the ball hangs at an angle: 0 straight below, 90 to the right.
    rt::Vec2 ball_place(double angle) const;

  private:
    void make_ball();
};

/// The swinging ball: it hurts what it meets.
class o_ball final : public Kind<o_ball, o_dangerous_damager> {
  public:
    void on_create() override;
};

}  // namespace hk
