/*
 * Shows the start pentagram, closed or opening, and animates the pillar of light above it. The
 * field stolb switches the pillar in both step and draw, while the sprite tells on_animation_end
 * whether the opening is playing. Pressing "c" on it gives a message and sets a feat counter.
 */
#include "hero/features/start_portal.hpp"

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "foundation/feats.hpp"
#include "hero/features/features.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
constexpr double pillar_speed = 0.25;
constexpr int pillar_frames = 16;
constexpr double opening_speed = 0.2;
constexpr int text_scary_sign = 73;
}  // namespace

o_start_portal::o_start_portal() : touch_hero{this, &o_start_portal::on_hero} {}

void o_start_portal::on_hero(o_hero& hero) {
    if (!hero_presses_c(*this, hero)) return;
    if (Feats* feats = globals().feats) feats->counters.pentagram = 1;
    if (o_game* game = find<o_game>()) game->message2(text_scary_sign);
}

void o_start_portal::on_create() {
    sprite = s_start_portal;
    image_speed = 0;
    o_justobjects::on_create();
    depth = flat_on_the_floor;
}

void o_start_portal::step() {
    if (stolb == 0) return;
    stolb_index += pillar_speed;
    // At 0.25 a step the 16 frames last 64 steps; the wrap keeps the index below 16 for draw.
    if (stolb_index >= pillar_frames) stolb_index = 0;
}

void o_start_portal::open() {
    sprite = s_portal_animation;
    image_index = 0;
    image_speed = opening_speed;
    stolb = 0;
}

void o_start_portal::close_with_pillar() {
    sprite = s_start_portal;
    image_index = 0;
    image_speed = 0;
    stolb = 1;
}

void o_start_portal::on_animation_end() {
    // The opening plays once and stays open.
    if (sprite == s_portal_animation) {
        // Without this stop the animation would start over from its first frame.
        image_speed = 0;
        image_index = frame_count() - 1;
    }
}

void o_start_portal::draw(rt::Painter& painter) {
    o_justobjects::draw(painter);
    if (stolb == 0) return;
    painter.sprite(s_start_stolb_b, stolb_index, 96, 112);
    // Three sections stacked 32 px apart above the base at 112, sharing its frame so the pillar
    // moves as one.
    for (double y_section : {80.0, 48.0, 16.0})
        painter.sprite(s_start_stolb_loop, stolb_index, 96, y_section);
}

}  // namespace hk
