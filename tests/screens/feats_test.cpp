// The feats: the stored state, the tests against the counters, and the three back-ends.

#include <fmt/format.h>

#include "castle/run.hpp"
#include "foundation/ini.hpp"
#include "platform/services/local_sign_in.hpp"
#include "screens/feats/popup.hpp"
#include "screens_fixture.hpp"

namespace hk::testing {
namespace {

class Feats : public ScreensFixture {
  protected:
    std::string stored(std::string_view key) {
        // The fallback word tells a key that was never written from one that holds 0.
        return IniFile::parse(saved(achievements_file)).read(achievements_section, key, "missing");
    }
    int number(std::string_view id) { return keeper().board.number(id); }
    bool unlocked(std::string_view id) {
        // The id must be in the current system's table, because its number is used as an index
        // without a check.
        return keeper().board.unlocked[static_cast<std::size_t>(number(id))] == 1;
    }
    /// A keeper made afresh, as at the next start of the program.
    o_achievements_master& restart() {
        keeper().destroy();
        // The frame clears the destroyed keeper away before keeper() makes the next one.
        run_frames(1);
        return keeper();
    }
};

TEST_F(Feats, AFirstStartWritesEveryKeyInTableOrderAndAStartReadsTheCountersBack) {
    keeper();
    run_frames(2);
    IniFile file = IniFile::parse(saved(achievements_file));
    // The raw text is needed for the order of the keys, which looking them up one by one would not
    // show.
    std::string text = saved(achievements_file);
    EXPECT_LT(text.find("achievements_unlocked0="), text.find("achievements_progress0="));
    EXPECT_LT(text.find("achievements_progress0="), text.find("achievements_unlocked1="));
    EXPECT_EQ(file.read(achievements_section, "achievements_progress20", "missing"), "0");
    // The Windows table has 21 records, numbered 0 to 20, so 21 is the first key that must not
    // exist.
    EXPECT_EQ(file.read(achievements_section, "achievements_unlocked21", "missing"), "missing");

    // The counters are filled when a keeper starts, so the file has to be in place before the
    // restart.
    fakes.files.save_area["asyncsavegroup/achievements.ini"] =
        "[achievements]\nachievements_progress0=120\nachievements_progress7=30\nachievements_unlocked9=1\n"
        "achievements_progress9=50\nachievements_progress10=64\nachievements_progress11=7\n"
        "achievements_progress8=900\n";
    o_achievements_master& k = restart();
    EXPECT_EQ(k.counters.phantom_gold_steal, 120);
    EXPECT_EQ(k.counters.total_action_time, 30);
    EXPECT_EQ(k.counters.hero_money, 900);
    EXPECT_EQ(k.counters.monster_kill, 7);
    // The knife count goes on from the second knife feat once the first is unlocked.
    EXPECT_EQ(k.counters.knife_kills, 64);
    EXPECT_TRUE(unlocked("knife_killer1"));
}

TEST_F(Feats, ATestTakesProgressFirstAndLeavesAnUnlockedFeatAlone) {
    o_achievements_master& k = keeper();
    EXPECT_EQ(k.check("no_such_feat"), -1);
    k.counters.hero_money = 9999;
    k.check("gold_hunter");
    // The progress is stored even when the feat is missed: 9999 is one short of the 10000 needed.
    EXPECT_EQ(k.achievements_progress_get("gold_hunter"), 9999);
    EXPECT_FALSE(unlocked("gold_hunter"));
    k.counters.hero_money = 10000;
    EXPECT_EQ(k.check("gold_hunter"), 1);
    EXPECT_TRUE(unlocked("gold_hunter"));
    k.counters.hero_money = 20000;
    // Once unlocked the feat answers 0 and its progress stays at 10000, whatever the counter says.
    EXPECT_EQ(k.check("gold_hunter"), 0);
    EXPECT_EQ(k.achievements_progress_get("gold_hunter"), 10000);
    k.achievements_progress_get("nothing");
    EXPECT_EQ(fakes.dialogs.shown.back(), "nothing not found.");
}

TEST_F(Feats, AWindowsUnlockShowsItsPopUpAndReachesTheFileAtOnce) {
    o_achievements_master& k = keeper();
    run_frames(2);
    k.counters.upgrade_armor = 1;
    // The feats are tested once a second, that is every 60 frames, so this is long enough for one
    // test.
    run_frames(60);
    EXPECT_TRUE(windows_service.is_set("upgrade_armor"));
    EXPECT_TRUE(unlocked("upgrade_armor"));
    EXPECT_EQ(world.count<o_achievement_show>(), 1);
    // The two frames give the save time to reach the file.
    run_frames(2);
    EXPECT_EQ(stored(fmt::format("achievements_unlocked{}", number("upgrade_armor"))), "1");

    // With the service away nothing unlocks, and the feat is tried again a second later.
    windows_service.set_available(false);
    k.counters.fake_sword_comp = 1;
    run_frames(61);
    EXPECT_FALSE(unlocked("comp_fake_sword"));
    // The counter still stands at 1, so the next test of the feats succeeds without a new event.
    windows_service.set_available(true);
    run_frames(60);
    EXPECT_TRUE(unlocked("comp_fake_sword"));
}

TEST_F(Feats, TheSeedOfTheDevilMakesNoCheapImitation) {
    globals.seed = 666;
    keeper().counters.fake_sword_comp = 1;
    // Testing directly saves waiting for the next second. The counter is met, so only the seed can
    // hold the feat back.
    keeper().achievements_check_all();
    EXPECT_FALSE(unlocked("comp_fake_sword"));
}

TEST_F(Feats, TheEndingJudgesTheFinishedRunByItsOwnKills) {
    struct Case {
        int index, kills;
        bool pacific;
    };
    // The last two cases mark the border: a kill at index 15 spoils the pacific ending, one at
    // index 16 does not.
    for (auto [index, kills, pacific] : {Case{0, 0, true}, {3, 2, false}, {15, 1, false}, {16, 1, true}}) {
        SCOPED_TRACE(fmt::format("monster {} killed {} times", index, kills));
        keeper().destroy();
        // The keeper, the file and the service each remember an unlock, so all three are cleared
        // or one case would decide the next.
        fakes.files.save_area.clear();
        for (const char* id : {"gamecomp_pacific", "gamecomp_archer"}) windows_service.clear(id);
        run_frames(1);
        globals.monster_killcount.fill(0);
        globals.monster_killcount[static_cast<std::size_t>(index)] = kills;
        globals.class_selected = 2;
        // The keeper must exist before the ending opens, since it is the one to judge the run.
        keeper();
        open(r_ending);
        EXPECT_EQ(unlocked("gamecomp_pacific"), pacific);
        EXPECT_TRUE(unlocked("gamecomp_archer"));
        EXPECT_FALSE(unlocked("gamecomp_warrior"));
        EXPECT_FALSE(unlocked("final_portal"));
    }
}

TEST_F(Feats, ANewRunStartsWithCleanRunCountersAndAContinuedOneKeepsThem) {
    o_achievements_master& k = keeper();
    k.counters.hero_acc_damage = 3;
    k.counters.mino_come = 2;
    k.counters.take_damage = 1;
    globals.game_loaded = true;
    open(r_game);
    EXPECT_EQ(k.counters.hero_acc_damage, 3);
    globals.game_loaded = false;
    open(r_game);
    EXPECT_EQ(k.counters.hero_acc_damage, 0);
    EXPECT_EQ(k.counters.mino_come, 0);
    EXPECT_EQ(k.counters.take_damage, 1);  // a once flag stays

    // The pause's save and exit: the feats are saved, then the run counters go.
    k.counters.sphere_used = 1;
    // Starting the timer by hand stands for the pause menu; it rings in the very next frame.
    k.reset_timer.start(1);
    run_frames(1);
    EXPECT_EQ(k.counters.sphere_used, 0);
    EXPECT_FALSE(k.bug_request);
}

TEST_F(Feats, ReadingTheFileAgainKeepsWhatIsNewerInMemory) {
    o_achievements_master& k = keeper();
    run_frames(2);
    k.counters.monster_kill = 40;
    k.check("monster_killer");
    k.board.unlocked[0] = 1;
    // No frame has run since the changes, so the file still holds the older values. Reading it
    // must not lower the progress from 40 or take back the unlock.
    k.achievements_init();
    EXPECT_EQ(k.achievements_progress_get("monster_killer"), 40);
    EXPECT_EQ(k.board.unlocked[0], 1);

    // A reset not yet on disk is not undone by a file that still holds the unlock.
    k.board.unlocked[0] = 0;
    fakes.files.save_area["asyncsavegroup/achievements.ini"] = "[achievements]\nachievements_unlocked0=1\n";
    k.achievements_init();
    EXPECT_EQ(k.board.unlocked[0], 0);
}

TEST_F(Feats, TheProgramsEndWritesTheFeats) {
    keeper().counters.monster_kill = 12;
    keeper().check("monster_killer");
    // With the old file gone, the 12 can only have been written by the shutdown, which gets no
    // further frame to do it in.
    fakes.files.save_area.clear();
    shut_down_screens(world);
    EXPECT_EQ(stored(fmt::format("achievements_progress{}", number("monster_killer"))), "12");
}

TEST_F(Feats, ThePs4SendsATrophyOnceAStartAndNeverMarksItUnlocked) {
    globals.system = System::ps4;
    o_achievements_master& k = keeper();
    ASSERT_EQ(k.board.count(), 11);
    k.counters.pentagram = 1;
    // Over two seconds the feats are tested twice with the counter still met, yet one trophy goes
    // out.
    run_frames(125);
    ASSERT_EQ(trophies.unlocked.size(), 1u);
    // Trophies are numbered from 1 and the records from 0.
    EXPECT_EQ(trophies.unlocked[0].trophy, number("pentagram") + 1);
    EXPECT_EQ(trophies.unlocked[0].user, 0);
    EXPECT_FALSE(unlocked("pentagram"));
    // What has been sent is remembered by the keeper alone, so a new one sends the trophy again.
    restart().counters.pentagram = 1;
    run_frames(61);
    EXPECT_EQ(trophies.unlocked.size(), 2u);
}

TEST_F(Feats, TheXboxSetsOneQueuedAchievementASecondInTheOrderTheyWereMet) {
    globals.system = System::uwp;
    globals.config = "Win10 ID@XBOX";
    platform::LocalSignIn sign_in(world, true);
    platform::LocalXboxAchievements xbox(&sign_in);
    services.xbox = &xbox;
    // Set before the keeper is made, so that it starts with a signed-in user.
    globals.user_id = sign_in.first_user();
    o_achievements_master& k = keeper();
    ASSERT_EQ(k.board.count(), 25);
    EXPECT_TRUE(k.board.title[0].empty());
    k.counters.monster_kill = 5;  // kill1 and kill5 in the same second
    run_frames(60);
    EXPECT_EQ(xbox.progress.size(), 1u);
    EXPECT_FALSE(unlocked("kill5"));
    run_frames(60);  // kill5, met again meanwhile, was queued once
    run_frames(60);
    // Still two after three seconds: kill5 was met again while it waited, and a second entry would
    // have shown up here.
    ASSERT_EQ(xbox.progress.size(), 2u);
    EXPECT_EQ(xbox.progress[0].achievement, number("kill1") + 1);
    EXPECT_EQ(xbox.progress[1].achievement, number("kill5") + 1);
    EXPECT_EQ(xbox.progress[0].percent, 100);
    EXPECT_TRUE(unlocked("kill5"));

    EXPECT_FALSE(k.idxbox_achievement_enqueue(0));
    // The table has 25 records, so 100 is refused with a message instead of being sent.
    EXPECT_FALSE(k.idxbox_achievement_set(100));
    EXPECT_EQ(fakes.dialogs.shown.back(), "Achievement number > achievements flags array length, can't set.");

    // Signed out, a met achievement is not even queued.
    sign_in.sign_out();
    k.counters.pentagram = 1;
    run_frames(120);
    EXPECT_FALSE(unlocked("pentagram"));
}

TEST_F(Feats, EachSystemHasItsTable) {
    struct Case {
        System system;
        const char* config;
        int records;
    };
    // The same system can have two tables: for uwp the configuration chooses between 25 and 41
    // records.
    for (auto [system, config, records] : {Case{System::windows, "", 21},
                                           {System::ps4, "", 11},
                                           {System::uwp, "Win10 ID@XBOX", 25},
                                           {System::uwp, "Ads", 41},
                                           {System::other, "", 21}}) {
        globals.system = system;
        globals.config = config;
        EXPECT_EQ(static_cast<int>(achievement_db(globals).size()), records) << config;
    }
    // Title ids are not the record number plus a fixed amount: from record 7 to 8 they jump by
    // four.
    EXPECT_EQ(achievement_title_id(7), 187);
    EXPECT_EQ(achievement_title_id(8), 191);
}

TEST_F(Feats, PopUpsWaitTheirTurn) {
    o_achievement_show& first = world.create<o_achievement_show>(0, 0);
    o_achievement_show& second = world.create<o_achievement_show>(0, 0);
    o_achievement_show& third = world.create<o_achievement_show>(0, 0);
    // Each pop-up waits 135 frames for every place in the queue, its own included, then slides in
    // over 15. The first moves from frame 136 and is fully in at 150; the third moves from 406 and
    // is in at 420.
    run_frames(135);
    EXPECT_LE(first.slide(), 0);
    run_frames(1);
    EXPECT_GT(first.slide(), 0);
    run_frames(14);
    EXPECT_EQ(first.slide(), 1);
    EXPECT_LT(second.slide(), 1);
    run_frames(405 - 150);
    EXPECT_LE(third.slide(), 0);
    run_frames(1);
    // One frame of the slide is a fifteenth of the way; the small extra allows for rounding.
    EXPECT_LE(third.slide(), 1.0 / 15 + 1e-9);
    run_frames(14);
    EXPECT_EQ(third.slide(), 1);
    // By frame 570 even the last has had its time and removed itself.
    run_frames(150);
    EXPECT_EQ(world.count<o_achievement_show>(), 0);
}

}  // namespace
}  // namespace hk::testing
