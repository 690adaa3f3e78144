// The title, the character select, the options and the language select, as a player works them.

#include <algorithm>

#include <fmt/format.h>

#include "foundation/settings.hpp"
#include "screens/snow.hpp"
#include "screens_fixture.hpp"

namespace hk::testing {
namespace {

constexpr int enter = rt::vk::enter, up = rt::vk::up, down = rt::vk::down, left = rt::vk::left,
              right = rt::vk::right;

class Menus : public ScreensFixture {
  protected:
    /// The title's entry drawn as selected.
    std::string selected_entry() {
        // Selection is read off the last frame drawn, by colour: the cursor's entry is the white
        // one. Other white text is passed over because it matches no menu label, and an empty
        // string means no entry is white, as on the press-start stage.
        for (const std::string& t : texts_in(globals.cn_white))
            for (const char* e : {"BEGIN", "CONTINUE", "RITUAL", "FEATS", "OPTIONS", "MANUAL", "QUIT"})
                if (t == e) return t;
        return "";
    }
    // A tap takes two frames, one with the pointer down and one with it let go, so buttons that
    // act on either edge get their turn.
    void touch(double x, double y) {
        input.pointers[0].x = x;
        input.pointers[0].y = y;
        input.pointers[0].pressed = input.pointers[0].held = true;
        run_frames(1);
        input.pointers[0].held = false;
        input.pointers[0].released = true;
        run_frames(1);
    }
    void with_run_save(std::string_view text) { fakes.files.save_area["asyncsavegroup/save.ini"] = text; }
};

// Each row gives the entries reached by pressing one key again and again, starting from CONTINUE
// with a run save and from BEGIN without. With touch, a save and down, the cursor goes from
// CONTINUE to RITUAL, OPTIONS, BEGIN and back to CONTINUE, which shows both the wrap and that
// FEATS, MANUAL and QUIT are left out of the touch layout.
TEST_F(Menus, TheTitleMenuVisitsOnlyWhatTheLayoutOffers) {
    struct Case {
        bool touch, save;
        int key;
        std::vector<std::string> visits;
    };
    const std::vector<Case> cases{
        {true, false, down, {"RITUAL", "OPTIONS", "BEGIN", "RITUAL"}},
        {true, false, up, {"OPTIONS", "RITUAL", "BEGIN", "OPTIONS"}},
        {true, true, down, {"RITUAL", "OPTIONS", "BEGIN", "CONTINUE"}},
        {false, false, down, {"RITUAL", "FEATS", "OPTIONS", "MANUAL", "QUIT", "BEGIN"}},
        {false, true, up, {"BEGIN", "QUIT", "MANUAL", "OPTIONS", "FEATS", "RITUAL", "CONTINUE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("touch {}, save {}, key {}", c.touch, c.save, c.key));
        globals.touch_layout = c.touch;
        fakes.files.save_area.clear();
        if (c.save) with_run_save("[save]\nseed=1\n");
        open(r_title);
        tap_key(up);  // the press-start stage reads nothing but a press
        EXPECT_EQ(selected_entry(), "");
        tap_key(enter);
        EXPECT_EQ(selected_entry(), c.save ? "CONTINUE" : "BEGIN");
        for (const std::string& next : c.visits) {
            tap_key(c.key);
            EXPECT_EQ(selected_entry(), next);
        }
    }
}

TEST_F(Menus, ContinueIsDrawnInItsOwnColourOnlyWithoutARunSave) {
    constexpr rt::Colour no_save{128, 98, 98};
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "a run save" : "no run save");
        fakes.files.save_area.clear();
        if (save) with_run_save("[save]\nseed=1\n");
        open(r_title);
        tap_key(enter);
        if (save) tap_key(down);  // off CONTINUE, where a run save puts the cursor
        // The cursor's entry is white, so grey can only be checked once the cursor has moved on.
        // Without a save the cursor starts on BEGIN and CONTINUE is already in its resting colour.
        auto grey = texts_in(globals.cn_gray);
        EXPECT_EQ(texts_in(no_save),
                  save ? std::vector<std::string>{} : std::vector<std::string>{"CONTINUE"});
        EXPECT_EQ(std::count(grey.begin(), grey.end(), "CONTINUE"), save ? 1 : 0);
    }
}

TEST_F(Menus, TheManualEntryOpensTheBuiltInManualWhenNoViewerStarts) {
    globals.touch_layout = false;
    for (bool viewer : {true, false}) {
        SCOPED_TRACE(viewer ? "a viewer" : "no viewer");
        fakes.machine.has_viewer = viewer;
        // The request is recorded whether or not a viewer starts, so the list is emptied to let
        // each pass expect exactly one document.
        fakes.machine.documents.clear();
        open(r_title);
        tap_key(enter);
        // There is no run save, so the cursor starts on BEGIN; four steps go through RITUAL, FEATS
        // and OPTIONS to MANUAL.
        for (int n = 0; n < 4; ++n) tap_key(down);
        ASSERT_EQ(selected_entry(), "MANUAL");
        tap_key(enter);
        EXPECT_EQ(fakes.machine.documents, std::vector<std::string>{"Manual/Manual_2_ENG.PDF"});
        EXPECT_EQ(world.scene(), viewer ? r_title : r_manual);
    }
}

TEST_F(Menus, ContinueTakesTheSavedSeedAndClassIntoTheRun) {
    with_run_save("[save]\nseed=417\nclass_selected=5\n");
    open(r_title);
    // The first press leaves the press-start stage, and the second picks CONTINUE, where a run
    // save has put the cursor.
    tap_key(enter);
    tap_key(enter);
    EXPECT_EQ(world.scene(), r_game);
    EXPECT_EQ(globals.seed, 417);
    EXPECT_EQ(globals.class_selected, 5);
    EXPECT_TRUE(globals.game_loaded);
}

TEST_F(Menus, TheResetChordLocksEveryFeatAgainOnEitherStage) {
    // The feat is unlocked in two places, the achievement service and the keeper's board, and the
    // chord has to clear both. The keeper is then destroyed, so the board checked below belongs to
    // one that came back afterwards.
    windows_service.set("gold_hunter");
    keeper().board.unlocked[8] = 1;
    keeper().destroy();
    run_frames(1);
    open(r_title);
    // The three keys are pressed and not released, so they are still down during both frames of
    // the touch that completes the chord.
    input.keys.press('K');
    input.keys.press('W');
    input.keys.press('P');
    touch(10, 10);
    ASSERT_TRUE(world.exists<o_achievements_master>());
    EXPECT_EQ(keeper().board.unlocked[8], 0);
    EXPECT_FALSE(windows_service.is_set("gold_hunter"));
    EXPECT_EQ(fakes.dialogs.shown.back(), "ALL ACHIEVEMENTS DESTROYED");
}

TEST_F(Menus, PumpkinsFallAroundHalloweenAndSnowAroundTheNewYear) {
    struct Case {
        rt::Date date;
        bool pumpkins, snow;
    };
    for (auto [date, pumpkins, snow] :
         {Case{{2026, 10, 26}, true, false}, {{2026, 11, 4}, false, false}, {{2026, 12, 30}, false, true}}) {
        SCOPED_TRACE(fmt::format("{}-{}", date.month, date.day));
        fakes.machine.date = date;
        open(r_title);
        run_frames(100);
        EXPECT_EQ(world.count<o_pumpkin>() > 0, pumpkins);
        // Pumpkins are taken off the snow count so that they cannot pass for snow if they are
        // counted under o_snow too: 5 counted as snow, all 5 of them pumpkins, leaves 0.
        EXPECT_EQ(world.count<o_snow>() - world.count<o_pumpkin>() > 0, snow);
    }
}

TEST_F(Menus, TheCharacterSelectHeadingIsDrawnInAFontThatHasItsLetters) {
    // A separate font is registered so that its handle can be told apart from the sprite font in
    // the draw commands.
    const rt::Font own = world.painter().add_font(sprite_font_over(rt::Sprite{}));
    globals.fonts.japanese = own;
    for (const char* language : {"English", "日本語"}) {
        SCOPED_TRACE(language);
        globals.settings.language = language;
        open(r_character_select);
        run_frames(1);
        const rt::Font expected = std::string_view(language) == "English" ? globals.sprite_font : own;
        // The heading keeps its English text in both languages. Counting it makes the test fail if
        // it is not drawn at all, when the font check inside the loop would never run.
        int headings = 0;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text && c.text.text == "CHOOSE THE CHARACTER") {
                ++headings;
                EXPECT_EQ(c.text.font, expected);
            }
        EXPECT_EQ(headings, 1);
    }
}

TEST_F(Menus, ClassesSkipTheLockedOnesAndTheSequenceUnlocksThem) {
    open(r_character_select);
    run_frames(2);
    tap_key(left);
    EXPECT_EQ(globals.class_selected, 3);
    // Going right from 3 lands on 1, not on a later class: the locked ones are stepped over and
    // the choice wraps.
    tap_key(right);
    EXPECT_EQ(globals.class_selected, 1);

    // R D L U R R D L on the touch buttons; a wrong one starts the sequence over.
    const rt::Vec2 seed_up{850, 390}, seed_down{850, 470}, class_left{100, 260}, class_right{850, 260};
    // This U is a wrong first symbol, since the sequence begins with R. The eight touches that
    // follow must still count from the start.
    touch(seed_up.x, seed_up.y);
    for (rt::Vec2 b :
         {class_right, seed_down, class_left, seed_up, class_right, class_right, seed_down, class_left})
        touch(b.x, b.y);
    EXPECT_EQ(globals.character_unlocked, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(sounds_named("snd_zorvik_code"), 1);
}

TEST_F(Menus, HalloweenSeedsTheCastleWith666AndNoDigitTurns) {
    fakes.machine.date = {2026, 10, 31};
    open(r_character_select);
    run_frames(13);
    tap_key(up);
    tap_key(down);
    EXPECT_EQ(texts_in(rt::red), (std::vector<std::string>{"6", "6", "6"}));
    tap_key(enter);
    EXPECT_EQ(globals.seed, 666);
}

TEST_F(Menus, TheSeedTurnsDigitByDigitAndTheRunStartsAFrameAfterThePress) {
    open(r_character_select);
    run_frames(13);
    // Joins the texts drawn at the height of the seed's digits, in drawing order. Leading zeros
    // vanish in the conversion, so "097" reads as 97. The conversion throws if no digit was drawn,
    // so a frame must have been run first.
    auto shown_seed = [&] {
        std::string digits;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text && c.text.position.y == 213) digits += c.text.text;
        return std::stoi(digits);
    };
    int seed = shown_seed();
    input.keys.press(up);
    input.keys.press(down);  // both at once: up wins
    run_frames(1);
    input.keys.release(up);
    input.keys.release(down);
    run_frames(1);
    tap_key('C');  // on to the tens
    tap_key(down);
    // The hundreds went up by one and the tens down by one, each wrapping within its own digit
    // with no carry; adding 9 modulo 10 is the step down. From 907 the hundreds become 0 and the
    // tens 9, so the expected seed is 97.
    int hundreds = (seed / 100 + 1) % 10, tens = (seed / 10 % 10 + 9) % 10;
    int expected = hundreds * 100 + tens * 10 + seed % 10;
    if (seed == 666) GTEST_SKIP() << "the drawn seed cannot turn";
    EXPECT_EQ(shown_seed(), expected);
    // The key is pressed by hand, not tapped, so that the scene can be checked after each single
    // frame.
    input.keys.press(enter);
    run_frames(1);
    EXPECT_EQ(world.scene(), r_character_select);
    run_frames(1);
    EXPECT_EQ(world.scene(), r_game);
    EXPECT_EQ(globals.seed, expected);
    EXPECT_EQ(sounds_named("snd_portal"), 1);
}

TEST_F(Menus, TheDifficultyChangesOnceAndLeavesForTheIntroWhenSaved) {
    open(r_options);
    tap_key(down);  // DIFFICULTY on Windows
    tap_key(right);
    EXPECT_EQ(globals.settings.game_mode, "PAL");
    // The new mode takes effect without a confirming key: the settings are written and the scene
    // changes within these frames.
    run_frames(3);
    EXPECT_EQ(world.scene(), r_intro);
    EXPECT_NE(saved(settings_file).find("PAL"), std::string::npos);
}

TEST_F(Menus, MusicComingBackToFiveStartsTheSelectTrackAndZeroStopsEverything) {
    globals.settings.volume_music = 0;
    globals.system = System::other;  // the options open on BACK
    open(r_options);
    run_frames(1);
    for (int i = 0; i < 3; ++i) tap_key(up);  // from BACK past SOUND TEST and SOUND VOLUME to MUSIC
    // Starts are counted from here, so a start of the track while the options were opening does
    // not disturb the check.
    int before = sounds_named("Select");
    tap_key(right);
    EXPECT_EQ(globals.settings.volume_music, 5);
    EXPECT_EQ(sounds_named("Select"), before + 1);
    // One step left takes the volume from 5 back to 0, and the track has to stop playing, not
    // merely fall silent.
    tap_key(left);
    EXPECT_FALSE(fakes.audio.is_playing(globals.music[static_cast<std::size_t>(music_select.index)]));
}

TEST_F(Menus, AFirstLanguageChoiceIsSavedBeforeTheLogo) {
    // Zero runs marks the first start; confirming a language raises the count to 1.
    globals.settings.game_runs = 0;
    open(r_language);
    tap_key(right);  // Русский
    tap_key(enter);
    EXPECT_EQ(globals.settings.game_runs, 1);
    run_frames(4);
    EXPECT_EQ(world.scene(), r_logo);
    EXPECT_NE(saved(settings_file).find("Русский"), std::string::npos);
}

}  // namespace
}  // namespace hk::testing
