// What enemies meet in a room: the hero's attacks, the hazards and obstacles, portals; and what
// they leave: blood, coins and loot.

#include <cmath>

#include "assets/sprites.hpp"
#include "castle/map.hpp"
#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/gargoyles.hpp"
#include "enemies/ranged/ranged.hpp"
#include "enemies/roster.hpp"
#include "enemies/status.hpp"
#include "enemies/villain/villain.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
// Push of a plain attack; a gauntlet adds its share of its own speed, so one at speed 4 pushes
// with 1.25 + 0.6 * 4 = 3.65.
constexpr double attack_push = 1.25;
constexpr double gauntlet_push_share = 0.6;
constexpr double bubble_push = 1;
constexpr double shove = 0.5;
constexpr double hot_zone_side = 12;

struct Coin {
    int value;
    rt::Sprite picture;
};
// Largest first and ending in 1, so that enemy_drop_money can pay out any whole amount with
// nothing left over.
constexpr std::array<Coin, 4> coins{{{100, s_money100}, {20, s_money20}, {5, s_money5}, {1, s_money1}}};
}  // namespace

// Each touch is told what to look for only by its handler's parameter type. The initialisers
// follow the declaration order in the class, which is the order C++ builds the members in.
o_enemy::o_enemy()
    : touch_enemy(this, &o_enemy::on_enemy),
      touch_attack(this, &o_enemy::on_attack),
      touch_bubble(this, &o_enemy::on_bubble),
      touch_ball(this, &o_enemy::on_ball),
      touch_spikes(this, &o_enemy::on_spikes),
      touch_knives(this, &o_enemy::on_knives),
      touch_block(this, &o_enemy::on_block),
      touch_water(this, &o_enemy::on_water),
      touch_obstacle(this, &o_enemy::on_obstacle),
      touch_portal(this, &o_enemy::on_portal) {}

// ---- The hero's attacks ---------------------------------------------------------------------

void o_enemy::on_attack(o_attack& attack) {
    bool gauntlet = dynamic_cast<o_attack_gauntlet*>(&attack) != nullptr;
    double push = attack_push + (gauntlet ? gauntlet_push_share * attack.speed() : 0);
    hurt_by_hero(attack, attack.dmg, gauntlet, push);
    // The hit itself may have removed the attack, so only one still alive is told that it struck.
    if (attack.alive()) attack.struck();
}

o_e_at_golem_stone::o_e_at_golem_stone() : touch_attack(this, &o_e_at_golem_stone::on_attack) {}
o_boss1::o_boss1() : touch_attack(this, &o_boss1::on_attack) {}
o_e_at_bladepage::o_e_at_bladepage()
    : touch_hero(this, &o_e_at_bladepage::on_hero), touch_attack(this, &o_e_at_bladepage::on_attack) {}

void o_e_at_golem_stone::on_attack(o_attack& attack) {
    // A spear or claw outlives the stone but carries no damage to whatever it touches next; other
    // attacks end here. The stone breaks either way.
    if (dynamic_cast<o_attack_spear*>(&attack) || dynamic_cast<o_attack_claw*>(&attack)) {
        attack.dmg = 0;
        if (auto* spear = dynamic_cast<o_attack_spear*>(&attack)) spear->type = 1;
    } else {
        attack.destroy();
    }
    destroy();
}

void o_boss1::on_attack(o_attack&) {
    wake();
}

void o_e_at_bladepage::on_attack(o_attack& attack) {
    // The shield spares only the page: the attack is used up with or without it.
    attack.destroy();
    if (!shield) destroy();
}

// ---- Hazards --------------------------------------------------------------------------------

void o_enemy::trap_hit(const rt::Instance& trap) {
    // Cleared before the hit, so that the damage is dealt with the flag already down.
    killed_by_player = false;
    // Its own speed: a hazard put in its place each frame, as the chain ball and a trembling
    // knife are, is at rest and knocks nothing back.
    take_hazard_hit(trap, trap.speed());
    // Has to follow the hit, since it deals with touches that killed.
    count_knife_kill();
}

void o_enemy::on_ball(o_ball& ball) {
    trap_hit(ball);
}

void o_enemy::on_knives(o_knives& knives) {
    trap_hit(knives);
}

void o_enemy::on_spikes(o_spikes& spikes) {
    killed_by_player = false;
    // Only the last picture counts as raised: with 5 pictures, an `image_index` of 3.5 is still
    // harmless and 4 hurts. Flyers are spared even then.
    bool raised = spikes.image_index >= spikes.frame_count() - 1;
    if (!flying && raised) take_hazard_hit(spikes, 0);
    count_knife_kill();
}

void o_enemy::on_water(o_water& water) {
    bool lava = water.sprite == s_water;
    bool salamander = dynamic_cast<o_e_salamander*>(this) != nullptr;
    if (lava) killed_by_player = false;
    // Measured between the two origins, not the boxes: water at (100, 100) reaches enemies with x
    // from 88 to 112 and y from 88 to 100.
    bool in_zone = std::abs(x - water.x) <= hot_zone_side && y >= water.y - hot_zone_side && y <= water.y;
    if (!in_zone) return;
    // Lava burns walkers other than the salamander; any other water picture hurts the salamander
    // alone.
    if (lava && !flying && !salamander) {
        create<o_spark>(x + dice().between(0, 16), y + 16);
        take_hazard_hit(water, 0);
    } else if (!lava && salamander) {
        take_hazard_hit(water, 0);
    }
}

void o_enemy::on_bubble(o_bubble& bubble) {
    // A bubble only pushes; no damage rule is called.
    flinch_collide(*this, bubble, bubble_push);
}

// ---- Pushing --------------------------------------------------------------------------------

void o_enemy::on_block(o_block& block) {
    // The block gives way on both axes at once, away from the enemy. Equal coordinates take the
    // negative branch, so a touched block moves even then.
    block.x += x < block.x ? shove : -shove;
    block.y += y < block.y ? shove : -shove;
}

void o_enemy::on_obstacle(o_unpassable& obstacle) {
    if (dynamic_cast<o_e_ghost*>(this)) return;
    if (flying && obstacle.flying_passable) return;
    // Centres are compared here, so that an obstacle of another size than the enemy is still
    // pushed towards the side it lies on.
    rt::Vec2 mine = centre(), theirs = obstacle.centre();
    obstacle.x += mine.x < theirs.x ? shove : -shove;
    obstacle.y += mine.y < theirs.y ? shove : -shove;
}

// ---- What enemies leave ---------------------------------------------------------------------

void o_enemy::bleed() {
    for (int i = 0; i < 2; ++i) {
        o_blood& drop = create<o_blood>(x + 8, y + 8);
        drop.image_blend = blood_color;
        // Reads `hp` as the hit left it, so bleed has to be called after the damage is taken off.
        if (i == 1 && hp <= 0) drop.sprite = s_squirt2;
    }
}

void o_enemy::star_flash() {
    create<o_fx_star>(x, y).sprite = s_star_orange;
}

void o_enemy::drop_loot(int object_number) {
    jumpout(world(), x, y, object_number);
}

void enemy_drop_money(rt::World& world, rt::Vec2 at, double amount) {
    // Fractions are dropped and a negative amount pays nothing. 137 becomes one coin of 100, one
    // of 20, three of 5 and two of 1.
    int left = static_cast<int>(std::max(0.0, amount));
    for (const Coin& coin : coins) {
        for (int n = left / coin.value; n > 0; --n) {
            o_money& m = world.create<o_money>(at);
            m.money = coin.value;
            m.sprite = coin.picture;
        }
        left %= coin.value;
    }
}

void o_e_at_golem_stone::leave_chips() {
    for (int i = 0; i < 2; ++i) create<o_stone_fx>(box_centre());
}

// Returns null without a game, or when what was created is not an enemy, so the caller has to
// check.
o_enemy* o_e_polymorph::take_a_form() {
    o_game* g = game();
    if (!g) return nullptr;
    return dynamic_cast<o_enemy*>(enemy_create_ext(*g, 0, x, y, objnum::polymorph));
}

double o_e_doppel::worn_armour() const {
    o_game* g = game();
    if (!g) return 0;
    // An empty slot or an instance of another kind fails the cast and counts as no armour.
    if (auto* armour = dynamic_cast<o_armor*>(g->armor_instance.get())) return armour->armor;
    return 0;
}

void o_e_at_fireball::burst_into_fire(rt::Vec2 at) {
    create<o_fire_out>(at);
}

void o_garg_stand::create_stone_chip() {
    create<o_stone_fx>(x + 8, y + 8);
}

void o_garg_stand::create_puff() {
    create<o_puff>(x + 8, y + 8).depth = depth - 1;
}

void o_e_at_punch::create_puff() {
    create<o_puff>(x, y);
}

void o_boss_super::create_chest() {
    create<o_chest>(x, y);
}

void show_status(o_game& game, int text_id) {
    game.message2(text_id);
}

void o_fb_before_phase2::remove_map() {
    for (o_map& m : each<o_map>()) m.destroy();
}

}  // namespace hk
