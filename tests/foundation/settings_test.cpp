/*
 * Saves the settings through a live store on fake files, and turns loaded text back into settings.
 * The saving tests create the store, fill globals.settings, ask for the save and run frames until
 * settings_saved is true, then read the written file back. The parsing test needs no world,
 * because settings_from_results works on a plain list of strings.
 */
#include "foundation/settings.hpp"

#include <gtest/gtest.h>

#include "start_fixture.hpp"

namespace hk {
namespace {

class SettingsSave : public testing::StartFixture {
  protected:
    SettingsSave() {
        world.add_scene(r_options, [](rt::World&) {});
    }
    obj_load_save& make() {
        obj_load_save& store = world.create<obj_load_save>(0, 0);
        run_frames(1);
        return store;
    }
};

TEST_F(SettingsSave, ARefusedSaveOutlivesTheSceneAndIsMadeOnceTheStorageIsFree) {
    obj_load_save& store = make();
    ASSERT_TRUE(store.async_ini_clear_operations());
    store.async_ini_add_operation("achievements", "achievements_unlocked1", 1);
    store.async_ini_start_saving("achievements.ini");

    globals.settings.volume_music = 35;
    globals.settings.game_mode = "PAL";
    async_settings_save(world);   // refused: the feats are being saved
    world.goto_scene(r_options);  // and the options screen leaves at once
    EXPECT_FALSE(settings_saved(world));
    // No second request is made here: the refused one has to survive the scene change and be
    // retried once the achievements save frees the store.
    ASSERT_TRUE(run_until([&] { return settings_saved(world); }, 10));

    IniFile saved = this->saved(settings_file);
    EXPECT_EQ(saved.read("Volume", "Music", ""), "35");
    EXPECT_EQ(saved.read("Game", "Mode", ""), "PAL");
    EXPECT_EQ(this->saved("achievements.ini").read("achievements", "achievements_unlocked1", ""), "1");
    EXPECT_TRUE(store.free);
}

TEST_F(SettingsSave, UnchangedSettingsComeBackExactlyAsTheyWereLoaded) {
    // Results match setting_fields by position, so "4" is the run count, "2" the wins and the
    // seventh entry, "3", the zoom.
    std::vector<std::string> results{"4",  "2", "PAL", "Русский", "0", "0", "3", "7", "55",
                                     "15", "1", "1",   "1",       "1", "0", "0", "1"};
    Settings loaded = settings_from_results(results);
    EXPECT_EQ(loaded.zoom, 3);
    EXPECT_EQ(loaded.surface_setting, 7);
    EXPECT_EQ(loaded.no_water, 0);
    EXPECT_EQ(loaded.game_wins, 2);
    EXPECT_EQ(loaded.language, "Русский");

    obj_load_save& store = make();
    globals.settings = loaded;
    async_settings_save(world);
    ASSERT_TRUE(run_until([&] { return settings_saved(world); }, 10));
    IniFile saved = this->saved(settings_file);
    // No entry in results is "?", so a key that was never written fails here too.
    for (std::size_t i = 0; i < setting_fields.size(); ++i)
        EXPECT_EQ(saved.read(setting_fields[i].section, setting_fields[i].key, "?"), results[i]) << i;
    EXPECT_TRUE(store.free);
}

TEST(SettingsFile, MissingResultsAndBadNumbersTakeTheirDefaults) {
    Settings loaded = settings_from_results({"x", "1", "ntsc"});
    EXPECT_EQ(loaded.game_runs, 0);
    EXPECT_EQ(loaded.game_wins, 1);
    EXPECT_EQ(loaded.game_mode, "NTSC");
    EXPECT_EQ(loaded.language, "English");
    EXPECT_EQ(loaded.labirint, 1);
    // Progress has three values: "1" is kept, "junk" becomes 0 and the absent third is 0 as well.
    EXPECT_EQ(progress_from_results({"1", "junk"}), (std::array<int, 3>{1, 0, 0}));
}

}  // namespace
}  // namespace hk
