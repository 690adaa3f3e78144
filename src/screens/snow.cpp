/*
 * Moves small decorations down the screen until they pass a side or the bottom. Position and speed
 * vary by cosmetic dice, rolled once at creation.
 */
#include "screens/snow.hpp"

#include "assets/sprites.hpp"
#include "foundation/video.hpp"

namespace hk {

void o_snow::on_create() {
    rt::Dice& dice = world().cosmetic_dice();
    sprite = s_snow;
    image_speed = 0;
    image_index = dice.below(3);
    depth = -100;
    set_vspeed(0.5 + dice.real(1));
    set_hspeed(dice.real_between(-1, 1));
}

void o_snow::step() {
    if (x < -16 || x > view_width + 16 || y > view_height + 16) destroy();
}

void o_pumpkin::on_create() {
    o_snow::on_create();
    sprite = s_pumpkin;
    // Replaces the random frame that the snowflake's set-up chose.
    image_index = 0;
}

}  // namespace hk
