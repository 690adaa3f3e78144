#pragma once
// What the hero picks up by walking over it, the carrier that makes loot hop out of enemies,
// chests and machines, and the shards of the sword and jewel shows.

#include <functional>
#include <vector>

#include "foundation/object.hpp"
#include "hero/families.hpp"

namespace hk {

class o_attack;
class o_wall;
class o_portal;
class o_sphere;
class o_water;

/// A fragment or an artefact lying in water or lava works its way out of anything solid there.
void climb_out_of_water(rt::Instance& self, const rt::Instance& water);

/// A gem, the shops' and the forge's currency.
class o_gem final : public Kind<o_gem, o_justobjects> {
  public:
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
};

/// A shield: lying in a room, or held and parked in the HUD.
class o_shield final : public Kind<o_shield, Object> {
  public:
    int type = 1;  // 1..5
    double hp = 1;
    bool cannot_pickup = false;
    bool shine = false;

    Timer shine_toggle{this, 0, &o_shield::toggle_shine};
    Timer pickup_again{this, 2, &o_shield::allow_pickup};

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    void on_destroy() override;
    /// Back into the room where another shield lay; not to be taken for 60 frames.
    void drop_at(double at_x, double at_y);
    /// Held: parked in the HUD.
    void hold();

    o_shield();

  private:
    void toggle_shine();
    void allow_pickup() { cannot_pickup = false; }
    void slide_on(o_portal&) { y += 1; }
    void slide_on(o_sphere&) { y += 1; }
    Touch portal_touch;
    Touch sphere_touch;
};

/// An armour or a jester mask (an armour of 0 points, frames 0..3).
class o_armor final : public Kind<o_armor, Object> {
  public:
    double armor = 0;  // points left
    double max_armor = 0, max_armor_real = 0;
    int points_durability = 0, points_dexterity = 0, points_speed = 0;
    bool cannot_pickup = false;
    bool shine = false;

    Timer shine_toggle{this, 0, &o_armor::toggle_shine};
    Timer laugh{this, 1, &o_armor::jester_laugh};
    Timer pickup_again{this, 2, &o_armor::allow_pickup};

    o_armor();
    void on_create() override;
    void on_destroy() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    bool is_jester() const { return image_index < 4; }
    /// Four chips and a jester's cry: a mask or an empty armour broken by an attack.
    void shatter();

  private:
    void toggle_shine();
    void jester_laugh();
    void allow_pickup() { cannot_pickup = false; }
    void touch_armor(o_armor& other);
    void touch_attack(o_attack& attack);
    void touch_portal(o_portal& portal);
    Touch armour_touch;
    Touch attack_touch;
    Touch portal_touch;
};

class o_potion_mana final : public Kind<o_potion_mana, o_justobjects> {
  public:
    void on_create() override;
    void step() override;
};

class o_potion_health final : public Kind<o_potion_health, o_justobjects> {
  public:
    void on_create() override;
    void step() override;
};

/// A pile of coins.
class o_money final : public Kind<o_money, o_justobjects> {
  public:
    double money = 1;

    o_money();
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    void hit_wall(o_wall& wall);
    void sink(o_water& water);
    Touch wall_touch;
    Touch water_touch;
};

/// A false fragment of the sword, for slot `type` − 1.
class o_fake_artefact final : public Kind<o_fake_artefact, o_justobjects> {
  public:
    int type = 1;

    o_fake_artefact();
    void on_create() override;
    void step() override;

  private:
    void in_water(o_water& water);
    Touch water_touch;
};

/// Artefact types: 1..5 true fragments, 6..10 jewels, 11 blue fire, 12 golden sign.
inline constexpr int artefact_blue_fire = 11;
inline constexpr int artefact_golden_sign = 12;

class o_artefact final : public Kind<o_artefact, Object> {
  public:
    int type = 1;
    bool shine = false;

    Timer shine_toggle{this, 0, &o_artefact::toggle_shine};

    o_artefact();
    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// Taken blue fire and golden sign stay in the HUD column.
    void hold(double at_x, double at_y);

  private:
    void toggle_shine() { shine = !shine, shine_toggle.start(15); }
    void in_water(o_water& water);
    Touch water_touch;
};

/// Loot hopping out of whatever dropped it; it becomes the object of `actual_object` on landing.
class o_jumpout final : public Kind<o_jumpout, Object> {
  public:
    int actual_object = 79;  // an object number; coins unless the maker says otherwise
    /// Set on the object once it is made, in order (`jumpout_set_variable`).
    std::vector<std::function<void(rt::Instance&)>> queued;

    Timer lands{this, 0, &o_jumpout::land};
    Timer shows{this, 1, &o_jumpout::show};

    void on_create() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    void jumpout_set_variable(std::function<void(rt::Instance&)> set) { queued.push_back(std::move(set)); }

  private:
    void land();
    void show();
    bool carries_enemy = false;
};

/// Makes a carrier at (x, y) that will become the object of that number.
o_jumpout& jumpout(rt::World& world, double x, double y, int object_number);

/// One piece of the sword or a jewel, spiralling up from the hero in the shows.
class o_spiraling_blade_shard final : public Kind<o_spiraling_blade_shard, Object> {
  public:
    int type = 1;  // 1..5 fragments, 6..10 jewels

    Timer stop_rising{this, 0, &o_spiraling_blade_shard::stand};
    Timer ends{this, 1, &o_spiraling_blade_shard::end};

    void on_create() override;
    void on_path_end() override;
    void on_destroy() override;

  private:
    void stand();
    void end() { destroy(); }
};

}  // namespace hk
