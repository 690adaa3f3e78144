/*
 * Opens a menu at the anvil in which the hero spends gems on repairing or improving the armour he
 * wears. The anvil checks that no enemy is near and that armour is worn, takes the controls from
 * the hero and creates the menu, which reads the keys itself. On creation the menu saves the gems
 * and armour points; upgrades change the run and the armour at once, and a reset writes the saved
 * values back. close returns the controls, and on_destroy lets the run's music return.
 */
#include "hero/forge/forge.hpp"

#include <fmt/format.h>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/enemy.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/feats.hpp"
#include "foundation/texts.hpp"
#include "hero/features/features.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"

namespace hk {

namespace {
constexpr int text_no_armor = 75;
constexpr int text_evil_near = 71;
constexpr int text_select = 68, text_reset = 69, text_quit = 70;
constexpr int text_durability = 76, text_defence = 65, text_skill = 66, text_speed = 67;
constexpr int row_select = 0, row_reset = 1, row_quit = 2;
constexpr int row_durability = 1, row_dexterity = 2, row_speed = 3;
constexpr double rows_y[3] = {152, 176, 200};
constexpr double points_x = 180, point_step = 8;
constexpr int forge_depth = -100000;  // over the room and the HUD

// Gives the armour only if the flag says it is worn, the instance still exists and it really is an
// o_armor; the last test is what makes the cast below valid. Otherwise null.
o_armor* worn(const o_game& game) {
    Object* armour = game.armor_instance.get();
    if (game.armor_wearing != 1 || !armour || !armour->kind().is_a(o_armor::kind_info())) return nullptr;
    return static_cast<o_armor*>(armour);
}
}  // namespace

// ---- Anvil ------------------------------------------------------------------------------------

o_anvil::o_anvil() : touch_hero{this, &o_anvil::on_hero} {}

void o_anvil::on_create() {
    sprite = dice().below(2) == 0 ? s_anvil : s_anvil2;
    image_speed = 0.1;
    o_justobjects::on_create();
    depth = static_cast<int>(-y - 16);
}

// Bypasses o_justobjects::draw, so the anvil does not flicker.
void o_anvil::draw(rt::Painter& painter) {
    painter.sprite(sprite, image_index, x, y);
}

void o_anvil::on_hero(o_hero& hero) {
    if (!hero_presses_c(*this, hero)) return;
    o_game* game = find<o_game>();
    if (!game) return;
    // The minotaurs counter covers those still on their way, which are not yet enemies in the
    // room.
    if (world().exists<o_enemy>() || game->minotaurs != 0) {
        game->message2(text_evil_near);
        return;
    }
    if (!worn(*game)) {
        game->message2(text_no_armor);
        return;
    }
    // A second menu would save the already changed gems and points as its own starting values.
    if (world().exists<o_anvil_menu>()) return;
    hero.no_controls = 1;
    create<o_anvil_menu>(0, 0);
}

// ---- Forge menu -------------------------------------------------------------------------------

void o_anvil_menu::on_create() {
    o_game* game = find<o_game>();
    o_hero* hero = find<o_hero>();
    sprite = s_forge;
    image_speed = 0;
    // Classes count from 1 and frames from 0, so class 1 shows frame 0.
    image_index = hero ? hero->hero_class - 1 : 0;
    depth = forge_depth;
    if (game) {
        // The watchdog rests until the forge closes: a track started just before would have its
        // timer turn it back on over the forge's music.
        game->bgm_check_if_playing = 0;
        game->music_watchdog.stop();
    }
    music_stop_all(world());
    music_play_loop(world(), music_forge, true);
    mode = 0;
    index = 0;
    if (!game) return;
    // These copies are what reset restores, so they are taken before any gem can be spent.
    gems = game->gems;
    if (o_armor* a = worn(*game)) {
        armor = *a;
        points_base_armor = a->armor;
        points_base_armor_max = a->max_armor;
        points_base_durability = a->points_durability;
        points_base_dexterity = a->points_dexterity;
        points_base_speed = a->points_speed;
    }
}

void o_anvil_menu::step() {
    o_armor* a = armor.get();
    // Damaged armour can only be repaired; the three upgrade rows open once it is whole. Worked
    // out anew each step, so the last repair opens them on the next one.
    armor_can_upgrade = a && a->armor == a->max_armor;
    rt::World& w = world();
    bool pa = get_control_pressed(w, Control::a), pb = get_control_pressed(w, Control::b);
    bool up = get_control_pressed(w, Control::up), down = get_control_pressed(w, Control::down);
    if (mode == 0)
        main_menu(pa, pb, up, down);
    else
        upgrade_menu(pa, pb, up, down);
}

void o_anvil_menu::main_menu(bool a, bool b, bool up, bool down) {
    if (up) index -= 1;
    if (down) index += 1;
    // Wraps both ways: up from 0 gives -1 and then 2, down from 2 gives 3 and then 0.
    index = (index % 3 + 3) % 3;
    if (b) {
        if (index == row_quit) {
            close();
            return;
        }
        // The first press of b only moves to QUIT and a second one closes. If a is pressed in the
        // same step, the code below closes the forge at once.
        index = row_quit;
    }
    if (!a) return;
    if (index == row_select) {
        mode = 1;
        // Row 0 is no choice in the upgrade menu; upgrade_menu turns it into row 1 on its next
        // step.
        index = 0;
    } else if (index == row_reset) {
        reset();
    } else {
        close();
    }
}

void o_anvil_menu::upgrade_menu(bool a, bool b, bool up, bool down) {
    int move = (down ? 1 : 0) - (up ? 1 : 0);
    // Adding 4 keeps the sum positive. Up from row 1 lands on 0 and is sent on to 3; down from row
    // 3 lands on 0 and is sent on to 1.
    index = (index + move + 4) % 4;
    if (armor_can_upgrade) {
        // Row 0 is the heading of the rows, never a choice.
        if (index == 0) index = move < 0 ? row_speed : row_durability;
    } else {
        index = row_durability;  // only the repair
    }
    if (a) upgrade();
    if (b) {
        mode = 0;
        index = 0;
    }
}

void o_anvil_menu::upgrade() {
    o_game* game = find<o_game>();
    o_armor* a = armor.get();
    // Without a gem, or with the armour no longer worn, the press does nothing and makes no sound.
    if (!game || !a || game->gems < 1 || !worn(*game)) return;
    bool changed = false;
    if (index == row_durability) {
        // Repair comes first: one gem restores one point until the armour is whole.
        if (a->armor < a->max_armor) {
            a->armor += 1;
            changed = true;
        } else if (a->points_durability < a->max_armor_real) {
            // Armour and maximum rise together, so the armour stays whole and the upgrade rows
            // stay open. With max_armor_real 4 and no points yet, 4 of 4 becomes 5 of 5. The
            // points stop at max_armor_real.
            a->points_durability += 1;
            a->armor += 1;
            a->max_armor = a->max_armor_real + a->points_durability;
            changed = true;
        }
    } else if (index == row_dexterity && a->points_dexterity < a->max_armor_real) {
        a->points_dexterity += 1;
        changed = true;
    } else if (index == row_speed && a->points_speed < a->max_armor_real) {
        a->points_speed += 1;
        changed = true;
    }
    // A row already at its limit costs nothing; the gem is taken only after a change.
    if (!changed) {
        sound_vplay(world(), snd_fake);
        return;
    }
    game->gems -= 1;
    sound_vplay(world(), snd_artefact);
    // Repairs count here as well as upgrades.
    if (Feats* feats = globals().feats) feats->counters.upgrade_armor += 1;
}

// Takes back everything bought since the forge opened and leaves the menu open. The maximum is
// restored along with the durability points it is computed from.
void o_anvil_menu::reset() {
    o_game* game = find<o_game>();
    if (!game) return;
    game->gems = gems;
    if (o_armor* a = armor.get()) {
        a->armor = points_base_armor;
        a->max_armor = points_base_armor_max;
        a->points_durability = static_cast<int>(points_base_durability);
        a->points_dexterity = static_cast<int>(points_base_dexterity);
        a->points_speed = static_cast<int>(points_base_speed);
    }
}

void o_anvil_menu::close() {
    // A hero who died at the anvil stays out of the player's hands.
    if (o_hero* hero = find<o_hero>(); hero && hero->hp > 0) hero->no_controls = 0;
    // The music is left to on_destroy, so it also returns when the menu is destroyed without
    // close.
    destroy();
}

void o_anvil_menu::on_destroy() {
    music_stop_all(world());
    if (o_game* game = find<o_game>()) game->bgm_check_if_playing = 1;
}

void o_anvil_menu::draw(rt::Painter& painter) {
    const Globals& g = globals();
    rt::World& w = world();
    rt::Colour before = painter.colour;
    painter.sprite(sprite, image_index, 0, 0);
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    const int rows[3] = {text_select, text_reset, text_quit};
    for (int i = 0; i < 3; ++i) {
        painter.colour = mode == 0 && index == i ? g.cn_white : g.cn_gray;
        locale_render(w, rows[i], 0, rows_y[i]);
    }
    painter.sprite(s_armor_points, 0, 8, 136);
    painter.colour = g.cn_gray;
    painter.font = g.sprite_font;
    o_game* game = find<o_game>();
    painter.text(16, 136, fmt::format("{}", static_cast<long long>(game ? game->gems : 0)));
    o_armor* a = armor.get();
    if (a && game && worn(*game)) {
        painter.sprite(a->sprite, a->image_index, 136, 56);
        // Draws shown marks in a row, the first filled of them with frame 0 and the rest with
        // frame 1: 5 and 3 give three full and two empty.
        auto points = [&](double y, double shown, double filled) {
            for (int i = 0; i < static_cast<int>(shown); ++i)
                painter.sprite(s_armor_points, i < filled ? 0 : 1, points_x + point_step * i, y);
        };
        // Damaged armour shows one row, its current points out of the maximum, in place of the
        // three upgrade rows.
        if (!armor_can_upgrade) {
            locale_render(w, text_durability, 82, rows_y[0]);
            points(rows_y[0], a->max_armor, a->armor);
        } else {
            locale_render(w, text_defence, 100, rows_y[0]);
            locale_render(w, text_skill, 100, rows_y[1]);
            locale_render(w, text_speed, 100, rows_y[2]);
            points(rows_y[0], a->max_armor_real, a->points_durability);
            points(rows_y[1], a->max_armor_real, a->points_dexterity);
            points(rows_y[2], a->max_armor_real, a->points_speed);
        }
    }
    if (mode == 1) {
        painter.colour = g.cn_white;
        painter.font = g.sprite_font;
        // Rows lie 24 px apart as in rows_y, so index 1 to 3 puts the mark at 152, 176 or 200.
        painter.text(172, rows_y[0] + 24 * (index - 1), ">");
    }
    painter.colour = before;
}

}  // namespace hk
