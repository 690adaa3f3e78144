// What the hero does on touching a pickup.

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/roster.hpp"
#include "foundation/audio.hpp"
#include "foundation/feats.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
// The slots lie at x 232 or 240, past the x >= 200 limit that the touch handlers and the pickups'
// own steps read as "in the HUD". A slot moved left of 200 would make its held item count as lying
// in the room again.
constexpr rt::Vec2 shield_slot{240, 88};
constexpr rt::Vec2 armour_slot{240, 72};
constexpr rt::Vec2 blue_fire_slot{232, 112};
constexpr rt::Vec2 golden_sign_slot{232, 128};
constexpr int hud_depth = -10000;
constexpr int dropped_pause = 60;
constexpr double mana_potion = 5, health_potion = 3;

namespace text {
constexpr int true_fragment = 11, jewel = 12, false_fragment = 13, already_true = 14, jewel_names = 21,
              blue_fire = 77, golden_sign = 78;
}

// Null when the globals carry no feats, so callers test the pointer before counting.
FeatCounters* feats(Globals& g) {
    return g.feats ? &g.feats->counters : nullptr;
}

// Counts afresh instead of adding one, so a second false fragment in the same slot does not raise
// the corruption, and a true one laid over a false one lowers it: three false slots with one
// replaced give 2.
void recount_corruption(o_game& game) {
    game.sword_corruption =
        static_cast<int>(std::count(game.blade.begin(), game.blade.end(), Fragment::false_one));
}
}  // namespace

void o_hero::touch_gem(o_gem& gem) {
    o_game* game = find<o_game>();
    if (hp <= 0 || !game) return;
    sound_vplay(world(), snd_artefact);
    game->gems += 1;
    gem.destroy();
}

void o_hero::touch_shield(o_shield& shield) {
    o_game* game = find<o_game>();
    // A shield at x 200 or more is already held, and one just dropped refuses until its timer runs
    // out.
    if (hp <= 0 || !game || shield.cannot_pickup || shield.x >= 200) return;
    // The ability's extra point goes to the hero's count, not to the shield: a shield of 3 gives
    // 4.
    hp_shield = shield.hp + (holds(*game, Ability::shield_wielder) ? 1 : 0);
    shield_image = static_cast<int>(shield.image_index);
    // The swap must come before shield_instance is overwritten and before the new shield moves,
    // since the old one is dropped where the new one still lies.
    if (o_shield* before = held_shield(*game); before && before != &shield)
        before->drop_at(shield.x, shield.y);
    sound_vplay(world(), snd_armor_plus);
    game->shield_instance = shield;
    shield.hold();
    shield.move_to(shield_slot);
    shield.depth = hud_depth;
    if (FeatCounters* f = feats(globals())) f->shield_pickup += 1;
}

void o_hero::touch_armor(o_armor& armour) {
    if (armour.x >= 200) return;
    wear_armor(armour);
}

// Unlike touch_armor, this accepts an armour at any x, so the position test belongs to walking
// over one and not to wearing it.
void o_hero::wear_armor(o_armor& armour) {
    o_game* game = find<o_game>();
    if (!game || armour.cannot_pickup || hp <= 0) return;
    sound_vplay(world(), armour.armor > 0 ? snd_armor_plus : snd_armor_minus);
    // The old armour takes the new one's place on the floor, so this runs before move_to. The
    // pause stops a hero still standing there from swapping straight back.
    if (o_armor* before = worn_armour(*game); before && before != &armour) {
        before->cannot_pickup = true;
        before->pickup_again.start(dropped_pause);
        before->x = armour.x;
        before->y = armour.y;
        before->depth = static_cast<int>(-before->y) + 1;
    }
    game->armor_wearing = 1;
    game->armor_image = static_cast<int>(armour.image_index);
    game->armor_instance = armour;
    armour.move_to(armour_slot);
    armour.depth = hud_depth;
    armour.shine = false;
    if (FeatCounters* f = feats(globals())) f->armor_pickup += 1;
}

void o_hero::touch_mana(o_potion_mana& potion) {
    o_game* game = find<o_game>();
    if (hp <= 0 || !game) return;
    // Capped at the maximum: 8 of 10 plus 5 gives 10. With the ability, one potion fills the bar
    // whatever was left.
    mp = holds(*game, Ability::to_the_dregs) ? mp_max : std::min(mp + mana_potion, mp_max);
    potion.destroy();
    sound_vplay(world(), snd_potion);
    if (FeatCounters* f = feats(globals())) f->use_potion = 1;
}

void o_hero::touch_health(o_potion_health& potion) {
    o_game* game = find<o_game>();
    if (hp <= 0 || !game) return;
    hp = holds(*game, Ability::to_the_dregs) ? hp_max : std::min(hp + health_potion, hp_max);
    potion.destroy();
    sound_vplay(world(), snd_potion);
    if (FeatCounters* f = feats(globals())) f->use_potion = 1;
}

void o_hero::touch_money(o_money& coin) {
    o_game* game = find<o_game>();
    if (hp <= 0 || !game) return;
    // Doubled on the coin itself before either sum is made, so the feat counter and the purse
    // agree: a coin of 20 adds 40 to both.
    if (holds(*game, Ability::goldhunter)) coin.money *= 2;
    if (FeatCounters* f = feats(globals())) f->hero_money += coin.money;
    game->money += coin.money;
    sound_vplay(world(), snd_money);
    coin.destroy();
}

void o_hero::touch_fake(o_fake_artefact& fake) {
    o_game* game = find<o_game>();
    if (hp <= 0 || !game) return;
    if (FeatCounters* f = feats(globals())) f->use_sphere_or_blade = 1;
    std::size_t slot = static_cast<std::size_t>(std::clamp(fake.type, 1, 5) - 1);
    // Depends on true_one being the highest Fragment value. A slot that already holds a true
    // fragment is left alone, and the false one stays in the room.
    if (game->blade[slot] < Fragment::true_one) {
        game->blade[slot] = Fragment::false_one;
        game->blade_stat[slot] = -0.1;
        recount_corruption(*game);
        fake.destroy();
        game->castle.level_fake_artefact[game->cell()] = "0";
        game->message2(text::false_fragment);
        sound_vplay(world(), snd_fake);
    } else {
        game->message2(text::already_true);
    }
}

void o_hero::touch_artefact(o_artefact& artefact) {
    o_game* game = find<o_game>();
    if (hp <= 0 || !game || artefact.x >= 200) return;
    if (FeatCounters* f = feats(globals())) f->use_sphere_or_blade = 1;
    sound_vplay(world(), snd_artefact);
    progress_plus(*game);
    int t = artefact.type;
    // The cell's record is cleared for every type, including the two artefacts that live on in the
    // HUD.
    game->castle.level_artefact[game->cell()] = "0";
    if (t >= 1 && t <= 5) {
        std::size_t slot = static_cast<std::size_t>(t - 1);
        // Overwrites a false fragment too, replacing its -0.1 with 0.5, hence the recount below.
        game->blade[slot] = Fragment::true_one;
        game->blade_stat[slot] = 0.5;
        recount_corruption(*game);
        artefact.destroy();
        game->message2(text::true_fragment);
        // Tested after the slot is written, so the fifth true fragment starts the show itself.
        if (std::all_of(game->blade.begin(), game->blade.end(),
                        [](Fragment f) { return f == Fragment::true_one; }))
            start_sword_show();
    } else if (t >= 6 && t <= 10) {
        game->artefact[static_cast<std::size_t>(t - 6)] = 1;
        artefact.destroy();
        // The jewel's name is looked up by offset: type 8 gives text 21 + 2 = 23.
        game->message2(text::jewel, std::string{}, text::jewel_names + t - 6);
        if (std::all_of(game->artefact.begin(), game->artefact.end(), [](int j) { return j != 0; }))
            start_jewel_show();
    } else if (t == artefact_blue_fire) {
        game->message2(text::blue_fire);
        // Held, not destroyed: at x 232 the guard at the top keeps it from being taken again.
        artefact.hold(blue_fire_slot.x, blue_fire_slot.y);
        game->artefact_bluefire = true;
        knigolip = 0;
        // Taking the blue fire costs the hero this ability, leaving the ability slot empty.
        if (holds(*game, Ability::bookstuck)) game->ability = no_ability;
    } else if (t == artefact_golden_sign) {
        game->message2(text::golden_sign);
        artefact.hold(golden_sign_slot.x, golden_sign_slot.y);
        game->artefact_goldsign = true;
    }
}

}  // namespace hk
