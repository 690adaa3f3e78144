// The enemies that shoot, and their shots.

#include <gtest/gtest.h>

#include <set>

#include "castle/object_numbers.hpp"
#include "enemies/ranged/ranged.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

using Ranged = Room;

TEST_F(Ranged, ALichThrowsAfter150ThenEvery180AndCastsForTheLast19Frames) {
    for (bool perfect : {false, true}) {
        SCOPED_TRACE(perfect);
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        place_hero({88, 140});
        o_e_lich& lich = spawn<o_e_lich>({88, 40}, perfect);
        int casting = 0;
        int first = frames_until(
            [&] {
                if (lich.sprite == (perfect ? s_e_lich2_cast : s_e_lich_cast)) ++casting;
                return count<o_e_at_pumpkin>() > 0;
            },
            300);
        EXPECT_EQ(first, 150);
        EXPECT_EQ(casting, 19);
        EXPECT_EQ(count<o_e_at_pumpkin_big>(), perfect ? 1 : 0);
        for (o_e_at_pumpkin& p : world.each<o_e_at_pumpkin>()) p.destroy();
        EXPECT_EQ(frames_until([&] { return count<o_e_at_pumpkin>() > 0; }, 300), perfect ? 150 : 180);
    }
}

TEST_F(Ranged, APumpkinFliesThroughTheHeroAndBurstsOnAWallIntoGas) {
    start_run();
    clear_enemies();
    hero().move_to({88, 100});
    o_e_at_pumpkin& p = world.create<o_e_at_pumpkin>(60, 60);
    p.head_for({60, 200}, 1.5);
    ASSERT_GT(frames_until([&] { return count<o_e_at_gas>() > 0; }, 200), 0);
    EXPECT_EQ(count<o_e_at_gas>(), 4);
    EXPECT_GT(world.find<o_e_at_gas>()->y, 140);
    for (o_e_at_gas& g : world.each<o_e_at_gas>()) EXPECT_EQ(g.dmg, 2);
    EXPECT_EQ(frames_until([&] { return count<o_e_at_gas>() == 0; }, 100), 40);
}

TEST_F(Ranged, AShotLeavingThroughAnOpenDoorwayEndsOutOfSightWithoutBursting) {
    start_run();
    clear_enemies();
    hero().move_to({88, 100});
    const Doorways open = current_doorways(world);
    ASSERT_TRUE(open.left || open.right || open.up || open.down);
    // Out through the middle of an open doorway, straight away from the room.
    const rt::Vec2 from = open.left    ? rt::Vec2{24, 92}
                          : open.right ? rt::Vec2{152, 92}
                          : open.up    ? rt::Vec2{92, 24}
                                       : rt::Vec2{92, 152};
    const rt::Vec2 away = from + (from - rt::Vec2{92, 92}) * 10;
    world.create<o_e_at_pumpkin>(from).head_for(away, 1.5);
    world.create<o_e_at_feather>(from).head_for(away, 1.5);
    world.create<o_e_at_fireball>(from).head_for(away, 1.5);
    int gone = frames_until([&] { return count<o_enemy_shot>() == 0; }, 400);
    EXPECT_GT(gone, 30);  // through the gap in the wall ring and on past the edge of the view
    EXPECT_EQ(count<o_e_at_gas>(), 0);
}

TEST_F(Ranged, AHarpyShedsFourDiagonalFeathersOrEightWhenPerfect) {
    for (bool perfect : {false, true}) {
        SCOPED_TRACE(perfect);
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        place_hero({88, 140});
        spawn<o_e_harpy>({88, 60}, perfect);
        run_frames(75);
        std::vector<double> ways;
        for (o_e_at_feather& f : world.each<o_e_at_feather>()) ways.push_back(f.direction());
        std::sort(ways.begin(), ways.end());
        if (perfect)
            EXPECT_EQ(ways, (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
        else
            EXPECT_EQ(ways, (std::vector<double>{45, 135, 225, 315}));
    }
}

TEST_F(Ranged, ADeadSpiderLeavesFiveWebsOrNineThatSlideToAStop) {
    for (bool perfect : {false, true}) {
        SCOPED_TRACE(perfect);
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        place_hero({88, 150});
        o_e_spider& spider = spawn<o_e_spider>({88, 80}, perfect);
        spider.next_web.stop();
        run_frames(1);
        spider.hp = 0;
        run_frames(1);
        EXPECT_EQ(count<o_e_at_web>(), perfect ? 9 : 5);
        run_frames(60);
        for (o_e_at_web& w : world.each<o_e_at_web>()) EXPECT_EQ(w.speed(), 0);
    }
}

TEST_F(Ranged, ASalamanderFlashes48FramesThenFlamesToTheWallFor180) {
    start_run();
    clear_enemies();
    hero().move_to({40, 150});
    o_e_salamander& sala = spawn<o_e_salamander>({40, 80});
    run_frames(1);
    sala.flame_phase.start(1);
    sala.wander.stop();
    sala.dir = 0;
    run_frames(1);
    EXPECT_EQ(sala.flame, 1);
    EXPECT_EQ(frames_until([&] { return count<o_e_at_salamander>() > 0; }, 100), 48);
    // From its mouth at x 57 to the right wall at 160: segments at 57, 105, then the end.
    EXPECT_EQ(count<o_e_at_salamander>(), 3);
    EXPECT_EQ(sala.speed(), 0);
    EXPECT_EQ(frames_until([&] { return count<o_e_at_salamander>() == 0; }, 300), 180);
    sala.flame_phase.start(1);
    run_frames(50);
    ASSERT_GT(count<o_e_at_salamander>(), 0);
    sala.hp = 0;
    run_frames(1);
    EXPECT_EQ(count<o_e_at_salamander>(), 0);
}

TEST_F(Ranged, ReanimatorsRaiseTheDeadAndTheLastOneStaysDead) {
    place_hero({88, 150});
    o_e_lich& lich = spawn<o_e_lich>({80, 80});
    o_e_reanimator& a = spawn<o_e_reanimator>({40, 40});
    spawn<o_e_reanimator>({120, 40});
    run_frames(1);
    lich.hp = 0;
    a.hp = 0;
    run_frames(1);
    EXPECT_EQ(count<o_enemy_death>(), 2);
    for (o_enemy_death& d : world.each<o_enemy_death>()) EXPECT_EQ(d.resurrect, 1);
    run_frames(70);
    EXPECT_EQ(count<o_e_reanimator>(), 2);
    EXPECT_EQ(count<o_e_lich>(), 1);

    // The last one to fall still marks what died before it in its frame, but not itself.
    for (rt::Instance* i : world.all_instances())
        if (dynamic_cast<o_enemy*>(i)) i->destroy();
    o_e_lich& second = spawn<o_e_lich>({80, 80});
    o_e_reanimator& last = spawn<o_e_reanimator>({40, 40});
    run_frames(1);
    second.hp = 0;
    last.hp = 0;
    run_frames(1);
    for (o_enemy_death& d : world.each<o_enemy_death>())
        EXPECT_EQ(d.resurrect, d.soul == objnum::lich ? 1 : 0) << d.soul;
    run_frames(70);
    EXPECT_EQ(count<o_e_lich>(), 1);
    EXPECT_EQ(count<o_e_reanimator>(), 0);
}

TEST_F(Ranged, AWebFlickersLikeTheOtherShotsInACrowdedBand) {
    place_hero({88, 150});
    world.create<o_e_at_web>(100, 60);
    globals.settings.flicker = 1;
    globals.block_counter.fill(0);
    globals.block_counter[60 / 8] = globals.block_counter[60 / 8 + 1] = 8;
    int cells = 0, whole = 0;
    std::set<int> shown_per_frame;
    for (int frame = 0; frame < 40; ++frame) {
        run_frames(1);
        int shown = 0;
        for (const rt::DrawCommand& c : world.draw_list().commands) {
            if (c.kind != rt::DrawKind::sprite || c.sprite.sprite != s_e_at_web) continue;
            ++(c.sprite.part_width == 0 ? whole : cells);
            ++shown;
        }
        shown_per_frame.insert(shown);
    }
    EXPECT_EQ(whole, 0) << "drawn in cells";
    EXPECT_GT(cells, 0);
    EXPECT_GT(shown_per_frame.size(), 1u) << "the crowded band drops some of them";
}

TEST_F(Ranged, AFireballBurnsAWebAndFliesOn) {
    place_hero({88, 150});
    o_e_at_web& web = world.create<o_e_at_web>(100, 60);
    o_e_at_fireball& ball = world.create<o_e_at_fireball>(60, 60);
    ball.set_motion(0, 1.5);
    ASSERT_GT(frames_until([&] { return count<o_e_at_web>() == 0; }, 60), 0);
    EXPECT_EQ(count<o_e_at_fireball>(), 1);
    (void)web;
}

}  // namespace
}  // namespace hk::testing
