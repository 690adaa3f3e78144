// The parent of every enemy: its settling frame, damage, clamp, pushing, death and raising.

#include <gtest/gtest.h>

#include "castle/object_numbers.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/ranged/ranged.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

using Enemy = Room;

// Forty seeds try the jitter over many draws, so the money is checked as a range. Doubling raises
// hp but leaves maxhp alone: the perfect goblin has 6 of 3. A goblin's single coin is neither
// doubled nor varied, and no_loot brings the money to 0.
TEST_F(Enemy, TheSettlingFrameDoublesAPerfectEnemyAndJittersItsMoney) {
    place_hero();
    for (int seed = 0; seed < 40; ++seed) {
        world.dice().reseed(static_cast<std::uint64_t>(seed));
        o_e_goblin& goblin = spawn<o_e_goblin>({40, 40}, true);
        o_e_lich& lich = spawn<o_e_lich>({120, 40}, true);
        o_e_lich& plain = spawn<o_e_lich>({40, 140});
        o_e_lich& raised = spawn<o_e_lich>({120, 140});
        raised.no_loot = true;
        run_frames(1);
        EXPECT_EQ(goblin.money, 1);
        EXPECT_EQ(goblin.hp, 6);
        EXPECT_EQ(goblin.maxhp, 3);
        EXPECT_GE(lich.money, 32);
        EXPECT_LE(lich.money, 53);
        EXPECT_EQ(lich.hp, 8);
        EXPECT_GE(plain.money, 16);
        EXPECT_LE(plain.money, 27);
        EXPECT_EQ(raised.money, 0);
        // The room is emptied each round, or the next four would be made on top of these and be
        // pushed about.
        for (o_enemy& e : world.each<o_enemy>()) e.destroy();
    }
}

TEST_F(Enemy, DamageIsTheAttackPlusTheFragmentsAndABossTakesOneOrTwo) {
    struct Case {
        double attack;
        std::array<double, 5> fragments;
        bool boss, whole_sword;
        double lost;
    };
    o_game& game = start_run();
    // The loss is the attack plus the sum of the fragments, and never under 0.5: 3 + 0.5 + 0.5 -
    // 0.1 = 3.9, while an attack of 0 still costs 0.5. A boss ignores the sum: 5 + 2.5 would be
    // 7.5, yet it loses 2 to a whole sword and 1 otherwise.
    for (auto [attack, fragments, boss, whole, lost] :
         {Case{1, {}, false, false, 1},
          {0, {}, false, false, 0.5},
          {3, {0.5, 0.5, -0.1, 0, 0}, false, false, 3.9},
          {1, {-0.1, -0.1, -0.1, -0.1, -0.1}, false, false, 0.5},
          {5, {0.5, 0.5, 0.5, 0.5, 0.5}, true, true, 2},
          {5, {}, true, false, 1}}) {
        SCOPED_TRACE(::testing::Message() << "attack " << attack << " boss " << boss);
        // Both sword fields live in the game and last from round to round, so each case sets the
        // two of them.
        game.blade_stat = fragments;
        game.blade_complite = whole;
        o_e_polymorph& e = spawn<o_e_polymorph>({40, 40});
        e.boss = boss ? 1 : 0;
        e.ignore_damage = true;  // only the parent's rule
        run_frames(1);
        double before = e.hp;
        e.take_hero_hit(hero(), attack, false, 1.25);
        EXPECT_NEAR(before - e.hp, lost, 1e-9);
        EXPECT_EQ(e.hit, 30);
        EXPECT_TRUE(e.killed_by_player);
        e.destroy();
    }
}

TEST_F(Enemy, AHitBlinksThirtyFramesDuringWhichNoOtherHitCounts) {
    place_hero();
    o_e_lich& lich = spawn<o_e_lich>({40, 40});
    run_frames(1);
    lich.take_hero_hit(hero(), 1, false, 1.25);
    // This second blow comes in the same frame and is dropped: the lich goes from 4 to 3, not to
    // 2.
    lich.take_hero_hit(hero(), 1, false, 1.25);
    EXPECT_EQ(lich.hp, 3);
    EXPECT_EQ(lich.image_blend, rt::red);
    run_frames(29);
    EXPECT_EQ(lich.image_blend, rt::red);
    run_frames(1);
    EXPECT_EQ(lich.image_blend, rt::white);
    EXPECT_TRUE(lich.visible);
    lich.take_hero_hit(hero(), 1, true, 1.25);
    EXPECT_EQ(lich.hit, 16);  // a gauntlet's blink is shorter
}

TEST_F(Enemy, TheClampKeepsEnemiesInsideAndTurnersTurnBackExactlyOnce) {
    place_hero({88, 88});
    o_e_spider& spider = spawn<o_e_spider>({37, 88});
    spider.set_direction(180);
    run_frames(1);
    spider.set_direction(180);
    // One heading is kept for each frame. Of the 20, 19 must be 0; a spider that flipped at the
    // line every frame would swing between 180 and 0 and give only about half.
    std::vector<double> directions;
    for (int f = 0; f < 20; ++f) {
        run_frames(1);
        EXPECT_GE(spider.x, 36);
        directions.push_back(spider.direction());
    }
    // It met the clamp line once and walks away from it.
    EXPECT_EQ(std::count(directions.begin(), directions.end(), 0.0),
              static_cast<long>(directions.size()) - 1);
}

TEST_F(Enemy, AChaserAtAWallBouncesOnceAndNeverFlickersThere) {
    // The hero is at x 20 and the minotaur may not pass 36, so the chase keeps pressing it against
    // the line.
    place_hero({20, 88});  // in the left doorway, beyond the clamp line
    o_e_minotaur& mino = spawn<o_e_minotaur>({60, 60});
    ASSERT_TRUE(run_until([&] { return mino.x <= 36; }, 400));
    int turns = 0, last_sign = 0;
    for (int f = 0; f < 300; ++f) {
        run_frames(1);
        EXPECT_GE(mino.x, 36);
        double dx = mino.x - mino.xprevious;
        int sign = (dx > 1e-9) - (dx < -1e-9);
        // Only a change between two real movements counts as a turn. Frames without movement leave
        // last_sign as it was, so right, still, left is one turn and right, still, right is none.
        if (sign != 0 && last_sign != 0 && sign != last_sign) ++turns;
        if (sign != 0) last_sign = sign;
    }
    EXPECT_LT(turns, 20);  // a turn now and then, never one a frame
}

TEST_F(Enemy, TwoWalkersOnOneSpotDriftApartTogetherAndFlyersPassThrough) {
    place_hero({88, 150});
    o_e_polymorph& a = spawn<o_e_polymorph>({80, 60});
    o_e_polymorph& b = spawn<o_e_polymorph>({80, 60});
    run_frames(2);
    double ax = a.x;
    run_frames(1);
    // Both are pushed the same way by 0.5 px a frame, so they leave the spot but never part. The
    // polymorph under the harpy below does not move at all, which shows that the drift comes from
    // the push and not from walking.
    EXPECT_DOUBLE_EQ(a.x - ax, 0.5);
    EXPECT_EQ(a.position(), b.position());
    o_e_harpy& harpy = spawn<o_e_harpy>({120, 120});
    o_e_polymorph& c = spawn<o_e_polymorph>({120, 120});
    run_frames(2);
    double cx = c.x, cy = c.y;
    run_frames(1);
    EXPECT_EQ(c.x, cx);
    EXPECT_EQ(c.y, cy);
    (void)harpy;
}

TEST_F(Enemy, ADeadEnemyLeavesADeathImageForThirtyThreeFramesAndCountsAKill) {
    o_game& game = start_run();
    clear_enemies();
    run_frames(1);
    o_e_lich& lich = spawn<o_e_lich>({40, 40});
    run_frames(1);
    lich.take_hero_hit(hero(), 10, false, 1.25);
    run_frames(1);
    EXPECT_EQ(count<o_e_lich>(), 0);
    ASSERT_EQ(count<o_enemy_death>(), 1);
    // The image keeps the object number of the dead kind, which is what a later raising uses to
    // know whom to make.
    EXPECT_EQ(world.find<o_enemy_death>()->soul, objnum::lich);
    EXPECT_EQ(globals.monster_killcount[2], 1);
    // The lich was the only enemy left after clear_enemies, so its death also marks the cell as
    // cleared.
    EXPECT_EQ(game.castle.level_cleared[game.cell()], 1);
    // The image was there after the frame of the death; 32 more frames keep it and the 33rd
    // removes it.
    run_frames(32);
    EXPECT_EQ(count<o_enemy_death>(), 1);
    run_frames(1);
    EXPECT_EQ(count<o_enemy_death>(), 0);
}

TEST_F(Enemy, AnEnemyRemovedAliveOrKilledByAHazardCountsNoKill) {
    start_run();
    clear_enemies();
    o_e_goblin& removed = spawn<o_e_goblin>({40, 40});
    o_e_goblin& hazard = spawn<o_e_goblin>({120, 40});
    run_frames(1);
    // Both goblins are first hit by the hero, which marks them as killed_by_player. The hit of 1
    // leaves them alive with part of their 3 points, so the two ways of going are set up
    // separately below.
    removed.take_hero_hit(hero(), 1, false, 1.25);
    removed.destroy();
    hazard.take_hero_hit(hero(), 1, false, 1.25);
    // A hazard's kill is imitated by taking the hero's mark away before hp reaches 0.
    hazard.killed_by_player = false;
    hazard.hp = 0;
    run_frames(1);
    EXPECT_EQ(globals.monster_killcount[0], 0);
    EXPECT_EQ(count<o_e_goblin>(), 0);
}

TEST_F(Enemy, AMarkedDeathImageClosesAgainAndTheKindStandsUpWithoutLoot) {
    place_hero();
    o_enemy_death& image = world.create<o_enemy_death>(60, 60);
    image.soul = objnum::lamia;
    image.sprite = s_e_lamia;
    image.resurrect = 1;
    int frames = 0;
    // The limit of 200 only ends the loop if nobody rises. The expected 66 is twice the 33 frames
    // that an unmarked image lasts.
    while (count<o_e_lamia>() == 0 && frames < 200) {
        run_frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 66);
    ASSERT_EQ(count<o_e_lamia>(), 1);
    EXPECT_TRUE(world.find<o_e_lamia>()->no_loot);
    // The lamia's money is settled a frame after it rises, and no_loot must be set by then for it
    // to become 0.
    run_frames(1);
    EXPECT_EQ(world.find<o_e_lamia>()->money, 0);
}

TEST_F(Enemy, TurningToThePlayerGoesInEighthsAndStopsCloseBy) {
    o_hero& h = place_hero({120, 88});
    o_e_lich& lich = spawn<o_e_lich>({40, 60});
    run_frames(1);
    EXPECT_DOUBLE_EQ(lich.turn_to_player(), 0);  // 19 degrees up is nearest to 0
    h.move_to({40, 130});
    // The y axis points down while angles run counterclockwise, so a hero straight below is at
    // 270.
    EXPECT_DOUBLE_EQ(lich.turn_to_player(), 270);
    lich.set_direction(90);
    // The hero is 10 px right and 10 px down, about 14 px away. Without the rule for close range
    // the answer would be 315.
    h.move_to({50, 70});
    EXPECT_DOUBLE_EQ(lich.turn_to_player(), 90);  // within 16 px: it keeps its direction
}

}  // namespace
}  // namespace hk::testing
