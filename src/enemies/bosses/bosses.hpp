#pragma once
// The fallen heroes: the boss statue that wakes in the boss room, the boss base they share, the
// three bosses, their shots and the corpse they leave.

#include <array>

#include "enemies/enemy.hpp"
#include "hero/families.hpp"
#include "hero/hero.hpp"

namespace hk {

class o_start_portal;

/// Which fallen hero a boss room holds: (xx + yy + zz) mod 3.
enum class FallenHero : int { champion = 0, bandit = 1, shamaness = 2 };

/// The dormant statue of the boss room; near the hero or struck, it seals the room and wakes.
class o_boss1 final : public Kind<o_boss1, o_justobjects> {
  public:
    FallenHero type = FallenHero::champion;
    int lighten = 0;
    Ref<o_start_portal> pen;

    Timer waking{this, 0, &o_boss1::show_appear_picture};
    Timer appearing{this, 1, &o_boss1::start_appearing};

    o_boss1();
    void on_create() override;
    void step() override;
    void on_animation_end() override;
    /// The hero came near or struck it.
    void wake();

  private:
    void show_appear_picture();
    void start_appearing();
    Touch touch_attack;  // a blow from afar wakes it too
    void on_attack(o_attack& attack);
};

/// What the three fallen heroes share: the defaults, the hero kept in the room square, and at
/// death the room reopened, the kill, the corpse, the victory and the rewards.
class o_boss_super : public Kind<o_boss_super, o_enemy> {
  public:
    bool dash = false;
    bool angry = false;
    int stun = 0;
    int charge = 0;
    Ref<o_start_portal> pen;

    Timer t0{this, 0, &o_boss_super::on_timer0};
    Timer t1{this, 1, &o_boss_super::on_timer1};
    Timer t2{this, 2, &o_boss_super::on_timer2};
    Timer t3{this, 3, &o_boss_super::on_timer3};
    Timer t4{this, 4, &o_boss_super::on_timer4};

    void on_create() override;
    void step() override;
    void on_destroy() override;

  protected:
    virtual void on_timer0() {}
    virtual void on_timer1() {}
    virtual void on_timer2() {}
    virtual void on_timer3() {}
    virtual void on_timer4() {}
    bool shows_debug_bar() const override { return false; }
    /// The boss's class: the corpse frame and the unlock.
    virtual FallenHero which() const = 0;
    /// Every corpse takes this boss's frame and its class is unlocked.
    void mark_corpse_and_unlock();
    /// The victory: the jingle, and the hero's happy pose.
    void scr_boss_dead();
    void create_chest();
};

class o_boss1champ final : public Kind<o_boss1champ, o_boss_super> {
  public:
    double frame = 0, frame_speed = 0.2;
    int pt = 0;
    int speed_timer = 0;
    void on_create() override;
    void step() override;

  protected:
    FallenHero which() const override { return FallenHero::champion; }
    void on_timer0() override;
    void on_timer1() override;
    void on_timer2() override;

  private:
    void punch(double direction, double spd);
    void release_pattern();
};

class o_boss1wolf final : public Kind<o_boss1wolf, o_boss_super> {
  public:
    int attack_object = 125;
    int attack_object_rage = 124;
    double dash_frame = 0;
    int dir2 = 0;
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// Heals by an amount while below full.
    void heal(double amount);
    /// Grabs the hero where he stands, unless a grab exists.
    void grab_hero();

  protected:
    FallenHero which() const override { return FallenHero::bandit; }
    void on_timer0() override;
    void on_timer1() override;
    void on_timer2() override;
    void on_timer3() override;
    void on_timer4() override;

  private:
    Touch touch_hero{this, &o_boss1wolf::on_hero};
    void on_hero(o_hero& hero);
    void calm_down();
};

class o_e_at_bladepage;

/// The states of the fallen shamaness.
enum class ShamanStep {
    idle,
    run,
    teleport,
    stun,
    spawn_page,
    stay,
    walk_half,
    walk,
    wait_when_player_not_centered,
    teleport_in_center,
    super_spell,
};

class o_boss1shaman final : public Kind<o_boss1shaman, o_boss_super> {
  public:
    static constexpr int page_slots = 8;
    static constexpr int no_hunter = 9;
    ShamanStep step_ = ShamanStep::idle;  // `step`
    int angry_level = 0;                  // `angry`: 0 calm, 1 angry, 2 the wide circle
    double hp_old = 30;
    int super_spell_count = 0;
    bool shield = false;
    int last_cust = 1;
    std::array<Ref<o_e_at_bladepage>, page_slots> blade_pages{};
    int blade_pages_count = 0;
    double blade_pages_angle = 0;
    int angry_page = no_hunter;
    int angry_page_wait = 0;
    double corner_x = 0, corner_y = 0;  // `xx`, `yy`

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// A hero attack: the shield takes it, or the boss rule and the last-stand rescue.
    void hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) override {
        struck(attack, attack_dmg, gauntlet, push);
    }
    void struck(rt::Instance& attack, double attack_dmg, bool gauntlet, double push);
    void scr_refill_pages(int n);
    void scr_teleport();

  protected:
    FallenHero which() const override { return FallenHero::shamaness; }
    void on_timer0() override;

  private:
    void steer_pages();
    void idle();
    void run();
    void teleport();
    void spawn_page();
    void wander(double spd);
    void wait_in_corner();
    void teleport_in_center();
    void super_spell();
    bool hero_near() const;
    void new_page(int slot);
};

/// What a fallen hero leaves: its body, with a note.
class o_boss1corpse final : public Kind<o_boss1corpse, o_justobjects> {
  public:
    int type = 0;
    void on_create() override;
    void step() override;
};

// ---- Shots ----------------------------------------------------------------------------------

class o_e_at_punch final : public Kind<o_e_at_punch, o_dangerous_damager> {
  public:
    double spd = 0.3;
    Timer life{this, 0, &o_e_at_punch::end};
    void on_create() override;
    void step() override;
    void launch(double direction, double speed_up);

  private:
    void end();
    void create_puff();
};

class o_e_at_claw_rage final : public Kind<o_e_at_claw_rage, o_dangerous_damager> {
  public:
    Timer life{this, 0, &o_e_at_claw_rage::wear_out};
    void on_create() override;
    void step() override;

  private:
    void wear_out() { destroy(); }
    Touch touch_hero{this, &o_e_at_claw_rage::on_hero};
    void on_hero(o_hero& hero);
};

/// The bandit's grab: holds the hero until its animation ends.
class o_e_at_claw final : public Kind<o_e_at_claw, o_dangerous_damager> {
  public:
    Timer linger{this, 0, &o_e_at_claw::let_go};
    Ref<o_hero> held;
    rt::Vec2 hold_at;
    void on_create() override;
    void step() override;
    void on_animation_end() override;

  private:
    void let_go() { destroy(); }
};

class o_e_at_bladepage final : public Kind<o_e_at_bladepage, o_dangerous_damager> {
  public:
    static constexpr double hunting_speed = 0.7;
    double xx = 0, yy = 0;
    bool shield = false;
    bool blend = false;
    Timer flash{this, 0, &o_e_at_bladepage::flash_step};
    o_e_at_bladepage();
    void on_create() override;
    void step() override;
    void on_destroy() override;
    void on_animation_end() override;

  private:
    void flash_step();
    Touch touch_hero;
    Touch touch_attack;
    void on_hero(o_hero& hero);
    void on_attack(o_attack& attack);
};

class o_e_at_bladepage_die final : public Kind<o_e_at_bladepage_die, Object> {
  public:
    Timer sway{this, 0, &o_e_at_bladepage_die::turn};
    void on_create() override;
    void on_animation_end() override { destroy(); }

  private:
    void turn();
};

/// Writes "progress.ini" with the unlocked classes as soon as the storage takes it.
class o_unlock_save final : public Kind<o_unlock_save, Object> {
  public:
    void on_create() override;
    void step() override;
};

}  // namespace hk
