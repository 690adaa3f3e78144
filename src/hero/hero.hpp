#pragma once
// The player's figure: one per run, made by the run object, with its class's figures.

#include <array>

#include "foundation/object.hpp"
#include "hero/actor.hpp"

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
    double dmg = 1;
    int walk_diagonal = 1;
    double anim_frame = 0, anim_frame_delta = 0;
    int walk_started = 0;

    Timer class_setup{this, 0, &o_hero::set_up_class};

    void on_create() override;
    void step() override;

    /// A place is free when the hero standing there would meet no solid and no obstacle.
    bool place_free(double at_x, double at_y);

  private:
    void set_up_class();
    void face_and_animate();
    void walk();
};

/// The walking sheet of a class: four walking pictures per facing, then one still per facing.
rt::Sprite hero_sprite(int hero_class, bool petrified);

}  // namespace hk
