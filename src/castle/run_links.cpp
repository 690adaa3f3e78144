// Where the run meets the kinds of the hero's and the rooms' objects: the equipment in the HUD,
// the held artefacts, the abilities, the shops and the enemy family.

#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/roster.hpp"
#include "hero/families.hpp"
#include "hero/shops/shops.hpp"

namespace hk {

int o_game::enemy_count() const {
    int n = 0;
    for (rt::Instance* i : world().all_instances())
        if (i->exists() && monster_object_to_index(object_number_of(*i)).has_value()) ++n;
    return n;
}

SavedArmour o_game::armour_to_save() const {
    return {};
}

int o_game::shield_to_save() const {
    return -2;
}

void o_game::restore_armour(const SavedArmour&) {}
void o_game::restore_shield(int) {}
void o_game::show_held_artefacts() {}
void o_game::wear_code_armour(int) {}
void o_game::init_abilities() {}
void o_game::shop_purchases() {
    hk::shop_purchases(*this);
}
void o_game::draw_shop_prompt(rt::Painter& painter) {
    o_game_draw_shop(*this, painter);
}
void o_game::draw_boss_bar(rt::Painter&) {}
void o_game::draw_charge(rt::Painter&, const o_hero&) {}

int o_game::shopkeeper_jester() const {
    return hk::shopkeeper_jester(*this);
}

std::optional<ArmourPoints> o_game::worn_armour() const {
    return std::nullopt;
}

bool o_game::is_water(const rt::Instance&) {
    return false;
}

bool o_game::is_water_or_ice(const rt::Instance&) {
    return false;
}

}  // namespace hk

namespace hk {

void o_game::count_followers() {}
void o_game::remove_old_room() {
    for (o_dangerous_damager& d : each<o_dangerous_damager>()) {
        d.x = -9000;
        d.destroy();
    }
    for (o_justobjects& j : each<o_justobjects>()) j.destroy();
    for (o_unpassable& u : each<o_unpassable>()) u.destroy();
}
void o_game::room_change_special() {}
void o_game::room_change_real_artefacts() {}
void o_game::room_change_ladders() {}
void o_game::room_change_spheres() {}
void o_game::room_change_portals() {}
void o_game::room_change_chests() {}
void o_game::room_change_shops() {}
void o_game::room_change_fake_artefacts() {}
void o_game::level_terrain_create(int) {}
void o_game::wake_boss() {}
void o_game::create_old_corpse(double, double) {}
void o_game::create_phantom() {}
void o_game::room_check_status() {
    if (castle.level_cleared[cell()] != 1 && enemy_count() == 0) castle.level_cleared[cell()] = 1;
}
void o_game::bring_followers() {}
void o_game::wandering_minotaur() {}
void o_game::roll_ambush() {}
void o_game::remove_ambush_water() {}
void o_game::room_enemy_ambush() {}

}  // namespace hk
