#pragma once
// The hero's attacks: one kind a class, each flying, hitting and ending on its own. Enemies take
// their damage from the attack they touch and then tell it so (`struck`).

#include "foundation/object.hpp"
#include "hero/walls.hpp"

namespace hk {

class o_e_at_web;
class o_e_at_feather;

/// The family of the hero's attacks.
class o_attack : public Kind<o_attack, Object> {
  public:
    double dmg = 1;
    int dir = 0;          // the hero's facing when it was made
    int perfect = 0;      // a perfect arrow or fireball
    bool super_ = false;  // made after the sword was assembled: another look, the spear's reach

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// An enemy has taken its hit from this attack: every attack but the spear ends.
    virtual void struck() { destroy(); }
};

/// The guardsman's thrust, pinned to the hero; not used up by enemies.
class o_attack_spear final : public Kind<o_attack_spear, o_attack> {
  public:
    int type = 3;  // reach: 1 short, 2 middle, 3 long

    Timer first_sound{this, 0, &o_attack_spear::sound};

    void on_create() override;
    void step_begin() override;
    void step() override;
    void on_animation_end() override { destroy(); }
    void on_destroy() override;
    void draw(rt::Painter& painter) override;
    void struck() override {}
    /// Where the hand holds it: the hero's position plus the offset of its facing. The shaft
    /// reaches from here toward the facing (the pictures' origins are at the hand).
    rt::Vec2 base() const { return base_; }
    /// Takes its look and its place by the hero.
    void pin_to_hero();

  private:
    rt::Vec2 base_;
    rt::Vec2 sword_centre_;  // where the whole sword's picture is drawn from
    void sound();
    void draw_back_from_walls();
    bool drawn_back = false;
};

/// The huntress's arrow, slowing down as its charge runs out.
class o_attack_arrow final : public Kind<o_attack_arrow, o_attack> {
  public:
    double spd = 2;
    double load = 0, load_max = 0;

    Timer take_load{this, 0, &o_attack_arrow::remember_load};

    o_attack_arrow();
    void on_create() override;
    void step() override;
    void step_end() override { end_beyond_room(*this); }
    void draw(rt::Painter& painter) override;
    void on_destroy() override;
    /// The look for its charge and the sword, taken when it is shot.
    void take_look();

  private:
    void burn_web(o_e_at_web& web);
    void burn_feather(o_e_at_feather& feather);
    Touch web_touch;
    Touch feather_touch;
    void remember_load() { load_max = load; }
    void hit_wall(o_wall& wall);
    Touch wall_touch{this, &o_attack_arrow::hit_wall};
    bool first_moving_frame = true;
};

/// The cardinal's fireball.
class o_attack_flame final : public Kind<o_attack_flame, o_attack> {
  public:
    double spd = 2;
    double offset = 0;  // degrees added to its facing

    o_attack_flame();
    void on_create() override;
    void step() override;
    void step_end() override { end_beyond_room(*this); }
    void on_destroy() override;
    void take_look();

  private:
    void burn_web(o_e_at_web& web);
    void burn_feather(o_e_at_feather& feather);
    Touch web_touch;
    Touch feather_touch;
    void hit_wall(o_wall& wall);
    Touch wall_touch{this, &o_attack_flame::hit_wall};
};

/// The champion's thrown gauntlet, speeding up.
class o_attack_gauntlet final : public Kind<o_attack_gauntlet, o_attack> {
  public:
    Timer pull_starts{this, 0, &o_attack_gauntlet::start_pull};
    Timer runs_out{this, 1, &o_attack_gauntlet::run_out};

    void on_create() override;
    void step() override;
    void step_end() override { end_beyond_room(*this); }
    void on_destroy() override;
    void struck() override;

  private:
    void start_pull();
    void run_out();
    void hit_wall(o_wall& wall);
    Touch wall_touch{this, &o_attack_gauntlet::hit_wall};
};

/// The bandit's claw strike.
class o_attack_claw final : public Kind<o_attack_claw, o_attack> {
  public:
    void on_create() override;
    void on_animation_end() override { destroy(); }
};

/// A page that orbits the shamaness until it hits something.
class o_attack_blade_page final : public Kind<o_attack_blade_page, o_attack> {
  public:
    void on_create() override;
    void step() override;
    void on_animation_end() override;
};

/// The claw that flies off behind a dash once the sword is whole.
class o_attack_claw_super final : public Kind<o_attack_claw_super, o_attack> {
  public:
    Timer take_look{this, 0, &o_attack_claw_super::turn};
    Timer runs_out{this, 1, &o_attack_claw_super::run_out};

    void on_create() override;
    void step_end() override { end_beyond_room(*this); }
    void on_destroy() override;

  private:
    void turn();
    void run_out() { destroy(); }
};

}  // namespace hk
