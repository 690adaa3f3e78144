#include "castle/start_thunder.hpp"

#include "assets/sprites.hpp"

namespace hk {

void o_start_thunder::on_create() {
    sprite = s_start_thunder;
    image_speed = 0;  // its maker starts it
    depth = -10000;
}

}  // namespace hk
