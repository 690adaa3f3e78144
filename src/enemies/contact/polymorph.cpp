/*
 * Swaps the polymorph for a living form and back, one swap per accepted hit. While a form lives,
 * the polymorph rides along unseen at its position, so attacks there can reach both.
 */
#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr rt::Colour grey{120, 128, 132};
constexpr double animation = 0.2;
constexpr int calm_frames = 50;
constexpr int form_blink = 10;
}  // namespace

/// Stands still; a hit puts another kind in its place, a later hit takes that form away.
void o_e_polymorph::on_create() {
    o_enemy::on_create();
    hp = 10;
    money = 10;
    blood_color = grey;
    sprite = s_e_polymorph;
    image_speed = animation;
}

void o_e_polymorph::hurt_by_hero(rt::Instance& attack, double attack_dmg, bool gauntlet, double push) {
    // Hits while calm runs do not restart it, so a flurry cannot prolong the ignoring.
    if (!calm.running()) calm.start(calm_frames);
    if (ignore_damage) return;
    take_hero_hit(attack, attack_dmg, gauntlet, push);
    if (o_enemy* form = morph.get()) {
        // Moved far outside the room first, so whatever it leaves at its own position on
        // destruction stays out of sight.
        form->x = -9999;
        form->destroy();
        morph.reset();
        visible = true;
    } else if (o_enemy* made = take_a_form()) {
        morph = *made;
        morph_hp = made->hp;
        made->hit = form_blink;
        visible = false;
    }
    ignore_damage = true;
}

void o_e_polymorph::step() {
    o_enemy::step();
    set_speed(0);
    turn_to_player();
    if (o_enemy* form = morph.get()) {
        move_to(form->position());
        // Refilled each step, so blows to the form do not add up.
        form->hp = morph_hp;
        // Must follow the parent's step, whose blink code also writes visible.
        visible = false;
    } else {
        visible = true;
        ignore_damage = false;
    }
}

void o_e_polymorph::on_destroy() {
    o_enemy::on_destroy();
    if (o_enemy* form = morph.get()) {
        form->x = -9999;
        form->destroy();
    }
}

}  // namespace hk
