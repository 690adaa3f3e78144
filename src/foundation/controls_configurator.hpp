#pragma once
// The controls screen, where the player rebinds the keys and gamepad buttons.

#include "runtime/world.hpp"

namespace hk {

/// What stands in the controls scene: the screen itself and the touch buttons that work it.
void place_r_controls(rt::World& world);

}  // namespace hk
