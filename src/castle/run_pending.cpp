// The run's links to the room objects and bosses whose kinds are not in yet.

#include "castle/run.hpp"
#include "hero/families.hpp"

namespace hk {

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
Object* o_game::ambush_water(rt::Vec2) {
    return nullptr;
}
void o_game::open_ladders() {}

}  // namespace hk
