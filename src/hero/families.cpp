#include "hero/families.hpp"

namespace hk {

void o_justobjects::on_create() {
    depth = -static_cast<int>(y + sprite_height() / 2);
}

void o_justobjects::draw(rt::Painter& painter) {
    Object::draw(painter);
}

void o_dangerous_damager::draw(rt::Painter& painter) {
    Object::draw(painter);
}

}  // namespace hk
