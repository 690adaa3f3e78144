/*
 * Gives the hero his one ability or curse, kept as a number in o_game::ability, where a new one
 * replaces the old. A touched orb writes it directly; the statue and the book go through
 * ability_generate, which may refuse a curse and otherwise spells the name across the screen in
 * o_fx_letter objects. Timers drive the slower parts: the orb's pictures, the letters' fall, stay
 * and flight, and the statue's long gaze before it grants.
 */
#include "hero/abilities/abilities.hpp"

#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "castle/start_thunder.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"
#include "foundation/texts.hpp"
#include "hero/effects/effects.hpp"
#include "hero/hero.hpp"
#include "hero/neighbours.hpp"

namespace hk {

namespace {
constexpr int orb_cycle = 15;
constexpr double curse_orb_speed = 1;
constexpr double letter_fall = 3, letter_fly = 2;
// A good name falls for 30 frames at speed 3, about 90 pixels from y -32 to 58, and then stays for
// 60; a curse trembles in place for 100.
constexpr int letter_fall_frames = 30, letter_stay_frames = 60, letter_tremble_frames = 100;
constexpr rt::Vec2 ability_slot{240, 104};
constexpr int statue_frames = 120;
constexpr double statue_rate = 0.025, statue_gaze_rate = 0.1;
constexpr int icon_cycle_frames = 5;

namespace text {
// Ids in the locale table; the book draws one of the 26 texts from 220 to 245.
constexpr int statue_gaze = 150, golden_sign_refuses = 169, blue_fire_refuses = 170, book_first = 220,
              book_last = 245;
}

void refuse_curse(rt::World& world, rt::Vec2 at) {
    for (int i = 0; i < 4; ++i) world.create<o_stone_fx>(at);
    sound_vplay(world, snd_jester_get_hit);
}

// The upper limit lies above y -32, where good letters start and toward which they fly off, so
// they are gone from sight before they are removed.
bool room_left(const rt::Instance& self) {
    return self.x < -32 || self.x > 224 || self.y < -64 || self.y > 224;
}
}  // namespace

bool holds(const o_game& game, Ability a) {
    return game.ability == static_cast<int>(a);
}

bool holds(rt::World& world, Ability a) {
    o_game* game = world.find<o_game>();
    return game && holds(*game, a);
}

void ability_init(o_game& game) {
    for (int n = 0; n < ability_count; ++n) {
        game.ability_name[static_cast<std::size_t>(n)] = ability_first_name_text + n;
        game.ability_bad[static_cast<std::size_t>(n)] = is_curse(n);
    }
}

// ---- The orb --------------------------------------------------------------------------------

o_ability::o_ability() : orb_touch(this, &o_ability::touch_orb) {}

void o_ability::on_create() {
    o_justobjects::on_create();
    sprite = s_ability;
    image_speed = 0;
    ability = dice().between(0, ability_count - 1);
    cycle.start(orb_cycle);
}

void o_ability::next_picture() {
    frame = (frame + 1) % 3;
    static constexpr std::array<rt::Sprite, 3> pictures{s_ability, s_ability2, s_ability3};
    sprite = pictures[static_cast<std::size_t>(frame)];
    // The timer is started anew on each call, which keeps the three pictures turning.
    cycle.start(orb_cycle);
}

void o_ability::step() {
    // The ability's number is also its image in each of the three sprites.
    image_index = ability;
    depth = static_cast<int>(-y);
    if (!is_curse(ability)) return;
    if (o_hero* hero = find<o_hero>()) {
        rt::Vec2 step = rt::lengthdir(curse_orb_speed, rt::point_direction(position(), hero->centre()));
        x += step.x;
        y += step.y;
    }
}

// Moves this orb half a pixel away from the other on each axis: at x 100 against 104 it goes to
// 99.5.
void o_ability::touch_orb(o_ability& other) {
    x += x + 16 < other.x + 16 ? -0.5 : 0.5;
    y += y + 16 < other.y + 16 ? -0.5 : 0.5;
}

void o_ability::draw(rt::Painter& painter) {
    o_justobjects::draw(painter);
}

void o_hero::touch_orb(o_ability& orb) {
    o_game* game = find<o_game>();
    // A dead hero takes nothing and the orb stays where it is.
    if (hp <= 0 || !game) return;
    int n = orb.ability;
    // With the golden sign a curse orb is used up without effect, and the ability held so far
    // remains.
    if (game->artefact_goldsign && is_curse(n)) {
        refuse_curse(world(), orb.position());
        orb.destroy();
        return;
    }
    sound_vplay(world(), is_curse(n) ? snd_fake : snd_artefact);
    game->message2(ability_first_name_text + n);
    game->ability = n;
    if (n == static_cast<int>(Ability::forgetfulness)) game->castle.level_opened.fill(0);
    orb.destroy();
}

// ---- Names in letters -------------------------------------------------------------------------

namespace {
// Centres the row on x 96: five letters 8 wide start at 76 and the last stands at 108. Counting by
// letters_of keeps a vowel sign in the same cell as its letter. An empty name creates nothing.
void spell(rt::World& world, const std::string& name, int effect) {
    const Globals& g = *static_cast<const Globals*>(world.context());
    const std::vector<std::string> letters = letters_of(name);
    double w = 8;
    if (is_japanese(g)) w = 12;
    if (locale_is_big(g)) w = effect == 1 ? 16 : 24;
    double length = static_cast<double>(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        double lx = 96 - length * w / 2 + w * static_cast<double>(i);
        o_fx_letter& l = world.create<o_fx_letter>(lx, effect == 1 ? -32 : 40);
        l.letter = letters[i];
        l.effect_type = effect;
    }
}
}  // namespace

void ability_fx_good(rt::World& world, const std::string& name) {
    spell(world, name, 1);
}

void ability_fx_bad(rt::World& world, const std::string& name) {
    spell(world, name, 2);
}

void o_fx_letter::on_create() {
    // effect_type is set only after create() returns, so the choice between the two effects has to
    // wait for this timer.
    first.start(1);
}

void o_fx_letter::begin() {
    if (effect_type == 1) {
        set_motion(270, letter_fall);
        second.start(letter_fall_frames);
    } else {
        sound_vplay(world(), dice().between(0, 1) == 0 ? snd_jester_laugh_01 : snd_jester_laugh_02);
        third.start(letter_tremble_frames);
    }
}

void o_fx_letter::halt() {
    set_speed(0);
    third.start(letter_stay_frames);
}

void o_fx_letter::fly_off() {
    sound_vplay(world(), snd_stone_break);
    destroyable = true;
    // The trembling moves only the drawn picture, so clearing the offset puts the letter back on
    // its true place.
    offset_x = offset_y = 0;
    if (effect_type == 1) {
        // The letters fan out: one at x 76 aims for 32 and one at 108 for 160. 92 is where an 8
        // wide letter stands when centred on 96.
        set_motion(rt::point_direction(position(), {96 + 4 * (x - 92), -32}), letter_fly);
    } else {
        set_hspeed((x - 92) / 7);
        set_vspeed(4 + dice().real(1));
    }
}

void o_fx_letter::step() {
    depth = -20000;
    if (effect_type == 2 && !destroyable) {
        // The shaking draws from the cosmetic dice, so it uses up no numbers of the dice that pick
        // abilities.
        offset_x = world().cosmetic_dice().between(-2, 2);
        offset_y = world().cosmetic_dice().between(-1, 1);
    }
    // Tested only once the letter flies off, since a long name can begin outside: 20 letters 16
    // wide start at x -64.
    if (destroyable && room_left(*this)) destroy();
}

void o_fx_letter::draw(rt::Painter& painter) {
    rt::Colour before = painter.colour;
    rt::Font font_before = painter.font;
    painter.colour = globals().cn_white;
    painter.font = locale_font(globals());
    painter.text(x + offset_x, y + offset_y, letter);
    painter.colour = before;
    painter.font = font_before;
}

// ---- Granting -----------------------------------------------------------------------------------

void ability_generate(rt::World& world, const Granter& from) {
    o_game* game = world.find<o_game>();
    // The range check protects the table lookups below; the statue's -1 for no ability ends here
    // too.
    if (!game || from.ability < 0 || from.ability >= ability_count) return;
    bool curse = is_curse(from.ability);
    // The golden sign stops curses from a statue, the blue fire those from any other granter, such
    // as the book. Either way the old ability stays.
    if (from.is_statue && game->artefact_goldsign && curse) {
        refuse_curse(world, {from.ab_x, from.ab_y});
        game->message2(text::golden_sign_refuses);
        return;
    }
    if (!from.is_statue && game->artefact_bluefire && curse) {
        refuse_curse(world, {from.ab_x, from.ab_y});
        game->message2(text::blue_fire_refuses);
        return;
    }
    const Globals& g = *static_cast<const Globals*>(world.context());
    int name_text = game->ability_name[static_cast<std::size_t>(from.ability)];
    if (name_text == 0) name_text = ability_first_name_text + from.ability;  // the tables not filled yet
    const std::string& name = locale_text(g, name_text);
    if (curse)
        ability_fx_bad(world, name);
    else
        ability_fx_good(world, name);
    game->ability = from.ability;
}

// ---- The statue ---------------------------------------------------------------------------------

void o_statue::on_create() {
    o_justobjects::on_create();
    o_game* game = find<o_game>();
    // A statue's type is 0 when spent, 1 when ready, 2 while it gives a curse and 3 while it gives
    // a good ability. It is ready only while the switch of its cell is 0, so a used one stays
    // spent when the room is built again.
    type = game && game->castle.level_special_switch[game->cell()] == 0 ? 1 : 0;
    image_speed = statue_rate;
    // It stands on its tile and rises one tile above it; the hero works it from below.
    mask = s_shadow16;
}

void o_statue::step() {
    static constexpr std::array<rt::Sprite, 4> looks{s_statue, s_statue_golden, s_statue_red, s_statue_blue};
    sprite = looks[static_cast<std::size_t>(std::clamp(type, 0, 3))];
    depth = static_cast<int>(-y);
    o_hero* hero = find<o_hero>();
    if (!hero) return;
    if (type == 1 && hero->works(*this)) {
        hero->dir = facing_up;
        hero->image_index = 17;
        hero->no_controls = 1;
        holds_hero = true;
        image_speed = statue_gaze_rate;
        grants.start(statue_frames);
        // Any ability but DOUBLE BOTTOM and BOOKSTUCK, each of the other sixteen alike.
        int drawn = dice().between(0, ability_count - 3);
        // Numbers from DOUBLE BOTTOM up move past both excluded abilities, which works only while
        // BOOKSTUCK directly follows it in the enum.
        if (drawn >= static_cast<int>(Ability::double_bottom)) drawn += 2;
        ability = drawn;
        type = is_curse(ability) ? 2 : 3;
        ab_x = x + 8;
        ab_y = y - 8;
        if (o_game* game = find<o_game>()) game->message2(text::statue_gaze);
        icon_cycle.start(icon_cycle_frames);
    }
    if (type > 1) {
        double tx = x, ty = y + 16;
        // Draws the hero to the spot one tile below the statue by at most one pixel a step; the
        // min keeps him from overshooting, so 0.4 pixels away he moves 0.4.
        hero->x += hero->x < tx ? std::min(1.0, tx - hero->x) : -std::min(1.0, hero->x - tx);
        hero->y += hero->y < ty ? std::min(1.0, ty - hero->y) : -std::min(1.0, hero->y - ty);
        int left = grants.left();
        if (left >= 31 && left <= 60) image_speed = 0.175;
        if (left >= 0 && left <= 30) image_speed = 0.25;
        // 0.8333 is 100 / 120, so it must change together with statue_frames. With 60 frames left
        // p is about 50: for a statue at x 100 the icon is halfway from 108 to 240, at 174.
        double p = 100 - 0.8333 * std::max(left, 0);
        double sx = x + 8, sy = y - 8;
        ab_x = sx + (ability_slot.x - sx) * p / 100;
        ab_y = sy + (ability_slot.y - sy) * p / 100;
    }
}

void o_statue::next_icon() {
    ab_frame = (ab_frame + 1) % 3;
    if (type > 1) icon_cycle.start(icon_cycle_frames);
}

void o_statue::grant() {
    sound_vplay(world(), snd_thunder);
    create<o_start_thunder>(x + 8, y).image_speed = o_start_thunder::other_speed;
    for (int i = 0; i < 4; ++i) create<o_stone_fx>(x + 8, y);
    create<o_puff>(x + 8, y).depth = depth - 1;
    // Must run before `ability` is cleared. The icon has reached the slot by now, so the stones of
    // a refused curse appear there.
    ability_generate(world(), {ability, ab_x, ab_y, true});
    ability = -1;
    type = 0;
    icon_cycle.stop();
    if (o_hero* hero = find<o_hero>(); hero && holds_hero) hero->no_controls = 0;
    holds_hero = false;
    // Set even when the curse was refused: the statue is spent either way.
    if (o_game* game = find<o_game>()) game->castle.level_special_switch[game->cell()] = 1;
}

void o_statue::draw(rt::Painter& painter) {
    painter.sprite_ext(sprite, image_index, x, y - 16, 1, 1, 0, image_blend, image_alpha);
    if (ability < 0) return;
    static constexpr std::array<rt::Sprite, 3> icons{s_ability, s_ability2, s_ability3};
    painter.sprite(icons[static_cast<std::size_t>(ab_frame)], ability, ab_x, ab_y);
}

void o_statue::on_destroy() {
    // Only a statue that froze the hero gives him back his controls: otherwise the check pass,
    // which builds every room, would hand them over before the start sequence.
    if (!holds_hero) return;
    if (o_hero* hero = find<o_hero>()) hero->no_controls = 0;
}

// ---- The book ------------------------------------------------------------------------------------

void o_book::on_create() {
    o_justobjects::on_create();
    sprite = s_book;
    image_speed = 0.25;
}

void o_book::step() {
    depth = static_cast<int>(-y);
    o_hero* hero = find<o_hero>();
    o_game* game = find<o_game>();
    if (!hero || !game || !hero->works(*this)) return;
    // The rest of the step still reads x, y and world(), so it relies on destroy() leaving the
    // object alive until the step ends.
    destroy();
    sound_vplay(world(), snd_potion);
    game->message2(dice().between(text::book_first, text::book_last));
    // About half of the books give BOOKSTUCK, with is_statue false so that the blue fire is the
    // artefact asked; the others kill every enemy.
    if (dice().real(100) > 50) {
        ability_generate(world(), {static_cast<int>(Ability::bookstuck), x, y, false});
    } else {
        kill_every_enemy(world());
    }
}

}  // namespace hk
