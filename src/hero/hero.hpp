#pragma once
// The player's figure: one per run, made by the run object, with its class's figures.

#include <array>
#include <string>

#include "foundation/object.hpp"
#include "hero/actor.hpp"
#include "runtime/world.hpp"

namespace hk {

/// The six hero classes, as the run and the files store them.
enum class HeroClass : int {
    guardsman = 1,
    huntress = 2,
    cardinal = 3,
    champion = 4,
    bandit = 5,
    shamaness = 6
};

/// Figures of a class.
struct ClassFigures {
    int name_text;  // "GUARDSMAN\nHUMAN" and so on
    double hp, mp, spd;
};
inline constexpr std::array<ClassFigures, 6> class_figures{{
    {2, 7, 7, 1.1},
    {3, 6, 9, 1.4},
    {4, 5, 11, 1.2},
    {50, 9, 5, 1.0},
    {51, 8, 7, 1.3},
    {52, 4, 10, 1.35},
}};
inline const ClassFigures& figures_of(int hero_class) {
    return class_figures[static_cast<std::size_t>(std::clamp(hero_class, 1, 6) - 1)];
}

/// Facings, in the order of the walking sheets.
enum Facing : int { facing_right = 0, facing_up = 1, facing_left = 2, facing_down = 3 };

class o_attack_blade_page;
class o_armor;
class o_shield;
class o_money;
class o_gem;
class o_potion_mana;
class o_potion_health;
class o_fake_artefact;
class o_artefact;
class o_ability;
class o_dangerous_damager;
class o_unpassable;
class o_game;
class o_enemy;
class o_water;
class o_ice_tile;
class o_bubble;
class o_block;
class o_e_at_web;

class o_hero final : public Kind<o_hero, Object>, public Flinch {
  public:
    int hero_class = -1;  // `class`
    int attack_class = -1;
    double hp = 5, hp_max = 5, hp_max_real = 5;
    double hp_shield = 0;
    int shield_image = -1;
    double mp = 5, mp_max = 5, mp_max_real = 5;
    double mp_regen = 0;
    double spd = 1, spd_real = 1, spd_bonus = 0;
    int cd = 5, cd_max = 5;
    int hit = 0;
    bool ignore_damage = false;
    int no_controls = 1;
    int dir = facing_down;
    int stoned = 0;
    int slow = 0;
    int knigolip = 0;
    bool shadow = true;
    double dmg = 1;  // what WEAKNESS costs him
    int walk_diagonal = 1;
    double anim_frame = 0, anim_frame_delta = 0;
    int walk_started = 0;

    // ---- Attack state -------------------------------------------------------------------------
    int dir_lock = -1;  // the spear's facing while one is out
    int dash = 0;       // 1 while the bandit dashes
    bool dash_perfect = false;
    int dir2 = 0;  // dash direction in eighths of a turn
    double dash_frame = 0;
    int arrow_load = 0;   // the huntress's charge; the shamaness's regrowth counter
    int spear_power = 3;  // reach of the next plain thrust, 1..3
    static constexpr int spear_power_restore_time = 50;
    std::array<Ref<o_attack_blade_page>, 8> blade_pages{};
    double blade_pages_angle = 0;
    int blade_pages_count = 0;

    // ---- Shows --------------------------------------------------------------------------------
    int blade_index = 0, jewel_index = 0;
    std::string spear_percent;  // kept here by the HUD
    long long dice_seed = -1;   // the seed a debug command gave the dice; -1: the run's own

    Timer class_setup{this, 0, &o_hero::set_up_class};
    Timer web_slow{this, 1, &o_hero::end_slow};
    Timer dash_end{this, 2, &o_hero::end_dash};
    Timer spear_regain{this, 3, &o_hero::regain_spear_power};
    Timer jewel_show{this, 10, &o_hero::next_jewel_shard};
    Timer sword_show{this, 11, &o_hero::next_sword_shard};

    o_hero();  // the contacts with pickups need their kinds, which this header leaves out
    void on_create() override;
    void step_begin() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// The debug shortcuts, tested after the step.
    void step_end() override;
    void on_reply(const rt::Reply& reply) override;

    /// One hit from a damager whose `dmg` is given: the shield takes it first, then the worn
    /// armour, then the hit points.
    void hurt(double damage);
    /// Puts on a lying armour; the one worn so far drops where it lay.
    void wear_armor(o_armor& armour);
    /// The sword and jewel shows, when the fifth true fragment or the fifth jewel comes.
    void start_sword_show();
    void start_jewel_show();

    /// A place is free when the hero standing there would meet no solid and no obstacle.
    bool place_free(double at_x, double at_y);
    /// The slot machine, the shopkeeper and the other features that ask whether the hero
    /// is working them: his centre less than 4 px from the box and "c" pressed this frame,
    /// while he lives.
    bool works(const rt::Instance& feature) const;
    /// His hit points are gone, or the run is over for him: he works nothing any more.
    bool dead() const;

  private:
    int debug_prompt = -1;  // the text prompt of a debug command, while it is open
    void debug_command(std::string_view word);
    void debug_drop(int letter_key, rt::Vec2 at);
    void debug_god_mode();

    void set_up_class();
    void end_slow() { slow = 0; }
    void end_dash();
    void regain_spear_power();
    void next_jewel_shard();
    void next_sword_shard();

    bool death_check();
    void die(o_game& game);
    void close_forge();
    void leave_corpse();
    bool touches_shopkeeper();
    bool exists_spear();
    void face_and_animate();
    void walk();
    void stone_state();
    void item_magnet();
    void attack_press();
    void attack_hold();
    void attack_release();
    void dash_step();
    void place_pages();
    void refill_pages();
    int add_page();

    void touch_gem(o_gem& gem);
    void touch_shield(o_shield& shield);
    void touch_armor(o_armor& armour);
    void touch_mana(o_potion_mana& potion);
    void touch_health(o_potion_health& potion);
    void touch_money(o_money& coin);
    void touch_fake(o_fake_artefact& fake);
    void touch_artefact(o_artefact& artefact);
    void touch_orb(o_ability& orb);
    void touch_damager(o_dangerous_damager& damager);
    void touch_obstacle(o_unpassable& obstacle);
    void touch_enemy(o_enemy& enemy);
    void touch_water(o_water& water);
    void touch_ice(o_ice_tile& ice);
    void touch_bubble(o_bubble& bubble);
    void touch_block(o_block& block);
    void touch_web(o_e_at_web& web);

    // Made in the constructor, where the pickups' kinds are known.

    Touch gem_touch;
    Touch shield_touch;
    Touch armour_touch;
    Touch mana_touch;
    Touch health_touch;
    Touch money_touch;
    Touch fake_touch;
    Touch artefact_touch;
    Touch orb_touch;
    Touch damager_touch;
    Touch obstacle_touch;
    Touch enemy_touch;
    Touch water_touch;
    Touch ice_touch;
    Touch bubble_touch;
    Touch block_touch;
    Touch web_touch;
};

/// The armour the hero wears and the shield he holds, if any.
o_armor* worn_armour(o_game& game);
o_shield* held_shield(o_game& game);

/// The walking sheet of a class: four walking pictures per facing, then one still per facing.
rt::Sprite hero_sprite(int hero_class, bool petrified);

}  // namespace hk
