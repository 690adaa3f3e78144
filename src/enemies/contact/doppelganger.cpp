#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr int first_run = 180;
constexpr double run_share = 0.85;
constexpr double run_seconds_low = 3, run_seconds_high = 6;
constexpr int rest_frames = 99;
// Drawn as the hero's own sheet in shadow.
constexpr rt::Colour dark{48, 40, 56};
}  // namespace

/// The hero's dark double: as many hit points as he has, and his speed in bursts.
void o_e_doppel::on_create() {
    o_enemy::on_create();
    money = 66;
    animated = 1;
    set_speed(0);
    run.start(first_run);
    image_blend = rt::black;
    sprite = s_e_doppelganger;
    if (o_hero* h = hero_here()) {
        hp = h->hp_max_real + h->hp_shield + worn_armour();
        sprite = hero_sprite(h->hero_class, false);
    }
}

void o_e_doppel::start_running() {
    if (o_hero* h = hero_here()) set_speed(h->spd * run_share);
    start_chained(rest, 60 * dice().real_between(run_seconds_low, run_seconds_high));
}

void o_e_doppel::stop_running() {
    set_speed(0);
    run.start(rest_frames);
}

void o_e_doppel::step() {
    o_enemy::step();
    turn_to_player();
    refresh_facing();
    animate_20();
}

void o_e_doppel::draw(rt::Painter& painter) {
    rt::Colour own = image_blend;
    if (own == rt::white) image_blend = dark;
    o_enemy::draw(painter);
    image_blend = own;
}

rt::Sprite o_e_doppel::death_picture() const {
    return perfect ? s_e_doppelganger2 : s_e_doppelganger;
}

}  // namespace hk
