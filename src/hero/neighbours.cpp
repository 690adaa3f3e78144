/*
 * Wraps direct access to enemy, hazard, shop and boss types behind free functions that take a
 * world plus a position, an object number or a flag. Nothing is stored here; each change lands in
 * the world passed in. The sword and jewel shows stop and restart the room through it, and the
 * loot carrier asks it whether its load is an enemy.
 */
#include "hero/neighbours.hpp"

#include "castle/object_numbers.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/enemy.hpp"
#include "enemies/villain/villain.hpp"
#include "hero/families.hpp"
#include "hero/features/features.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/shops/shops.hpp"
#include "hero/walls.hpp"

namespace hk {

// Calls come in pairs: a show passes true when it starts, and its last shard passes false when
// destroyed. Without the second call the room's enemies and damagers would stay deactivated.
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
    // The range test relies on the enemy numbers from gargoyle to skeleton being contiguous; the
    // two kinds outside that run are named one by one.
    return object_number == objnum::fallen_heroes || object_number == objnum::villain ||
           (object_number >= objnum::gargoyle && object_number <= objnum::skeleton);
}

void kill_every_enemy(rt::World& world) {
    // Only hp changes here, and no enemy is destroyed by this loop.
    for (o_enemy& enemy : world.each<o_enemy>()) enemy.hp = 0;
}

void debug_make_block(rt::World& world, rt::Vec2 at) {
    world.create<o_block>(at);
}

void debug_make_anvil(rt::World& world, rt::Vec2 at) {
    world.create<o_anvil>(at);
}

void debug_make_thimble_shop(rt::World& world, rt::Vec2 at) {
    world.create<o_shopkeeper>(at).shoptype = 5;
}

void debug_make_slot_machine(rt::World& world, rt::Vec2 at) {
    world.create<o_slot_machine>(at);
}

void debug_make_ice(rt::World& world, rt::Vec2 at) {
    world.create<o_ice_tile>(at);
}

void debug_make_spikes(rt::World& world, rt::Vec2 at) {
    world.create<o_spikes>(at);
}

void debug_make_phantom(rt::World& world, rt::Vec2 at) {
    world.create<o_phantom>(at);
}

void debug_make_boss(rt::World& world, DebugBoss boss, rt::Vec2 at) {
    switch (boss) {
        case DebugBoss::statue:
            world.create<o_boss1>(at);
            break;
        case DebugBoss::champion:
            world.create<o_boss1champ>(at);
            break;
        case DebugBoss::wolf:
            world.create<o_boss1wolf>(at);
            break;
        case DebugBoss::shaman:
            world.create<o_boss1shaman>(at);
            break;
        case DebugBoss::final_portal:
            world.create<o_fb_portal>(at);
            break;
    }
}

void debug_make_wall(rt::World& world, rt::Vec2 at) {
    world.create<o_wall>(at.x, at.y);
}

}  // namespace hk
