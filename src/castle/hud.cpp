// The run screen around the room: the HUD column, the text strip and the covers of the room area.

#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "castle/status_layout.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/enemy.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/console.hpp"
#include "foundation/texts.hpp"
#include "foundation/video.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/families.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
constexpr rt::Colour bonus_red{252, 56, 0};
constexpr rt::Colour bonus_green{0, 184, 0};
constexpr rt::Colour refill_green{0, 184, 0};

constexpr int view_w = 256;
constexpr double room_area = 191;  // the room's picture ends here; the HUD column and the strip follow

// s_health frames
constexpr int pip_full = 0, pip_empty = 1, pip_lost = 2, pip_mana = 3;
constexpr int pips_per_row = 7;
constexpr rt::Vec2 pips_at{status_layout::pips_x, status_layout::hearts_y};
constexpr rt::Vec2 mana_at{status_layout::pips_x, status_layout::mana_y};

constexpr int ability_bookstuck = 12;
constexpr int ability_blindness = 13;
constexpr double bookstuck_frames = 1800;

constexpr int text_floor = 6;
constexpr int text_game_over = 7;
constexpr int most_money = 99999;
constexpr int most_gems = 99;
constexpr int status_wrap = status_layout::wrap_width;
constexpr int big_font_lift = status_layout::big_font_lift;
constexpr int japanese_lift = status_layout::japanese_lift;

constexpr int bar_row = 40;  // segments of one row; later hit points are laid over it again
constexpr int bar_rows = 3;
constexpr int text_fallen_champion = 53, text_fallen_bandit = 54, text_fallen_shamaness = 55,
              text_vornak = 146;

constexpr rt::Colour charge_red{194, 21, 18};
constexpr rt::Colour charge_orange{252, 144, 39};
constexpr rt::Colour charge_green{71, 208, 51};
constexpr int per_cent_glyph = 10;

// Slots fill a row from left to right, then drop 8 pixels. With seven to a row, slot 9 is at
// column 2 of the second row: origin.x + 16, origin.y + 8.
rt::Vec2 pip_slot(rt::Vec2 origin, int k) {
    return {origin.x + 8 * (k % pips_per_row), origin.y + 8 * (k / pips_per_row)};
}

/// A text's height in the painter's current font, "#" counting as a line break.
int text_height(const rt::Painter& painter, std::string_view text) {
    // Breaks are counted without any wrapping: "a#b" is two lines, and a trailing "#" adds a line
    // too. Only an empty text has height 0.
    if (text.empty()) return 0;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '#')) +
                      static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return lines * painter.line_height();
}

/// How far a text by id reaches down as the outlined drawing lays it out: its wrapped lines in the
/// language's font and spacing, a trailing empty line (the orb's numbers follow it) not counted.
int drawn_height(rt::Painter& painter, const Globals& g, const std::string& text, double width) {
    if (text.empty()) return 0;
    std::string broken = text;
    std::replace(broken.begin(), broken.end(), '#', '\n');
    // Wrapping measures with the painter's current font, so the language's font is put in for the
    // measuring and the caller's font is restored before returning.
    const rt::Font font = painter.font;
    painter.font = locale_font(g);
    std::vector<std::string> lines = painter.wrap(broken, width);
    // A language spacing of zero or less means the font's own line height. That height has to be
    // read while the language's font is still set, so this line cannot move below the restore.
    const double spacing = locale_line_spacing(g) > 0 ? locale_line_spacing(g) : painter.line_height();
    painter.font = font;
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return static_cast<int>(lines.size() * spacing);
}

// Works on its own copy, so the stored status text keeps its "#" marks.
std::string line_breaks(std::string text) {
    std::replace(text.begin(), text.end(), '#', '\n');
    return text;
}

}  // namespace

// ---- The status line ----------------------------------------------------------------------------

void o_game::message2(int id) {
    message2(id, std::string{});
}

void o_game::message2(int id, std::string extra) {
    show_debug_message(*this, locale_text(globals(), id));
    // Seconds times the current rate gives a count in frames. It is fixed at this moment: a
    // message begun in debug mode, where the rate is 999, gets status_seconds * 999, and a later
    // change of rate does not rescale it.
    status_time = status_seconds * world().frame_rate;
    // Clears the flag of an earlier two-part message, whose second text would otherwise appear
    // under this one.
    status_locale_draw2 = false;
    status_locale_id = id;
    status_extra_data = std::move(extra);
}

void o_game::message2(int id, std::string extra, int id2) {
    // Has to run first, because the shorter overload switches the second text off; the lines below
    // switch it on again.
    message2(id, std::move(extra));
    status_locale_id2 = id2;
    status_locale_draw2 = true;
}

void o_game::draw_status_line(rt::Painter& painter) {
    Globals& g = globals();
    // A shop or a game over hides the message without ending it: the texts and the time are left
    // as they are.
    if (status_time > 0 && shopmode == ShopMode::none && gameover == 0) {
        painter.colour = g.cn_white;
        const std::string& first = locale_text(g, status_locale_id);
        const std::string second = status_locale_draw2 ? locale_text(g, status_locale_id2) : std::string{};
        // The heights are counted in the sprite font and by line breaks alone; the layout raises a
        // text that the larger spacing of its language or its wrapping makes taller.
        status_layout::Parts parts;
        parts.counted = text_height(painter, first);
        parts.drawn = drawn_height(painter, g, first, status_wrap);
        parts.extra = text_height(painter, status_extra_data);
        parts.second = status_locale_draw2;
        parts.counted2 = text_height(painter, second);
        parts.drawn2 = drawn_height(painter, g, second, status_wrap);
        const status_layout::Tops at = status_layout::tops(parts, locale_is_big(g) ? big_font_lift : 0,
                                                           is_japanese(g) ? japanese_lift : 0);
        // The font is put back after each localized text, so the extra text between them is drawn
        // in the font that was set on entry.
        const rt::Font font = painter.font;
        locale_render_width(world(), status_locale_id, status_layout::left, at.first, status_wrap);
        painter.font = font;
        if (!status_extra_data.empty())
            text_outlined(painter, status_layout::left, at.extra, line_breaks(status_extra_data), rt::white);
        if (status_locale_draw2)
            locale_render_width(world(), status_locale_id2, status_layout::left, at.second, status_wrap);
        painter.font = font;
    }
    // Stands outside the block above, so the extra text is dropped when the time has run out, not
    // when a shop or a game over merely hides the line.
    if (status_time <= 0) status_extra_data.clear();
}

// ---- The HUD column -----------------------------------------------------------------------------

void o_game::draw(rt::Painter& painter) {
    Globals& g = globals();
    if (g.debug) {
        // Debug mode runs the frames as fast as they come, and shows the rate they came at.
        world().frame_rate = 999;
        painter.colour = rt::white;
        painter.font = g.sprite_font;
        const std::string rate = std::to_string(world().measured_rate);
        painter.text(0, 0, rate + "/" + rate);
    }
    o_game_draw(painter);
}

void o_game::o_game_draw(rt::Painter& painter) {
    Globals& g = globals();
    // Sets the painter's state afresh, so that nothing here depends on what was drawn earlier.
    painter.alpha = 1;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    if (map_draw_vornak_mugshot) painter.sprite(s_vornak_mugshot, 0, 192, 0);
    // The clamp keeps the frame within 0 to 10; a progress of 12 still shows frame 10.
    painter.sprite(s_eye, std::clamp(progress, 0, 10), 216, 144);
    painter.colour = g.cn_white;
    painter.font = g.sprite_font;
    if (!map_draw_vornak_mugshot) {
        const std::string floor_number = std::to_string(zz);
        // Two languages show the word and the number. The others show the number alone, further
        // right and one pixel lower.
        if (g.settings.language == "English" || g.settings.language == "Русский")
            painter.text(198, 0, locale_text(g, text_floor) + floor_number);
        else
            painter.text(220, 1, floor_number);
    }
    // Null when there is no hero, so each later use of h has to be guarded.
    o_hero* h = hero.get();
    // Blindness takes away the whole block of health, armour, shield and mana pips, not just the
    // hearts.
    if (ability != ability_blindness && h) draw_hud(painter, *h);

    if (ability == no_ability) {
        painter.sprite(s_ability_placeholder, 0, 240, 104);
    } else if (ability == ability_bookstuck && h) {
        // The icon is eaten from the top as knigolip grows. At 900 of 1800 frames k is 8: the
        // upper 8 rows are skipped and the lower 8 are drawn at y 104, so what is left stays in
        // place. At 1800 the height is 0.
        const double k = h->knigolip / bookstuck_frames * 16;
        const int top = std::clamp(static_cast<int>(k), 0, 16);
        painter.sprite_part(s_ability, ability_bookstuck, 0, top, 16, 16 - top, 232, 96 + k, rt::white, 1);
    } else {
        painter.sprite(s_ability, ability, 240, 104);
    }

    if (h && h->hp_shield > 0)
        painter.sprite(s_shield, h->shield_image, 240, 88);
    else
        painter.sprite(s_shield_placeholder, h ? std::max(h->shield_image, 0) : 0, 232, 80);

    // The money stands in the strip that the status text uses, so it gives way while a message
    // lasts.
    if (status_time <= 0) {
        painter.sprite(s_money, 0, 204, 216);
        painter.text(212, 212, std::to_string(static_cast<long long>(money)));
        // Drawing changes the run's state here: the purse is cut to the limit on frames that show
        // the money line.
        if (money > most_money) money = most_money;
    }

    // Each slot is a slice 16 pixels high of one tall sword picture. Slot 2 takes the picture from
    // row 32 and draws it at sword_y + 32, with its jewel at y 96.
    for (int i = 0; i < sword_slots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (sword_exists)
            painter.sprite_part(s_art_blade_hud, static_cast<int>(blade[slot]), 0, 16 * i, 16, 16, sword_x,
                                sword_y + 16 * i, rt::white, 1);
        painter.sprite(artefact[slot] == 1 ? s_art_jewels : s_art_jewels_placeholder, i, 216, 64 + 16 * i);
    }
    painter.sprite(s_art_jewels_placeholder, 5, 232, 112);
    painter.sprite(s_art_jewels_placeholder, 6, 232, 128);
    if (armor_wearing == 0) painter.sprite(s_art_armor, 0, 232, 64);

    painter.sprite(s_armor_points, 0, 248, 147);
    painter.halign = rt::HAlign::centre;
    painter.text(240, 148, std::to_string(static_cast<long long>(gems)));
    if (gems > most_gems) gems = most_gems;

    // The number has no sign; the colour tells it. Stats of 0.3 and -0.5 sum to -0.2, which
    // becomes -2 and is shown as a red 2. Rounding rather than truncating keeps a sum such as
    // 2.9999 from showing as 2.
    double bonus = 0;
    for (double stat : blade_stat) bonus += stat;
    bonus *= 10;
    painter.colour = bonus < 0 ? bonus_red : bonus > 0 ? bonus_green : g.cn_white;
    painter.text(208, 148, std::to_string(static_cast<long long>(std::lround(std::abs(bonus)))));
    painter.halign = rt::HAlign::left;
    painter.colour = g.cn_white;

    draw_room_covers(painter);
    draw_boss_bar(painter);
    is_jester = shopkeeper_jester();
    draw_shop_prompt(painter);
    if (gameover == 1) {
        const double lift = locale_is_big(g) ? -32 : 0;
        const rt::Font font = painter.font;
        // Black copies one pixel right, left, below and above the final place make the outline.
        // The white text at x 1 has to come last, on top of them.
        painter.colour = rt::black;
        for (auto [dx, dy] : {std::pair{2, 0}, {0, 0}, {1, 1}, {1, -1}})
            locale_render(world(), text_game_over, dx, 188 + dy + lift);
        painter.colour = rt::white;
        locale_render(world(), text_game_over, 1, 188 + lift);
        painter.font = font;
    }
    draw_status_line(painter);
    // Drawn after the room covers, so a blacked-out room does not hide the percentage beside the
    // hero.
    if (h) draw_charge(painter, *h);
    if (g.settings.flicker != 0) count_flicker();
    // Leaves plain opacity and white behind for whatever is drawn next.
    painter.alpha = 1;
    painter.colour = rt::white;
}

void o_game::draw_hud(rt::Painter& painter, const o_hero& h) {
    const rt::Sprite heart =
        h.hero_class == static_cast<int>(HeroClass::shamaness) ? s_health_nrgon : s_health;
    // The pips are laid down in layers: first the real maximum as lost pips, then the current
    // maximum over them. With hp_max_real 5, hp_max 4 and hp 2 the row reads two full, two empty,
    // one lost. A pip is full only when its whole point is there, so hp 2.5 also shows two.
    for (int k = 0; k < h.hp_max_real; ++k)
        painter.sprite(heart, pip_lost, pip_slot(pips_at, k).x, pip_slot(pips_at, k).y);
    for (int k = 0; k < h.hp_max; ++k) {
        const rt::Vec2 at = pip_slot(pips_at, k);
        painter.sprite(heart, h.hp >= k + 1 ? pip_full : pip_empty, at.x, at.y);
    }
    // Armour and then shield go on in the same grid from the current maximum, lying over lost pips
    // where there are some. With hp_max 4, max_armor 3, armor 1 and hp_shield 2, slot 4 is whole
    // armour, 5 and 6 are spent, and the shield takes 7 and 8, which begin the second row.
    const int hp_max = static_cast<int>(h.hp_max);
    int shield_from = hp_max;
    if (std::optional<ArmourPoints> worn = worn_armour()) {
        for (int k = hp_max; k < hp_max + worn->max_armor; ++k)
            painter.sprite(s_health_armor, 1, pip_slot(pips_at, k).x, pip_slot(pips_at, k).y);
        for (int k = hp_max; k < hp_max + worn->armor; ++k)
            painter.sprite(s_health_armor, 0, pip_slot(pips_at, k).x, pip_slot(pips_at, k).y);
        shield_from += worn->max_armor;
    }
    for (int k = shield_from; k < shield_from + h.hp_shield; ++k)
        painter.sprite(s_health_shield, 0, pip_slot(pips_at, k).x, pip_slot(pips_at, k).y);
    // With this setting on, neither the mana pips nor the refill circle is drawn.
    if (globals().settings.dexterity_emblems != 0) return;
    for (int k = 0; k < h.mp_max; ++k) {
        const rt::Vec2 at = pip_slot(mana_at, k);
        painter.sprite(s_health, h.mp >= k + 1 ? pip_mana : pip_empty, at.x, at.y);
    }
    if (h.mp < h.mp_max) {
        // The circle marks the first pip that is not yet full: mp 2.4 puts it on slot 2. Its
        // second layer moves on one frame for each 250 of mp_regen, so 600 gives frame 3.
        const rt::Vec2 at = pip_slot(mana_at, static_cast<int>(h.mp));
        painter.sprite(s_circle, 0, at.x, at.y);
        painter.sprite_ext(s_circle, 1 + static_cast<int>(h.mp_regen) / 250, at.x, at.y, 1, 1, 0,
                           refill_green, 1);
    }
}

void o_game::draw_room_covers(rt::Painter& painter) {
    if (boss_fight == 1) {
        painter.colour = rt::black;
        // While the statue lightens, the black thins in quarter steps with its frame: frame 0
        // gives alpha 1, frame 1 gives 0.75, frame 3 gives 0.25. With no statue, or one not yet
        // lightening, the room is fully black.
        const o_boss1* statue = find<o_boss1>();
        painter.alpha = statue && statue->lighten ? 1 - std::floor(statue->image_index) / 4 : 1;
        painter.rect(0, 0, room_area, room_area);
        painter.alpha = 1;
    }
    // Painted after the black, so the flash wins when both apply.
    if (thunder == 1) {
        painter.colour = rt::white;
        painter.rect(0, 0, room_area, room_area);
    }
    painter.colour = globals().cn_white;
}

void o_game::draw_boss_bar(rt::Painter& painter) {
    // The second phase takes over the bar as soon as it exists, replacing whichever boss was held
    // before.
    if (o_fb_phase2* villain = find<o_fb_phase2>()) boss_object = *villain;
    const Object* named = boss_object.get();
    // The held object need not be an enemy. The kind is tested before the static_cast, and
    // anything else gives null and no bar.
    const auto* boss =
        named && named->kind().is_a(o_enemy::kind_info()) ? static_cast<const o_enemy*>(named) : nullptr;
    // The bar stands in the strip of the status line, so a running message or a game over hides
    // it.
    const bool shown =
        status_time == 0 && gameover == 0 && ((boss_fight == 2 && boss) || world().exists<o_fb_phase2>());
    if (!shown || !boss) return;
    int name = 0;
    // Later tests override earlier ones, so the second phase's name wins over the others. If none
    // matches, the bar is drawn without a name.
    if (world().exists<o_boss1champ>()) name = text_fallen_champion;
    if (world().exists<o_boss1wolf>()) name = text_fallen_bandit;
    if (world().exists<o_boss1shaman>()) name = text_fallen_shamaness;
    if (world().exists<o_fb_phase2>()) name = text_vornak;
    const rt::Font font = painter.font;
    if (name != 0) locale_render(world(), name, 8, 192 + (locale_is_big(globals()) ? -8 : 0));
    painter.font = font;
    painter.colour = rt::white;
    // Row 0 draws both full and empty segments; the higher rows draw just their full ones over it
    // in another frame. With hp_max 90 and hp 50, all 40 segments of row 0 are full and the first
    // 10 are covered by row 1. Points beyond 120 are not drawn.
    for (int i = 0; i < boss->hp_max && i < bar_row * bar_rows; ++i) {
        const int row = i / bar_row;
        const double x = 8 + 4 * (i % bar_row);
        const bool left = boss->hp >= i + 1;
        if (row == 0)
            painter.sprite(s_boss_health, left ? 1 : 0, x, 208);
        else if (left)
            painter.sprite(s_boss_health, 1 + row, x, 208);
    }
    painter.colour = globals().cn_white;
}

void o_game::draw_charge(rt::Painter& painter, const o_hero& h) {
    int per_cent = -1;
    rt::Colour colour = charge_red;
    if (h.hero_class == static_cast<int>(HeroClass::guardsman) && h.spear_regain.running() &&
        h.spear_power != 3) {
        // Each spear power above 1 is worth 50, and the running timer adds up to 50 more. At power
        // 1 with half the time left this gives 25; at power 2 with a quarter left, 50 + 38 = 88.
        // Power 3 is full and shows nothing.
        per_cent = 50 * (h.spear_power - 1) +
                   static_cast<int>(std::round(
                       50 - 0.5 * (100.0 / o_hero::spear_power_restore_time * h.spear_regain.left())));
        colour = per_cent >= 99 ? charge_green : h.spear_power == 1 ? charge_red : charge_orange;
    } else if (h.hero_class == static_cast<int>(HeroClass::huntress) && h.arrow_load != 0) {
        // An arrow load of 120 is 100 per cent, so 60 gives 50 and the colour turns from red to
        // orange. Adding 0.5 before the floor rounds to the nearest whole.
        per_cent = static_cast<int>(std::floor(h.arrow_load * 5.0 / 6.0 + 0.5));
        colour = per_cent < 50 ? charge_red : per_cent < 100 ? charge_orange : charge_green;
        // At full charge the number blinks: it is left out while the whole part of playtime is
        // odd.
        if (per_cent >= 100 && static_cast<long long>(globals().playtime) % 2 != 0) return;
    }
    if (per_cent < 0) return;
    const std::string digits = std::to_string(per_cent);
    // The per cent sign counts as one more glyph. "75%" has n 3, so it starts at h.x + 4 and its
    // glyphs stand 4 pixels apart around h.x + 8.
    const int n = static_cast<int>(digits.size()) + 1;
    const double left = h.x + 8 - std::round(4.0 * (n - 1) / 2);
    for (int j = 0; j < n; ++j) {
        const int glyph = j + 1 < n ? digits[static_cast<std::size_t>(j)] - '0' : per_cent_glyph;
        painter.sprite_ext(s_small_digits, glyph, left + 4 * j, h.y - 5, 1, 1, 0, colour, 1);
    }
}

void o_game::count_flicker() {
    Globals& g = globals();
    // The count starts afresh on each call, so the reset has to precede the counting; the ice
    // tiles are taken out at the end, after the families are in.
    flicker_reset(g);
    flicker_count<o_hero>(world());
    // The pictures of the fallen stand where the enemies stood and crowd the same lines.
    flicker_count<o_enemy_death>(world());
    flicker_count<o_attack>(world());
    flicker_count<o_enemy>(world());
    flicker_count<o_justobjects>(world());
    flicker_count<o_dangerous_damager>(world());
    flicker_uncount<o_ice_tile>(world());
}

void o_game::draw_overlay(rt::Painter& painter) {
    // Num Lock flips this in debug_shortcuts; no debug mode is needed.
    if (!draw_font_debug) return;
    Globals& g = globals();
    painter.colour = rt::white;
    painter.font = g.sprite_font;
    painter.text_ext(0, 0, glyph_test_line(), 0, view_w);
}

}  // namespace hk
