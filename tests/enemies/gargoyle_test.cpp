// Gargoyle statues and the gargoyles that climb out of them.

#include <gtest/gtest.h>

#include "castle/object_numbers.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/gargoyles.hpp"
#include "enemies/ranged/ranged.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

using Gargoyles = Room;

TEST_F(Gargoyles, AHopTakesFiftyOneStepsAlongAnArcAndHurtsOnlyAsItBegins) {
    o_hero& h = place_hero({120, 60});
    o_e_gargoyle& g = spawn<o_e_gargoyle>({60, 60});
    run_frames(1);
    std::vector<int> harmful_frames;
    double start_y = g.y;
    double highest = g.y;
    for (int f = 1; f <= 102; ++f) {
        run_frames(1);
        // A hop does harm only in the frame it starts, so the harmful frames mark the starts, and
        // 102 - 51 gives the length of one hop.
        if (g.damaging) harmful_frames.push_back(f);
        // Up is the smaller y, so the top of the arc is the minimum.
        highest = std::min(highest, g.y);
    }
    EXPECT_EQ(harmful_frames, (std::vector<int>{51, 102}));  // the first hop began in the frame before
    EXPECT_DOUBLE_EQ(g.y, start_y);                          // level with the hero, it hops only along x
    EXPECT_LT(highest, start_y - 10);
    EXPECT_GT(g.x, 60 + 15);
    (void)h;
}

TEST_F(Gargoyles, ADormantStatueNeverWakesWhileProgressIsTwoOrLess) {
    o_game& game = start_run();
    clear_enemies();
    game.progress = 2;
    o_garg_stand& statue = world.create<o_garg_stand>(60, 60);
    // The hero stands about 20 px from the statue for 600 frames, so neither nearness nor waiting
    // is enough at this progress.
    hero().move_to({64, 80});
    run_frames(600);
    EXPECT_TRUE(statue.is_stand);
    EXPECT_EQ(count<o_e_gargoyle>(), 0);
}

TEST_F(Gargoyles, AWokenStatueCrumblesFor120FramesThenReleasesAGargoyle) {
    o_game& game = start_run();
    clear_enemies();
    game.progress = 3;
    o_garg_stand& statue = world.create<o_garg_stand>(60, 60);
    // The triggers are cleared and a single one is set, so that nothing else can wake the statue.
    statue.activation.fill(false);
    statue.activation[1] = true;  // the hero comes near
    // This is 80 px off on both axes, too far to wake it; the later move to 26 px below does so in
    // one frame.
    hero().move_to({140, 140});
    run_frames(100);
    EXPECT_TRUE(statue.is_stand);
    hero().move_to({60, 86});
    run_frames(1);
    EXPECT_FALSE(statue.is_stand);
    // The count starts after the frame in which the statue woke, and the gargoyle then takes the
    // statue's place.
    EXPECT_EQ(frames_until([&] { return count<o_e_gargoyle>() > 0; }, 200), 120);
    EXPECT_EQ(count<o_garg_stand>(), 0);
}

TEST_F(Gargoyles, AStatueWithTheLastEnemyTriggerWakesWhenTheOthersAreDead) {
    o_game& game = start_run();
    clear_enemies();
    game.progress = 4;
    o_garg_stand& statue = world.create<o_garg_stand>(60, 60);
    statue.activation.fill(false);
    statue.activation[0] = true;
    o_e_lich& lich = spawn<o_e_lich>({120, 120});
    run_frames(30);
    EXPECT_TRUE(statue.is_stand);
    // The lich alone held the statue back: with it gone, one frame is enough, wherever the hero
    // stands.
    lich.destroy();
    run_frames(1);
    EXPECT_FALSE(statue.is_stand);
}

TEST_F(Gargoyles, AStatueWithItsOwnDelayWakesOneToFiveSecondsAfterProgressPassesTwo) {
    o_game& game = start_run();
    clear_enemies();
    hero().move_to({140, 140});
    game.progress = 2;
    o_garg_stand& statue = world.create<o_garg_stand>(60, 60);
    statue.activation.fill(false);
    statue.activation[3] = true;
    // 400 frames are longer than the longest delay of 300. If the delay ran while progress is 2,
    // it would be used up here and the statue would wake before the 60 frames demanded below.
    run_frames(400);
    EXPECT_TRUE(statue.is_stand);
    game.progress = 3;
    int frames = frames_until([&] { return !statue.is_stand; }, 400);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 300 + 1);
}

TEST_F(Gargoyles, AGargoyleLeavesItsLootHoweverItGoes) {
    place_hero({140, 140});
    o_e_gargoyle& g = spawn<o_e_gargoyle>({60, 60});
    g.no_loot = true;
    g.loot = objnum::skeleton;  // a numbered kind that this test can see
    run_frames(1);
    // The gargoyle is removed with hp left and no_loot set, and its loot still appears within the
    // call, before another frame runs.
    g.destroy();
    EXPECT_EQ(count<o_e_skeleton>(), 1);
}

TEST_F(Gargoyles, PumpkinsBurstOnStatuesThatFeathersFlyOver) {
    start_run();
    clear_enemies();
    hero().move_to({140, 140});
    world.create<o_garg_stand_true>(60, 100);
    // The pumpkin falls along x 68 toward y 200, with the statue's y of 100 in its way. At 1.5 px
    // a frame those 60 px take 40 frames, inside the limit of 60, and gas above y 100 shows that
    // it burst on the statue and not at its goal.
    world.create<o_e_at_pumpkin>(68, 40).head_for({68, 200}, 1.5);
    world.create<o_e_at_feather>(40, 140).set_motion(0, 1.5);
    ASSERT_GT(frames_until([&] { return count<o_e_at_gas>() > 0; }, 60), 0);
    EXPECT_LT(world.find<o_e_at_gas>()->y, 100);
}

}  // namespace
}  // namespace hk::testing
