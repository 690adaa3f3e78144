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

}  // namespace hk
