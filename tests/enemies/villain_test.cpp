// The final fight: the portal, the first phase, the map break and the arena, the second phase.

#include <gtest/gtest.h>

#include "enemies/villain/villain.hpp"
#include "foundation/scenes.hpp"
#include "hero/attacks/attack.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

// Sets up the final room up to the moment before the portal is used. A test then chooses how many
// jewels the hero holds and whether his sword is whole, and lets the villain out.
class Villain : public Room {
  protected:
    o_game& final_room(int jewels) {
        o_game& game = start_run();
        clear_enemies();
        // The remaining slots are written as 0 too, so nothing the run started with can fill the
        // gap. With 4 jewels, slots 0 to 3 are held and slot 4 is missing.
        for (int i = 0; i < 5; ++i) game.artefact[static_cast<std::size_t>(i)] = i < jewels ? 1 : 0;
        world.create<o_fb_portal>(96, 96);
        hero().move_to({88, 110});
        return game;
    }
    // The fragments, their stats and the completion flag are set together, as if the sword had
    // been assembled in play.
    void whole_sword(o_game& game) {
        game.blade.fill(Fragment::assembled);
        game.blade_stat.fill(0.5);
        game.blade_complite = true;
    }
    // Needs a room made with five jewels. With fewer, no villain appears and there is nothing for
    // the last line to return. He comes on the tenth frame after the portal is used.
    o_fb_phase1& release() {
        world.find<o_fb_portal>()->use();
        run_frames(10);
        return *world.find<o_fb_phase1>();
    }
};

TEST_F(Villain, WithoutAllFiveJewelsThePortalSaysSomethingIsMissing) {
    o_game& game = final_room(4);
    world.find<o_fb_portal>()->use();
    // Twice the 10 frames that a release takes, so his absence is not merely a matter of looking
    // too early.
    run_frames(20);
    EXPECT_EQ(game.status_locale_id, 64);
    EXPECT_EQ(count<o_fb_phase1>(), 0);
    EXPECT_EQ(game.vornak_unleashed, 0);
}

TEST_F(Villain, FiveJewelsReleaseHimButOnlyTheWholeSwordHurtsHim) {
    o_game& game = final_room(5);
    world.find<o_fb_portal>()->use();
    EXPECT_EQ(frames_until([&] { return count<o_fb_phase1>() > 0; }, 30), 10);
    o_fb_phase1& villain = *world.find<o_fb_phase1>();
    EXPECT_EQ(villain.position(), (rt::Vec2{80, 64}));
    EXPECT_EQ(hero().y, 128);
    run_frames(10);
    villain.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(villain.hp, 50);
    EXPECT_EQ(game.status_locale_id, 16);
    whole_sword(game);
    // The refused blow just before leaves no blink behind, as this one lands with no frame between
    // them.
    villain.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_DOUBLE_EQ(villain.hp, 50 - 3.5);
    villain.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_DOUBLE_EQ(villain.hp, 50 - 3.5);  // blinking
}

TEST_F(Villain, AnArrowTakesHisHitPointsByItsDamageAloneNotItsSpeed) {
    o_game& game = final_room(5);
    whole_sword(game);
    o_fb_phase1& villain = release();
    run_frames(10);  // past his first blink
    // Clears any blink still left, so that the arrow's one frame of contact counts.
    villain.hit = 0;
    const double before = villain.hp;
    world.create<o_attack_arrow>(villain.x + 8, villain.y + 8);  // flying at 2 px a frame
    run_frames(1);
    // Fourteen hits of 3.5 take 49 of his 50 points, and the fifteenth ends him.
    EXPECT_DOUBLE_EQ(before - villain.hp, 1 + 2.5);  // 15 hits of the huntress, not 9
}

TEST_F(Villain, LeavingAndComingBackFindsTheOpenedPortalAndAWholeVillain) {
    o_game& game = final_room(5);
    // He is wounded first, so the full 50 found later must belong to a new villain and not to the
    // old one's remains.
    release().hp = 20;
    for (rt::Instance* i : world.all_instances())
        if (dynamic_cast<o_fb_portal*>(i) || dynamic_cast<o_enemy*>(i)) i->destroy();
    // No frame is run after this line. The portal must read the run's state while it is being
    // created, show itself opened and bring the villain back at once.
    o_fb_portal& again = world.create<o_fb_portal>(96, 96);
    EXPECT_EQ(again.image_index, 1);
    ASSERT_EQ(count<o_fb_phase1>(), 1);
    EXPECT_EQ(world.find<o_fb_phase1>()->hp, 50);
    // He was removed and not beaten, so the fight must not have moved on to its next stage.
    EXPECT_EQ(game.vornak_bossfight, 0);
}

TEST_F(Villain, SixWrapsBreakTheMapAndRaiseTheArenaOnTime) {
    o_game& game = final_room(5);
    release().hp = 0;
    run_frames(1);
    EXPECT_EQ(game.vornak_bossfight, 1);
    ASSERT_EQ(count<o_fb_before_phase2>(), 1);
    EXPECT_EQ(count<o_fb_portal>(), 0);
    game.tp_cnt = 5;
    // Longer than the 61 frames the break takes to begin after the sixth wrap, so five wraps are
    // shown not to be enough.
    run_frames(100);
    EXPECT_EQ(game.map_broken, 0);
    game.tp_cnt = 6;
    // The wrap's frame is the one after this, as the run step counts it before the stage's step.
    EXPECT_EQ(frames_until([&] { return game.map_broken == 1; }, 100), 1 + 60);
    // From 1 to 35 are 34 steps; at 10 frames a step that makes 340.
    EXPECT_EQ(frames_until([&] { return game.map_broken == 35; }, 400), 340);
    // The run counts its rooms from 1 and the grid from 0, hence the two subtractions. The hero's
    // own room must stay unbroken.
    EXPECT_EQ(
        game.map_broken_grid[static_cast<std::size_t>(game.xx - 1)][static_cast<std::size_t>(game.yy - 1)],
        0);
    // The walls come 750 frames after the wrap, and 60 + 340 = 400 of them have already passed.
    EXPECT_EQ(frames_until([&] { return count<o_fb_wall>() > 0; }, 600), 750 - 400);
    EXPECT_EQ(count<o_fb_wall>(), 28);
    EXPECT_EQ(frames_until([&] { return count<o_fb_door>() > 0; }, 200), 120);
    EXPECT_EQ(count<o_fb_wall>(), 36);
    EXPECT_EQ(frames_until([&] { return count<o_fb_phase2>() > 0; }, 200), 10);
    EXPECT_EQ(count<o_fb_phase2>(), 1);
    EXPECT_EQ(world.find<o_fb_phase2>()->hp, 120);
    EXPECT_EQ(hero().position(), (rt::Vec2{88, 120}));
    int plain_walls = 0;
    // The search for o_wall also finds the kinds derived from it, such as the arena's own.
    // Comparing the kind itself counts the room's plain walls, which must be gone.
    for (o_wall& w : world.each<o_wall>()) plain_walls += &w.kind() == &o_wall::kind_info() ? 1 : 0;
    EXPECT_EQ(plain_walls, 0);
}

class Arena : public Villain {
  protected:
    o_fb_phase2& villain() { return *world.find<o_fb_phase2>(); }
    // Plays through the first phase and the map break without the walking, by setting the wrap
    // count straight to 6. The stages add up to 61 + 340 + 350 + 120 + 10 = 881 frames, which fits
    // the limit of 1000. villain() may be called once this has returned with him present.
    o_game& arena() {
        o_game& game = final_room(5);
        whole_sword(game);
        release().hp = 0;
        run_frames(1);
        game.tp_cnt = 6;
        run_until([&] { return count<o_fb_phase2>() > 0; }, 1000);
        return game;
    }
};

TEST_F(Arena, HeHidesAfter480WalkingFramesWhileTheDoorsShoot) {
    arena();
    o_fb_phase2& v = villain();
    // timer_active counts the frames he walks, not those that pass, so the limit is well above
    // 480.
    ASSERT_TRUE(run_until([&] { return v.active == 0; }, 1200));
    EXPECT_EQ(v.timer_active, 480);
    run_frames(12);
    for (o_fb_door& d : world.each<o_fb_door>()) EXPECT_EQ(d.active, 1);
    ASSERT_TRUE(run_until([&] { return count<o_fb_at_fireball>() > 0; }, 400));
    EXPECT_EQ(frames_until([&] { return v.active == 1; }, 600) + 12 + 1 <= 480 + 1, true);
    // His return ends the shooting at once: fireballs still in flight are gone and the doors are
    // back in the middle of their sides.
    EXPECT_EQ(count<o_fb_at_fireball>(), 0);
    for (o_fb_door& d : world.each<o_fb_door>()) {
        EXPECT_EQ(d.active, 0);
        // Sides 2 and 8 are centred along x, the other two along y.
        EXPECT_TRUE(d.side == 2 || d.side == 8 ? d.x == 80 : d.y == 80);
    }
}

TEST_F(Arena, AtFiftyHitPointsHeTakesTheSwordAndFightsOnAtOnePerHit) {
    o_game& game = arena();
    o_fb_phase2& v = villain();
    run_frames(10);
    v.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(v.hp, 118);  // two a hit while the sword is whole
    // Setting the points to exactly 50 starts the theft. They must still be 50 when it is over, so
    // nothing may hurt him or heal him meanwhile.
    v.hp = 50;
    ASSERT_TRUE(run_until([&] { return v.stole_sword == 3; }, 600));
    EXPECT_EQ(v.hp, 50);
    EXPECT_FALSE(game.sword_exists);
    EXPECT_FALSE(game.blade_complite);
    EXPECT_EQ(game.status_locale_id, 128);
    for (o_fb_door& d : world.each<o_fb_door>()) EXPECT_EQ(d.perfect, 1);
    v.hit = 0;
    v.hurt_by_hero(hero(), 1, false, 1.25);
    // With the sword gone a hit takes 1 and not 2, so 50 becomes 49.
    EXPECT_EQ(v.hp, 49);
    v.hp = 0;
    run_frames(1);
    EXPECT_EQ(world.scene(), r_ending);
}

TEST_F(Villain, TheWholeFinalFightRunsToTheEndingWithOneVillainAtATime) {
    o_game& game = final_room(5);
    whole_sword(game);
    world.find<o_fb_portal>()->use();
    int most = 0, arenas = 0;
    auto villains = [&] { return count<o_fb_phase1>() + count<o_fb_phase2>(); };
    // Clearing hit before a blow keeps his blinking from swallowing it, so the pace of the fight
    // is set by the frame counts in the loop.
    auto strike = [&](o_enemy& v) {
        v.hit = 0;
        v.hurt_by_hero(hero(), 1, false, 1.25);
    };
    int wraps = 0;
    // The loop ends with the ending scene. The frame limit is there so that a fight that gets
    // stuck fails the checks below and does not run on forever.
    for (int frame = 0; frame < 20000 && world.scene() != r_ending; ++frame) {
        if (o_fb_phase1* v = world.find<o_fb_phase1>(); v && frame % 31 == 0) strike(*v);
        // After the first phase the hero walks out of the room again and again.
        if (game.vornak_bossfight == 1 && game.tp_cnt < 6 && frame % 40 == 0) hero().x = 18;
        // He is struck only while active, so his hiding spells run their course. At 50 points he
        // still has to take the sword, so the rest of the fight goes at one point a blow.
        if (o_fb_phase2* v = world.find<o_fb_phase2>(); v && v->active && frame % 9 == 0) strike(*v);
        wraps = game.tp_cnt;  // the run ends with the scene, so its count is read while it stands
        run_frames(1);
        // The peaks are taken after each frame, so even a single frame with two villains or two
        // arena floors would show in the final checks.
        most = std::max(most, villains());
        arenas = std::max(arenas, count<o_fb_floor>());
    }
    EXPECT_EQ(world.scene(), r_ending);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(arenas, 1);
    EXPECT_EQ(wraps, 6);
}

}  // namespace
}  // namespace hk::testing
