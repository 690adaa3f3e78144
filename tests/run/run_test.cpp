// The run object: its start, the progress and the unlocked kinds, the status line, the HUD, the
// floor map, the run save and the progress code.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <fmt/format.h>

#include "assets/sprites.hpp"
#include "castle/map.hpp"
#include "castle/model/plans.hpp"
#include "castle/model/progress_code.hpp"
#include "castle/password_show.hpp"
#include "castle/run.hpp"
#include "castle/run_save.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/enemy.hpp"
#include "enemies/roster.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/controls.hpp"
#include "foundation/feats.hpp"
#include "foundation/scenes.hpp"
#include "foundation/sounds.hpp"
#include "foundation/storage.hpp"
#include "foundation/texts.hpp"
#include "game_fixture.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/effects/arrival.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/walls.hpp"
#include "run_start.hpp"

namespace hk::testing {
namespace {

using namespace std::string_literals;

// Checks the run object through its fields, the save files and the commands in the draw list.
// start_run() returns while the start sequence may still hold the hero; play_run() waits until he
// can be controlled. end_run() clears the world so that one test can play several runs. The
// globals outlive a run: setting game_password or game_loaded before start_run() decides whether
// the run starts from a code or from a save. Anything needed after end_run() must be copied first,
// because the run object is destroyed there.
class Run : public GameFixture {
  protected:
    // Most texts are blank, and just the few that the tests put on the status line get a
    // recognisable one, such as "TEXT 60".
    Run() : GameFixture(sprite_table()) {
        globals.locale.assign(200, "");
        for (int id : {9, 60, 61, 62, 63})
            globals.locale[static_cast<std::size_t>(id)] = fmt::format("TEXT {}", id);
        // The storage lives for the whole program; made first, it leaves the boot scene.
        world.create<obj_load_save>(0, 0);
        run_frames(1);
    }

    o_game& start_run(int seed, int hero_class = 1) { return create_run(world, globals, seed, hero_class); }
    // Waits up to 600 frames for the start sequence to end. A run that never gives the hero
    // control fails here instead of confusing the test that follows.
    o_game& play_run(int seed, int hero_class = 1) {
        o_game& game = start_run(seed, hero_class);
        EXPECT_TRUE(run_until([&] { return hero().no_controls == 0; }, 600));
        return game;
    }
    void end_run() {
        // Persistent instances, such as the storage made in the constructor, are left alone, so
        // the next run in the same world still finds them.
        for (rt::Instance* i : world.all_instances())
            if (!i->persistent) i->destroy();
        run_frames(1);
    }
    o_hero& hero() { return *world.find<o_hero>(); }

    /// The texts drawn this frame, with their positions.
    std::vector<const rt::DrawText*> texts() {
        // The pointers lead into the draw list of the last frame. Use them before running another
        // frame, which draws anew.
        std::vector<const rt::DrawText*> out;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text) out.push_back(&c.text);
        return out;
    }
    int sprites_drawn(rt::Sprite s) {
        int n = 0;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::sprite && c.sprite.sprite == s) ++n;
        return n;
    }
};

TEST_F(Run, ANewRunBeginsAtProgressZeroWithFiveKindsAndTheRestInThePool) {
    // Whatever an earlier run left in the list keeps no kind out of the new one.
    globals.unlocked_enemies.assign(lockable_enemies.begin(), lockable_enemies.end());
    o_game& game = start_run(12);
    EXPECT_EQ(game.progress, 0);
    ASSERT_EQ(globals.unlocked_enemies.size(), 5u);
    // Only the first three kinds are fixed. The other two are not checked by name, but together
    // with the nine in the pool they make up the 14 lockable kinds.
    EXPECT_EQ(std::vector<int>(globals.unlocked_enemies.begin(), globals.unlocked_enemies.begin() + 3),
              (std::vector<int>{objnum::goblin, objnum::ghost, objnum::lich}));
    EXPECT_EQ(game.enemy_pool.size(), 9u);
    for (int kind : game.enemy_pool) EXPECT_FALSE(enemy_unlocked(globals, kind));
    EXPECT_EQ(game.status_time, 0);  // the two set-up steps show nothing
}

TEST_F(Run, ProgressStepsUnlockEveryKindByNineShowTheOmensAndStopAtTen) {
    o_game& game = start_run(3);
    std::vector<int> omens;
    for (int step = 1; step <= 12; ++step) {
        // Cleared before each step, so the list records only the omen that this step caused and
        // shows 0 where it caused none.
        game.status_locale_next = 0;
        progress_plus(game);
        omens.push_back(game.status_locale_next);
    }
    EXPECT_EQ(game.progress, 10);
    // Omens come with steps 3, 5, 7 and 9. Steps 11 and 12 go past the limit and must change
    // nothing: progress stays at 10, and the 14 kinds are the first five plus one for each of nine
    // steps.
    EXPECT_EQ(omens, (std::vector<int>{0, 0, 60, 0, 61, 0, 62, 0, 63, 0, 0, 0}));
    EXPECT_EQ(globals.unlocked_enemies.size(), 14u);
    EXPECT_TRUE(game.enemy_pool.empty());
    std::vector<int> sorted = globals.unlocked_enemies;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, equal kinds would stand side by side and unique() would return an earlier
    // end, so this shows that no kind was unlocked twice.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(Run, TheMonsterListGivesEveryCountedKindItsIndex) {
    EXPECT_EQ(monster_object_to_index(objnum::goblin), 0);
    EXPECT_EQ(monster_object_to_index(objnum::centaur), 5);
    EXPECT_EQ(monster_object_to_index(objnum::gargoyle), 13);
    EXPECT_EQ(monster_object_to_index(objnum::villain), 16);
    EXPECT_EQ(monster_object_to_index(objnum::skeleton), 17);
    EXPECT_FALSE(monster_object_to_index(135).has_value());
    EXPECT_EQ(monster_count_kills(world), 0);
    o_game& game = start_run(1);
    EXPECT_EQ(game.monster_list.size(), 18u);
    globals.monster_killcount.fill(1);
    // The skeleton at index 17 gets a number that can't be overlooked: if it were counted, the sum
    // would be 57 instead of 17.
    globals.monster_killcount[17] = 40;
    EXPECT_EQ(monster_count_kills(world), 17);  // all but the last, the skeleton
}

TEST_F(Run, ARunStartsInItsSeedsCastleAndTheSameSeedGivesTheSameCastle) {
    o_game& first = start_run(77);
    Castle castle = first.castle;
    Cell start = first.cell();
    end_run();
    o_game& second = start_run(77);
    EXPECT_EQ(second.castle, castle);
    EXPECT_EQ(second.cell(), start);
}

TEST_F(Run, ATypedCodeGivesTheCastleOfItsSeedAndStartsInTheCodeRoom) {
    // A plain run with the same seed serves as the model. Its castle is copied before end_run()
    // destroys the run.
    o_game& plain = start_run(321, 1);
    const Castle castle = plain.castle;
    end_run();

    RunProgress taken;
    taken.blade[0] = Blade::true_fragment;
    taken.blade[2] = Blade::false_fragment;
    taken.jewels[1] = true;
    taken.golden_sign = true;
    taken.hero_class = 3;
    taken.seed = 321;
    globals.game_password = progress_digits(taken);
    // The code must win over both the seed in the globals and the arguments given to start_run():
    // seed 321 instead of 5, class 3 instead of 1.
    globals.seed = 5;  // whatever the character screen last chose
    o_game& game = start_run(5, 1);
    EXPECT_EQ(globals.seed, 321);
    // The code room starts visited, which a plain run's castle does not know.
    Castle seen = game.castle;
    Castle expected = castle;
    // Visited and cleared rooms are wiped on both sides, so that only what the seed decides is
    // compared.
    seen.level_opened = expected.level_opened = {};
    seen.level_cleared = expected.level_cleared = {};
    EXPECT_EQ(seen.level_doors, expected.level_doors);
    EXPECT_EQ(seen.start(), expected.start());
    ASSERT_TRUE(castle.code_room());
    EXPECT_EQ(game.cell(), *castle.code_room());
    EXPECT_EQ(game.hero_class, 3);
    EXPECT_EQ(game.blade[0], Fragment::true_one);
    // A false fragment comes back as false and raises the corruption to 1, but it adds nothing to
    // the progress. Fragment 0 and jewel 1 alone account for the two steps.
    EXPECT_EQ(game.blade[2], Fragment::false_one);
    EXPECT_EQ(game.sword_corruption, 1);
    EXPECT_EQ(game.artefact[1], 1);
    EXPECT_TRUE(game.artefact_goldsign);
    EXPECT_EQ(game.progress, 2);  // one step for the fragment, one for the jewel
    EXPECT_EQ(game.status_time, 0);
    // The code is used up by the start; left in place, it would also shape the next run.
    EXPECT_TRUE(globals.game_password.empty());
}

TEST_F(Run, TheSeedDrawsTheStartCellAndGenerationBeginsAgainAtItsFirstDraw) {
    constexpr int seed = 321;
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a typed code" : "a new run");
        RunProgress taken;
        taken.seed = seed;
        globals.game_password = typed ? progress_digits(taken) : "";
        // In the typed case the argument is 5 while the code carries 321. The same expectations
        // for both cases show that the code's seed is the one that counts.
        o_game& game = start_run(typed ? 5 : seed);
        rt::Dice start(seed);
        // The column is drawn before the row, and both from 1, while cells count from 0. Drawing
        // them the other way round would exchange the two numbers and expect the wrong start.
        const int column = start.between(1, castle_width), row = start.between(1, castle_height);
        EXPECT_EQ(game.castle.start(), (Cell{1, column - 1, row - 1}));
        // The bosses are generation's first draws, made from the seed afresh.
        rt::Dice fresh(seed);
        // Only the boss fields are filled in; fallen_hero_boss() and final_boss() then turn them
        // into cells. The order of the draws below must stay as it is, because each one takes the
        // next number from the same dice.
        Castle drawn;
        drawn.boss_floor = fresh.between(2, castle_floors);
        // The second floor is drawn again until it differs from the first, so the two bosses never
        // share a floor. Each repeat uses up a number and so shifts the draws that follow.
        do drawn.boss2_floor = fresh.between(2, castle_floors);
        while (drawn.boss2_floor == drawn.boss_floor);
        drawn.boss1_x = fresh.between(0, castle_width - 1);
        drawn.boss1_y = fresh.between(0, castle_height - 1);
        drawn.boss2_x = fresh.between(0, castle_width - 1);
        drawn.boss2_y = fresh.between(0, castle_height - 1);
        EXPECT_EQ(game.castle.fallen_hero_boss(), drawn.fallen_hero_boss());
        EXPECT_EQ(game.castle.final_boss(), drawn.final_boss());
        end_run();
    }
}

TEST_F(Run, SeedSixSixSixBeginsWithFiveFalseFragmentsAndTheirFeat) {
    o_game& game = start_run(666);
    for (Fragment f : game.blade) EXPECT_EQ(f, Fragment::false_one);
    EXPECT_EQ(game.sword_corruption, 5);
    run_frames(1);
    // The colour belongs to the search: another "5" on the screen must not count as the damage
    // bonus.
    int bonus = 0;
    for (const rt::DrawText* t : texts())
        if (t->text == "5" && t->colour == rt::Colour{252, 56, 0}) ++bonus;
    EXPECT_EQ(bonus, 1);  // the damage bonus, in red
}

TEST_F(Run, TheStatusLineShowsTenSecondsGivesWayToTheMoneyAndStandsOnTheBottomEdge) {
    o_game& game = play_run(9);
    // "#" breaks the line, so this text takes three lines. The lowest one, THREE, must end at the
    // view's bottom edge, 224, whatever the line height.
    globals.locale[9] = "ONE#TWO#THREE";
    game.message2(9);
    EXPECT_EQ(game.status_time, 600);
    run_frames(1);
    const int line = world.painter().line_height();
    int lowest = 0;
    bool money = false;
    for (const rt::DrawText* t : texts()) {
        if (t->text == "THREE") lowest = static_cast<int>(t->position.y) + line;
        // A new run has no money, so the line would read "0" at x 212. It must be missing while
        // the status text is shown.
        if (t->text == "0" && t->position.x == 212) money = true;
    }
    EXPECT_EQ(lowest, 224);
    EXPECT_FALSE(money);
    // A second message starts the ten seconds again and carries extra text. After its 600 frames
    // the extra text is gone and the money is back in its place.
    game.message2(60, "NEAR");
    EXPECT_EQ(game.status_time, 600);
    EXPECT_EQ(game.status_extra_data, "NEAR");
    run_frames(600);
    EXPECT_TRUE(game.status_extra_data.empty());
    money = false;
    for (const rt::DrawText* t : texts())
        if (t->position.x == 212 && t->position.y == 212) money = true;
    EXPECT_TRUE(money);
}

TEST_F(Run, AStatusTextTallerThanItsLineBreaksCountIsRaisedToEndOnTheBottomEdge) {
    o_game& game = play_run(9);
    struct Case {
        std::string language, first, second, last_line;
        int spacing;
    };
    // Japanese lines stand 14 apart where the sprite font counts 12; a long line wraps into a second.
    for (const auto& [language, first, second, last_line, spacing] :
         {Case{"日本語", "一#二#三", "", "三", 14}, Case{"日本語", "一", "名", "名", 14},
          Case{"English", "A LINE THAT IS FAR TOO LONG FOR ONE ROW", "", "ONE ROW", 12}}) {
        SCOPED_TRACE(language + " " + first);
        globals.settings.language = language;
        // The font depends on the language, so it must be set up again after the change and before
        // the message is measured.
        init_font(world);
        globals.locale[9] = first;
        globals.locale[60] = second;
        if (second.empty())
            game.message2(9);
        else
            game.message2(9, "", 60);
        run_frames(1);
        double bottom = 0;
        // Only the white text counts, so a copy in another colour can't stand in for it. Its top
        // plus the spacing must give 224: 210 + 14 in Japanese, 212 + 12 in English.
        for (const rt::DrawText* t : texts())
            if (t->text == last_line && t->colour == rt::white) bottom = t->position.y + spacing;
        EXPECT_EQ(bottom, 224);
    }
}

TEST_F(Run, TheHudCapsMoneyAndGemsAfterDrawingThemOnce) {
    o_game& game = play_run(4);
    // Both numbers lie above their caps of 99999 and 99. The frame draws them first and cuts them
    // afterwards, so the full 123456 appears once although the field already holds 99999 when the
    // frame is over.
    game.money = 123456;
    game.gems = 120;
    run_frames(1);
    bool drawn_unchanged = false;
    for (const rt::DrawText* t : texts()) drawn_unchanged = drawn_unchanged || t->text == "123456";
    EXPECT_TRUE(drawn_unchanged);
    EXPECT_EQ(game.money, 99999);
    EXPECT_EQ(game.gems, 99);
}

TEST_F(Run, DebugModeRunsAsFastAsItCanAndShowsTheMeasuredRateTwice) {
    play_run(4);
    globals.debug = true;
    world.measured_rate = 57;
    run_frames(1);
    std::vector<std::string> at_corner;
    for (const rt::DrawText* t : texts())
        if (t->position == rt::Vec2{0, 0}) at_corner.push_back(t->text);
    EXPECT_EQ(at_corner, std::vector<std::string>{"57/57"});
    EXPECT_EQ(world.frame_rate, 999);
    globals.debug = false;
}

TEST_F(Run, PipsFollowHitPointsShieldAndMana) {
    play_run(4);
    o_hero& h = hero();
    h.hp_max_real = 8;
    h.hp_max = 8;
    h.hp = 5;
    h.hp_shield = 3;
    h.mp_max_real = 6;  // the hero keeps his maximum mana from it every frame
    h.mp_max = 6;
    h.mp = 2;
    run_frames(1);
    // The frame of s_health tells the pips apart: 0 is a full hit point, 1 an empty pip, 2 a lost
    // one and 3 mana.
    int full = 0, empty = 0, lost = 0, mana = 0;
    for (const rt::DrawCommand& c : world.draw_list().commands) {
        if (c.kind != rt::DrawKind::sprite || c.sprite.sprite != s_health) continue;
        const int frame = static_cast<int>(c.sprite.frame);
        full += frame == 0, empty += frame == 1, lost += frame == 2, mana += frame == 3;
    }
    EXPECT_EQ(full, 5);
    EXPECT_EQ(lost, 8);       // drawn under every slot up to the real maximum, then covered
    // Three of eight hit points and four of six mana are missing, and both rows use the same empty
    // frame.
    EXPECT_EQ(empty, 3 + 4);  // hit points and mana
    EXPECT_EQ(mana, 2);
    EXPECT_EQ(sprites_drawn(s_health_shield), 3);
    EXPECT_EQ(sprites_drawn(s_circle), 2);
}

TEST_F(Run, TheMapShowsVisitedRoomsOnItsFloorOnly) {
    o_game& game = play_run(30);
    o_map* map = world.find<o_map>();
    ASSERT_NE(map, nullptr);
    // The test first waits for the map's counter to reach 0 and then runs one more frame, so that
    // the commands looked at below belong to a map drawn in that state.
    run_until([&] { return map->t == 0; }, 31);
    run_frames(1);
    int unvisited = 0, rects = 0;
    for (const rt::DrawCommand& c : world.draw_list().commands) {
        // Commands with a target go to a surface of their own and not to the frame. This keeps the
        // map's pieces apart from the rest of the HUD.
        if (!c.target.valid()) continue;
        if (c.kind == rt::DrawKind::sprite && c.sprite.sprite == s_map_walls && c.sprite.frame == 9)
            ++unvisited;
        if (c.kind == rt::DrawKind::rect) ++rects;
    }
    // A floor has 6 x 6 = 36 rooms, and at the start only the current one has been visited, which
    // leaves 35.
    EXPECT_EQ(unvisited, 35);
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(game.castle.level_opened[game.cell()], 1);
}

TEST_F(Run, ACodeDisplayShowsTheRunsCodeAsThirteenRunes) {
    o_game& game = start_run(5, 2);
    game.blade[0] = game.blade[1] = Fragment::true_one;
    game.artefact[0] = 1;
    o_password_show& show = world.create<o_password_show>(104, 104);
    EXPECT_EQ(show.runes, "0142005200006");
    run_frames(1);
    // The code contains just the digits 0, 1, 2, 4, 5 and 6. Adding up their six sprites to 13
    // therefore shows that each place of the code is drawn once.
    EXPECT_EQ(sprites_drawn(s_rune_0) + sprites_drawn(s_rune_1) + sprites_drawn(s_rune_2) +
                  sprites_drawn(s_rune_4) + sprites_drawn(s_rune_5) + sprites_drawn(s_rune_6),
              13);
}

TEST_F(Run, ARunFromACodeStartsWithTheHeroStandingOnTheCentreRune) {
    RunProgress progress;
    progress.hero_class = 3;
    progress.seed = 123;
    globals.game_password = progress_digits(progress);
    play_run(0, 1);
    ASSERT_TRUE(world.exists<o_password_show>());
    run_frames(1);
    const std::vector<rt::DrawCommand>& drawn = world.draw_list().commands;
    // Gives the place in the draw list of the first command with this sprite, or the list's length
    // if there is none. Later commands cover earlier ones, so a smaller place means further below.
    // A missing rune would get the length and fail the comparison with the hero.
    auto first = [&](rt::Sprite s) {
        return std::find_if(drawn.begin(), drawn.end(),
                            [s](const rt::DrawCommand& c) {
                                return c.kind == rt::DrawKind::sprite && c.sprite.sprite == s;
                            }) -
               drawn.begin();
    };
    const auto hero_picture = first(hero().sprite);
    ASSERT_LT(hero_picture, std::ssize(drawn)) << "the hero is not drawn";
    EXPECT_LT(first(s_rune_0), hero_picture);
}

TEST_F(Run, ASavedRunComesBackAsItWasAndTheSaveIsUsedOnce) {
    o_game& game = play_run(88, 2);
    game.money = 345;
    game.gems = 12;
    game.blade[3] = Fragment::false_one;
    game.blade_stat[3] = -0.1;
    game.artefact[2] = 1;
    game.ability = 7;
    game.coordinates.push_back({2, 3, 4});
    game.castle.level_cleared.at(3, 1, 1) = 1;
    hero().hp = 3;
    hero().move_to({100, 60});
    globals.monster_killcount[4] = 6;
    // Copied now: the run is destroyed before the comparison, and the unlocked kinds in the
    // globals are set up again by the next start.
    const Castle castle = game.castle;
    const std::vector<int> unlocked = globals.unlocked_enemies;
    const Cell where = game.cell();
    ASSERT_TRUE(hrk_save(game));
    // hrk_save() only begins the save; the file is there after the next frame.
    run_frames(1);
    ASSERT_TRUE(run_save_exists(world));
    const std::string& file = fakes.files.save_area["asyncsavegroup/save.ini"];
    // Each entry is one "key=value" line. The fixed part has 188 of them, and the one room in
    // coordinates adds three, for its floor, column and row.
    EXPECT_EQ(std::count(file.begin(), file.end(), '='), 188 + 3);  // one orb-read room
    end_run();

    globals.game_loaded = true;
    // Zeroed so that the 6 found later can only have come from the save.
    globals.monster_killcount.fill(0);
    o_game& back = start_run(88, 2);
    EXPECT_EQ(castle_grid_entries(back.castle), castle_grid_entries(castle));
    EXPECT_EQ(back.castle.start(), castle.start());
    EXPECT_EQ(back.castle.fallen_hero_boss(), castle.fallen_hero_boss());
    EXPECT_EQ(back.castle.final_boss(), castle.final_boss());
    EXPECT_EQ(back.cell(), where);
    EXPECT_EQ(back.money, 345);
    EXPECT_EQ(back.gems, 12);
    EXPECT_EQ(back.blade[3], Fragment::false_one);
    EXPECT_DOUBLE_EQ(back.blade_stat[3], -0.1);
    // One false fragment was saved, so the corruption must be 1 after loading, although the test
    // never set it.
    EXPECT_EQ(back.sword_corruption, 1);
    EXPECT_EQ(back.artefact[2], 1);
    EXPECT_EQ(back.ability, 7);
    EXPECT_EQ(back.coordinates, (std::vector<Cell>{{2, 3, 4}}));
    EXPECT_EQ(globals.unlocked_enemies, unlocked);
    EXPECT_EQ(globals.monster_killcount[4], 6);
    EXPECT_EQ(hero().hp, 3);
    EXPECT_EQ(hero().position(), (rt::Vec2{100, 60}));
    // Loading removes the save, so the same run can't be taken up a second time.
    EXPECT_FALSE(run_save_exists(world));
    run_frames(2);
    EXPECT_EQ(hero().no_controls, 0);  // no start sequence
}

TEST_F(Run, ASaveWithTheSwordStolenComesBackWithTheSwordWhole) {
    o_game& game = play_run(8);
    game.sword_exists = false;
    // A stolen sword leaves the blade empty. After loading, the pieces must be assembled and the
    // sword complete, not empty as they were when saved.
    game.blade.fill(Fragment::none);
    game.blade_stat.fill(0);
    ASSERT_TRUE(hrk_save(game));
    run_frames(1);
    end_run();
    globals.game_loaded = true;
    o_game& back = start_run(8);
    for (Fragment f : back.blade) EXPECT_EQ(f, Fragment::assembled);
    EXPECT_TRUE(back.blade_complite);
}

TEST_F(Run, AFailedSaveKeepsThePreviousOne) {
    o_game& game = play_run(8);
    fakes.files.save_area["asyncsavegroup/save.ini"] = "[save]\nseed=1\n";
    fakes.save_groups.fail = true;
    // The call still returns true, since the failure shows up only later, while the files are
    // written. Two frames give it time to happen, and the old file must then be unchanged.
    ASSERT_TRUE(hrk_save(game));
    run_frames(2);
    EXPECT_EQ(fakes.files.save_area["asyncsavegroup/save.ini"], "[save]\nseed=1\n");
}

TEST_F(Run, ADamagedSaveIsRefusedKeptAsideAndTheTitleComesBack) {
    o_game& game = play_run(8);
    ASSERT_TRUE(hrk_save(game));
    run_frames(1);
    end_run();
    const std::string good = fakes.files.save_area["asyncsavegroup/save.ini"];
    // An empty title scene is enough here: the test only asks whether the game went there.
    world.add_scene(r_title, [](rt::World&) {});
    struct Case {
        const char* key;
        const char* value;
    };
    // Each case damages a single entry of a good save: a missing key, a floor beyond the castle, a
    // class or ability out of range, a door line with two entries, an unknown kind, a negative
    // length, and column 6 where the last is 5.
    for (auto [key, value] : {Case{"xx", nullptr},
                              {"zz", "7"},
                              {"class_selected", "0"},
                              {"ability", "18"},
                              {"level_doors2", "1111,1111"},
                              {"unlocked_enemies", "130,999"},
                              {"coordinates_length", "-1"},
                              {"boss1_x", "6"}}) {
        SCOPED_TRACE(key);
        IniFile ini = IniFile::parse(good);
        std::string text;
        // Goes through the text character by character and rebuilds it line by line. The added
        // line break makes sure that the last line is handled too. The changed key's line is
        // replaced, or left out when the value is null.
        for (std::string line; const char c : ini.text() + "\n") {
            if (c != '\n') {
                line += c;
                continue;
            }
            // The "=" is part of the prefix, so a key that merely begins with the same letters
            // isn't changed along with it.
            const std::string prefix = std::string(key) + "=";
            if (line.rfind(prefix, 0) == 0) {
                if (value) text += prefix + value + "\n";
            } else {
                text += line + "\n";
            }
            line.clear();
        }
        fakes.files.save_area["asyncsavegroup/save.ini"] = text;
        // The check is asked directly first and then used through a start. The start must put the
        // file aside under a new name, create no hero and take back game_loaded.
        EXPECT_TRUE(run_save_fault(SaveFile{IniFile::parse(text)}).has_value());
        globals.game_loaded = true;
        start_run(8);
        EXPECT_FALSE(run_save_exists(world));
        EXPECT_TRUE(fakes.files.exists("asyncsavegroup/save.ini.damaged"));
        EXPECT_FALSE(world.exists<o_hero>());
        EXPECT_FALSE(globals.game_loaded);
        run_frames(1);
        EXPECT_EQ(world.scene(), r_title);
        end_run();
    }
}

TEST_F(Run, TheGoldenSignTakesACurseAndThriftAndJestersSetThePrices) {
    o_game& game = play_run(4);
    // Ability 13 is marked as a curse, which the golden sign removes within one frame.
    game.ability_bad[13] = true;
    game.ability = 13;
    game.artefact_goldsign = true;
    run_frames(1);
    EXPECT_EQ(game.ability, no_ability);

    struct Case {
        int ability, jester;
        double shop1_z, shop3_x;
    };
    // Thrift takes a fifth off and a jester doubles the result: 400 becomes 320 and then 640, 100
    // becomes 80 and then 160.
    for (auto [ability, jester, shop1_z, shop3_x] :
         {Case{no_ability, 0, 400, 100}, {ability_thrift, 0, 320, 80}, {ability_thrift, 1, 640, 160}}) {
        SCOPED_TRACE(ability);
        game.ability = ability;
        // Set again in each case, because the drawing at the end of the frame puts it to -1 when
        // there is no keeper. Prices are worked out before that, from the value the last drawing
        // left behind.
        game.is_jester = jester;  // as the drawing of the frame before found the shopkeeper
        run_frames(1);
        EXPECT_EQ(game.shop1_price_z, shop1_z);
        EXPECT_EQ(game.shop3_price_x, shop3_x);
    }
    EXPECT_EQ(game.is_jester, -1);  // the drawing finds no shopkeeper here
    // Now the prices are worked out with -1, so with no keeper in the room they fall to 0.
    run_frames(1);
    EXPECT_EQ(game.shop1_price_z, 0);
}

TEST_F(Run, TheSwordCompletesOnTheFrameAfterTheFifthTrueFragment) {
    o_game& game = play_run(4);
    game.blade.fill(Fragment::true_one);
    run_frames(1);
    for (Fragment f : game.blade) EXPECT_EQ(f, Fragment::assembled);
    EXPECT_TRUE(game.blade_complite);
    EXPECT_EQ(game.status_locale_id, 9);
    // The sword starts 20 px left of and 6 px below its place at (200, 64). Twenty frames must be
    // enough to arrive exactly there, and arriving clears sword_retrieve.
    game.sword_x = 180;
    game.sword_y = 70;
    game.sword_retrieve = true;
    run_frames(20);
    EXPECT_EQ(game.sword_x, 200);
    EXPECT_EQ(game.sword_y, 64);
    EXPECT_FALSE(game.sword_retrieve);
}

TEST_F(Run, FalseFragmentsShakeTheRoomsObjectsAndFiveSetThemDrifting) {
    o_game& game = play_run(4);
    o_chest& chest = world.create<o_chest>(128, 48);
    o_water& water = world.create<o_water>(48, 48);
    // Pairs of false fragments and the largest step per frame on each axis: one fragment moves
    // nothing, two allow 0.1 px and four 0.2 px.
    for (auto [fragments, most] : {std::pair{1, 0.0}, {2, 0.1}, {4, 0.2}}) {
        SCOPED_TRACE(fragments);
        game.sword_corruption = fragments;
        double moved = 0;
        for (int f = 0; f < 60; ++f) {
            const rt::Vec2 before = chest.position();
            run_frames(1);
            // The tiny addition allows for rounding when two positions are subtracted.
            EXPECT_LE(std::abs(chest.x - before.x), most + 1e-9);
            EXPECT_LE(std::abs(chest.y - before.y), most + 1e-9);
            moved += std::abs(chest.x - before.x) + std::abs(chest.y - before.y);
        }
        EXPECT_EQ(moved > 0, fragments > 1);
        // The shaking changes the position directly and leaves the speed at 0, unlike the drifting
        // that five fragments cause below.
        EXPECT_EQ(chest.speed(), 0);
    }
    EXPECT_EQ(water.position(), (rt::Vec2{48, 48}));
    game.sword_corruption = 5;
    // Drifting starts by chance, so the test waits for it, up to 2000 frames. Water takes no part:
    // it must stay at (48, 48) all along.
    EXPECT_TRUE(run_until([&] { return chest.speed() > 0; }, 2000));
    EXPECT_EQ(chest.speed(), 1);
    run_frames(30);
    EXPECT_EQ(chest.speed(), 1);  // it keeps drifting
    EXPECT_EQ(water.position(), (rt::Vec2{48, 48}));
    EXPECT_EQ(water.speed(), 0);
}

TEST_F(Run, ThePauseOpensOnlyForAPlayerInControlAndNotTwiceWithinHalfASecond) {
    o_game& game = play_run(4);
    o_hero& h = hero();
    // With the controls locked, Escape does nothing: the run stays active and the pause is still
    // allowed.
    h.no_controls = 1;
    tap_key(rt::vk::escape);
    EXPECT_EQ(game.can_pause, 1);
    EXPECT_TRUE(game.active());
    h.no_controls = 0;
    input.keys.press(rt::vk::escape);
    run_frames(1);
    input.keys.release(rt::vk::escape);
    EXPECT_EQ(game.can_pause, 0);
    // The pause works by deactivating both the run and the hero. The play time must therefore
    // stand still during the ten frames below.
    EXPECT_FALSE(game.active());
    EXPECT_FALSE(h.active());
    EXPECT_EQ(game.bgm_on_pause, 1);
    const double time = globals.playtime;
    run_frames(10);
    EXPECT_EQ(globals.playtime, time);  // the clock stands still
}

TEST_F(Run, TheMusicWatchdogKeepsEachClassOnItsTracks) {
    o_game& game = play_run(4, 1);
    // At 1 the counter runs out on the next frame, so the watchdog acts almost at once. The set
    // then collects each track number it chooses during twelve frames: 1 to 4 for class 1, and 2
    // to 5 for class 4.
    game.bgm_check_if_playing = 1;
    std::set<int> tracks;
    for (int f = 0; f < 12; ++f) {
        run_frames(1);
        tracks.insert(game.bgm_index);
    }
    EXPECT_EQ(tracks, (std::set<int>{1, 2, 3, 4}));
    end_run();
    o_game& champion = play_run(4, 4);
    champion.bgm_check_if_playing = 1;
    tracks.clear();
    for (int f = 0; f < 12; ++f) {
        run_frames(1);
        tracks.insert(champion.bgm_index);
    }
    EXPECT_EQ(tracks, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(Run, SkippingTheStartSequenceStartsTheGameTrackOnceOnTheNextFrame) {
    // The tracks are loaded under their real paths, because started() reports paths and the count
    // below goes by how they begin.
    for (std::size_t i = 0; i < music_files.size(); ++i)
        globals.music[i] = fakes.audio.load("Music/" + std::string(music_files[i]));
    auto game_tracks_started = [&] {
        int n = 0;
        for (const std::string& path : fakes.audio.started()) n += path.starts_with("Music/Game");
        return n;
    };
    struct Case {
        const char* when;
        std::function<bool()> reached;
    };
    // The sequence is skipped at three moments: right away, while the forming object exists and
    // while the pose object exists. In each case neither of them may be left over.
    for (const Case& c : {Case{"before the thunder", [] { return true; }},
                          Case{"while the hero forms", [&] { return world.exists<o_player_forming>(); }},
                          Case{"during his pose", [&] { return world.exists<o_player_happy>(); }}}) {
        SCOPED_TRACE(c.when);
        start_run(9);
        oButtonGameC& letter = world.create<oButtonGameC>(760, 430);
        letter.keyboard_keys = {'K'};
        run_frames(2);
        ASSERT_TRUE(run_until(c.reached, 400));
        // Tracks started before the key are taken off, including those of earlier cases, so
        // exactly one new start is asked for.
        const int before = game_tracks_started();
        input.keys.press('K');
        run_frames(1);
        input.keys.release('K');
        EXPECT_EQ(world.count<o_player_forming>() + world.count<o_player_happy>(), 0);
        run_frames(3);
        EXPECT_EQ(game_tracks_started(), before + 1);
        EXPECT_EQ(hero().no_controls, 0);
        EXPECT_TRUE(hero().visible);
        end_run();
    }
}

TEST_F(Run, TheDebugTeleportBuildsTheTypedRoomAndRefusesOneOutsideTheCastle) {
    o_game& game = play_run(4);
    world.add_scene(r_intro, [](rt::World&) {});
    // The same typed answer serves for each number the teleport asks for. Three times 3 is floor
    // 3, column 3 and row 3, which as a cell counted from 0 is {3, 2, 2}.
    fakes.dialogs.typed = "3";
    input.keys.press(rt::vk::control);
    input.mouse_side.press(0);
    run_frames(1);
    input.mouse_side.release(0);
    run_frames(4);
    EXPECT_EQ(game.cell(), (Cell{3, 2, 2}));
    EXPECT_EQ(game.castle.level_opened[game.cell()], 1);

    // 7 lies outside the castle, so the run must stay in the cell it reached before.
    fakes.dialogs.typed = "7";
    input.mouse_side.press(0);
    run_frames(1);
    input.mouse_side.release(0);
    run_frames(4);
    EXPECT_EQ(game.cell(), (Cell{3, 2, 2}));
    input.keys.release(rt::vk::control);
    run_frames(1);

    tap_key(rt::vk::num_lock);
    EXPECT_EQ(game.draw_font_debug, 1);
    fakes.dialogs.number = 61;
    tap_key(rt::vk::apps);
    run_frames(1);
    EXPECT_EQ(game.status_locale_id, 61);
}

TEST_F(Run, ARoomShutOnThreeSidesGetsSixDoorWallsAndNoneAtItsOpening) {
    o_game& game = play_run(4);
    // The first digit stands for the door downwards. The other three sides are shut with two door
    // walls each, 3 x 2 = 6, and none of them may stand at the bottom, at y 160.
    game.castle.level_doors.at(1, 0, 0) = "1000";
    game.xx = game.yy = 1;
    game.zz = 1;
    game.room_change();
    run_frames(1);
    int doors = 0, at_bottom = 0;
    for (o_wall& w : world.each<o_wall>()) {
        if (w.door != 1) continue;
        ++doors;
        if (w.y == 160) ++at_bottom;
    }
    EXPECT_EQ(doors, 6);
    EXPECT_EQ(at_bottom, 0);
    EXPECT_EQ(game.current_door_down, 1);
    EXPECT_EQ(game.current_door_up, 0);
}

TEST_F(Run, SavedEquipmentComesBackWithThePictureOfWhatItWasMadeAs) {
    struct Case {
        double armor, max_armor, max_armor_real;
        int low_frame, high_frame;
    };
    // The second case is the telling one: the armour has no points left but was made with 3, and
    // it must come back with frame 7, not as a mask with one of the frames 0 to 3.
    for (auto [armor, max_armor, max_armor_real, low, high] :
         {Case{0, 0, 0, 0, 3}, {0, 3, 3, 7, 7}, {2, 7, 7, 10, 10}}) {
        SCOPED_TRACE(max_armor_real);
        o_game& game = play_run(8);
        o_armor& worn = world.create<o_armor>(100, 100);
        hero().wear_armor(worn);
        worn.armor = armor;
        worn.max_armor = max_armor;
        worn.max_armor_real = max_armor_real;
        o_shield& shield = world.create<o_shield>(60, 60);
        shield.type = 3;
        game.shield_instance = shield;
        ASSERT_TRUE(hrk_save(game));
        run_frames(1);
        end_run();
        globals.game_loaded = true;
        o_game& back = start_run(8);
        auto* again = static_cast<o_armor*>(back.armor_instance.get());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(back.armor_wearing, 1);
        EXPECT_EQ(again->armor, armor);
        EXPECT_EQ(again->max_armor_real, max_armor_real);
        EXPECT_GE(again->image_index, low);
        EXPECT_LE(again->image_index, high);
        EXPECT_EQ(back.shield_to_save(), 3);
        // The shield comes back whole, as a new one of its type: its points and its frame.
        auto* held = static_cast<o_shield*>(back.shield_instance.get());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->hp, 3);
        EXPECT_EQ(held->image_index, 2);
        EXPECT_EQ(hero().shield_image, 2);
        // Without this the next play_run() would again try to load a save instead of starting a
        // new run.
        globals.game_loaded = false;
        end_run();
    }
}

TEST_F(Run, ACodesArmourFieldGivesNoneOrAnArmourOfOneLess) {
    for (auto [field, expected] : {std::pair{0, -1}, {1, 0}, {7, 6}}) {
        SCOPED_TRACE(field);
        RunProgress taken;
        taken.seed = 40;
        // The field holds the maximum plus one, because 0 means no armour. It goes no higher than
        // 7, so an armour of 9 comes back as 7 - 1 = 6.
        if (field > 0) taken.worn_armour_max = field == 7 ? 9 : field - 1;
        globals.game_password = progress_digits(taken);
        o_game& game = start_run(40);
        const std::optional<ArmourPoints> worn = game.worn_armour();
        EXPECT_EQ(worn ? worn->max_armor : -1, expected);
        end_run();
    }
}

TEST_F(Run, JesterMasksAndCurseOrbsFollowTheHeroUnlessHeIsUntrackable) {
    for (int ability : {no_ability, ability_untrackable}) {
        SCOPED_TRACE(ability);
        o_game& game = play_run(21);
        game.ability = ability;
        game.ability_bad[15] = true;
        // A mask is an armour with zero points; the orb carries an ability marked as a curse
        // above. These are the two kinds of things that follow the hero.
        world.create<o_armor>(60, 60).armor = 0;
        world.create<o_ability>(100, 60).ability = 15;
        // One room to the right, wrapping around at the edge: column 6 gives 6 % 6 + 1 = 1.
        game.xx = game.xx % castle_width + 1;
        game.new_room_side = EntrySide::left;
        game.room_change();
        EXPECT_EQ(world.count<o_armor>() + world.count<o_ability>(), 0);
        // Right after the room change nothing has arrived yet. The followers come about 60 frames
        // later at the side where the hero entered, unless he is untrackable.
        run_frames(61);
        const bool follow = ability == no_ability;
        EXPECT_EQ(world.count<o_ability>(), follow ? 1 : 0);
        int masks = 0;
        for (o_armor& a : world.each<o_armor>()) {
            masks += a.armor == 0;
            EXPECT_LT(rt::point_distance(a.position(), {40, 96}), 2);  // at the left, where he came in
        }
        EXPECT_EQ(masks, follow ? 1 : 0);
        end_run();
    }
}

TEST_F(Run, GoldThePhantomTookComesBackWhenTheHeroLeavesWhileItFlies) {
    for (bool phantom : {true, false}) {
        SCOPED_TRACE(phantom);
        o_game& game = play_run(4);
        game.money = 10;
        if (phantom) world.create<o_phantom>(16, 96);
        // The flying text stands for gold that was taken. With a phantom in the room its 250 is
        // given back, 10 + 250 = 260; without one the text is worth nothing.
        world.create<o_move_text>(212, 20).text = "250";
        game.xx = game.xx % castle_width + 1;
        game.new_room_side = EntrySide::left;
        game.room_change();
        EXPECT_EQ(game.money, phantom ? 260 : 10);
        end_run();
    }
}

TEST_F(Run, OnlyTheRoomsEnteredInPlayCountAndComingBackToTheStartRoomIsSeen) {
    // The counters are what this test is about, so the achievement check is replaced by one that
    // does nothing.
    struct Counting : Feats {
        void achievements_check(std::string_view) override {}
    };
    static Counting feats;
    feats.counters = {};
    globals.feats = &feats;
    o_game& game = play_run(4);
    EXPECT_EQ(feats.counters.room_counter, 0);  // the check pass built every room
    EXPECT_EQ(feats.counters.start_room, 0);
    const Cell start = game.cell();
    auto enter = [&](Cell c) { testing::enter_room(game, c); };
    enter(neighbour(start, Side::down));
    EXPECT_EQ(feats.counters.room_counter, 1);
    EXPECT_EQ(feats.counters.start_room, 0);
    enter(start);
    EXPECT_EQ(feats.counters.room_counter, 2);
    EXPECT_EQ(feats.counters.start_room, 1);
    end_run();
    // The pointer is taken back at the end, as the globals would otherwise keep leading to this
    // test's object.
    globals.feats = nullptr;
}

TEST_F(Run, ARoomThatHeldEnemiesMayDropPotionsWhenClearedAndAnEmptyOneNever) {
    o_game& game = play_run(4);
    for (int had_enemies : {0, 1}) {
        SCOPED_TRACE(had_enemies);
        int health = 0, mana = 0;
        for (int i = 0; i < 270; ++i) {
            // Each round makes the room uncleared again and stops the minotaur's timer, so that
            // clearing it must set both anew. The timer must then stand at 1800 frames.
            game.castle.level_cleared[game.cell()] = 0;
            game.enemy_room = had_enemies;
            game.minotaur_wanders.stop();
            game.room_check_status();
            EXPECT_EQ(game.castle.level_cleared[game.cell()], 1);
            EXPECT_EQ(game.minotaur_wanders.left(), 1800);
            for (o_potion_health& p : world.each<o_potion_health>()) {
                ++health;
                EXPECT_EQ(p.position(), (rt::Vec2{80, 96}));
                p.destroy();
            }
            for (o_potion_mana& p : world.each<o_potion_mana>()) {
                ++mana;
                EXPECT_EQ(p.position(), (rt::Vec2{112, 96}));
                p.destroy();
            }
        }
        if (had_enemies == 0) {
            EXPECT_EQ(health + mana, 0);
        } else {
            // One in nine of each: 30 expected in 270.
            EXPECT_GT(health, 12);
            EXPECT_LT(health, 50);
            EXPECT_GT(mana, 12);
            EXPECT_LT(mana, 50);
        }
    }
    // Once cleared, a room is not cleared again: no second drop, no second minotaur.
    game.enemy_room = 1;
    // The room stays cleared from the last round. With the timer stopped, a hundred more checks
    // must neither drop a potion nor start the timer again.
    game.minotaur_wanders.stop();
    for (int i = 0; i < 100; ++i) game.room_check_status();
    EXPECT_EQ(world.count<o_potion_health>() + world.count<o_potion_mana>(), 0);
    EXPECT_FALSE(game.minotaur_wanders.running());
}

/// What a room holds right after it was built, apart from what lives through room changes.
std::multiset<std::pair<std::string, std::pair<double, double>>> room_contents(rt::World& world) {
    // A multiset compares without regard to the order of creation, yet still notices when a thing
    // is there twice.
    std::multiset<std::pair<std::string, std::pair<double, double>>> out;
    for (rt::Instance* i : world.all_instances()) {
        // The room's tiles end well before x 200; what stands further right belongs to the HUD's
        // column and not to the room.
        if (!i->exists() || i->persistent || i->x >= 200) continue;
        const std::string_view kind = i->kind().name;
        // The phantom comes by chance, one time in a hundred.
        if (kind == "o_hero" || kind == "o_game" || kind == "o_map" || kind == "o_floor" ||
            kind == "o_controls" || kind == "o_phantom")
            continue;
        // Plain wall pieces are left out. The door walls are kept, because they differ from room
        // to room.
        if (kind == "o_wall" && static_cast<o_wall*>(i)->door == 0) continue;
        out.insert({std::string(kind), {i->x, i->y}});
    }
    return out;
}

TEST_F(Run, NothingOfOneRoomIsLeftInTheNextAndARoomBuiltAgainIsTheSame) {
    o_game& game = play_run(52);
    game.progress = 6;  // knife traps too
    int rooms_with_things = 0;
    for (Cell c : check_pass_order()) {
        if (c.floor > 2) continue;
        auto build = [&](Cell at) {
            testing::enter_room(game, at);
            return room_contents(world);
        };
        const auto first = build(c);
        // Of the wall pieces, 28 are plain and the rest are door walls. A room therefore counts as
        // having things in it only when it holds more than its door walls. The total checked at
        // the end makes sure that the comparison wasn't made on bare rooms.
        rooms_with_things += first.size() > static_cast<std::size_t>(world.count<o_wall>() - 28);
        build(neighbour(c, Side::right));
        SCOPED_TRACE(location_text(c));
        EXPECT_EQ(build(c), first);
    }
    EXPECT_GT(rooms_with_things, 10);
}

TEST_F(Run, AfterTheCheckPassEveryPlacedThingFitsItsRoom) {
    o_game& game = play_run(77);
    const Castle kept = game.castle;
    // Building a room drops what doesn't fit in it. The pass at the start of the run has already
    // built each room once, so building them all again must leave the castle's lists unchanged.
    for (Cell c : check_pass_order()) {
        game.zz = c.floor;
        game.xx = c.column + 1;
        game.yy = c.row + 1;
        game.room_change();
    }
    EXPECT_EQ(game.castle.level_ladder, kept.level_ladder);
    EXPECT_EQ(game.castle.level_portal, kept.level_portal);
    EXPECT_EQ(game.castle.level_sphere, kept.level_sphere);
    EXPECT_EQ(game.castle.level_chest, kept.level_chest);
    EXPECT_EQ(game.castle.level_shopkeeper, kept.level_shopkeeper);
    EXPECT_EQ(game.castle.level_fake_artefact, kept.level_fake_artefact);
}

TEST_F(Run, TakenTilesDropWhatWouldStandOnThem) {
    o_game& game = play_run(5);
    // A terrain that floods the centre and a corner.
    Plan flood = empty_plan();
    // Plans are read row by row, eight tiles to a row: index 9 is row 1, column 1, and 27 and 36
    // are the tiles (3, 3) and (4, 4).
    for (int i : {1 * 8 + 1, 3 * 8 + 3, 4 * 8 + 4}) flood[static_cast<std::size_t>(i)] = 'W';
    globals.terrain.push_back(flood);
    const int flood_number = static_cast<int>(globals.terrain.size()) - 1;
    Cell room{2, 3, 3};
    if (game.castle.is_unique(room)) room = {2, 2, 2};
    ASSERT_FALSE(game.castle.is_unique(room));
    Castle& c = game.castle;
    c.level_terrain[room] = flood_number;
    // Portal and ladder both lie on the flooded tile (1, 1), and the chest on (3, 3). All three
    // must go, and the castle then keeps "0" for them.
    c.level_portal[room] = "111";
    c.level_ladder[room] = "01";  // the top-left corner
    c.level_chest[room] = "33";
    c.level_shopkeeper[room] = "0"s;
    c.level_fake_artefact[room] = "0"s;
    c.level_artefact[room] = "0"s;
    c.level_sphere[room] = "0"s;
    game.zz = room.floor;
    game.xx = room.column + 1;
    game.yy = room.row + 1;
    game.room_change();
    EXPECT_EQ(c.level_portal[room], "0");
    EXPECT_EQ(c.level_ladder[room], "0");
    EXPECT_EQ(c.level_chest[room], "0");
    EXPECT_EQ(world.count<o_water>(), 3);

    // A fragment already held is not laid again, but its tile stays taken.
    c.level_terrain[room] = 0;
    // The fragment and the chest share tile (5, 5). Holding fragment 0 keeps it from being laid,
    // but the chest is dropped all the same and the artefact's entry stays.
    c.level_artefact[room] = "055";
    c.level_chest[room] = "55";
    game.blade[0] = Fragment::true_one;
    game.room_change();
    EXPECT_EQ(world.count<o_artefact>(), 0);
    EXPECT_EQ(c.level_chest[room], "0");
    EXPECT_EQ(c.level_artefact[room], "055");
}

// Builds rooms from patterns written out as text, so that a test knows each tile. Set here and
// unlocked before calling room_with(): the first chooses the cell, and the second replaces the
// run's unlocked kinds unless it is empty.
class Patterns : public Run {
  protected:
    /// Builds a room of floor 2 from a pattern of the given rows (top row first).
    o_game& room_with(std::vector<std::string> rows, int progress, int cleared = 0) {
        o_game& game = play_run(31);
        Plan plan;
        for (std::string& row : rows) plan += row;
        globals.pattern.push_back(plan);
        Castle& c = game.castle;
        const Cell room = here;
        // The pattern was just added at the end of the list, so its number is the size less one.
        c.level_type[room] = static_cast<int>(globals.pattern.size()) - 1;
        c.level_terrain[room] = 0;
        c.level_boss[room] = 0;
        c.level_special[room] = 0;
        // Everything else that could stand in the room is removed. Otherwise it could take tiles
        // and change which enemies appear.
        for (TextGrid* grid : {&c.level_ladder, &c.level_portal, &c.level_sphere, &c.level_chest,
                               &c.level_shopkeeper, &c.level_fake_artefact, &c.level_artefact})
            (*grid)[room] = "0";
        c.level_cleared[room] = cleared;
        game.progress = progress;
        // Must come after play_run(), because starting a run fills this list anew.
        if (!unlocked.empty()) globals.unlocked_enemies = unlocked;
        game.zz = room.floor;
        game.xx = room.column + 1;
        game.yy = room.row + 1;
        // The hero stands in the middle before the room is built, as enemies are kept off the
        // tiles next to him.
        hero().move_to({88, 88});
        game.room_change();
        return game;
    }
    std::vector<std::pair<std::string, rt::Vec2>> enemies() {
        std::vector<std::pair<std::string, rt::Vec2>> out;
        for (o_enemy& e : world.each<o_enemy>()) out.push_back({std::string(e.kind().name), e.position()});
        return out;
    }
    Cell here{2, 4, 1};
    std::vector<int> unlocked;
};

TEST_F(Patterns, TheCapTakesTheFirstEnemiesInReadingOrder) {
    const std::vector<std::string> rows{"g0G0L000", "00000000", "00000000", "00000000",
                                        "00000000", "00000000", "00000000", "gggggggg"};
    room_with(rows, 0);
    // At progress 0 the room takes two enemies, so L and the bottom row are left out. Tiles are 16
    // px wide and begin at 32, which puts column 2 at x 32 + 2 x 16 = 64.
    EXPECT_EQ(enemies(), (std::vector<std::pair<std::string, rt::Vec2>>{{"o_e_goblin", {32, 32}},
                                                                        {"o_e_ghost", {64, 32}}}));
    end_run();
    room_with(rows, 10);
    EXPECT_EQ(world.count<o_enemy>(), 11);  // all eleven of the pattern fit under twelve
}

TEST_F(Patterns, NoEnemyStandsNextToTheHeroOrInAClearedRoomButKnivesStay) {
    const std::vector<std::string> rows{"00000000", "00000000", "00000000", "000gg000",
                                        "00000000", "00000000", "0000000K", "L000000I"};
    o_game& game = room_with(rows, 4);
    // The two goblins stand on the tiles beside the hero's start at (88, 88).
    EXPECT_EQ(enemies(), (std::vector<std::pair<std::string, rt::Vec2>>{{"o_e_lich", {32, 144}}}));
    EXPECT_EQ(world.count<o_knives>(), 2);
    EXPECT_EQ(game.castle.level_knives[here], "1");
    EXPECT_EQ(game.enemy_room, 1);
    end_run();
    // The same room, already cleared: both knife traps are laid as before, but no enemy comes and
    // enemy_room stays 0.
    o_game& cleared = room_with(rows, 4, 1);
    EXPECT_EQ(world.count<o_enemy>(), 0);
    EXPECT_EQ(world.count<o_knives>(), 2);
    EXPECT_EQ(cleared.enemy_room, 0);
    end_run();
    room_with(rows, 2);
    EXPECT_EQ(world.count<o_knives>(), 0);  // knife traps only above progress 2
}

TEST_F(Patterns, ALockedKindGivesWayToTheRoomsSubstitute) {
    struct Case {
        Cell room;
        const char* kind;
    };
    // The unlocked list [goblin, ghost, lich, spider, reanimator]: column 2, row 3, floor 1 gives
    // entry 6 mod 5, the ghost; column 1, row 2 gives entry 4, the reanimator, placed as a lich.
    for (auto [room, kind] : {Case{{1, 1, 2}, "o_e_ghost"}, {{1, 0, 1}, "o_e_lich"}}) {
        SCOPED_TRACE(kind);
        here = room;
        unlocked = {objnum::goblin, objnum::ghost, objnum::lich, objnum::spider, objnum::reanimator};
        room_with(
            {"C000000S", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"},
            0);
        // The centaur is not in the unlocked list and is replaced, but the substitute takes its
        // tile. The spider is unlocked and stays itself, in column 7 at x 32 + 7 x 16 = 144.
        EXPECT_EQ(enemies(), (std::vector<std::pair<std::string, rt::Vec2>>{{kind, {32, 32}},
                                                                            {"o_e_spider", {144, 32}}}));
        end_run();
    }
}

TEST_F(Patterns, AnAmbushAtTheOnlyOpenDoorwayCreatesItsWholePartyAndOneWaterBlock) {
    o_game& game = room_with(
        {"g0g00000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"}, 0);
    // The last digit opens the door upwards, the only way in. The party therefore stands at the
    // top, at (88, 34), and the water lies in that doorway.
    game.castle.level_doors[here] = "0001";
    ASSERT_EQ(world.count<o_enemy>(), 2);  // the room's cap is already reached
    std::set<std::string> kinds;
    for (int tries = 0; tries < 60 && kinds.size() < 6; ++tries) {
        // The party of the round before is removed, so that party counts one ambush only. The
        // kinds are gathered over all rounds, since a single ambush need not bring all six.
        for (o_enemy& e : world.each<o_enemy>())
            if (e.ambush) e.destroy();
        game.room_enemy_ambush();
        int party = 0;
        for (o_enemy& e : world.each<o_enemy>()) {
            if (!e.ambush) continue;
            ++party;
            kinds.insert(std::string(e.kind().name));
            EXPECT_EQ(e.position(), (rt::Vec2{88, 34}));
        }
        EXPECT_GE(party, 1);
        // Still a single block after many ambushes in the same doorway: a new one must not pile
        // water on top of the old.
        EXPECT_EQ(world.count<o_water>(), 1);
        EXPECT_EQ(game.lava[1].get() ? game.lava[1]->position() : rt::Vec2{}, (rt::Vec2{88, 20}));
        EXPECT_EQ(game.status_locale_id, 72);
    }
    EXPECT_EQ(kinds.size(), 6u);
    // Once the room's own enemies and the party are gone, the water goes on the next frame.
    for (o_enemy& e : world.each<o_enemy>()) e.destroy();
    game.room_check_status();
    run_frames(2);
    EXPECT_EQ(world.count<o_water>(), 0);
}

TEST_F(Run, NoAmbushInTheStartRoomNorBeforeTheHeroHasControl) {
    o_game& game = start_run(14);
    for (int i = 0; i < 400; ++i) {
        // Set to 1 before each frame, so an ambush could be rolled again and again during 400
        // frames. These cover the time before the hero has control as well as the start room
        // afterwards.
        game.ambush_roll.start(1);
        run_frames(1);
    }
    EXPECT_EQ(world.count<o_enemy>(), 0);
    EXPECT_NE(game.status_locale_id, 72);
}

TEST_F(Run, AMinotaurLeftBehindComesThroughAPortalIntoTheCentre) {
    o_game& game = play_run(14);
    create_numbered(world, objnum::minotaur, 60, 60);
    Cell target = neighbour(game.cell(), Side::down);
    // Pattern and boss are cleared in the target room, so a minotaur found there can only be the
    // one that followed.
    game.castle.level_type[target] = 0;
    game.castle.level_boss[target] = 0;
    testing::enter_room(game, target);
    EXPECT_EQ(world.count<o_e_minotaur>(), 0);
    // Until it arrives, the minotaur exists only as a number in the run. About 60 frames later the
    // object is made and the number goes back to 0.
    EXPECT_EQ(game.minotaurs, 1);
    run_frames(61);
    ASSERT_EQ(world.count<o_e_minotaur>(), 1);
    EXPECT_LT(rt::point_distance(world.find<o_e_minotaur>()->position(), {88, 88}), 2);
    EXPECT_EQ(game.minotaurs, 0);
    ASSERT_EQ(world.count<o_fx_teleport>(), 1);  // it comes out of a flash in the centre
    EXPECT_EQ(world.find<o_fx_teleport>()->position(), (rt::Vec2{96, 96}));
    run_frames(20);
    EXPECT_EQ(world.count<o_fx_teleport>(), 0);
}

TEST_F(Run, ACleanedRoomMayGetAWanderingMinotaurButABossRoomNever) {
    o_game& game = play_run(14);
    int came = 0;
    for (int i = 0; i < 200; ++i) {
        // The room is emptied before each try, so the count after the frame is that try's own
        // result. With one chance in four, 200 tries give about 50, well inside the limits of 25
        // and 80.
        for (o_enemy& e : world.each<o_enemy>()) e.destroy();
        game.minotaur_wanders.start(1);
        run_frames(1);
        came += world.count<o_e_minotaur>();
    }
    EXPECT_GT(came, 25);
    EXPECT_LT(came, 80);  // one in four
    for (o_enemy& e : world.each<o_enemy>()) e.destroy();
    // The same timer is forced again, first for an untrackable hero and then in a boss room; in
    // neither case may a minotaur come.
    game.ability = ability_untrackable;
    for (int i = 0; i < 100; ++i) {
        game.minotaur_wanders.start(1);
        run_frames(1);
    }
    EXPECT_EQ(world.count<o_e_minotaur>(), 0);
    game.ability = no_ability;
    const Cell boss = game.castle.fallen_hero_boss();
    game.zz = boss.floor;
    game.xx = boss.column + 1;
    game.yy = boss.row + 1;
    game.room_change();
    for (int i = 0; i < 100; ++i) {
        game.minotaur_wanders.start(1);
        run_frames(1);
    }
    EXPECT_EQ(world.count<o_e_minotaur>(), 0);
}

TEST_F(Run, TheSeeingJewelMarksOrbReadRoomsAndCountsThemByFloor) {
    o_game& game = play_run(30);
    game.zz = 2;
    game.xx = 2;
    game.yy = 2;
    game.room_change();
    game.artefact[0] = 1;
    // Three rooms lie on floor 2 and one on floor 5. The run stands in {2, 1, 1}, the first of
    // them, so two of the three are marked on the map, while the floor's counter still shows 3.
    game.coordinates = {{2, 1, 1}, {2, 4, 4}, {2, 0, 5}, {5, 3, 3}};
    o_map* map = world.find<o_map>();
    run_until([&] { return map->t == 0; }, 31);
    run_frames(1);
    int marked = 0;
    std::map<double, double> counts;  // y -> frame
    for (const rt::DrawCommand& c : world.draw_list().commands) {
        if (!c.target.valid() || c.kind != rt::DrawKind::sprite) continue;
        if (c.sprite.sprite == s_map_walls && c.sprite.frame == 10) ++marked;
        if (c.sprite.sprite == s_counter) counts[c.sprite.position.y] = c.sprite.frame;
    }
    EXPECT_EQ(marked, 2);  // not the current room
    // Each floor's counter stands 8 px above the one below it: floor 2 is at y 48 - 16 = 32 and
    // floor 5 at y 8. The frame is the number shown.
    EXPECT_EQ(counts[48 - 8 * 2], 3);
    EXPECT_EQ(counts[48 - 8 * 5], 1);
    EXPECT_EQ(counts[48 - 8 * 1], 0);
    EXPECT_EQ(counts.size(), 7u);
}

TEST_F(Run, BlindnessHidesThePipsOnly) {
    o_game& game = play_run(4);
    // The curse takes away the pips, but the eye and the ability's own icon are still drawn, once
    // each.
    game.ability = 13;
    run_frames(1);
    EXPECT_EQ(sprites_drawn(s_health), 0);
    EXPECT_EQ(sprites_drawn(s_eye), 1);
    EXPECT_EQ(sprites_drawn(s_ability), 1);
}

TEST_F(Run, FollowersByALadderComeToTheRoomsLadderOrWhereTheHeroArrived) {
    o_game& game = play_run(21);
    for (bool with_ladder : {true, false}) {
        SCOPED_TRACE(with_ladder);
        world.create<o_armor>(60, 60).armor = 0;
        Cell below = game.cell();
        below.floor = 2;
        // With "31" the room has a ladder in the bottom-left corner, and the mask must come out
        // there, at the middle of that tile, (56, 136). Without a ladder it comes to where the
        // hero arrived.
        game.castle.level_ladder[below] = with_ladder ? "31" : "0";  // bottom left, leading up
        game.castle.level_boss[below] = 0;
        game.zz = 2;
        game.new_room_side = EntrySide::ladder;
        // The hero arrives away from the ladder's corner, so the two possible places can't be
        // confused.
        hero().move_to({120, 40});
        game.room_change();
        run_frames(61);
        if (with_ladder) {
            ASSERT_EQ(world.count<o_armor>(), 1);
            EXPECT_LT(rt::point_distance(world.find<o_armor>()->position(), {32 + 16 + 8, 32 + 96 + 8}), 3);
            world.find<o_armor>()->destroy();
        } else {
            // It comes out on the hero, who puts it on at once.
            ASSERT_EQ(game.armor_wearing, 1);
            EXPECT_EQ(game.worn_armour()->max_armor, 0);
        }
        // Goes back up to floor 1, so that the second case enters floor 2 by the ladder just as
        // the first did.
        game.zz = 1;
        game.room_change();
    }
}

TEST_F(Run, BookstuckShrinksItsIconFromTheTop) {
    o_game& game = play_run(4);
    game.ability = 12;
    hero().knigolip = 900;  // half of the curse's time
    run_frames(1);
    const rt::DrawCommand* icon = nullptr;
    for (const rt::DrawCommand& c : world.draw_list().commands)
        if (c.kind == rt::DrawKind::sprite && c.sprite.sprite == s_ability) icon = &c;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite.frame, 12);
    EXPECT_EQ(icon->sprite.part_left, 0);
    // Half of the time left means that half of the 16 px icon is cut off at the top. The part
    // begins at row 8, is 8 px high and is drawn 8 px lower, at 96 + 8 = 104, so the icon's bottom
    // edge stays in place.
    EXPECT_EQ(icon->sprite.part_top, 8);
    EXPECT_EQ(icon->sprite.part_height, 8);
    EXPECT_EQ(icon->sprite.position.x, 232);
    EXPECT_NEAR(icon->sprite.position.y, 104, 0.1);  // the curse's clock ran on by a frame
}

}  // namespace
}  // namespace hk::testing
