// Character select: one of the six classes and the castle's three-digit seed, then the run.

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/sprites.hpp"
#include "foundation/audio.hpp"
#include "foundation/scenes.hpp"
#include "foundation/texts.hpp"
#include "screens/ads/ads.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {

// One class's row on the screen, found at class number minus one. Each row's hearts add up to six,
// and name_text is the number of the text drawn as the class name.
struct ClassRow {
    int name_text;
    std::array<int, 3> hearts;  // attack, speed, defence
    rt::Vec2 portrait;
};
constexpr std::array<ClassRow, 6> class_rows{{
    {2, {2, 1, 3}, {32, 184}},
    {3, {1, 3, 2}, {112, 176}},
    {4, {3, 2, 1}, {184, 184}},
    {50, {3, 1, 2}, {72, 208}},
    {51, {2, 3, 1}, {144, 200}},
    {52, {1, 2, 3}, {224, 208}},
}};

constexpr int devil_seed = 666;
constexpr int lightning_frames = 12;
constexpr rt::Colour edited_digit{0, 136, 252};

/// The buttons of the class-unlock sequence.
enum class Step { up, down, left, right };
constexpr std::array<Step, 8> unlock_sequence{Step::right, Step::down,  Step::left, Step::up,
                                              Step::right, Step::right, Step::down, Step::left};

// Digits count from the left, 1 to 3, and any other number would index outside the table. Seed 47
// reads as 0, 4, 7.
int digit_of(int seed, int digit) {
    static constexpr std::array<int, 3> place{100, 10, 1};
    return seed / place[static_cast<std::size_t>(digit - 1)] % 10;
}

}  // namespace

// Holds the choices being made: step edits the seed and g.class_selected, draw shows them, and
// confirming copies the seed to g.seed before start_run changes the scene.
class o_character_select final : public Kind<o_character_select, Object> {
  public:
    int seed = 0;
    int cur_digit = 1;
    int password_step = 0;
    bool lightning = false;

    void on_create() override {
        Globals& g = globals();
        // Taken from the cosmetic dice because the play's dice are reseeded from this very value
        // on the next line. Mixing in the frame number makes the result depend on when the screen
        // was opened.
        std::uint64_t fresh = world().cosmetic_dice().next() ^ (world().frame() << 20);
        dice().reseed(fresh);
        // The remainder keeps the seed within 0 to 999, the range three digits can show.
        seed = static_cast<int>(fresh % 1000);
        rt::Date today = world().machine().today();
        if (today.month == 10 && today.day == 31) seed = devil_seed;
        if (g.music[static_cast<std::size_t>(music_select.index)].valid() && g.settings.volume_music > 0)
            music_play_loop(world(), music_select, true);
        g.class_selected = 1;
        password_step = 0;
        cur_digit = 1;
        lightning = true;
        flash.start(lightning_frames);
    }

    void step() override {
        Globals& g = globals();
        rt::World& w = world();
        // Steps 1, 2, 3 and back to 1, so cur_digit stays a valid argument for digit_of.
        if (pressed(w, Control::c) || kit_pressed<oButtonSeedNext>(w)) cur_digit = cur_digit % 3 + 1;
        bool seed_up = pressed(w, Control::up) || kit_pressed<oButtonSeedUp>(w);
        bool seed_down = pressed(w, Control::down) || kit_pressed<oButtonSeedDown>(w);
        // Once the seed reads 666, whether from the date, the draw or the wheel, its digits can no
        // longer be turned. If up and down arrive together, up wins.
        if (seed != devil_seed && (seed_up || seed_down)) turn_digit(seed_up ? 1 : -1);
        if (pressed(w, Control::b) || input().key_pressed(rt::vk::escape) ||
            kit_pressed<oButtonMenuBackBig>(w)) {
            w.goto_scene(r_title);
            return;
        }
        // While the start is pending, another confirm must not arm the timer again.
        if (!starting.running() &&
            (pressed(w, Control::start) || pressed(w, Control::a) || kit_pressed<oButtonMenuConfirm>(w))) {
            // No advert is ready, so the run starts at once (the phone build shows none).
            if (!ads_interstitial_loaded()) {
                // Replaces the wide value set in on_create with the three-digit seed on show, so
                // the same number gives the same dice sequence in the run.
                dice().reseed(static_cast<std::uint64_t>(seed));
                g.seed = seed;
                // Silence comes first and the portal sound is played later by start_run, so this
                // call does not cut it off.
                w.audio().stop_all();
                starting.start(1);
            }
            return;
        }
        bool right = pressed(w, Control::right) || kit_pressed<oButtonMenuRight>(w);
        bool left = pressed(w, Control::left) || kit_pressed<oButtonMenuLeft>(w);
        if (right) {
            sound_vplay(w, snd_menu_click);
            g.class_selected = next_class(g.class_selected + 1, +1);
        }
        if (left) {
            sound_vplay(w, snd_menu_click);
            g.class_selected = next_class(g.class_selected - 1, -1);
        }
        // Reached only in steps that did not return for back or confirm, so such a press neither
        // advances nor resets the sequence.
        unlock_sequence_step();
        god_mode_chord();
    }

    void draw(rt::Painter& painter) override;

  private:
    Timer flash{this, 0, &o_character_select::end_flash};
    Timer starting{this, 2, &o_character_select::start_run};

    void end_flash() { lightning = false; }
    void start_run() {
        sound_vplay(world(), snd_portal);
        world().goto_scene(r_game);
    }

    bool unlocked(int hero_class) const {
        // Classes 1 to 3 are open from the start; 4 to 6 use entries 0 to 2 of character_unlocked,
        // where only the value 1 opens them.
        return hero_class <= 3 || globals().character_unlocked[static_cast<std::size_t>(hero_class - 4)] == 1;
    }

    /// The class at or past `c` in the direction, skipping the locked ones.
    int next_class(int c, int by) const {
        if (c < 1) c = 6;
        // With 4 to 6 locked, going right from 3 tries 4, 5 and 6, reaches 7 and wraps to 1; going
        // left from 1 starts at 6 and ends on 3. The range test must precede unlocked, which would
        // otherwise index past the third entry for 7.
        for (int tries = 0; tries < 3 && c >= 4 && c <= 6 && !unlocked(c); ++tries) c += by;
        if (c < 1) c = 6;
        if (c > 6) c = 1;
        return c;
    }

    void turn_digit(int by) {
        int d = digit_of(seed, cur_digit);
        // Adding 10 keeps the remainder from going negative. The digit wraps without touching its
        // neighbours: turning the middle digit of 305 down gives 9, and the seed becomes 395.
        int turned = (d + by + 10) % 10;
        static constexpr std::array<int, 3> place{100, 10, 1};
        seed += (turned - d) * place[static_cast<std::size_t>(cur_digit - 1)];
    }

    void unlock_sequence_step() {
        rt::World& w = world();
        // The order must match the values of Step, because the expected step is used as an index
        // here. Only the on-screen buttons count, not the controls.
        std::array<bool, 4> now{kit_pressed<oButtonSeedUp>(w), kit_pressed<oButtonSeedDown>(w),
                                kit_pressed<oButtonMenuLeft>(w), kit_pressed<oButtonMenuRight>(w)};
        if (!(now[0] || now[1] || now[2] || now[3])) return;
        Step expected = unlock_sequence[static_cast<std::size_t>(password_step)];
        // A wrong button drops back to the start and is not itself counted as a first step: right,
        // down, right moves through 1, 2 and 0.
        password_step = now[static_cast<std::size_t>(expected)] ? password_step + 1 : 0;
        if (password_step == static_cast<int>(unlock_sequence.size())) {
            password_step = 0;
            sound_vplay(w, snd_zorvik_code);
            globals().character_unlocked = {1, 1, 1};
        }
    }

    void god_mode_chord() {
        rt::World& w = world();
        bool keys =
            held(w, Control::left) && held(w, Control::start) && held(w, Control::c) && held(w, Control::a);
        // The three buttons must register in the same step, whereas the keys only have to be held
        // together.
        bool taps = kit_pressed<oButtonSeedUp>(w) && kit_pressed<oButtonSeedDown>(w) &&
                    kit_pressed<oButtonMenuLeft>(w);
        // The godmode test keeps the sound from repeating in every step while the chord is held.
        if ((keys || taps) && globals().godmode == 0) {
            sound_vplay(w, snd_enemy_death);
            globals().godmode = 1;
        }
    }
};

void o_character_select::draw(rt::Painter& painter) {
    const Globals& g = globals();
    // The clamp keeps the row index within 0 to 5 whatever class_selected holds.
    const ClassRow& chosen = class_rows[static_cast<std::size_t>(std::clamp(g.class_selected, 1, 6) - 1)];
    painter.alpha = 1;
    painter.sprite(s_parchment_big, 0, 32, 0);
    // The heading is in the sprite font, which has no kana: in Japanese it stands in the language's
    // own font. The large-glyph languages put the class name where it would stand.
    painter.font = is_japanese(g) ? locale_font(g) : g.sprite_font;
    painter.colour = g.cn_white;
    painter.halign = rt::HAlign::centre;
    painter.valign = rt::VAlign::top;
    painter.text(124, 20, string_upper_fix(locale_text(g, 1)));
    painter.colour = rt::white;
    locale_render_centered(world(), chosen.name_text, 128, locale_is_big(g) ? 16 : 34);
    painter.halign = rt::HAlign::left;
    if (locale_is_big(g)) {
        // The large glyphs stand closer than the hearts' rows: each line goes beside its row.
        painter.font = locale_font(g);
        std::vector<std::string> lines = explode_string_list("#", locale_text(g, 49));
        for (std::size_t i = 0; i < lines.size(); ++i)
            painter.text(56, 64 + 24 * static_cast<double>(i), lines[i]);
    } else {
        locale_render(world(), 49, 56, 64);
    }
    for (int i = 0; i < 3; ++i) {
        // Rows are spaced to match the text beside them: 24 apart for large glyphs, 15 for
        // Japanese and 12 otherwise.
        double y = locale_is_big(g) ? 72 + 24 * i : is_japanese(g) ? 64 + 15 * i : 64 + 12 * i;
        for (int j = 0; j < chosen.hearts[static_cast<std::size_t>(i)]; ++j)
            painter.sprite(s_health, 0, 136 + 8 * j, y);
    }
    for (int c = 1; c <= 6; ++c) {
        const ClassRow& row = class_rows[static_cast<std::size_t>(c - 1)];
        // Open classes have two frames each, plain then selected, so class 3 uses 4 or 5. The
        // locked sprite has one per lockable class, hence c - 4.
        if (unlocked(c))
            painter.sprite(s_select_characters, 2 * (c - 1) + (c == g.class_selected ? 1 : 0), row.portrait.x,
                           row.portrait.y);
        else
            painter.sprite(s_select_locked, c - 4, row.portrait.x, row.portrait.y);
    }
    // Drawn after the parchment and portraits so that it covers them, but before the seed's
    // digits, which stay visible through the flash.
    if (lightning) {
        painter.colour = rt::white;
        painter.rect(0, 0, 256, 224);
    }
    painter.font = g.sprite_font;
    for (int d = 1; d <= 3; ++d) {
        painter.colour = seed == devil_seed ? rt::red : d == cur_digit ? edited_digit : g.cn_white;
        // Drawing digit by digit keeps leading zeros, so seed 7 shows as 007.
        painter.text(8 * (d - 1), 213, std::to_string(digit_of(seed, d)));
    }
    painter.colour = rt::white;
}

// The controller is created first, so its on_create runs before the buttons exist and must not
// rely on them. Its step polls each of the seven button kinds by type. Their positions use a
// larger scale than the 256 by 224 area that draw fills.
void place_r_character_select(rt::World& world) {
    world.create<o_character_select>(0, 0);
    // Classes on the left and right, the seed's wheel and confirm on the right, back on the left.
    world.create<oButtonMenuLeft>(64, 230);
    world.create<oButtonMenuRight>(816, 230);
    world.create<oButtonMenuBackBig>(64, 40);
    world.create<oButtonMenuConfirm>(816, 40);
    world.create<oButtonSeedUp>(816, 360);
    world.create<oButtonSeedDown>(816, 440);
    world.create<oButtonSeedNext>(64, 420);
}

}  // namespace hk
