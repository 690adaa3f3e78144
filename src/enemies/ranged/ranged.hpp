#pragma once
// The enemies that hurt the hero from a distance, and their shots.

#include "enemies/enemy.hpp"
#include "hero/families.hpp"

namespace hk {

// ---- Shots ----------------------------------------------------------------------------------

/// A shot that flies straight and ends (or bursts) on walls and on what stops it.
class o_enemy_shot : public Kind<o_enemy_shot, o_dangerous_damager> {
  public:
    void step() override;
    /// Nothing stops a shot that leaves through an open doorway: it ends at the room's edge.
    void step_end() override;
    void draw(rt::Painter& painter) override;
    /// Heads for a point at a speed.
    void head_for(rt::Vec2 target, double spd);

  protected:
    /// Walls and obstacles that stop flyers; pumpkins and fireballs also stop at statues.
    virtual bool stopped_by_statues() const { return false; }
    virtual bool stopped_by_any_obstacle() const { return false; }
    virtual void on_stopped() { destroy(); }
};

class o_e_at_pumpkin : public Kind<o_e_at_pumpkin, o_enemy_shot> {
  public:
    void on_create() override;

  protected:
    bool stopped_by_statues() const override { return true; }
    void on_stopped() override;
    virtual int clouds() const { return 4; }
};

class o_e_at_pumpkin_big final : public Kind<o_e_at_pumpkin_big, o_e_at_pumpkin> {
  public:
    void on_create() override;

  protected:
    int clouds() const override { return 8; }
};

class o_e_at_gas final : public Kind<o_e_at_gas, o_dangerous_damager> {
  public:
    Timer fade{this, 0, &o_e_at_gas::vanish_cloud};
    void on_create() override;
    void step_end() override;

  private:
    void vanish_cloud() { destroy(); }
};

class o_e_at_feather final : public Kind<o_e_at_feather, o_enemy_shot> {
  public:
    void on_create() override;

  protected:
    bool stopped_by_any_obstacle() const override { return true; }
};

/// A web slows the hero who walks into it; it does him no harm.
class o_e_at_web final : public Kind<o_e_at_web, Object> {
  public:
    double dmg = 1;
    Timer life{this, 0, &o_e_at_web::wear_out};
    void on_create() override;
    void step() override;
    void step_end() override;
    void draw(rt::Painter& painter) override;
    /// A fireball, the hero's flame or a perfect arrow burns it.
    void burn();

  private:
    void wear_out() { destroy(); }
};

class o_e_at_fireball final : public Kind<o_e_at_fireball, o_enemy_shot> {
  public:
    int dir = 0;  // the thrower's facing, which picks the picture
    void on_create() override;
    void step() override;

  protected:
    bool stopped_by_statues() const override { return true; }

  private:
    Touch touch_web{this, &o_e_at_fireball::burn_web};
    void burn_web(o_e_at_web& web);
    void burst_into_fire(rt::Vec2 at);
};

class o_e_at_salamander final : public Kind<o_e_at_salamander, o_dangerous_damager> {
  public:
    int dir = 0;
    Ref<o_e_at_salamander> next;
    double dx = 0, dy = 0;
    void on_create() override;
    void step() override;
    void on_destroy() override;
    void draw(rt::Painter& painter) override;
    /// Lays this segment along `dir` and the rest of the chain up to the first wall.
    void build();
};

// ---- Kinds ----------------------------------------------------------------------------------

class o_e_lich final : public Kind<o_e_lich, o_enemy> {
  public:
    Timer next_throw{this, 0, &o_e_lich::throw_pumpkin};
    void on_create() override;
    void step() override;

  private:
    void throw_pumpkin();
};

class o_e_harpy final : public Kind<o_e_harpy, o_enemy> {
  public:
    Timer next_volley{this, 0, &o_e_harpy::shed_feathers};
    void on_create() override;
    void step() override;

  private:
    void shed_feathers();
};

class o_e_spider final : public Kind<o_e_spider, o_enemy> {
  public:
    Timer next_turn{this, 0, &o_e_spider::turn};
    Timer next_web{this, 1, &o_e_spider::spit};
    /// What it draws from the play's dice as it is made: its first way, then its first web's delay.
    struct FirstMoves {
        Leg leg;
        double first_web = 0;
    };
    static FirstMoves draw_at_creation(rt::World& world, rt::Vec2 at);
    void on_create() override;
    void step() override;
    void on_destroy() override;

  protected:
    void meet_wall(bool on_x, bool on_y) override;

  private:
    void turn();
    void spit();
};

class o_e_salamander final : public Kind<o_e_salamander, o_enemy> {
  public:
    int flame = 0;
    Ref<o_e_at_salamander> flame_instance;
    int dir_fixed = 0;
    double direction_f = 0;
    long t = 0;
    Timer wander{this, 5, &o_e_salamander::pick_way};
    Timer flame_phase{this, 6, &o_e_salamander::begin_flame_phase};
    Timer flame_end{this, 7, &o_e_salamander::end_flame};
    Timer flame_start{this, 8, &o_e_salamander::breathe};
    void on_create() override;
    void step() override;
    void on_destroy() override;
    void draw(rt::Painter& painter) override;

  private:
    void pick_way();
    void begin_flame_phase();
    void breathe();
    void end_flame();
    rt::Vec2 mouth() const;
};

class o_e_reanimator final : public Kind<o_e_reanimator, o_enemy> {
  public:
    int restruct_anim = 0;
    Timer next_throw{this, 0, &o_e_reanimator::throw_fireball};
    void on_create() override;
    void step() override;

  private:
    void throw_fireball();
    void raise_the_dead();
};

}  // namespace hk
