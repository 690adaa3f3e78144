/*
 * Boots the game against fake files, dialogs and machine settings, then checks which scene it
 * reaches and what it leaves on disk and in the globals. Saved files have to be seeded before the
 * start, because the boot reads them while the frames run. A test then runs frames until the scene
 * or file it waits for turns up, and compares results after that. One fixture serves the single
 * tests, the tests repeated on several systems and a table of damaged settings files.
 */
#include "foundation/boot.hpp"

#include <gtest/gtest.h>

#include "foundation/console.hpp"
#include "foundation/services.hpp"
#include "foundation/settings.hpp"
#include "start_fixture.hpp"

namespace hk {
namespace {

using namespace std::string_literals;

constexpr std::string_view all_defaults =
    "[Game]\nRuns=0\nWins=0\nMode=NTSC\nLanguage=English\n"
    "[Video]\nVSync=1\nFlicker=1\nZoom=2\nSurface=1\n"
    "[Volume]\nMusic=100\nSound=100\n"
    "[Mutators]\nCrazy Rooms=0\nBroken Portals=0\nGlitch Exits=0\nSquare Movements=0\nNo Water=1\n"
    "Labirint=1\nDexterity Emblems=0\n";

// Answers as user 1, signed in, and never reports suspending, so no test has to wait for an
// account picker.
class AlwaysSignedIn final : public SignIn {
  public:
    int first_user() const override { return 1; }
    bool signed_in(int) const override { return true; }
    void show_account_picker() override {}
    void bind_save_data(int) override {}
    bool suspending() const override { return false; }
    void allow_suspend() override {}
};

class Boot : public testing::StartFixture {
  protected:
    Boot() {
        globals.services = &services;
        // Puts a counter in place of the boot step that makes the controls, so a test can tell
        // that the step ran exactly once.
        globals.boot_steps.create_controls = [this](rt::World&) { ++controls_made; };
    }
    bool boot_on(System system) {
        start(system);
        if (system == System::uwp) {
            run_frames(2);
            // On uwp the sign-in arrives as a system reply, posted after two frames so that the
            // game is already running when it comes.
            world.post_reply({rt::ReplyType::system, -1, 0, 0, std::string(event_user_signed_in)});
        }
        // The boot counts as over in the first frame whose scene is none of these three. Callers
        // assert the result, since their later checks mean nothing while one of these scenes is
        // still up.
        return run_until(
            [&] { return world.scene() != r_start && world.scene() != r_xbox && world.scene() != r_init; });
    }
    // Puts the text straight into the fake save area without the game's own saving. The path comes
    // from save_group_path, the same mapping the tests use to look up files that the game wrote.
    void write(std::string_view file, std::string_view text) {
        fakes.files.save_area[save_group_path(file)] = std::string(text);
    }
    // Runs frames until the game reports its settings as saved; reading the settings file earlier
    // could show the old text.
    bool settings_saved_to_disk() {
        return run_until([&] { return settings_saved(world); });
    }

    // Declared before services, which takes its address: members are built in this order and
    // destroyed in reverse.
    AlwaysSignedIn sign_in;
    Services services{&sign_in};
    int controls_made = 0;
};

class BootOn : public Boot, public ::testing::WithParamInterface<System> {};

TEST_P(BootOn, AFirstStartWritesProgressThenSettingsAndAsksForTheLanguage) {
    start(GetParam());
    if (GetParam() == System::uwp) {
        run_frames(2);
        world.post_reply({rt::ReplyType::system, -1, 0, 0, std::string(event_user_signed_in)});
    }
    ASSERT_TRUE(run_until([&] { return fakes.files.exists(save_group_path(progress_file)); }));
    // run_until stops as soon as the progress file exists, so this check proves the order of the
    // two writes.
    EXPECT_FALSE(fakes.files.exists(save_group_path(settings_file)));
    ASSERT_TRUE(run_until([&] { return world.scene() == r_language; }));

    EXPECT_EQ(fakes.files.read(save_group_path(progress_file)), "[progress]\nhero1=0\nhero2=0\nhero3=0\n");
    EXPECT_EQ(fakes.files.read(save_group_path(settings_file)), all_defaults);
    EXPECT_TRUE(logged("First save"));
    // The fake records each vsync call. Comparing the whole list shows one call with the saved
    // value, not merely that the last call was right.
    EXPECT_EQ(fakes.machine.vsync_set, (std::vector<bool>{true}));
    EXPECT_EQ(globals.settings.game_runs, 0);
    EXPECT_EQ(controls_made, 1);
    ASSERT_GE(globals.locale.size(), 3u);
    EXPECT_EQ(globals.locale[0], "PRESS#START");
    // The boot has to give its claim on the storage back once it is done.
    EXPECT_TRUE(store().free);
}

TEST_P(BootOn, ASecondStartCountsItAndGoesToTheLogo) {
    write(progress_file, "[progress]\nhero1=0\nhero2=1\nhero3=0\n");
    std::string settings(all_defaults);
    // Each replacement covers the whole "key=value" text, so the length passed must match it: 6
    // characters for Runs=0 and Zoom=2, 7 for VSync=1.
    settings.replace(settings.find("Runs=0"), 6, "Runs=1");
    settings.replace(settings.find("Zoom=2"), 6, "Zoom=5");
    settings.replace(settings.find("VSync=1"), 7, "VSync=0");
    write(settings_file, settings);

    ASSERT_TRUE(boot_on(GetParam()));
    EXPECT_EQ(world.scene(), r_logo);
    EXPECT_EQ(globals.character_unlocked, (std::array<int, 3>{0, 1, 0}));
    // The saved 0 is the only value applied; the default of 1 must not be set first.
    EXPECT_EQ(fakes.machine.vsync_set, (std::vector<bool>{false}));
    EXPECT_EQ(globals.settings.game_runs, 2);
    ASSERT_TRUE(settings_saved_to_disk());
    // The new local hides the fixture's method of the same name even in its own initialiser, hence
    // this->.
    IniFile saved = this->saved(settings_file);
    EXPECT_EQ(saved.read("Game", "Runs", ""), "2");
    EXPECT_EQ(saved.read("Video", "Zoom", ""), "5");
    EXPECT_FALSE(logged("First save"));
}

// Two tests over five systems give ten cases.
INSTANTIATE_TEST_SUITE_P(EverySystem, BootOn,
                         ::testing::Values(System::windows, System::ps4, System::vita, System::uwp,
                                           System::other));

// With Runs=3 a boot would normally go on to the logo; the marker sends it to the title instead.
TEST_F(Boot, TheMarkerFileLeadsToTheTitleWithTheConsoleOnTab) {
    fakes.files.program["debug"] = "";
    write(progress_file, "[progress]\nhero1=0\n");
    write(settings_file, "[Game]\nRuns=3\n");
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_EQ(world.scene(), r_title);
    EXPECT_TRUE(globals.debug);
    o_console* console = world.find<o_console>();
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->show);
    tap_key(rt::vk::tab);
    EXPECT_TRUE(console->show);
    tap_key(rt::vk::tab);
    EXPECT_FALSE(console->show);
}

// Without saved files the language choice wins over the marker's title scene, but the console is
// still made.
TEST_F(Boot, TheMarkerFileStillSendsAFirstStartToTheLanguage) {
    fakes.files.program["debug"] = "";
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_EQ(world.scene(), r_language);
    EXPECT_TRUE(world.exists<o_console>());
}

TEST_F(Boot, WithoutTheMarkerThereIsNoConsoleAndLogDoesNothing) {
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_FALSE(globals.debug);
    EXPECT_FALSE(world.exists<o_console>());
    log(world, "trn: 4");  // nothing to show it, nothing reported
    EXPECT_FALSE(logged("trn: 4"));
}

struct BadFile {
    std::string name, settings;
    rt::Scene next;
    double runs, music;
    std::string mode;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadFile. Failures then show the short name and not the raw bytes of the file.
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

class BadSettings : public Boot, public ::testing::WithParamInterface<BadFile> {};

// Damaged settings must not spoil the progress file beside them: hero1=1 still unlocks the first
// character, and no error dialog appears.
TEST_P(BadSettings, GiveDefaultsAndTheBootGoesOn) {
    const BadFile& c = GetParam();
    write(progress_file, "[progress]\nhero1=1\n");
    write(settings_file, c.settings);
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_EQ(world.scene(), c.next);
    EXPECT_EQ(globals.settings.game_runs, c.runs);
    EXPECT_EQ(globals.settings.volume_music, c.music);
    EXPECT_EQ(globals.settings.game_mode, c.mode);
    EXPECT_EQ(globals.settings.labirint, 1);
    EXPECT_EQ(globals.character_unlocked[0], 1);
    EXPECT_FALSE(shown("error"));
}

// A run count that can't be read becomes 0, which makes the boot a first start and leads to the
// language; a usable one is raised by one, so Runs=3 gives 4 and the logo. Music=-20 ends at 0 and
// not at the default of 100, which shows that low values are clamped. The s suffix on the garbled
// text matters: without it the string would end at the embedded null character.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(
        BadFile{"empty", "", r_language, 0, 100, "NTSC"},
        BadFile{"cut off", "[Game]\nRuns=3\nMode=PA", r_logo, 4, 100, "NTSC"},
        BadFile{"garbled", "\xff\xfe\0[[[\n==\n[Game\nRuns"s, r_language, 0, 100, "NTSC"},
        BadFile{"not numbers", "[Game]\nRuns=lots\n[Volume]\nMusic=nan\nSound=1e999\n", r_language, 0, 100,
                "NTSC"},
        BadFile{"hand edited", "\xEF\xBB\xBF[Game]\r\nRuns = \"2\"\r\n[Volume]\r\nMusic = 250\r\n", r_logo, 3,
                100, "NTSC"},
        BadFile{"volume below", "[Game]\nRuns=1\n[Volume]\nMusic=-20\n", r_logo, 2, 0, "NTSC"}));

// Labirint=0 differs from the default of 1, so its survival shows that creating the progress file
// leaves the loaded settings alone.
TEST_F(Boot, AMissingProgressFileBesideSettingsIsMadeAlone) {
    write(settings_file, "[Game]\nRuns=5\nLanguage=Deutsch\n[Mutators]\nLabirint=0\n");
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_EQ(fakes.files.read(save_group_path(progress_file)), "[progress]\nhero1=0\nhero2=0\nhero3=0\n");
    EXPECT_EQ(globals.settings.labirint, 0);
    EXPECT_EQ(globals.settings.language, "Deutsch");
    EXPECT_EQ(globals.locale[0], "DRÜCK#START");
}

TEST_F(Boot, ARefusedClaimIsTriedAgainEachFrame) {
    start(System::windows);
    run_frames(1);
    // One frame leads into the init scene but not yet to a finished save, which leaves time to
    // block the storage.
    ASSERT_EQ(world.scene(), r_init);
    store().free = false;  // someone else holds the storage
    run_frames(20);
    EXPECT_TRUE(logged("try later alarm 1"));
    // The lower bound leaves slack for frames that pass before the first retry; 20 frames must
    // give at least 10 attempts.
    EXPECT_GE(std::count(debug_lines.begin(), debug_lines.end(), "try later alarm 1"), 10);
    EXPECT_FALSE(fakes.files.exists(save_group_path(progress_file)));
    store().free = true;
    ASSERT_TRUE(run_until([&] { return world.scene() == r_language; }));
    EXPECT_TRUE(fakes.files.exists(save_group_path(settings_file)));
}

// Entering the init scene directly skips the start scene, yet there must be one obj_load_save,
// neither none nor two.
TEST_F(Boot, StartedInTheBootSceneTheStorageComesFirst) {
    world.start_scene(r_init);
    ASSERT_TRUE(run_until([&] { return world.scene() == r_language; }));
    EXPECT_EQ(world.count<obj_load_save>(), 1);
    EXPECT_TRUE(fakes.files.exists(save_group_path(settings_file)));
}

// A first start writes two files, and two error dialogs are expected. The failure must not keep
// the storage claimed or stop the boot.
TEST_F(Boot, AFailingSaveGroupShowsErrorAndStillReachesTheLanguage) {
    fakes.save_groups.fail = true;
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_EQ(world.scene(), r_language);
    EXPECT_EQ(std::count(fakes.dialogs.shown.begin(), fakes.dialogs.shown.end(), "error"), 2);
    EXPECT_TRUE(store().free);
}

// The step loads 112 patterns and 1 terrain, and the boot adds one of each before the random ones,
// giving 113 and 2. A quarter of 113, rounded down, is 28, so 141 patterns result, with the random
// ones at 113 to 140.
TEST_F(Boot, CrazyRoomsAddsAQuarterMoreRandomPatterns) {
    // The step receives only the world, so it reaches the globals through the world's context
    // pointer.
    globals.boot_steps.load_room_plans = [](rt::World& w) {
        auto& g = *static_cast<Globals*>(w.context());
        for (int i = 0; i < 112; ++i) g.pattern.push_back(std::string(64, 'g'));
        g.terrain.push_back(std::string(64, 'W'));
    };
    write(settings_file, "[Game]\nRuns=1\n[Mutators]\nCrazy Rooms=1\n");
    ASSERT_TRUE(boot_on(System::windows));
    ASSERT_EQ(globals.pattern.size(), 141u);
    EXPECT_EQ(globals.terrain.size(), 2u);
    for (std::size_t p = 113; p < 141; ++p) {
        EXPECT_EQ(globals.pattern[p].size(), 64u);
        // npos means that no character outside this set occurs in the pattern.
        EXPECT_EQ(globals.pattern[p].find_first_not_of("0GgLHCMSKWB"), std::string::npos);
    }
    EXPECT_TRUE(logged("2"));    // terrains
    EXPECT_TRUE(logged("113"));  // patterns, before the random ones
}

// The globals are filled with leftovers first, so the checks prove that the boot resets them and
// not that they merely began that way.
TEST_F(Boot, InitStartSetsTheGameUp) {
    globals.was_in_options = true;
    globals.game_password = "RUNES";
    globals.godmode = 1;
    globals.last_death.x = 3;
    globals.last_death.gold = 50;
    fakes.machine.values["clock_seed"] = 4321;  // a clock that the driver fixed
    ASSERT_TRUE(boot_on(System::windows));
    EXPECT_EQ(globals.super_random_seed, 4321u);
    EXPECT_FALSE(globals.was_in_options);
    EXPECT_EQ(globals.game_password, "");
    EXPECT_EQ(globals.godmode, 0);
    EXPECT_EQ(globals.last_death.x, -1);
    EXPECT_EQ(globals.last_death.gold, 0);
    EXPECT_EQ(globals.cn_white, (rt::Colour{252, 248, 252}));
    EXPECT_EQ(globals.cn_gray, (rt::Colour{120, 128, 132}));
    EXPECT_TRUE(logged("CONFIG: "));
    EXPECT_TRUE(world.exists<o_surface>());
    // Only the range is checked: the class must be one of 1, 2 or 3.
    EXPECT_GE(globals.class_selected, 1);
    EXPECT_LE(globals.class_selected, 3);
}

struct Titled {
    std::string I_Am;
};

// The text comes back as the result and is also stored in the caller's I_Am, so both have to
// agree.
TEST(Version, TheCallerKeepsTheVersionText) {
    Titled title;
    EXPECT_EQ(VERSION_NUMBER(title), "Hrk2 1.954");
    EXPECT_EQ(title.I_Am, "Hrk2 1.954");
}

}  // namespace
}  // namespace hk
