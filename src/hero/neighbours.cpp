#include "hero/neighbours.hpp"

#include "castle/object_numbers.hpp"
#include "hero/families.hpp"

namespace hk {

void freeze_dangers(rt::World& world, bool frozen) {
    if (frozen)
        world.deactivate<o_dangerous_damager>();
    else
        world.activate<o_dangerous_damager>();
}

bool carried_is_enemy(int object_number) {
    return object_number == objnum::fallen_heroes || object_number == objnum::villain ||
           (object_number >= objnum::gargoyle && object_number <= objnum::skeleton);
}

void kill_every_enemy(rt::World&) {}

}  // namespace hk
