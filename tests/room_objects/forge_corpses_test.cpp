// The forge, the hero's corpse, the next hero and the former hero's corpse in a real room.

#include "castle/object_numbers.hpp"
#include "foundation/sounds.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

// The forge tests dress the hero with wear(), open the menu at an anvil with open_forge() and
// drive it by key taps, checking gems, armour values and music. The corpse tests use the plain
// room and follow a death through globals.last_death: the corpse, the next hero who walks in, and
// the robbing of a former hero's body. Both groups need start_run first, since the helpers write
// to the running o_game. The last test reads the draw list instead of the game state.
class Forge : public Room {
  protected:
    // Creates the armour and makes the run treat it as worn, which takes both the instance link
    // and the flag. Mind the order of arguments: base, present points, present maximum. wear(3, 1,
    // 3) is armour of base 3 with two points missing.
    o_armor& wear(double real, double points, double max) {
        o_armor& armour = world.create<o_armor>(240, 72);
        armour.max_armor_real = real;
        armour.max_armor = max;
        armour.armor = points;
        game().armor_instance = Ref<Object>(static_cast<Object&>(armour));
        game().armor_wearing = 1;
        return armour;
    }
    // Returns null when the anvil refuses, so callers check the result. The pointer is good only
    // while the menu stays open. The anvil remains in the room afterwards, and a second call in
    // one test clears the room first.
    o_anvil_menu* open_forge() {
        world.create<o_anvil>(80, 80);
        hero_centre_at(96, 96);
        press_c();
        return world.find<o_anvil_menu>();
    }
};

TEST_F(Forge, GemsRepairTheArmourFirstAndThenRaiseItsPointsUpToItsBase) {
    start_run();
    game().gems = 10;
    o_armor& armour = wear(3, 1, 3);
    o_anvil_menu* menu = open_forge();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(hero().no_controls, 1);
    press('Z');  // SELECT
    EXPECT_EQ(menu->mode, 1);
    // With points missing, S leaves the index at 1.
    press('S');  // only the repair row can be chosen meanwhile
    EXPECT_EQ(menu->index, 1);
    // Each repair costs one gem and restores one point: armour goes from 1 to 3, gems from 10 to
    // 8.
    press('Z');
    press('Z');
    EXPECT_EQ(armour.armor, 3);
    EXPECT_EQ(game().gems, 8);
    // On undamaged armour the same key on the same row buys durability, lifting both the points
    // and the maximum from 3 to 4.
    press('Z');
    EXPECT_EQ(armour.points_durability, 1);
    EXPECT_EQ(armour.armor, 4);
    EXPECT_EQ(armour.max_armor, 4);
    EXPECT_EQ(game().gems, 7);

    // Skill to its top, then a refusal that keeps the gem.
    press('S');
    EXPECT_EQ(menu->index, 2);
    // Three points are bought, from 7 gems down to 4, and the fourth press is turned down.
    for (int i = 0; i < 4; ++i) press('Z');
    EXPECT_EQ(armour.points_dexterity, 3);
    EXPECT_EQ(game().gems, 4) << "the refused fourth point kept its gem";

    // RESET gives everything back.
    press('X');
    EXPECT_EQ(menu->mode, 0);
    press('S');  // RESET
    press('Z');
    // Two repairs, one durability point and three skill points come to 6 gems: 4 + 6 = 10. The
    // repairs are undone too, so the armour is back at 1 of 3.
    EXPECT_EQ(game().gems, 10);
    EXPECT_EQ(armour.armor, 1);
    EXPECT_EQ(armour.max_armor, 3);
    EXPECT_EQ(armour.points_durability, 0);
    EXPECT_EQ(armour.points_dexterity, 0);
}

TEST_F(Forge, AAndBTogetherOnSelectCloseTheForge) {
    start_run();
    wear(3, 3, 3);
    ASSERT_NE(open_forge(), nullptr);
    // Both keys have to be down in the same frame. press() taps one key at a time, and Z alone on
    // SELECT would enter the upgrade rows.
    input.keys.press('Z');
    input.keys.press('X');
    run_frames(1);
    input.keys.release('Z');
    input.keys.release('X');
    run_frames(1);
    EXPECT_EQ(world.count<o_anvil_menu>(), 0);
    EXPECT_EQ(hero().no_controls, 0);
    // The music check, which is off while the forge is open, runs again after closing.
    EXPECT_EQ(game().bgm_check_if_playing, 1);
}

TEST_F(Forge, TheAnvilRefusesWithoutArmourAndWhileEvilIsNear) {
    start_run();
    EXPECT_EQ(open_forge(), nullptr);
    EXPECT_EQ(game().status_locale_id, 75);
    // Takes away the first anvil before open_forge places another on the same spot.
    clear_room();
    // With armour worn, the second refusal can no longer be for want of it, and the status number
    // differs: 71 instead of 75.
    wear(3, 3, 3);
    game().minotaurs = 1;  // an empty room, but a minotaur follows
    EXPECT_EQ(open_forge(), nullptr);
    EXPECT_EQ(game().status_locale_id, 71);
}

TEST_F(Forge, ItsMusicStaysWhenItOpensWithinASecondOfAGameTrackStarting) {
    // Loaded before start_run, because play begins with a track. The slot number must match the
    // track's index, which the lambda below uses for its lookup.
    for (std::size_t i = 0; i < music_files.size(); ++i)
        globals.music[i] = fakes.audio.load("Music/" + std::string(music_files[i]));
    auto playing = [&](MusicName track) {
        return fakes.audio.is_playing(globals.music[static_cast<std::size_t>(track.index)]);
    };
    start_run();  // play begins with a game track and the watchdog's second
    const int track = game().bgm_index;
    // Two lookups are chained: bgm_index picks an entry of music_game, and that entry's index
    // picks the slot in globals.music.
    ASSERT_TRUE(playing(music_game[static_cast<std::size_t>(track)]));
    wear(3, 3, 3);
    ASSERT_NE(open_forge(), nullptr);
    // Two seconds at 60 frames each, well past the one-second check that was pending when the
    // forge opened. If that check still fired, it could start the game track over the forge music.
    run_frames(120);
    EXPECT_TRUE(playing(music_forge));
    EXPECT_EQ(game().bgm_check_if_playing, 0);
    EXPECT_EQ(game().bgm_index, track);

    press('X');  // to QUIT
    press('Z');
    ASSERT_EQ(world.count<o_anvil_menu>(), 0);
    run_frames(1);
    EXPECT_FALSE(playing(music_forge));
    // Reads bgm_index afresh instead of using the saved track, so the check holds whichever game
    // track plays after closing.
    EXPECT_TRUE(fakes.audio.is_playing(globals.music[static_cast<std::size_t>(
        music_game[static_cast<std::size_t>(game().bgm_index)].index)]));
}

using Corpses = Room;

TEST_F(Corpses, TheNextHeroComesThirteenSecondsAfterADeathButNotInABossFight) {
    for (int boss_fight : {0, 1}) {
        SCOPED_TRACE(boss_fight);
        // The second round needs a fresh run. The old objects are destroyed and a frame passes
        // before the new run is created, so that game() and hero() find the new ones.
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        start_run();
        game().boss_fight = boss_fight;
        // With all four doorways open, a missing hero in the second round can be put down to the
        // boss fight and not to closed doors.
        game().castle.level_doors[game().cell()] = "1111";
        hero_centre_at(150, 150);
        world.create<o_hero_corpse>(56, 56);
        EXPECT_DOUBLE_EQ(globals.last_death.xx, 56);
        EXPECT_EQ(globals.last_death.rob, 0);
        // 13 seconds at 60 frames are 780: nobody has come after 779 frames, and he is there after
        // 781.
        run_frames(779);
        EXPECT_EQ(world.count<o_hero_future>(), 0);
        run_frames(2);
        EXPECT_EQ(world.count<o_hero_future>(), boss_fight == 0 ? 1 : 0);
    }
}

TEST_F(Corpses, ANextHeroWalksInWaitsAndWalksOutOrDiesAndLeavesACorpse) {
    start_run(7, 2);
    hero_centre_at(150, 150);
    game().castle.level_doors[game().cell()] = "1000";  // only the bottom doorway
    o_hero_future& next = world.create<o_hero_future>(0, 0);
    // The player is of class 2 here, and the newcomer has to be of another class.
    EXPECT_NE(next.hero_class, 2);
    EXPECT_EQ(next.dir_from, 0);
    EXPECT_EQ(next.dir_to, 0);
    rt::Ref<o_hero_future> walking(next);
    // The Ref is tested first, as it may be empty if he has already gone.
    ASSERT_TRUE(run_until([&] { return walking && walking->wait_at_centre.running(); }, 300));
    run_frames(100);
    EXPECT_EQ(walking->move_phase, 0) << "it waits";
    EXPECT_DOUBLE_EQ(walking->x, 88);
    EXPECT_DOUBLE_EQ(walking->y, 88);
    ASSERT_TRUE(run_until([&] { return !walking; }, 200));
    EXPECT_EQ(world.count<o_hero_old_corpse>(), 0) << "he left alive";

    // In his way a knife trap that trembles where it stands.
    o_hero_future& doomed = world.create<o_hero_future>(0, 0);
    // Copied now because he is destroyed when he dies, and his corpse is compared with it later.
    int doomed_class = doomed.hero_class;
    // He walks from the bottom doorway up to y 88, so a knife at y 120 stands in his path. Its
    // launch is stopped to keep it there.
    o_knives& knife = world.create<o_knives>(88, 120);
    knife.trembling = 1;
    knife.launch.stop();
    ASSERT_TRUE(run_until([&] { return world.count<o_hero_old_corpse>() == 1; }, 100));
    o_hero_old_corpse& corpse = *world.find<o_hero_old_corpse>();
    // Classes count from one and frames from zero.
    EXPECT_EQ(corpse.image_index, doomed_class - 1);
    // He fell close to the knife, before reaching the centre at 88.
    EXPECT_GT(corpse.y, 110);

    // A room closed on every side sends nobody.
    game().castle.level_doors[game().cell()] = "0000";
    world.create<o_hero_future>(0, 0);
    // Checked without running a frame: he is gone as soon as he is created.
    EXPECT_EQ(world.count<o_hero_future>(), 0);
    EXPECT_EQ(world.count<o_hero_old_corpse>(), 1);
}

TEST_F(Corpses, AFormerHerosCorpseIsRobbedOnceOfATenthOfHisGold) {
    start_run();
    struct Case {
        double gold, found;
    };
    // A tenth is rounded down: 1234 gives 123, while 4 gives 0.4 and so nothing.
    for (auto [gold, found] : {Case{1234, 123}, {4, 0}}) {
        SCOPED_TRACE(gold);
        clear_room();
        globals.last_death = {.gold = gold, .rob = 0, .hero_class = 3};
        game().money = 10;
        // Zeroed so that the poor corpse can be seen to leave the status line alone.
        game().status_locale_id = 0;
        o_hero_old_corpse& corpse = world.create<o_hero_old_corpse>(64, 64);
        EXPECT_EQ(corpse.image_index, 2);
        hero_centre_at(72, 72);
        press_c();
        EXPECT_EQ(world.count<o_hero_old_corpse>(), 0);
        ASSERT_EQ(world.count<o_enemy_death>(), 1);
        EXPECT_EQ(world.find<o_enemy_death>()->soul, objnum::hero_old_corpse);
        EXPECT_DOUBLE_EQ(game().money, 10 + found);
        // What was found replaces the stored gold, so a second robbery would take its tenth from
        // 123.
        EXPECT_DOUBLE_EQ(globals.last_death.gold, found);
        EXPECT_EQ(globals.last_death.rob, 1);
        EXPECT_EQ(game().status_locale_id, found > 0 ? 5 : 0);
        // The next round expects exactly one death image.
        for (o_enemy_death& d : world.each<o_enemy_death>()) d.destroy();
    }
}

TEST_F(Corpses, ARaisedDeathImageBringsTheCorpseBackToBeRobbedAgain) {
    start_run();
    globals.last_death = {.gold = 1234, .rob = 0, .hero_class = 1};
    world.create<o_hero_old_corpse>(64, 64);
    hero_centre_at(72, 72);
    press_c();
    hero_centre_at(140, 140);
    ASSERT_EQ(world.count<o_enemy_death>(), 1);
    world.find<o_enemy_death>()->resurrect = 1;  // a reanimator marked it
    ASSERT_TRUE(run_until([&] { return world.count<o_hero_old_corpse>() == 1; }, 600));
    // The purse is emptied so that it shows the second robbery alone: 1234 gave 123, and a tenth
    // of that rounds down to 12. The rob flag set by the first robbery does not prevent it.
    game().money = 0;
    hero_centre_at(72, 72);
    press_c();
    EXPECT_DOUBLE_EQ(game().money, 12) << "a tenth of what was left";
}

TEST_F(Forge, TheUpgradeMenuShowsThePointsAndACursorOnTheChosenRow) {
    start_run();
    game().gems = 3;
    o_armor& armour = wear(3, 3, 3);
    armour.points_dexterity = 2;
    ASSERT_NE(open_forge(), nullptr);
    press('Z');
    // The cursor can leave the first row because the armour is undamaged.
    press('S');  // to SKILL
    run_frames(1);
    int filled = 0, empty = 0;
    bool cursor = false;
    for (const rt::DrawCommand& c : world.draw_list().commands) {
        // Only icons at the height of the skill row are counted; frame 0 is a filled point and
        // other frames are empty ones.
        if (c.kind == rt::DrawKind::sprite && c.sprite.sprite == s_armor_points && c.sprite.position.y == 176)
            (c.sprite.frame == 0 ? filled : empty) += 1;
        if (c.kind == rt::DrawKind::text && c.text.text == ">") {
            cursor = true;
            EXPECT_EQ(c.text.position, (rt::Vec2{172, 176}));
            EXPECT_EQ(c.text.colour, globals.cn_white);
        }
    }
    // Without this flag the checks inside the loop would pass unnoticed when no cursor was drawn
    // at all.
    EXPECT_TRUE(cursor);
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(empty, 1);
}

}  // namespace
}  // namespace hk::testing
