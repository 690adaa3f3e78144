#include "hero/neighbours.hpp"

#include "castle/object_numbers.hpp"
#include "enemies/enemy.hpp"
#include "hero/families.hpp"
#include "hero/walls.hpp"

namespace hk {

void freeze_dangers(rt::World& world, bool frozen) {
    if (frozen) {
        world.deactivate<o_enemy>();
        world.deactivate<o_dangerous_damager>();
    } else {
        world.activate<o_enemy>();
        world.activate<o_dangerous_damager>();
    }
}

bool carried_is_enemy(int object_number) {
    return object_number == objnum::fallen_heroes || object_number == objnum::villain ||
           (object_number >= objnum::gargoyle && object_number <= objnum::skeleton);
}

void kill_every_enemy(rt::World& world) {
    for (o_enemy& enemy : world.each<o_enemy>()) enemy.hp = 0;
}

// Filled in as the rooms' and the enemies' kinds arrive.
void debug_make_block(rt::World&, rt::Vec2) {}
void debug_make_anvil(rt::World&, rt::Vec2) {}
void debug_make_thimble_shop(rt::World&, rt::Vec2) {}
void debug_make_slot_machine(rt::World&, rt::Vec2) {}
void debug_make_ice(rt::World&, rt::Vec2) {}
void debug_make_spikes(rt::World&, rt::Vec2) {}
void debug_make_phantom(rt::World&, rt::Vec2) {}
void debug_make_boss(rt::World&, DebugBoss, rt::Vec2) {}

void debug_make_wall(rt::World& world, rt::Vec2 at) {
    world.create<o_wall>(at.x, at.y);
}

}  // namespace hk
