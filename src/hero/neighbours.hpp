#pragma once
// What the hero's objects do to the kinds of the rooms and the enemies.

#include "runtime/world.hpp"

namespace hk {

/// Freezes (hides and stops) or wakes every enemy and every harmful thing of the room.
void freeze_dangers(rt::World& world, bool frozen);
/// Is the kind of this object number an enemy?
bool carried_is_enemy(int object_number);
/// Every enemy of the room dies.
void kill_every_enemy(rt::World& world);

/// The debug shortcuts' makers of room features, hazards and bosses.
enum class DebugBoss { statue, champion, wolf, shaman, final_portal };
void debug_make_block(rt::World& world, rt::Vec2 at);
void debug_make_anvil(rt::World& world, rt::Vec2 at);
void debug_make_thimble_shop(rt::World& world, rt::Vec2 at);
void debug_make_slot_machine(rt::World& world, rt::Vec2 at);
void debug_make_ice(rt::World& world, rt::Vec2 at);
void debug_make_spikes(rt::World& world, rt::Vec2 at);
void debug_make_phantom(rt::World& world, rt::Vec2 at);
void debug_make_wall(rt::World& world, rt::Vec2 at);
void debug_make_boss(rt::World& world, DebugBoss boss, rt::Vec2 at);

}  // namespace hk
