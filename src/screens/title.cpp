// The title: the press-start line, then the main menu; the seasons, the version and the reset chord.

#include <array>
#include <string_view>

#include "assets/sprites.hpp"
#include "castle/run_save.hpp"
#include "foundation/audio.hpp"
#include "foundation/boot.hpp"
#include "foundation/ini.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "foundation/storage.hpp"
#include "foundation/texts.hpp"
#include "foundation/utilities.hpp"
#include "foundation/video.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"
#include "screens/snow.hpp"

namespace hk {

namespace {

enum Entry : int { begin = 0, continue_run = 1, ritual = 2, feats = 3, options = 4, manual = 5, quit = 6 };
constexpr int entries = 7;
// Text numbers in the order of Entry, which also indexes the three y tables; a new entry needs a
// place in all four.
constexpr std::array<int, entries> entry_text{26, 217, 79, 80, 27, 219, 70};

/// The entries' y by language group: most, the large-glyph ones, and the one named "Chinese".
constexpr std::array<int, entries> entry_y{104, 120, 136, 152, 168, 184, 200};
// Rows are 20 pixels apart here, against 16 in the common layout and 24 in the next one, so the
// first row starts higher to keep the last near the same height: 72 + 6 * 20 = 192.
constexpr std::array<int, entries> entry_y_big{72, 92, 112, 132, 152, 172, 192};
constexpr std::array<int, entries> entry_y_chinese{50, 74, 98, 122, 146, 170, 194};

constexpr rt::Colour no_save_colour{128, 98, 98};
constexpr int two_glyph = 22;
constexpr int blink_frames = 10;
constexpr int music_check_frames = 300;
constexpr int flake_chance = 10;

struct ManualFile {
    std::string_view language, file;
};
// Matched against the language setting by exact text. A language without a row keeps the English
// document that on_create sets first.
constexpr std::array<ManualFile, 11> manual_files{{
    {"Русский", "Manual_2_RUS.PDF"},
    {"ΕΛΛΗΝΙΚΆ", "Manual_2_GRE.PDF"},
    {"Slovenski", "Manual_2_SLO.PDF"},
    {"Беларуская", "Manual_2_BEL.PDF"},
    {"English", "Manual_2_ENG.PDF"},
    {"Українська", "Manual_2_UKR.PDF"},
    {"Portug-Brazil", "Manual_2_POR-BRA.PDF"},
    {"Deutsch", "Manual_2_DEU.PDF"},
    {"繁体中文", "Manual_2_CHI.PDF"},
    {"简体中文", "Manual_2_CHI.PDF"},
    {"日本語", "Manual_2_JAP.PDF"},
}};

/// The game's name over two lines, and the part of it drawn again in red.
struct TitleWords {
    std::string_view language, whole, red;
};
// The first row also serves each language that has no row of its own. The red part begins with a
// line break, so drawing it at the same position as the whole name puts it over the second line.
constexpr std::array<TitleWords, 3> title_words{{
    {"English", "HARROW\nKEEP", "\nKEEP"},
    {"Русский", "ХАРРОУ\nКИП", "\nКИП"},
    {"Українська", "ГАРРОУ\nКІП", "\nКІП"},
}};

/// The ids that the Windows achievement service is asked to clear by the reset chord.
constexpr std::array<std::string_view, 22> reset_ids{
    "phantom_gold_stealer", "gamecomp_fast_legs", "gamecomp_no_sphere", "gamecomp_no_armor",
    "gamecomp_no_shield",   "comp_fake_sword",    "gamecomp_no_damage", "game_time",
    "gamecomp_no_no_no",    "gold_hunter",        "knife_killer1",      "knife_killer2",
    "monster_killer",       "upgrade_armor",      "final_portal",       "gamecomp_pacific",
    "gamecomp_warrior",     "gamecomp_archer",    "gamecomp_cardinal",  "gamecomp_champ",
    "gamecomp_wolf",        "gamecomp_paper"};

bool tall_title_language(std::string_view l) {
    return l == "日本語" || l == "한국어" || l == "हिंदी";
}
bool chinese(std::string_view l) {
    return l == "繁体中文" || l == "简体中文";
}

}  // namespace

int title_picture_frame(std::string_view language) {
    if (language == "Chinese") return 2;
    // The two tests are joined before the choice is made, so either one gives frame 1. "Chinese"
    // has already returned, and chinese() does not match that name.
    return tall_title_language(language) || chinese(language) ? 1 : 0;
}

// Runs the title in two modes: 0 waits for a start press, 1 is the menu. step changes mode and
// select, draw only reads them, and confirm carries out the selected entry. Two timers keep the
// blinking and the music going, each callback starting its own timer again.
class o_title final : public Kind<o_title, Object> {
  public:
    std::string I_Am;
    int mode = 0;
    int select = begin;
    bool blink = false;
    bool can_return = false;
    int snow = 0;
    std::string pdf_filename;

    void on_create() override {
        Globals& g = globals();
        sprite = s_title;
        VERSION_NUMBER(*this);
        g.ads_retry_taken = 0;
        g.playtime = 0;
        g.game_loaded = false;
        flicker_reset(g);
        blink = false;
        blink_timer.start(blink_frames);
        mode = 0;
        select = begin;
        // Coming back from the options skips the press-start line, so the menu buttons must be
        // visible at once in that case and hidden otherwise.
        show_buttons<pButtonMenu>(world(), g.was_in_options);
        if (g.was_in_options) {
            mode = 1;
            select = options;
        }
        rt::Date today = world().machine().today();
        int week = today.week_of_year();
        // The range wraps over the new year: weeks 52 and up, and weeks 0 and 1, give snow.
        snow = week > 51 || week < 2 ? 1 : 0;
        // Runs from 26 October to 3 November, both days included.
        g.halloween = (today.month == 10 && today.day >= 26) || (today.month == 11 && today.day <= 3) ? 1 : 0;
        start_music();
        // Looked up once here; move and draw then use the stored answer to skip the continue entry
        // and to tint it.
        can_return = run_save_exists(world());
        if (can_return) select = continue_run;
        // Without this, the press that led to the title could count again in the first step and
        // start or confirm something.
        io_clear(world());
        pdf_filename = "Manual_2_ENG.PDF";
        for (const ManualFile& m : manual_files)
            if (m.language == g.settings.language) pdf_filename = std::string(m.file);
    }

    // The chord and the decorations run in both modes, ahead of the early returns. Escape comes
    // before the mode tests, so it ends the program from the press-start line as well as from the
    // menu.
    void step() override {
        reset_chord();
        falling_decorations();
        if (input().key_pressed(rt::vk::escape)) {
            world().end_program();
            return;
        }
        if (mode == 0) {
            if (pressed(world(), Control::start) || pressed(world(), Control::a) ||
                kit_pressed<oButtonFullscreen>(world())) {
                sound_vplay(world(), snd_menu_click);
                mode = 1;
                show_buttons<pButtonMenu>(world(), true);
            }
            // Leaving here keeps the press that opens the menu from also confirming an entry in
            // the same step.
            return;
        }
        if (pressed(world(), Control::start) || pressed(world(), Control::a) ||
            kit_pressed<oButtonMenuConfirm>(world())) {
            sound_vplay(world(), snd_portal);
            confirm();
            // A confirmed entry ends the step, so up or down pressed in the same frame cannot move
            // the selection afterwards.
            return;
        }
        if (pressed(world(), Control::up) || kit_pressed<oButtonMenuUp>(world())) move(-1);
        if (pressed(world(), Control::down) || kit_pressed<oButtonMenuDown>(world())) move(+1);
    }

    void draw(rt::Painter& painter) override;

    /// Is the entry on offer on this system and layout?
    bool shown(int entry) const {
        // move has to skip the same entries that are hidden here, or the selection could rest on a
        // row that is not drawn.
        const Globals& g = globals();
        bool console = g.system == System::ps4 || os_is_mobile(g);
        if (entry == feats) return !(console || g.system == System::uwp);
        if (entry == manual || entry == quit) return !console;
        return true;
    }

  private:
    Timer blink_timer{this, 0, &o_title::flip_blink};
    Timer music_timer{this, 1, &o_title::start_music};

    void flip_blink() {
        blink = !blink;
        blink_timer.start(blink_frames);
    }

    /// The title music, started again whenever it has stopped.
    void start_music() {
        const Globals& g = globals();
        rt::SoundId track = g.music[static_cast<std::size_t>(music_title2.index)];
        // A track that still plays is left alone, so the regular check does not restart it from
        // the beginning.
        if (!track.valid() || !world().audio().is_playing(track))
            music_play_loop(world(), music_title2, true);
        music_timer.start(music_check_frames);
    }

    // Steps the selection by -1 or +1, jumping over entries that are not on offer. On a console,
    // up from begin gives -1, wraps to quit, and falls through manual to options; down from
    // options reaches manual and goes to begin.
    void move(int by) {
        const Globals& g = globals();
        sound_vplay(world(), snd_menu_click);
        int s = select + by;
        // Tested before wrapping, which is enough: wrapping from -1 gives 6 and from 7 gives 0,
        // neither of them the continue entry.
        if (s == continue_run && !can_return) s += by;
        // The remainder of a negative number is negative in C++, so 7 is added before the second
        // remainder: -1 becomes 6.
        s = (s % entries + entries) % entries;
        bool console = g.system == System::ps4 || os_is_mobile(g);
        // One more step in the same direction passes feats: 2 goes to 4 on the way down, 4 goes to
        // 2 on the way up.
        if ((console || g.system == System::uwp) && s == feats) s += by;
        if (console && by < 0) {
            // The order of these two tests matters, as quit becomes manual and the next line then
            // turns that into options.
            if (s == quit) s = manual;
            if (s == manual) s = options;
        }
        if (console && by > 0 && (s == manual || s == quit)) s = begin;
        select = s;
    }

    void confirm() {
        Globals& g = globals();
        switch (select) {
            case begin:
                g.was_in_options = false;
                g.game_loaded = false;
                world().goto_scene(r_character_select);
                break;
            case continue_run: {
                // A file that cannot be read gives empty text, and the reads below then fall back
                // to "0" for both the seed and the class.
                IniFile save = IniFile::parse(world().files().read(save_group_path("save.ini")).value_or(""));
                g.seed = static_cast<int>(text_to_number(save.read("save", "seed", "0"), 0));
                g.class_selected =
                    static_cast<int>(text_to_number(save.read("save", "class_selected", "0"), 0));
                g.was_in_options = false;
                // Tells a continued run from a new one, for which begin sets the flag to false.
                g.game_loaded = true;
                world().audio().stop_all();
                world().goto_scene(r_game);
                break;
            }
            case ritual:
                g.was_in_options = false;
                world().goto_scene(r_password);
                break;
            case feats:
                g.was_in_options = false;
                world().goto_scene(r_feats);
                break;
            case options:
                // Unlike the entries that leave for other scenes above, this one does not clear
                // was_in_options, the flag that on_create reads to open the menu directly.
                world().goto_scene(r_options);
                break;
            case manual:
                // Without a viewer to show the document, the built-in manual stands in for it.
                if (input().key_held(rt::vk::shift) || g.system == System::uwp || g.system == System::ps4 ||
                    !world().machine().open_document("Manual/" + pdf_filename))
                    world().goto_scene(r_manual);
                break;
            case quit:
                world().end_program();
                break;
        }
    }

    void falling_decorations() {
        rt::Dice& dice = world().cosmetic_dice();
        // With a chance of one in ten per step, a flake appears about every tenth step, at a
        // random x on the top edge.
        if (snow && dice.one_in(flake_chance)) create<o_snow>(dice.between(0, view_width), 0);
        if (globals().halloween == 1 && dice.one_in(flake_chance))
            create<o_pumpkin>(dice.between(0, view_width), 0);
    }

    /// K, W and P held while the mouse button goes down: every feat locked again.
    void reset_chord() {
        const rt::InputSnapshot& in = input();
        // The pointer must go down in this very frame while the keys are held, so holding the
        // chord does not repeat the reset.
        if (!(in.pointers[0].pressed && in.key_held('K') && in.key_held('W') && in.key_held('P'))) return;
        const Globals& g = globals();
        // The service is only asked on Windows, and only if it exists. The game's own board below
        // is cleared and saved on each system.
        if (g.system == System::windows && g.services && g.services->achievements)
            for (std::string_view id : reset_ids) g.services->achievements->clear(id);
        o_achievements_master& keeper = feats_keeper(world());
        for (int& u : keeper.board.unlocked) u = 0;
        keeper.achievements_save();
        world().dialogs().message("ALL ACHIEVEMENTS DESTROYED");
    }
};

// Paints from back to front: the picture, the press-start line or the menu, then the name and the
// small texts. Colour, font and alignment stay set on the painter between calls, so each part sets
// what it needs first.
void o_title::draw(rt::Painter& painter) {
    const Globals& g = globals();
    const std::string& language = g.settings.language;
    painter.alpha = 1;
    painter.sprite(s_title, title_picture_frame(language), 0, 0);
    painter.valign = rt::VAlign::top;

    if (mode == 0 && blink) {
        painter.colour = rt::white;
        if (language == "Chinese")
            locale_render_centered(world(), 0, 128, 100);
        else
            locale_render_centered(world(), 0, 131, 120);
    }
    if (mode == 1) {
        // The language named "Chinese" is tested first, so its own table wins even if the locale
        // also counts as big.
        const auto& ys = language == "Chinese" ? entry_y_chinese : locale_is_big(g) ? entry_y_big : entry_y;
        for (int e = 0; e < entries; ++e) {
            if (!shown(e)) continue;
            auto i = static_cast<std::size_t>(e);
            // Selection takes precedence over the missing-save tint, and both over the plain grey.
            painter.colour = select == e                        ? g.cn_white
                             : e == continue_run && !can_return ? no_save_colour
                                                                : g.cn_gray;
            locale_render_centered(world(), entry_text[i], 128, ys[i]);
        }
    }

    // The game's name, with a part of it again in red; a painted one for the Chinese languages.
    painter.font = g.sprite_font;
    painter.halign = rt::HAlign::centre;
    if (chinese(language)) {
        painter.sprite(s_title_chinese, 0, 23.5, 32);
    } else {
        const TitleWords* words = &title_words[0];
        for (const TitleWords& w : title_words)
            if (w.language == language) words = &w;
        double top = tall_title_language(language) ? 8 : 20;
        painter.colour = g.cn_gray;
        painter.text(128, top, words->whole);
        painter.colour = rt::red;
        painter.text(128, top, words->red);
        // The "2" is the first sheet's glyph in every language, so that it keeps its place in the window.
        painter.sprite_ext(s_font, two_glyph, 120, tall_title_language(language) ? 56 : 68, 2, 2, 0,
                           g.cn_white, 1);
    }
    painter.halign = rt::HAlign::left;
    painter.colour = g.cn_white;
    painter.text(240 - painter.text_width(I_Am), 1, string_upper_fix(I_Am));
    painter.colour = g.cn_gray;
    painter.text(0, view_height, "QVR 2026");
    painter.colour = rt::white;
}

void place_r_title(rt::World& world) {
    world.create<o_title>(0, 0);
    world.create<oButtonFullscreen>(0, 0);
    // The menu's buttons beside the picture: up and down on the left, confirm on the right.
    world.create<oButtonMenuUp>(64, 150);
    world.create<oButtonMenuDown>(64, 310);
    world.create<oButtonMenuConfirm>(816, 230);
    // The title is created ahead of its buttons, so their visibility is set here once they exist.
    show_buttons<pButtonMenu>(world, static_cast<Globals*>(world.context())->was_in_options);
}

}  // namespace hk
