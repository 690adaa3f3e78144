// The screens in and after a run: the pause, the revive offer, game over, the code entry, the
// intro, the ending with its credits and report, and the feats list.

#include <fmt/format.h>

#include "castle/model/progress_code.hpp"
#include "castle/run.hpp"
#include "foundation/video.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"
#include "screens/game_over.hpp"
#include "screens_fixture.hpp"

namespace hk::testing {
namespace {

class RunScreens : public ScreensFixture {
  protected:
    // Counts by the kind's name, so a test can ask about a kind whose type it does not include.
    // Instances that are no longer alive but still listed are left out.
    int count_of(std::string_view kind) {
        int n = 0;
        for (rt::Instance* i : world.all_instances()) n += i->alive() && i->kind().name == kind;
        return n;
    }
    /// The run's scene as the run leaves it when it pauses: the pause buttons in place, all but a few asleep.
    void pause_a_run() {
        // A run scene already open is kept, so whatever a test put there beforehand, such as the
        // forge's menu, is still present when the pause comes.
        if (world.scene() != r_game) world.start_scene(r_game);
        place_run_screens(world);
        run_frames(2);
        // Everything is put to sleep first, and then the kinds the pause depends on are woken: the
        // controls, the storage, the pause buttons and the feats keeper. The menu is opened last,
        // or it would be put to sleep with the rest.
        world.deactivate_all();
        for (const rt::KindInfo* keep : {&o_controls::kind_info(), &obj_load_save::kind_info(),
                                         &pButtonPause::kind_info(), &o_achievements_master::kind_info()})
            world.activate(*keep);
        screens.open_pause(world);
    }
    // Presses 10 units inside the button's corner for one frame and lets go in the next. The
    // released flag is cleared by hand at the end, so later frames do not see the same release
    // again.
    void tap_button(const pButton& b) {
        input.pointers[0] = {b.x + 10, b.y + 10, true, true, false};
        run_frames(1);
        input.pointers[0] = {b.x + 10, b.y + 10, false, false, true};
        run_frames(1);
        input.pointers[0].released = false;
    }
};

TEST_F(RunScreens, ThePauseIgnoresEverythingForHalfASecondThenResumes) {
    pause_a_run();
    EXPECT_TRUE(world.find<oButtonPauseBack>()->visible);
    // Both keys mean something to the menu, Enter resuming and Z saving and leaving. The menu
    // still being there and the scene unchanged show that neither was acted on nor kept for later.
    for (int key : {rt::vk::enter, int('Z')}) tap_key(key);
    run_frames(26);
    EXPECT_EQ(count_of("o_ingame_menu"), 1);
    EXPECT_EQ(world.scene(), r_game);
    tap_key(rt::vk::enter);
    EXPECT_EQ(count_of("o_ingame_menu"), 0);
    EXPECT_FALSE(world.find<oButtonPauseBack>()->visible);
}

TEST_F(RunScreens, ResumingAtTheForgeStartsItsMusicAgain) {
    world.start_scene(r_game);
    world.create<o_anvil_menu>(0, 0);
    // The forge's menu has already started its track, so the count is taken before the pause and
    // only the restart is measured.
    int forge_tracks = sounds_named("KEM_reforge");
    pause_a_run();
    EXPECT_FALSE(fakes.audio.is_playing(globals.music[static_cast<std::size_t>(music_forge.index)]));
    run_frames(30);
    tap_key(rt::vk::enter);
    EXPECT_EQ(sounds_named("KEM_reforge"), forge_tracks + 1);
    EXPECT_TRUE(fakes.audio.is_playing(globals.music[static_cast<std::size_t>(music_forge.index)]));
}

TEST_F(RunScreens, SaveAndExitWaitsForABusyStorageThenLeavesForTheIntro) {
    pause_a_run();
    run_frames(30);
    obj_load_save& store = *world.find<obj_load_save>();
    // Holds the storage busy. Z is tapped just once, so the request has to be remembered until the
    // storage is free; the scene then changes in the next frame.
    store.free = false;
    tap_key('Z');
    run_frames(10);
    EXPECT_EQ(world.scene(), r_game);
    store.free = true;
    run_frames(1);
    EXPECT_EQ(world.scene(), r_intro);
    EXPECT_EQ(sounds_named("snd_menu_click"), 1);
}

TEST_F(RunScreens, ARunSavedFromThePauseIsOfferedOnTheTitleAndContinued) {
    // Gives the run's scene a real floor and game in place of the empty one, since a save needs a
    // run to describe.
    world.add_scene(r_game, [](rt::World& w) {
        w.create<o_floor>(0, 0);
        w.create<o_game>(0, 0);
        place_run_screens(w);
    });
    globals.seed = 321;
    globals.class_selected = 2;
    keeper();
    open(r_game);
    // The hero starts without control, so the test waits up to 600 frames for it. The assertion
    // ends the test if that never comes.
    ASSERT_TRUE(run_until([&] { return world.find<o_hero>()->no_controls == 0; }, 600));
    // A counter that belongs to the run is made non-zero, to show below that leaving through the
    // pause resets it.
    keeper().counters.mino_come = 2;
    tap_key(rt::vk::escape);
    run_frames(30);
    EXPECT_EQ(world.count<o_hero>(), 0);  // asleep under the menu
    EXPECT_TRUE(world.find<o_achievements_master>()->active());
    tap_key('Z');
    run_frames(2);
    EXPECT_EQ(world.scene(), r_intro);
    EXPECT_FALSE(saved("save.ini").empty());
    EXPECT_EQ(keeper().counters.mino_come, 0);

    // Clears the seed in memory, so the 321 found later can only have come from the save.
    globals.seed = 0;
    open(r_title);
    tap_key(rt::vk::enter);
    tap_key(rt::vk::enter);  // the menu opens on CONTINUE
    EXPECT_EQ(world.scene(), r_game);
    EXPECT_EQ(globals.seed, 321);
    EXPECT_EQ(globals.class_selected, 2);
    run_frames(5);
    EXPECT_EQ(world.find<o_game>()->hero_class, 2);
}

TEST_F(RunScreens, TheAdsBuildRevivesThreeTimesBetweenTitlesAndNoFourth) {
    struct Case {
        const char* config;
        int revives;
    };
    for (auto [config, revives] : {Case{"Ads", 3}, {"", 0}, {"Win10 ID@XBOX", 0}}) {
        SCOPED_TRACE(config);
        globals.config = config;
        // The number of revives taken is kept in the globals and outlives the scene, so each
        // configuration has to start from zero.
        globals.ads_retry_taken = 0;
        world.start_scene(r_game);
        place_run_screens(world);
        o_hero& hero = world.create<o_hero>(88, 88);
        run_frames(2);
        int taken = 0;
        // Four deaths are one more than the limit. Under "Ads" the first three show the heart and
        // are revived; at the fourth it stays hidden, the loop moves on and taken remains 3. The
        // other configurations never show it.
        for (int death = 0; death < 4; ++death) {
            hero.hp = 0;
            screens.announce_death(world);
            oButtonRetryHeart& heart = *world.find<oButtonRetryHeart>();
            EXPECT_FALSE(world.find<oButtonRetryAds>()->visible);
            if (!heart.visible) continue;
            tap_button(heart);
            EXPECT_EQ(hero.hp, hero.hp_max);
            EXPECT_FALSE(heart.visible);
            ++taken;
        }
        EXPECT_EQ(taken, revives);
        EXPECT_EQ(globals.ads_retry_taken, revives);
    }
}

TEST_F(RunScreens, GameOverWaitsASecondThenGoesToTheTitle) {
    // Play time is counted in frames, at 59.96 a second. 3725 seconds are 3600 + 120 + 5, shown as
    // 1:02:05.
    globals.playtime = 59.96 * 3725;
    open(r_gameover);
    run_frames(1);
    EXPECT_TRUE(shows("1:02:05"));
    // With the frame above, this stays under a second, so the next Enter must be ignored; the ten
    // frames after it go past the wait.
    run_frames(50);
    tap_key(rt::vk::enter);
    EXPECT_EQ(world.scene(), r_gameover);
    run_frames(10);
    tap_key(rt::vk::enter);
    EXPECT_EQ(world.scene(), r_title);
}

TEST_F(RunScreens, AValidCodeStartsItsRunAndAWrongOneClearsTheSlots) {
    RunProgress run;
    run.hero_class = 3;
    run.seed = 250;
    std::string digits = progress_digits(run);
    std::string runes = password_from_binary(digits);
    // The position in the table is the rune's digit, so a code beginning "27" is typed as left and
    // then Enter.
    constexpr int rune_keys[8] = {rt::vk::up, rt::vk::down, rt::vk::left, rt::vk::right,
                                  'Z',        'X',          'C',          rt::vk::enter};
    auto type = [&](std::string_view code) {
        for (char r : code) tap_key(rune_keys[r - '0']);
    };

    open(r_password);
    std::string wrong = runes;
    // Picks a digit that surely differs from the right one: 0 becomes 1 and anything else becomes
    // 0.
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    type(wrong);
    EXPECT_EQ(world.scene(), r_password);
    EXPECT_EQ(sounds_named("snd_fake"), 1);
    // The right code is typed without reopening the screen. A rune left over from the wrong one
    // would shift it and the run would not start.
    type(runes);
    EXPECT_EQ(world.scene(), r_game);
    EXPECT_EQ(globals.game_password, digits);
    EXPECT_EQ(keeper().counters.use_ritual, 1);

    open(r_password);
    // Twelve runes leave the code unfinished, so Escape is tried with some slots filled.
    type(runes.substr(0, 12));
    tap_key(rt::vk::escape);
    EXPECT_EQ(world.scene(), r_title);
}

TEST_F(RunScreens, AHeldSymbolButtonEntersARuneASecond) {
    open(r_password);
    run_frames(2);
    const oButtonMenuA& a = *world.find<oButtonMenuA>();
    input.pointers[0] = {a.x + 10, a.y + 10, true, true, false};
    run_frames(1);
    // Only the press flag is cleared and the pointer stays held, so the further runes come from
    // holding and not from new presses.
    input.pointers[0].pressed = false;
    run_frames(150);
    int runes_4 = 0;
    for (const rt::DrawCommand& c : world.draw_list().commands)
        runes_4 += c.kind == rt::DrawKind::sprite && c.sprite.sprite == s_rune_4;
    EXPECT_EQ(runes_4 - 1, 3);  // the press, then one a second; the legend draws the rune once more
}

TEST_F(RunScreens, TheIntroTakesEveryStepOnceInPalModeToo) {
    for (const char* mode : {"NTSC", "PAL"}) {
        SCOPED_TRACE(mode);
        globals.settings.game_mode = mode;
        open(r_intro);
        int arrows = 0, flashes = 0, figures = 0;
        // Arrivals are counted as rises in the number alive between frames, and falls add nothing:
        // 2 to 3 adds one, 3 to 1 adds none. The frame limit ends the loop if the intro never
        // leaves.
        for (int f = 0; f < 3600 && world.scene() == r_intro; ++f) {
            int a = count_of("o_intro_arrow"), fl = count_of("o_intro_flash"),
                fi = count_of("o_intro_chuvak");
            run_frames(1);
            arrows += std::max(0, count_of("o_intro_arrow") - a);
            flashes += std::max(0, count_of("o_intro_flash") - fl);
            figures += std::max(0, count_of("o_intro_chuvak") - fi);
        }
        EXPECT_EQ(world.scene(), r_title);
        EXPECT_EQ(arrows, 1);
        EXPECT_EQ(flashes, 1);
        EXPECT_EQ(figures, 9);
    }
}

TEST_F(RunScreens, TheLogoSkippedEarlyNeverHolds) {
    open(r_logo);
    run_frames(10);
    tap_key('X');
    EXPECT_EQ(world.scene(), r_intro);
}

TEST_F(RunScreens, ThePalEndingRunsAtFiftyFramesAndTheCreditsEndOnAQuestion) {
    globals.settings.game_mode = "PAL";
    open(r_ending);
    EXPECT_EQ(world.frame_rate, 50);
    int frames = 0;
    while (world.scene() == r_ending && frames < 20000) {
        run_frames(1);
        ++frames;
    }
    // The nine stages at fifty frames a second, each two frames longer than its length.
    EXPECT_EQ(frames, 133 + 540 + 2000 + 1045 + 1066 + 250 + 400 + 150 + 150 + 9 * 2);
    EXPECT_EQ(world.scene(), r_credits);
    // With no key held the credits scroll 0.4 a frame and end at 900, which takes 2250 frames;
    // five more are allowed for the text to appear.
    run_frames(static_cast<int>(900 / 0.4) + 5);
    EXPECT_TRUE(shows("THE END"));
    run_frames(160);
    EXPECT_TRUE(shows("THE END?"));
    EXPECT_EQ(sounds_named("snd_vornak_laugh"), 1);
    EXPECT_EQ(world.frame_rate, 50);
    tap_key('Z');
    EXPECT_EQ(world.scene(), r_report);
}

TEST_F(RunScreens, HoldingAKeyThroughTheCreditsSkipsTheQuestion) {
    open(r_credits);
    input.keys.press('Z');
    int frames = 0;
    while (world.scene() == r_credits && frames < 2000) {
        run_frames(1);
        ++frames;
    }
    EXPECT_EQ(world.scene(), r_report);
    // The scroll is 2 in the step and 0.4 after the drawing: the step of frame n sees 2.4 n - 0.4.
    EXPECT_EQ(frames, 376);
    EXPECT_EQ(sounds_named("snd_vornak_laugh"), 0);
}

TEST_F(RunScreens, EveryLineOfTheCreditsFitsThePicture) {
    open(r_credits);
    run_frames(1);
    int lines = 0;
    for (const rt::DrawCommand& c : world.draw_list().commands) {
        if (c.kind != rt::DrawKind::text) continue;
        ++lines;
        EXPECT_LE(c.text.position.x + world.painter().text_width(c.text.text), view_width) << c.text.text;
    }
    // Without a minimum the test would pass on an empty screen, as the width check runs only for
    // texts that were drawn.
    EXPECT_GE(lines, 40);
}

TEST_F(RunScreens, TheReportShowsTheFinishedRunsKillsAndWaitsBeforeLeaving) {
    globals.monster_killcount[9] = 4;
    open(r_report);
    run_frames(1);
    // The match is on the whole text, so a larger number containing a 4 does not satisfy it.
    EXPECT_TRUE(shows("4"));
    tap_key('Z');
    EXPECT_EQ(world.scene(), r_report);
    run_frames(50);
    tap_key('Z');
    EXPECT_EQ(world.scene(), r_intro);
}

TEST_F(RunScreens, TheFeatsListPagesSixAtATimeAndHidesLockedSecrets) {
    globals.touch_layout = false;
    open(r_feats);
    // The progress is set before the first frame, so the first page drawn already shows it.
    keeper().board.progress[0] = 35;
    run_frames(1);
    EXPECT_TRUE(shows("35/10000"));
    EXPECT_TRUE(shows("PHANTOM GOLD"));
    // Going up from the first page wraps to the last.
    tap_key(rt::vk::up);  // to the last page: three rows, all of them locked secrets
    EXPECT_FALSE(shows("CHAMPION AGAIN"));
    EXPECT_FALSE(shows("COMPLETE THE GAME AS THE SHAMANESS"));
    int unknown = 0;
    for (const rt::DrawCommand& c : world.draw_list().commands)
        unknown += c.kind == rt::DrawKind::sprite && c.sprite.sprite == s_feats_unknown;
    EXPECT_EQ(unknown, 3);
    tap_key(rt::vk::escape);
    EXPECT_EQ(world.scene(), r_intro);
}

}  // namespace
}  // namespace hk::testing
