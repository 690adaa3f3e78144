/*
 * Drives the player's figure: walking, facing, damage, death, petrifaction, and the pull on coins
 * and gems. In step(), flinching, mana regrowth and the choice of sprite come first, then nothing
 * more happens without control and a run object. After that, timed abilities, the hit countdown
 * and the death check come before the figures derived from armour and artefacts, and movement and
 * attacks come last because they use those figures. The contact handlers hurt, push or slow him
 * between those steps; the hit counter they share with step() keeps one touch from wounding him on
 * successive frames.
 */
#include "hero/hero.hpp"

#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "castle/start_thunder.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/enemy.hpp"
#include "enemies/ranged/ranged.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/feats.hpp"
#include "foundation/screen_calls.hpp"
#include "foundation/video.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/effects/effects.hpp"
#include "hero/families.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"

namespace hk {

namespace {
// Pictures per step: at 0.1 a walking picture lasts ten steps, and the cycle of four takes forty.
constexpr double walk_rate = 0.1;
constexpr int attack_cooldown = 20;
constexpr int mana_regen_frames = 1000;
constexpr int bookstuck_frames = 1800;
constexpr int weakness_every = 3600;
constexpr int hit_frames = 60, hit_frames_stamina = 120;
constexpr double faster_than_wind = 0.5;
constexpr rt::Vec2 ability_slot{240, 104};
constexpr rt::Vec2 armour_hit_at{240, 75};
constexpr int golden_sign_type = 12;
constexpr double hud_x = 200;
constexpr double dash_streak_rate = 0.2;
constexpr double work_reach = 4;  // how near his centre must come to the box of what he works
}  // namespace

// The class is clamped to 1..6, so the unset class -1 gives the warrior's sheet instead of reading
// outside the table.
rt::Sprite hero_sprite(int hero_class, bool petrified) {
    static const std::array<std::array<rt::Sprite, 2>, 6> sheets{{
        {s_hero_warrior, s_hero_warrior_stone},
        {s_hero_archer, s_hero_archer_stone},
        {s_hero_mage, s_hero_mage_stone},
        {s_hero_champion, s_hero_champion_stone},
        {s_hero_rogue, s_hero_rogue_stone},
        {s_hero_shamanesse, s_hero_shamanesse_stone},
    }};
    return sheets[static_cast<std::size_t>(std::clamp(hero_class, 1, 6) - 1)][petrified ? 1 : 0];
}

// Null when the slot is empty or holds an object of another kind, so callers must test the result.
o_armor* worn_armour(o_game& game) {
    return dynamic_cast<o_armor*>(game.armor_instance.get());
}
o_shield* held_shield(o_game& game) {
    return dynamic_cast<o_shield*>(game.shield_instance.get());
}

o_hero::o_hero()
    : gem_touch(this, &o_hero::touch_gem),
      shield_touch(this, &o_hero::touch_shield),
      armour_touch(this, &o_hero::touch_armor),
      mana_touch(this, &o_hero::touch_mana),
      health_touch(this, &o_hero::touch_health),
      money_touch(this, &o_hero::touch_money),
      fake_touch(this, &o_hero::touch_fake),
      artefact_touch(this, &o_hero::touch_artefact),
      orb_touch(this, &o_hero::touch_orb),
      damager_touch(this, &o_hero::touch_damager),
      obstacle_touch(this, &o_hero::touch_obstacle),
      enemy_touch(this, &o_hero::touch_enemy),
      water_touch(this, &o_hero::touch_water),
      ice_touch(this, &o_hero::touch_ice),
      bubble_touch(this, &o_hero::touch_bubble),
      block_touch(this, &o_hero::touch_block),
      web_touch(this, &o_hero::touch_web) {}

void o_hero::on_create() {
    flinch_init();
    visible = false;
    sprite = s_hero_warrior;
    image_speed = 0;
    image_index = 4 * dir;
    walk_diagonal = globals().settings.square_movements == 1 ? 0 : 1;
    // Class figures are filled in by timer for a new run; in a loaded game set_up_class() would
    // overwrite the hit points and mana with full ones.
    if (!globals().game_loaded) class_setup.start(1);
}

// Sets the current, maximum and "real" figures together. The real ones are the base from which
// step() works out mp_max and spd again, so a lasting change to those two belongs in mp_max_real
// or spd_real.
void o_hero::set_up_class() {
    const ClassFigures& f = figures_of(hero_class);
    hp = hp_max = hp_max_real = f.hp;
    mp = mp_max = mp_max_real = f.mp;
    spd = spd_real = f.spd;
    cd = cd_max = attack_cooldown;
}

bool o_hero::place_free(double at_x, double at_y) {
    rt::Box there = box_at(at_x, at_y);
    return !world().solid_meeting(there, this) && !world().meeting<o_unpassable>(there, this);
}

bool o_hero::works(const rt::Instance& feature) const {
    return !dead() && rt::distance_to_box(centre(), feature.box()) < work_reach &&
           get_control_pressed(world(), Control::c);
}

bool o_hero::dead() const {
    const o_game* game = world().find<o_game>();
    return hp <= 0 || (game && game->gameover != 0);
}

void o_hero::step_begin() {
    hp = std::max(hp, 0.0);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. This also trims mana left over when mp_max has shrunk; hit points get their upper
    // limit later, in step().
    mp = std::clamp(mp, 0.0, std::max(mp_max, 0.0));
}

void o_hero::step() {
    o_game* game = find<o_game>();
    stay_in_room(*this);
    flinch_step(*this);
    if (!(game && holds(*game, Ability::lethargy))) {
        mp_regen += 1;
        // The counter must pass 1000, so a point comes on the 1001st step. This stands above the
        // control test, so mana also grows while the controls are off.
        if (mp_regen > mana_regen_frames) {
            mp += 1;
            mp_regen = 0;
        }
    }
    if (hero_class != -1) sprite = hero_sprite(hero_class, stoned > 0);
    // Below this line time stands still for him without control: hit and cd do not count down, and
    // death is not checked.
    if (no_controls == 1 || !game) return;

    // While the book holds him the charge is wiped and cd is set to 2 on each step. The countdown
    // below makes that 1, so it has not reached 0 when the attack methods run. After 1800 such
    // steps the ability is taken away.
    if (holds(*game, Ability::bookstuck)) {
        arrow_load = 0;
        knigolip += 1;
        cd = 2;
        if (knigolip >= bookstuck_frames) {
            for (int i = 0; i < 4; ++i) create<o_stone_fx>(ability_slot);
            sound_vplay(world(), snd_jester_get_hit);
            knigolip = 0;
            game->ability = no_ability;
        }
    }
    // Falls due when the whole part of playtime is a multiple of 3600, zero included. The test of
    // hit matters if playtime keeps the same whole value for several steps: the first blow sets
    // hit and holds off the next.
    if (holds(*game, Ability::weakness) && hit == 0 &&
        static_cast<long long>(globals().playtime) % weakness_every == 0)
        hurt(dmg);
    attack_class = hero_class;
    if (hero_class == static_cast<int>(HeroClass::shamaness)) place_pages();
    // Protection lasts no longer than one round: whatever grants it must set it again after this
    // line.
    ignore_damage = false;
    if (hit > 0) {
        hit -= 1;
        // The sine takes hit as radians, so he blinks in runs of about three steps: at 3 it is
        // positive and he is hidden, at 4 negative and he is shown. At 0 he is shown, so the
        // flicker ends visible.
        image_alpha = std::sin(static_cast<double>(hit)) > 0 ? 0 : 1;
    } else {
        image_alpha = 1;
    }
    depth = static_cast<int>(-y);
    // True means the golden sign has just revived him, and the rest of the step is skipped. After
    // a real death the step goes on, but with visible false he neither walks nor attacks.
    if (death_check()) return;
    hp = std::min(hp, hp_max);
    if (cd > 0) cd -= 1;

    // Speed and maximum mana are rebuilt from their real values on each step, so bonuses do not
    // pile up and vanish with their source. A guardsman with artefact 2 and armour of 2 speed
    // points gets 1.1 + 0.5 + 0.2 = 1.8.
    spd_bonus = game->artefact[2] != 0 ? faster_than_wind : 0;
    o_armor* armour = worn_armour(*game);
    mp_max =
        mp_max_real + (armour ? armour->points_dexterity : 0) + (holds(*game, Ability::second_wind) ? 3 : 0);
    spd = spd_real + spd_bonus + 0.1 * (armour ? armour->points_speed : 0);

    if (stoned > 0) {
        // Stone ends the step here: no magnet, no walking, no attacks, and an open shop is not
        // closed.
        stone_state();
        return;
    }
    item_magnet();
    if (visible) {
        if (hero_class == static_cast<int>(HeroClass::guardsman) && !exists_spear()) dir_lock = -1;
        if (dash == 0) {
            face_and_animate();
            attack_press();
            attack_hold();
            attack_release();
        } else {
            dash_step();
        }
    }
    if (game->shopmode != ShopMode::none && !touches_shopkeeper()) game->shopmode = ShopMode::none;
}

// ---- Damage and death -----------------------------------------------------------------------

void o_hero::hurt(double damage) {
    // This method does not look at hit itself; the callers in this code test for zero before they
    // call it.
    if (ignore_damage) return;
    FeatCounters* feats = globals().feats ? &globals().feats->counters : nullptr;
    // Counted before the test for death and before the shield and armour, so it holds the full
    // damage dealt, not the hit points lost.
    if (feats) feats->hero_acc_damage += damage;
    if (hp <= 0) return;
    if (feats) {
        feats->take_damage = 1;
        feats->no_damage_room_clear = 2;
    }
    o_game* game = find<o_game>();
    // Set before the shield and armour are asked, so a blow they absorb also gives him the pause
    // before the next one.
    hit = game && holds(*game, Ability::stamina) ? hit_frames_stamina : hit_frames;
    if (hp_shield > 0) {
        sound_vplay(world(), snd_hero_hit_shield);
        // Damage beyond what the shield has left is not passed on: 3 damage against 1 point leaves
        // -2 here and the hit points untouched. The armour below works the same way.
        hp_shield -= damage;
        o_shield* shield = game ? held_shield(*game) : nullptr;
        if (shield) shield->hp -= 1;
        if (hp_shield <= 0 && shield) shield->destroy();
        return;
    }
    if (o_armor* armour = game ? worn_armour(*game) : nullptr; armour && armour->armor > 0) {
        armour->armor -= damage;
        sound_vplay(world(), snd_hero_hit_shield);
        create<o_stone_fx>(armour_hit_at);
        return;
    }
    // With artefact 3 a wound costs exactly 1, whatever the damage. It applies just to blows that
    // reach the hit points; shield and armour lose the full figure.
    double loss = game && game->artefact[3] != 0 ? 1 : damage;
    if (globals().godmode != 1) hp -= loss;
    sound_vplay(world(), snd_hero_hit);
    create<o_blood>(centre());
}

// Returns true for a revival, not for a death. The tests of visible and gameover let a death run
// once, since die() changes both.
bool o_hero::death_check() {
    o_game* game = find<o_game>();
    if (!(hp <= 0 && visible && game && game->gameover == 0)) return false;
    if (game->artefact_goldsign) {
        game->artefact_goldsign = false;
        // Takes away the sign's picture on the right of the screen, past x 200; an artefact of the
        // same type further left stays.
        for (o_artefact& a : each<o_artefact>())
            if (a.type == golden_sign_type && a.x > hud_x) a.destroy();
        hp = hp_max;
        sound_vplay(world(), snd_thunder);
        create<o_start_thunder>(centre()).image_speed = o_start_thunder::other_speed;
        return true;
    }
    die(*game);
    return false;
}

void o_hero::die(o_game& game) {
    Globals& g = globals();
    close_forge();
    if (g.screen_calls) g.screen_calls->announce_death(world());
    visible = false;
    leave_corpse();
    g.last_death.hero_class = hero_class;
    g.last_death.gold = game.money;
    g.last_death.x = game.xx;
    g.last_death.y = game.yy;
    g.last_death.z = game.zz;
    game.gameover = 1;
}

// ---- Contacts that hurt -----------------------------------------------------------------------

void o_hero::touch_damager(o_dangerous_damager& damager) {
    if (hit == 0) hurt(damager.dmg);
}

void o_hero::touch_obstacle(o_unpassable& obstacle) {
    // Walking never steps into one; a push, a slide or a moving obstacle brings them together.
    rt::Vec2 mine = centre(), its{obstacle.x + 8, obstacle.y + 8};
    // It is the obstacle that gives way, half a pixel on both axes, away from his centre. With
    // equal centres it goes left and up.
    obstacle.x += mine.x < its.x ? 0.5 : -0.5;
    obstacle.y += mine.y < its.y ? 0.5 : -0.5;
}

void o_hero::touch_enemy(o_enemy& enemy) {
    // Comes before the test of ignore_damage, so a perfect dash strikes with the claw even while
    // he cannot be hurt.
    if (dash_perfect) create<o_attack_claw>(centre());
    if (ignore_damage) return;
    // The wolf does no harm by touch during its own dash. The cast relies on the kind test before
    // it.
    if (enemy.kind().is_a(o_boss1wolf::kind_info()) && static_cast<o_boss_super&>(enemy).dash) return;
    if (hit == 0 && visible && hp > 0 && enemy.damaging != 0) hurt(enemy.dmg);
}

void o_hero::touch_water(o_water& water) {
    if (water.sprite == s_water_actual) return;
    o_game* game = find<o_game>();
    if (game && holds(*game, Ability::hover_boots)) return;
    if (dice().between(0, 3) == 0) create<o_spark>(x + dice().real(16), y + 16);
    // Touching lava throws sparks, but it burns him just in this narrower zone. For lava at 100,
    // 100 his x must lie in 88..112 and his y in 88..100.
    bool hot = water.y - 12 <= y && y <= water.y && water.x - 12 <= x && x <= water.x + 12;
    if (hit == 0 && hot) {
        create<o_fire_out>(x + 12, y + 12);
        hurt(water.dmg);
    }
}

void o_hero::touch_ice(o_ice_tile&) {
    // He slides on at a quarter of his speed the way he last went.
    flinch_speed = spd / 4;
    flinch_direction = direction_from_previous(*this);
}

void o_hero::touch_bubble(o_bubble& bubble) {
    flinch_collide(*this, bubble, 2);
}

void o_hero::touch_block(o_block& block) {
    block.x += x < block.x ? 0.5 : -0.5;
    block.y += y < block.y ? 0.5 : -0.5;
}

void o_hero::touch_web(o_e_at_web& web) {
    o_game* game = find<o_game>();
    if (game && holds(*game, Ability::haste)) return;
    web.destroy();
    slow = 1;
    // Three to five seconds at 60 steps a second, 180 to 300 steps; end_slow() then restores his
    // pace.
    web_slow.start((3 + dice().real(2)) * 60);
}

// ---- Drawing -----------------------------------------------------------------------------------

void o_hero::draw(rt::Painter& painter) {
    if (!visible) return;
    if (shadow) painter.sprite(s_shadow16, 0, x, y);
    flicker_draw(*this, painter);
    if (slow == 1) painter.sprite(s_e_at_web, 1, x, y);
    if (dash == 1) {
        painter.sprite_ext(s_dash_wolf, dash_frame, x + 8, y + 8, 1, 1, dir2 * 45.0, rt::white, 1);
        dash_frame += dash_streak_rate;
    }
}

// ---- Movement ------------------------------------------------------------------------------------

void o_hero::face_and_animate() {
    rt::World& w = world();
    auto held = [&](Control c) { return get_control_current(w, c); };
    auto pressed = [&](Control c) { return get_control_pressed(w, c); };
    bool right = held(Control::right), up = held(Control::up), left = held(Control::left),
         down = held(Control::down);

    // With several keys held the later line wins: down beats left, left beats up, up beats right.
    if (right) dir = facing_right;
    if (up) dir = facing_up;
    if (left) dir = facing_left;
    if (down) dir = facing_down;

    auto stand = [&] {
        anim_frame_delta = 0;
        anim_frame = 0;
        walk_started = 0;
    };
    if ((left && right && !up && !down) || (up && down && !left && !right)) stand();
    // While he is not yet walking, or in four-way movement, a key pressed on this very frame
    // overrides the order above; of two pressed together, the first in this list counts.
    if (walk_started == 0 || walk_diagonal == 0) {
        struct First {
            Control control;
            int facing;
        };
        for (First f : {First{Control::left, facing_left},
                        {Control::right, facing_right},
                        {Control::up, facing_up},
                        {Control::down, facing_down}}) {
            if (pressed(f.control)) {
                dir = f.facing;
                walk_started = 1;
                break;
            }
        }
    }
    if (walk_diagonal == 0) {
        auto control_of = [](int facing) {
            // Indexed by Facing, so the order must match that enum.
            static constexpr std::array<Control, 4> controls{Control::right, Control::up, Control::left,
                                                             Control::down};
            return controls[static_cast<std::size_t>(facing)];
        };
        if (get_control_released(w, control_of(dir))) stand();
    }
    // This must come before the picture is chosen: in diagonal movement walk() leaves a walking
    // rate behind even with no key held, and stand() clears it here so that he shows his still
    // picture.
    if (!(right || up || left || down)) stand();

    anim_frame += anim_frame_delta;
    if (anim_frame >= 4) anim_frame = 0;
    int shown = dir_lock >= 0 ? dir_lock : dir;
    // The sheet holds four walking pictures per facing, then four stills. Facing down (3) with
    // anim_frame at 2.3 gives picture 12 + 2 = 14, and standing gives 19. dir_lock turns the
    // picture alone; he still walks by the keys.
    image_index = anim_frame_delta == 0 ? 16 + shown : 4 * shown + std::floor(anim_frame);
    walk();
}

void o_hero::walk() {
    rt::World& w = world();
    auto held = [&](Control c) { return get_control_current(w, c); };
    // 1 at normal pace and 0.5 while slow is 1; it scales both the step and the leg movement.
    const double f = (2.0 - slow) / 2.0;
    bool right = held(Control::right), up = held(Control::up), left = held(Control::left),
         down = held(Control::down);
    // Each axis is tested by itself, y from the x just reached, so he slides along a wall instead
    // of sticking to it. Both axes use the full speed, so a diagonal covers about 1.4 times the
    // distance. Opposite keys cancel to zero.
    if (walk_diagonal == 1) {
        double dx = 0, dy = 0;
        if (left || right)
            dx = spd * ((right ? 1 : 0) - (left ? 1 : 0)) * f;
        else
            anim_frame_delta = 0;
        if (place_free(x + dx, y)) {
            x += dx;
            anim_frame_delta = walk_rate * f;
        }
        if (up || down)
            dy = spd * ((down ? 1 : 0) - (up ? 1 : 0)) * f;
        else
            anim_frame_delta = walk_rate * f;
        if (place_free(x, y + dy)) {
            y += dy;
            anim_frame_delta = walk_rate * f;
        }
        return;
    }
    if (!(right || up || left || down)) return;
    // One of the two moves is zero here, as dir names a single axis. Its test still passes when he
    // is blocked on the other, so his legs keep moving against a wall.
    double dx = dir == facing_right ? spd * f : dir == facing_left ? -spd * f : 0;
    if (place_free(x + dx, y)) {
        x += dx;
        anim_frame_delta = walk_rate * f;
    }
    double dy = dir == facing_down ? spd * f : dir == facing_up ? -spd * f : 0;
    if (place_free(x, y + dy)) {
        y += dy;
        anim_frame_delta = walk_rate * f;
    }
}

void o_hero::stone_state() {
    rt::World& w = world();
    bool any = false;
    for (Control c :
         {Control::a, Control::b, Control::c, Control::left, Control::right, Control::up, Control::down})
        any = any || get_control_pressed(w, c);
    // Several keys pressed on one frame count once. From stoned 4 the presses move him +1, -1, +1,
    // -1, back to where he stood, with chips flying as the count reaches 2 and 0. An odd count
    // leaves him one pixel to the left.
    if (any) {
        x += stoned % 2 == 1 ? -1 : 1;
        stoned -= 1;
        if (stoned % 2 == 0) create<o_stone_fx>(centre());
    }
    if (stoned <= 0) {
        sound_vplay(w, snd_stone_break);
        stoned = 0;
        for (int i = 0; i < 4; ++i) create<o_stone_fx>(centre());
        create<o_puff>(centre()).depth = depth + 1;
    }
}

void o_hero::item_magnet() {
    o_game* game = find<o_game>();
    const double reach = game && game->artefact_bluefire ? 220 : 20;
    auto draw_in = [&](Object& thing, rt::Vec2 target) {
        rt::Vec2 at = thing.position();
        if (rt::point_distance(at, target) < reach) {
            double towards = rt::point_direction(at, target);
            // A thing at rest sets off straight for him; one already moving keeps its speed and is
            // turned by at most 6 degrees a step.
            if (thing.speed() == 0) {
                thing.set_motion(towards, 1);
            } else {
                double diff = rt::wrap_degrees(towards - thing.direction());
                // The difference is read as an angle from 0 to 360, below 180 meaning the shorter
                // turn is upwards. Heading 350 with the target at 20 gives 30, so the heading
                // grows by 6. Within 6 degrees it is left alone, which keeps it from wobbling
                // about the line.
                if (diff >= 6 && diff <= 354) thing.set_direction(thing.direction() + (diff < 180 ? 6 : -6));
            }
            thing.friction = 0;
        } else {
            // Out of reach, friction brings a drifting thing to rest again.
            thing.friction = 0.05;
        }
    };
    for (o_money& coin : each<o_money>())
        if (coin.visible) draw_in(coin, centre());
    for (o_gem& gem : each<o_gem>()) draw_in(gem, {x + 8, y + 12});
}

}  // namespace hk

namespace hk {

void o_hero::close_forge() {
    for (o_anvil_menu& menu : each<o_anvil_menu>()) menu.destroy();
}

void o_hero::leave_corpse() {
    // Corpse pictures follow the class numbers from zero: class 1 is picture 0, class 6 picture 5.
    create<o_hero_corpse>(x, y).image_index = hero_class - 1;
}

bool o_hero::touches_shopkeeper() {
    return world().meeting<o_shopkeeper>(box(), this) != nullptr;
}

}  // namespace hk
