#pragma once
// Gargoyle statues, which stand as obstacles and may wake, and the gargoyle they release.

#include <array>

#include "enemies/enemy.hpp"
#include "hero/families.hpp"

namespace hk {

/// A hop along an arc from where the caller stands to an end point.
struct CurveJump {
    double cj_x1 = 0, cj_y1 = 0, cj_x2 = 0, cj_y2 = 0, cj_xl = 0, cj_yl = 0;
    int cj_steps = 0;
    int cj_alarm = -1;
    double cj_height = 0;

    void curve_jump_start(const rt::Instance& self, double x2, double y2, int steps, double height);
    void curve_jump_step(rt::Instance& self);
};

class o_e_gargoyle final : public Kind<o_e_gargoyle, o_enemy>, public CurveJump {
  public:
    int loot = 0;  // object number it leaves at its destruction
    bool damaging_cooldown = false;
    double jump_start_x = 0, jump_start_y = 0, jump_end_x = 0, jump_end_y = 0;

    void on_create() override;
    void step() override;
    void on_destroy() override;
    void draw(rt::Painter& painter) override;
};

/// A statue as the room plans place it: an obstacle that flyers and shots pass over.
class o_garg_statue : public Kind<o_garg_statue, o_unpassable> {
  public:
    int dir = 0;
    /// The way a statue faces, the first thing it draws from the play's dice as it is made.
    static int draw_facing(rt::Dice& dice);
    void on_create() override;
    void step() override;
};

/// A statue that never wakes.
class o_garg_stand_true final : public Kind<o_garg_stand_true, o_garg_statue> {
  public:
    static constexpr const char* type = "block";
    struct Look {
        int facing = 0;
        int frame = 0;
    };
    /// Its facing and picture, drawn from the play's dice as it is made.
    static Look draw_at_creation(rt::World& world, rt::Vec2 at);
    void on_create() override;
};

/// A dormant statue: from progress 3 on one of its enabled triggers wakes it.
class o_garg_stand final : public Kind<o_garg_stand, o_garg_statue> {
  public:
    static constexpr const char* type = "Block";
    static constexpr int triggers = 5;
    bool is_stand = true;
    std::array<bool, triggers> activation{};
    std::array<bool, triggers> activation_result{};
    bool activation_flag = false;

    struct Waking {
        int facing = 0;
        std::array<bool, triggers> activation{};
    };
    /// Its facing and the triggers that may wake it, drawn from the play's dice as it is made.
    static Waking draw_at_creation(rt::World& world, rt::Vec2 at);

    Timer own_delay{this, 0, &o_garg_stand::delay_over};
    Timer crumble{this, 1, &o_garg_stand::release};

    void on_create() override;
    void step() override;

  private:
    void test_triggers();
    void wake();
    void delay_over() { activation_result[3] = true; }
    void release();
    void create_stone_chip();
    void create_puff();
};

}  // namespace hk
