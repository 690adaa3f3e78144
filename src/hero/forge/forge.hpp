#pragma once
// The forge: an anvil in a special room, and the menu over the room where the hero spends gems
// on the armour he wears. While the menu exists the forge is open.

#include "hero/families.hpp"

namespace hk {

class o_hero;
class o_armor;

class o_anvil final : public Kind<o_anvil, o_justobjects> {
  public:
    o_anvil();
    void on_create() override;
    void draw(rt::Painter& painter) override;

  private:
    Touch touch_hero;
    void on_hero(o_hero& hero);
};

class o_anvil_menu final : public Kind<o_anvil_menu, Object> {
  public:
    int mode = 0;   // 0 main menu, 1 upgrade menu
    int index = 0;  // main: 0 SELECT, 1 RESET, 2 QUIT; upgrade: 1 durability, 2 dexterity, 3 speed
    double gems = 0;
    Ref<o_armor> armor;
    double points_base_armor = 0, points_base_armor_max = 0, points_base_durability = 0,
           points_base_dexterity = 0, points_base_speed = 0;
    bool armor_can_upgrade = false;

    void on_create() override;
    void on_destroy() override;
    void step() override;
    void draw(rt::Painter& painter) override;
    /// Closes the forge: the controls go back to the hero and the run's music returns.
    void close();

  private:
    void main_menu(bool a, bool b, bool up, bool down);
    void upgrade_menu(bool a, bool b, bool up, bool down);
    void upgrade();
    void reset();
};

}  // namespace hk
