// The run's links to the room objects and bosses whose kinds are not in yet.

#include "castle/run.hpp"
#include "hero/families.hpp"

namespace hk {

void o_game::wake_boss() {}

}  // namespace hk
