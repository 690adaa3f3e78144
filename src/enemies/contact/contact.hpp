#pragma once
// The enemies that hurt the hero only by touching him, and the golem's circling stones.

#include <array>
#include <optional>

#include "enemies/enemy.hpp"
#include "hero/families.hpp"
#include "hero/hero.hpp"

namespace hk {

class o_e_goblin final : public Kind<o_e_goblin, o_enemy> {
  public:
    int angry = 0;
    /// The heading it stands in, drawn from the play's dice as it is made.
    static double draw_at_creation(rt::World& world, rt::Vec2 at);
    void on_create() override;
    void step() override;
    /// A hero attack: the parent's damage, then anger (a perfect one angers every goblin).
    void hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) override;

  protected:
    bool money_doubles() const override { return false; }
};

class o_e_ghost final : public Kind<o_e_ghost, o_enemy> {
  public:
    int hidden = 0;
    rt::Sprite hidden_sprite;
    /// What a hidden ghost looks like.
    struct Disguise {
        rt::Sprite sprite;
        int frame = 0;
    };
    /// The disguise of one ghost in ten, drawn from the play's dice as it is made.
    static std::optional<Disguise> draw_at_creation(rt::World& world, rt::Vec2 at);
    void on_create() override;
    void step() override;
    /// Its own picture, which a disguise replaces.
    rt::Sprite own_sprite() const;
    void reveal();

  protected:
    bool shows_debug_bar() const override { return false; }
    void before_death() override { sprite = own_sprite(); }

  private:
    Touch touch_hero{this, &o_e_ghost::on_hero};
    void on_hero(o_hero&) { reveal(); }
    void split();
};

class o_e_mummy final : public Kind<o_e_mummy, o_enemy> {
  public:
    Timer next_jump{this, 0, &o_e_mummy::jump};
    Timer landing{this, 1, &o_e_mummy::land};
    Timer drain_pause{this, 2, &o_e_mummy::drain_rest};
    void on_create() override;
    void step() override;
    /// Touching the hero takes his mana, once every 30 frames.
    void drain(o_hero& hero);

  private:
    Touch touch_hero{this, &o_e_mummy::drain};
    void jump();
    void land();
    void drain_rest() {}
};

class o_e_centaur final : public Kind<o_e_centaur, o_enemy> {
  public:
    int phase = 0;  // 0 backing away, 1 charging
    int razgon = 0;
    Timer charge_end{this, 0, &o_e_centaur::end_charge};
    void on_create() override;
    void step() override;
    void end_charge() { phase = 0; }
    void hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) override;

  protected:
    void meet_wall(bool on_x, bool on_y) override;
};

class o_e_lamia final : public Kind<o_e_lamia, o_enemy> {
  public:
    bool can_turn = false;
    bool standing = false;
    Timer stop_walking{this, 0, &o_e_lamia::stand};
    Timer walk_again{this, 1, &o_e_lamia::turn};
    Timer gaze_ready{this, 2, &o_e_lamia::enable_gaze};
    /// Its way and how long it walks it, drawn from the play's dice as it is made and as it turns.
    static Leg draw_at_creation(rt::World& world, rt::Vec2 at);
    void on_create() override;
    void step() override;

  protected:
    void meet_wall(bool on_x, bool on_y) override;

  private:
    void stand();
    void turn();
    void enable_gaze() { can_turn = true; }
    void gaze();
};

class o_e_at_golem_stone final : public Kind<o_e_at_golem_stone, o_dangerous_damager> {
  public:
    o_e_at_golem_stone();
    void on_create() override;
    void step() override;
    void on_destroy() override;

  private:
    void leave_chips();
    Touch touch_attack;
    void on_attack(o_attack& attack);
};

class o_e_golem final : public Kind<o_e_golem, o_enemy> {
  public:
    static constexpr int most_stones = 8;
    std::array<Ref<o_e_at_golem_stone>, most_stones> stone{};
    int stones = 0;  // how many it made
    double counter = 0;
    bool standing = false;
    Timer stop_walking{this, 0, &o_e_golem::stand};
    Timer walk_again{this, 1, &o_e_golem::turn};
    Timer make_stones{this, 2, &o_e_golem::gather_stones};
    /// Its way and how long it walks it, drawn from the play's dice as it is made and as it turns.
    static Leg draw_at_creation(rt::World& world, rt::Vec2 at);
    void on_create() override;
    void step() override;
    void on_destroy() override;

  protected:
    void meet_wall(bool on_x, bool on_y) override;

  private:
    void stand();
    void turn();
    void gather_stones();
};

class o_e_minotaur final : public Kind<o_e_minotaur, o_enemy> {
  public:
    void on_create() override;
    void step() override;
};

class o_e_polymorph final : public Kind<o_e_polymorph, o_enemy> {
  public:
    Ref<o_enemy> morph;
    double morph_hp = 0;
    bool ignore_damage = false;
    Timer calm{this, 0, &o_e_polymorph::accept_damage};
    void on_create() override;
    void step() override;
    void on_destroy() override;
    /// A hero attack: hurts it and puts a form in its place, or takes the form away.
    void hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) override;

  private:
    void accept_damage() { ignore_damage = false; }
    /// A random unlocked kind other than the polymorph, at its spot.
    o_enemy* take_a_form();
};

class o_e_doppel final : public Kind<o_e_doppel, o_enemy> {
  public:
    Timer run{this, 0, &o_e_doppel::start_running};
    Timer rest{this, 1, &o_e_doppel::stop_running};
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  protected:
    rt::Sprite death_picture() const override;

  private:
    double worn_armour() const;
    void start_running();
    void stop_running();
};

class o_e_skeleton final : public Kind<o_e_skeleton, o_enemy> {
  public:
    int fallen = 0;
    Timer get_up{this, 0, &o_e_skeleton::rise};
    void on_create() override;
    void step() override;
    void on_animation_end() override;
    /// A hero attack while it walks knocks it into a heap of bones.
    void hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) override;
    bool walking() const;

  private:
    void rise() { fallen = 0; }
    Touch touch_hero{this, &o_e_skeleton::on_hero};
    void on_hero(o_hero&) { fallen = 0; }
};

}  // namespace hk
