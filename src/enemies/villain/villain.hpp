#pragma once
// The final fight: the portal that holds the villain, his first phase, the stage that breaks the
// map and raises the arena, the arena itself and his second phase.

#include <array>

#include "enemies/enemy.hpp"
#include "foundation/audio.hpp"
#include "hero/families.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"

namespace hk {

class o_start_thunder;

class o_fb_portal final : public Kind<o_fb_portal, o_justobjects> {
  public:
    double stolb_index = 0;
    Ref<o_start_thunder> lightning;
    Timer flash{this, 0, &o_fb_portal::flash_on};
    Timer release{this, 1, &o_fb_portal::release_villain};
    Timer flash_off{this, 2, &o_fb_portal::end_flash};
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// "c" at the portal: with five jewels the villain comes out.
    void use();

  private:
    Touch touch_hero{this, &o_fb_portal::on_hero};
    void on_hero(o_hero& hero);
    void flash_on();
    void release_villain();
    void end_flash();
};

/// How the villain moves in either phase.
enum class VillainMove : int { walking = 0, dashing = 1, spiralling = 2, gone = 3 };

/// What both phases share: the walk at the hero, the dash and its two shadows.
void villain_approach(rt::Instance& self, rt::Vec2 target, double spd);
void villain_walk(o_enemy& self, double spd);
void villain_draw_dash(o_enemy& self, rt::Painter& painter, long t, int frames_left);

class o_fb_phase1 final : public Kind<o_fb_phase1, o_enemy> {
  public:
    VillainMove phased = VillainMove::walking;
    double target_x = 0, target_y = 0;
    long t = 0;
    Timer dash_start{this, 0, &o_fb_phase1::dash};
    Timer dash_end{this, 1, &o_fb_phase1::walk};
    void on_create() override;
    void step() override;
    void on_destroy() override;
    void draw(rt::Painter& painter) override;
    /// A hero attack: only the whole sword with all five jewels hurts him.
    void hurt_by_hero(rt::Instance&, double attack_dmg, bool, double) override { struck(attack_dmg); }
    void struck(double attack_dmg);

  private:
    void dash();
    void walk();
};

/// Counts the edge wraps after the first phase, breaks the map and raises the arena.
class o_fb_before_phase2 final : public Kind<o_fb_before_phase2, Object> {
  public:
    int map_disap = 0;
    int vornak_laugh = 0;
    Timer break_cell{this, 0, &o_fb_before_phase2::break_map};
    Timer laugh{this, 1, &o_fb_before_phase2::laugh_again};
    Timer raise{this, 2, &o_fb_before_phase2::raise_arena};
    Timer second_set{this, 3, &o_fb_before_phase2::arena_set_2};
    Timer third_set{this, 4, &o_fb_before_phase2::arena_set_3};
    Timer open_fight{this, 5, &o_fb_before_phase2::start_phase2};
    void step() override;
    void on_destroy() override;

  private:
    void break_map();
    void laugh_again();
    void raise_arena();
    void arena_set_2();
    void arena_set_3();
    void start_phase2();
    void rumble(double low, double high);
    void remove_map();
};

/// A piece of the arena's ring.
class o_fb_wall final : public Kind<o_fb_wall, o_wall> {
  public:
    void on_create() override;
    void draw(rt::Painter& painter) override;
    void restyle(const WallLook&) override {}
    /// The pictures of arena set 1, 2 or 3.
    void take_set(int set);
    rt::Sprite s_vertical;
    int arena_set = 1;
};

class o_fb_floor final : public Kind<o_fb_floor, Object> {
  public:
    rt::Sprite sprite_floor, s_vertical, s_horizontal, s_corner;
    int animation_index = 0;
    int t = 0;
    int floor_falling = 0;
    int arena_set = 1;
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    void take_set(int set);
};

class o_fb_door final : public Kind<o_fb_door, Object> {
  public:
    int side = 2;  // the number-pad direction it fires in: 2 top, 8 bottom, 6 left, 4 right
    int active = 0;
    int type = -1;
    int perfect = 0;
    Timer start_sliding{this, 0, &o_fb_door::begin_sliding};
    Timer slide{this, 1, &o_fb_door::change_slide};
    void on_create() override;
    void step() override;
    /// Stops shooting and goes back to the middle of its wall.
    void rest();

  private:
    void begin_sliding() { slide.start(1); }
    void change_slide();
    void shoot();
};

class o_fb_at_fireball final : public Kind<o_fb_at_fireball, o_dangerous_damager> {
  public:
    int dir = 0;
    double spd = 2;
    double offset = 0;
    int destructible = 0;
    Timer harden{this, 0, &o_fb_at_fireball::become_destructible};
    void on_create() override;
    void step() override;

  private:
    void become_destructible() { destructible = 1; }
};

class o_fb_phase2 final : public Kind<o_fb_phase2, o_enemy> {
  public:
    int stole_sword = 0;
    VillainMove phased = VillainMove::walking;
    int active = 1;
    int timer_active = 0;
    bool msg1 = false, msg2 = false, msg3 = false;
    double target_x = 0, target_y = 0;
    double rad1 = 0, rad2 = 0;
    long t = 0;

    Timer dash_start{this, 0, &o_fb_phase2::dash};
    Timer dash_end{this, 1, &o_fb_phase2::after_dash};
    Timer doors_open{this, 2, &o_fb_phase2::open_doors};
    Timer flash_off{this, 3, &o_fb_phase2::end_flash};
    Timer back_in{this, 4, &o_fb_phase2::come_back_in};
    Timer sword_arrived{this, 8, &o_fb_phase2::merge_with_sword};

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  protected:
    /// Hidden, spiralling out or gone, he is out of the room's clamp.
    bool clamped() const override;

  private:
    void taunt();
    void steal_sword();
    void move_active();
    void hide();
    void wait_hidden();
    void dash();
    void after_dash();
    void open_doors();
    void end_flash();
    void come_back_in();
    void merge_with_sword();
};

}  // namespace hk
