// The two settings screens: the language select and the options.

#include <array>
#include <string>
#include <string_view>

#include "assets/sprites.hpp"
#include "foundation/audio.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/scenes.hpp"
#include "foundation/settings.hpp"
#include "foundation/texts.hpp"
#include "foundation/utilities.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {

/// The interface languages as listed; two are stored under another spelling.
struct Language {
    // The listed spelling is what draw_overlay shows and compares against; the stored one is what
    // goes into settings.language.
    std::string_view listed, stored;
};
// The position in this table is the choice number, and it also decides column, row and font.
// Inserting or moving a name means checking choices, column_rows and use_cjk_font_after_index as
// well.
constexpr std::array<Language, 32> languages{{
    {"English", "English"},
    {"Deutsch", "Deutsch"},
    {"French", "French"},
    {"Italiano", "Italiano"},
    {"EspaÑol", "Español"},
    {"Valencia", "Valencia"},
    {"Portuguese", "Portuguese"},
    {"Portug-Brazil", "Portug-Brazil"},
    {"Nederlands", "Nederlands"},
    {"Norsk", "Norsk"},
    {"Romana", "Romana"},
    {"Česky", "Česky"},
    {"Polski", "Polski"},
    {"Slovenski", "Slovenski"},
    {"Srpski", "Srpski"},
    {"Hrvatski", "Hrvatski"},
    {"Makedonski", "Makedonski"},
    {"Русский", "Русский"},
    {"Українська", "Українська"},
    {"Беларуская", "Беларуская"},
    {"Български", "Български"},
    {"Suomi", "Suomi"},
    {"Magyar", "Magyar"},
    {"TÜrkÇe", "Türkçe"},
    {"Bahasa Indonesia", "Bahasa Indonesia"},
    {"ΕΛΛΗΝΙΚΆ", "ΕΛΛΗΝΙΚΆ"},
    {"BOOTLEG", "BOOTLEG"},
    {"繁体中文", "繁体中文"},
    {"简体中文", "简体中文"},
    {"日本語", "日本語"},
    {"한국어", "한국어"},
    {"हिंदी", "हिंदी"},
}};
// Must equal the table's size, since both the wrap in step and the drawing loop use it as the
// bound for indexing.
constexpr int choices = 32;
// The first column takes indices 0 to 16 and the second 17 to 31. Left and right jump by this
// amount to stay on the same row.
constexpr int column_rows = 17;
// Index 26 is BOOTLEG, the last name drawn with the sprite font; 27 to 31 take the Chinese or
// Hindi font.
constexpr int use_cjk_font_after_index = 26;
/// The list's left edge on the overlay, so that its two columns stand in the middle.
constexpr double list_left = 236, column_gap = 233;
constexpr rt::Colour chosen_yellow{255, 255, 0};
constexpr rt::Colour unchosen_grey{128, 128, 128};

bool confirm_pressed(rt::World& w) {
    return pressed(w, Control::start) || pressed(w, Control::a) || kit_pressed<oButtonMenuConfirm>(w);
}

}  // namespace

// ---- Language select ----------------------------------------------------------------------------

class o_language_select final : public Kind<o_language_select, Object> {
  public:
    int choice = 0;

    // The language set here is temporary: it stays in the settings until step overwrites it with
    // the player's choice.
    void on_create() override {
        // The Greek sheet holds the letters of every Latin, Cyrillic and Greek name.
        globals().settings.language = "ΕΛΛΗΝΙΚΆ";
        init_font(world());
        choice = 0;
    }

    void step() override {
        rt::World& w = world();
        // Once a choice is made, input is ignored while the save runs, so a second press can't
        // change the language or restart the wait.
        if (chosen) return;
        int was = choice;
        if (pressed(w, Control::up) || kit_pressed<oButtonMenuUp>(w)) choice -= 1;
        if (pressed(w, Control::down) || kit_pressed<oButtonMenuDown>(w)) choice += 1;
        if (pressed(w, Control::left) || kit_pressed<oButtonMenuLeft>(w)) choice -= column_rows;
        if (pressed(w, Control::right) || kit_pressed<oButtonMenuRight>(w)) choice += column_rows;
        // Running off either end wraps to the far end of the whole list, not to the same row. Left
        // from index 5 gives -12 and lands on 31; right from 20 gives 37 and lands on 0.
        if (choice < 0) choice = choices - 1;
        if (choice > choices - 1) choice = 0;
        // Comparing with the old value keeps the click silent when opposite directions cancel out
        // in one step.
        if (choice != was) sound_vplay(w, snd_menu_click);
        // Escape, b and c accept the highlighted language just as confirm does; this screen has no
        // way to leave without choosing.
        if (input().key_pressed(rt::vk::escape) || pressed(w, Control::b) || pressed(w, Control::c) ||
            confirm_pressed(w)) {
            Globals& g = globals();
            sound_vplay(w, snd_portal);
            // Raised before the save is started, so that the count is no longer zero in the
            // settings being saved.
            if (g.settings.game_runs == 0) g.settings.game_runs = 1;
            g.settings.language = std::string(languages[static_cast<std::size_t>(choice)].stored);
            async_settings_save(w);
            chosen = true;
            settle.start(2);
        }
    }

    void draw_overlay(rt::Painter& painter) override;

  private:
    bool chosen = false;
    Timer settle{this, 0, &o_language_select::once_saved};

    // Polls for the end of the save: while settings_saved is false the timer is set again at 1 and
    // the screen stays. The texts and font of the new language are then loaded before the logo
    // scene is entered.
    void once_saved() {
        rt::World& w = world();
        if (!settings_saved(w)) {
            settle.start(1);
            return;
        }
        locale_load(w);
        init_font(w);
        w.goto_scene(r_logo);
    }
};

void o_language_select::draw_overlay(rt::Painter& painter) {
    const Globals& g = globals();
    painter.alpha = 1;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    for (int i = 0; i < choices; ++i) {
        // Division gives the column and the remainder the row: index 20 is column 1, row 3, drawn
        // at x 469, y 104.
        int c = i / column_rows, r = i % column_rows;
        std::string_view name = languages[static_cast<std::size_t>(i)].listed;
        painter.colour = i == choice ? chosen_yellow : unchosen_grey;
        double x = list_left + column_gap * c;
        if (i <= use_cjk_font_after_index) {
            painter.font = g.sprite_font;
            painter.text_transformed(x, 32 + 24 * r, string_upper_fix(name), 2);
        } else {
            // The extra 16 * (i - 27) below spreads these names to 40 apart instead of 24: index
            // 27 sits at y 272, 28 at 312 and 31 at 432. The Hindi name is also moved 8 to the
            // right.
            bool hindi = name == "हिंदी";
            painter.font = hindi ? g.fonts.hindi : g.fonts.chinese;
            // A row lower than the list's own numbers put it, so that the first one clears BOOTLEG.
            painter.text_transformed(hindi ? x + 8 : x, 32 + 24 * r + 16 * (i - 27), string_upper_fix(name),
                                     2);
        }
    }
    painter.colour = rt::white;
}

void place_r_language(rt::World& world) {
    world.create<o_language_select>(0, 0);
    world.create<oButtonMenuUp>(64, 150);
    world.create<oButtonMenuDown>(64, 310);
    world.create<oButtonMenuLeft>(64, 440);
    world.create<oButtonMenuRight>(816, 440);
    world.create<oButtonMenuConfirm>(816, 230);
}

// ---- Options ------------------------------------------------------------------------------------

namespace {

// Counts from 1, so the table entry and the drawn row for a position are at pos - 1. The order
// matters beyond that: step wraps between the first entry and back, and draw uses music as the
// dividing line for the help panel.
enum Pos : int { controls = 1, difficulty, language, vsync, flicker, music, sound, sound_test, back };
constexpr int entry_count = 9;

// Both are text numbers for the locale functions: label is the row's name, help the explanation
// shown while the row is selected.
struct OptionEntry {
    int label, help;
};
// Kept in the order of Pos: difficulty is 2, so it uses the second pair, 41 and 82.
constexpr std::array<OptionEntry, entry_count> option_entries{
    {{40, 81}, {41, 82}, {42, 83}, {43, 84}, {44, 85}, {45, 86}, {46, 87}, {47, 88}, {48, 89}}};

constexpr int volume_step = 5;

}  // namespace

class o_options final : public Kind<o_options, Object> {
  public:
    int pos = controls;
    int snd_test = 0;
    int snd_test_max = 0;
    rt::VoiceId playing_music;
    bool locked = false;

    void on_create() override {
        Globals& g = globals();
        g.was_in_options = true;
        io_clear(world());
        pos = g.system == System::uwp ? difficulty : controls;
        snd_test = 0;
        // An empty list would give -1; holding the maximum at 0 keeps snd_test at 0 through the
        // wrap in change.
        snd_test_max = std::max(0, static_cast<int>(g.sound_test_list.size()) - 1);
        start_select_music();
        locked = false;
    }

    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    Timer leave_for_intro{this, 9, &o_options::once_saved};

    // Does nothing when the track isn't valid or the music volume is 0. playing_music is then left
    // as it was, which is why change tests it before setting a gain.
    void start_select_music() {
        const Globals& g = globals();
        if (g.music[static_cast<std::size_t>(music_select.index)].valid() && g.settings.volume_music > 0)
            playing_music = music_play_loop(world(), music_select, true);
    }

    // Entered after the game mode was switched. It checks again at intervals of 1 until the
    // settings are saved, and the intro scene is opened after that.
    void once_saved() {
        if (!settings_saved(world())) {
            leave_for_intro.start(1);
            return;
        }
        world().goto_scene(r_intro);
    }

    void change(int by);
};

void o_options::step() {
    rt::World& w = world();
    Globals& g = globals();
    // While the switch to the intro is pending all input is dropped, Escape included, so no other
    // scene change can compete with it.
    if (leave_for_intro.running()) return;
    // Changes to vsync, flicker and the volumes touch just the settings in memory; leaving this
    // way or through the back entry is what starts their save.
    if (input().key_pressed(rt::vk::escape) || pressed(w, Control::b)) {
        async_settings_save(w);
        w.goto_scene(r_title);
        return;
    }
    if (pressed(w, Control::up) || kit_pressed<oButtonMenuUp>(w)) pos -= 1;
    if (pressed(w, Control::down) || kit_pressed<oButtonMenuDown>(w)) pos += 1;
    // Outside Windows the controls entry is left out of the cycle: going up from difficulty leads
    // to back, and going down from back leads to difficulty.
    int first = g.system == System::windows ? controls : difficulty;
    if (pos < first) pos = back;
    if (pos > back) pos = first;

    bool confirm = confirm_pressed(w);
    if (confirm && (pos == controls || pos == language || pos == back)) {
        sound_vplay(w, snd_menu_click);
        if (pos == back) async_settings_save(w);
        w.goto_scene(pos == controls ? r_controls : pos == language ? r_language : r_title);
        return;
    }
    bool right = pressed(w, Control::right) || kit_pressed<oButtonMenuRight>(w);
    bool left = pressed(w, Control::left) || kit_pressed<oButtonMenuLeft>(w);
    if (right) change(+1);
    if (left) change(-1);
    if (leave_for_intro.running()) return;
    // The empty test is needed because snd_test is 0 even with no sounds listed, and indexing the
    // list would then run past its end. Other audio is stopped first so that the tested sound is
    // heard alone.
    if (pos == sound_test && (pressed(w, Control::a) || kit_pressed<oButtonMenuConfirm>(w)) &&
        !g.sound_test_list.empty()) {
        w.audio().stop_all();
        sound_vplay(w, SoundName{g.sound_test_list[static_cast<std::size_t>(snd_test)]});
    }
}

// by is +1 for right and -1 for left. The two-way settings ignore its sign and simply flip, the
// volumes read its sign alone, and the sound test adds it. Entries that open another scene fall to
// the default and do nothing.
void o_options::change(int by) {
    rt::World& w = world();
    Globals& g = globals();
    Settings& s = g.settings;
    switch (pos) {
        case difficulty:
            // Right and left can both arrive in one step; without the lock the second call would
            // flip the mode straight back.
            if (locked) return;
            sound_vplay(w, snd_menu_click);
            s.game_mode = s.pal() ? "NTSC" : "PAL";
            w.audio().stop_all();
            async_settings_save(w);
            locked = true;
            leave_for_intro.start(1);
            return;
        case vsync:
            s.vsync = s.vsync == 1 ? 0 : 1;
            return;
        case flicker:
            s.flicker = s.flicker == 1 ? 0 : 1;
            return;
        case music: {
            if (by > 0 && s.volume_music < 100) s.volume_music += volume_step;
            if (by < 0 && s.volume_music > 0) s.volume_music -= volume_step;
            // Catches values that aren't multiples of the step: 98 passes the test above, becomes
            // 103 and is cut to 100.
            s.volume_music = std::clamp(s.volume_music, 0.0, 100.0);
            // Volume 0 stops all audio, so climbing from 0 to 5 has to start the track anew;
            // setting a gain would not bring it back.
            if (s.volume_music == volume_step) start_select_music();
            rt::SoundId track = g.music[static_cast<std::size_t>(music_select.index)];
            // The setting runs from 0 to 100 while volume_fix is given a fraction: 45 is passed as
            // 0.45.
            if (playing_music.valid() && track.valid())
                w.audio().set_gain(track, volume_fix(s.volume_music / 100));
            if (s.volume_music == 0) w.audio().stop_all();
            return;
        }
        case sound:
            if (by > 0 && s.volume_sfx < 100) s.volume_sfx += volume_step;
            if (by < 0 && s.volume_sfx > 0) s.volume_sfx -= volume_step;
            s.volume_sfx = std::clamp(s.volume_sfx, 0.0, 100.0);
            // Must come before the sample sound below, which lets the player judge the new level;
            // the other way round it would be cut off too.
            if (s.volume_music == 0) w.audio().stop_all();
            sound_vplay(w, snd_money);
            return;
        case sound_test:
            snd_test += by;
            // Wraps at both ends: with a maximum of 20, one step down from 0 gives 20 and one step
            // up from 20 gives 0.
            if (snd_test < 0) snd_test = snd_test_max;
            if (snd_test > snd_test_max) snd_test = 0;
            return;
        default:
            return;
    }
}

void o_options::draw(rt::Painter& painter) {
    const Globals& g = globals();
    rt::World& w = world();
    const Settings& s = g.settings;
    painter.alpha = 1;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    bool controls_hidden = g.system == System::uwp || g.system == System::ps4 || os_is_mobile(g);
    for (int i = 0; i < entry_count; ++i) {
        // Skipping the row leaves a gap at the top rather than moving the others up, because the
        // values below are drawn at fixed heights.
        if (i == 0 && controls_hidden) continue;
        painter.colour = pos == i + 1 ? g.cn_white : g.cn_gray;
        locale_render(w, option_entries[static_cast<std::size_t>(i)].label, 4, 4 + 24 * i);
    }
    auto choice = [&](double x, double y, bool current, const std::string& text) {
        painter.font = g.sprite_font;
        painter.colour = current ? g.cn_white : g.cn_gray;
        painter.text(x, y, text);
    };
    auto choice_text = [&](double x, double y, bool current, int id) {
        painter.colour = current ? g.cn_white : g.cn_gray;
        locale_render(w, id, x, y);
    };
    // The fixed heights follow the rows' 4 + 24 * i plan: 28 is difficulty, 76 vsync, 100 flicker,
    // and 124, 148 and 172 the last three values. Moving a row means changing these as well.
    choice(140, 28, s.pal(), "PAL");
    choice(204, 28, !s.pal(), "NTSC");
    // Text 58 lights up for off and 59 for on. As in change, a value other than 1 counts as off.
    choice_text(140, 76, s.vsync != 1, 58);
    choice_text(204, 76, s.vsync == 1, 59);
    choice_text(140, 100, s.flicker != 1, 58);
    choice_text(204, 100, s.flicker == 1, 59);
    choice(172, 124, pos == music, std::to_string(static_cast<int>(s.volume_music)));
    choice(172, 148, pos == sound, std::to_string(static_cast<int>(s.volume_sfx)));
    choice(172, 172, pos == sound_test, string_hex(snd_test) + "/" + string_hex(snd_test_max));

    // The help panel keeps to the half away from the cursor. Positions 1 to 5, with rows at 4 to
    // 100, put the border at 161 and the text at 192; positions 6 to 9 put them at 1 and 32.
    bool low = pos < music;
    painter.colour = rt::white;
    painter.sprite(s_options_border, 0, 100, low ? 161 : 1);
    painter.halign = rt::HAlign::centre;
    painter.valign = rt::VAlign::middle;
    locale_render_width(w, option_entries[static_cast<std::size_t>(pos - 1)].help, 178, low ? 192 : 32, 148);
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
}

void place_r_options(rt::World& world) {
    world.create<o_options>(0, 0);
    world.create<oButtonMenuUp>(64, 150);
    world.create<oButtonMenuDown>(64, 310);
    world.create<oButtonMenuLeft>(750 + 20, 310);
    world.create<oButtonMenuRight>(860, 310);
    world.create<oButtonMenuConfirm>(816, 150);
}

}  // namespace hk
