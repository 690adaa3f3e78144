// What the hero picks up, and the sword and jewel shows.

#include <functional>

#include "hero/abilities/abilities.hpp"
#include "hero/effects/effects.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero_room.hpp"

namespace hk::testing {
namespace {

// Plays out single frames of a room and checks what each pickup does to the hero, the game state
// and the pickup itself. A test starts a class with start_as, puts a pickup on the hero with lay,
// and sets fields such as type or money on the returned reference. Those settings must come before
// run_frames, since the taking happens in that step. The later fixture builds on the same helper
// to bring the sword to its last missing fragment, and its tests then wait for no_controls to
// return to 0.
class Pickups : public HeroRoom {
  protected:
    /// Lays a pickup on the hero (their boxes meet) and lets him take it.
    template <typename T>
    T& lay() {
        return world.create<T>(hero().x + 8, hero().y + 8);
    }
};

TEST_F(Pickups, ASecondShieldLeavesTheFirstWhereItLayAndItCannotBeTakenBackAtOnce) {
    o_game& g = start_as(HeroClass::guardsman);
    o_shield& first = lay<o_shield>();
    run_frames(1);
    ASSERT_EQ(held_shield(g), &first);
    // A worn value marks this shield, so the check after the swap shows that dropping it does not
    // restore its hp.
    first.hp = 2;
    hero().move_to({100, 56});
    run_frames(1);
    o_shield& second = lay<o_shield>();
    // Copied before the frame runs, because taking the shield moves it to x 240 and its old place
    // is where the first must land.
    double lay_x = second.x, lay_y = second.y;
    run_frames(1);
    EXPECT_EQ(held_shield(g), &second);
    EXPECT_DOUBLE_EQ(first.x, lay_x);
    EXPECT_DOUBLE_EQ(first.y, lay_y);
    EXPECT_DOUBLE_EQ(first.hp, 2);
    EXPECT_DOUBLE_EQ(second.x, 240);
    run_frames(30);
    EXPECT_EQ(held_shield(g), &second);  // standing on the first, which may not be taken yet
    // With the 30 frames above this makes 61 since the swap. The test fixes only that the wait
    // outlasts the first 30 and is over by the end.
    run_frames(31);
    EXPECT_EQ(held_shield(g), &first);
}

TEST_F(Pickups, AShieldOfThreeWithShieldWielderGivesFourPoints) {
    o_game& g = start_as(HeroClass::guardsman);
    g.ability = static_cast<int>(Ability::shield_wielder);
    o_shield& s = lay<o_shield>();
    s.type = 3;
    s.hp = 3;
    run_frames(1);
    // The ability adds one point to the shield's own three.
    EXPECT_DOUBLE_EQ(hero().hp_shield, 4);
    hero().hurt(1);
    // Cleared between the blows so that the second one counts too. The hero's total goes 4 - 1 - 1
    // = 2 and the shield's own hp 3 - 1 - 1 = 1, so the extra point stays on top throughout.
    hero().hit = 0;
    hero().hurt(1);
    EXPECT_DOUBLE_EQ(s.hp, 1);
    EXPECT_DOUBLE_EQ(hero().hp_shield, 2);
}

TEST_F(Pickups, PotionsFillUpToTheirBarOrWholeWithToTheDregs) {
    struct Case {
        bool dregs;
        double mp_before, mp_after, hp_before, hp_after;
    };
    // A mana potion gives 5 up to a bar of 11, so 2 becomes 7 but 9 stops at 11. A health potion
    // gives 3 up to 5, so 1 becomes 4. With the ability both fill the bar from any of the values
    // tried.
    for (Case c : {Case{false, 9, 11, 1, 4}, {false, 2, 7, 5, 5}, {true, 0, 11, 1, 5}}) {
        SCOPED_TRACE(c.dregs);
        o_game& g = start_as(HeroClass::cardinal);
        if (c.dregs) g.ability = static_cast<int>(Ability::to_the_dregs);
        hero().mp = c.mp_before;
        hero().hp = c.hp_before;
        lay<o_potion_mana>();
        lay<o_potion_health>();
        run_frames(1);
        EXPECT_DOUBLE_EQ(hero().mp, c.mp_after);
        EXPECT_DOUBLE_EQ(hero().hp, c.hp_after);
        // Both are used up even in the second case, where hp was already full and gained nothing.
        EXPECT_EQ(count<o_potion_mana>() + count<o_potion_health>(), 0);
    }
}

TEST_F(Pickups, CoinsCountDoubleWithGoldhunter) {
    for (bool hunter : {false, true}) {
        o_game& g = start_as(HeroClass::guardsman);
        if (hunter) g.ability = static_cast<int>(Ability::goldhunter);
        lay<o_money>().money = 20;
        run_frames(1);
        EXPECT_DOUBLE_EQ(g.money, hunter ? 40 : 20);
    }
}

TEST_F(Pickups, WhatJumpsOutDrawsItsDirectionAndThenItsSpeed) {
    // The dice are drawn in the order the code reads, with every compiler: a call's arguments
    // are evaluated in an order of the compiler's choosing, so the draws are named first.
    start_as(HeroClass::guardsman);
    struct Case {
        const char* what;
        std::function<rt::Instance&()> make;
        std::function<rt::Vec2(rt::Dice&)> motion;  // the same draws in the written order
    };
    // The draws come direction first while lengthdir takes the speed first, so this swaps them in
    // one place.
    auto motion = [](double direction, double speed) { return rt::lengthdir(speed, direction); };
    const Case cases[] = {
        {"coins", [&]() -> rt::Instance& { return world.create<o_money>(100, 100); },
         [&](rt::Dice& d) {
             // This draw plays no part in the motion but comes before it. Leaving it out would
             // shift the two draws that follow.
             d.between(1, 113);
             double direction = d.real(360);
             return motion(direction, d.real_between(0.5, 1.5));
         }},
        {"spark", [&]() -> rt::Instance& { return world.create<o_spark>(100, 100); },
         [&](rt::Dice& d) {
             double direction = d.real(180);
             return motion(direction, d.real(4));
         }},
        {"stone chip", [&]() -> rt::Instance& { return world.create<o_stone_fx>(100, 100); },
         [&](rt::Dice& d) {
             d.between(0, 3);
             double direction = d.real_between(-45, 225);
             return motion(direction, 1 + d.real(1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy taken before the instance is made, so it starts from the same state as the
        // world's dice. Taken afterwards, it would already be past the draws to be repeated.
        rt::Dice drawn = world.dice();
        rt::Instance& made = c.make();
        rt::Vec2 expected = c.motion(drawn);
        EXPECT_DOUBLE_EQ(made.hspeed(), expected.x);
        EXPECT_DOUBLE_EQ(made.vspeed(), expected.y);
    }
}

TEST_F(Pickups, AFalseFragmentCorruptsItsSlotUnlessTheTrueOneIsHeld) {
    o_game& g = start_as(HeroClass::guardsman);
    // Types count from 1 and slots from 0: type 2 lands in blade[1], and type 4 below is aimed at
    // blade[3].
    lay<o_fake_artefact>().type = 2;
    run_frames(1);
    EXPECT_EQ(g.blade[1], Fragment::false_one);
    EXPECT_DOUBLE_EQ(g.blade_stat[1], -0.1);
    EXPECT_EQ(g.sword_corruption, 1);
    EXPECT_EQ(g.status_locale_id, 13);

    g.blade[3] = Fragment::true_one;
    o_fake_artefact& fake = lay<o_fake_artefact>();
    rt::Ref<o_fake_artefact> fake_ref(fake);
    fake.type = 4;
    // Several frames on top of the fragment, to show that it is refused each time and stays in the
    // room.
    run_frames(3);
    EXPECT_TRUE(static_cast<bool>(fake_ref));
    EXPECT_EQ(g.blade[3], Fragment::true_one);
    EXPECT_EQ(g.status_locale_id, 14);
}

TEST_F(Pickups, AJesterMaskWalksToTheHeroAndIsWornTheArmourBeforeDropsThere) {
    o_game& g = start_as(HeroClass::guardsman);
    o_armor& plate = lay<o_armor>();
    plate.armor = plate.max_armor = 3;
    plate.image_index = 7;
    run_frames(1);
    ASSERT_EQ(worn_armour(g), &plate);
    // Made away from the hero, who is not moved, so the mask has to cover the distance itself
    // before it can be worn.
    o_armor& mask = world.create<o_armor>(120, 120);
    mask.armor = mask.max_armor = 0;
    mask.image_index = 1;
    ASSERT_TRUE(run_until([&] { return worn_armour(g) == &mask; }, 300));
    // The shield and the fire are held at x 240 and 232 in these tests; a place left of 192 shows
    // the plate back in the room.
    EXPECT_LT(plate.x, 192);
    EXPECT_TRUE(plate.cannot_pickup);
    EXPECT_EQ(g.armor_wearing, 1);
}

TEST_F(Pickups, WhenTheWornArmourIsDestroyedTheRunNoLongerWearsOne) {
    o_game& g = start_as(HeroClass::guardsman);
    o_armor& a = lay<o_armor>();
    run_frames(1);
    ASSERT_EQ(g.armor_wearing, 1);
    a.destroy();
    // No frame runs in between, so destroying the armour must itself clear the worn state.
    EXPECT_EQ(g.armor_wearing, 0);
    EXPECT_EQ(worn_armour(g), nullptr);
}

TEST_F(Pickups, BlueFireLiftsBookstuckAndStaysInTheHud) {
    o_game& g = start_as(HeroClass::guardsman);
    g.ability = static_cast<int>(Ability::bookstuck);
    run_frames(100);
    // Read after the long run, so that the difference checked below comes from the pickup alone.
    int progress = g.progress;
    o_artefact& fire = lay<o_artefact>();
    rt::Ref<o_artefact> fire_ref(fire);
    fire.type = artefact_blue_fire;
    run_frames(1);
    EXPECT_TRUE(g.artefact_bluefire);
    EXPECT_EQ(g.ability, no_ability);
    EXPECT_EQ(hero().knigolip, 0);
    EXPECT_DOUBLE_EQ(fire.x, 232);
    EXPECT_DOUBLE_EQ(fire.y, 112);
    EXPECT_EQ(g.progress, progress + 1);
}

TEST_F(Pickups, TheArtefactThatBringsAnOmenShowsItsOwnMessageAndThenTheOmen) {
    struct Case {
        int type, message, second;
    };
    // A fragment, a jewel (its name the second text) and the blue fire.
    for (const Case& c : {Case{1, 11, 0}, {7, 12, 22}, {artefact_blue_fire, 77, 0}}) {
        SCOPED_TRACE(c.type);
        o_game& g = start_as(HeroClass::guardsman);
        globals.debug = false;  // which ran the frames as fast as they came
        world.frame_rate = 60;
        clear_room();
        // One short of the value at which the omen comes: the pickup raises it to 3.
        g.progress = 2;
        lay<o_artefact>().type = c.type;
        run_frames(1);
        EXPECT_EQ(g.progress, 3);
        EXPECT_EQ(g.status_locale_id, c.message);
        // The second id counts only while its flag is set, so an unset flag is compared as 0.
        EXPECT_EQ(g.status_locale_draw2 ? g.status_locale_id2 : 0, c.second);
        EXPECT_EQ(g.status_time, 600);
        int shown = 0;
        ASSERT_TRUE(run_until(
            [&] {
                // The check that first sees the new message is counted as well, hence 600 + 1
                // below.
                ++shown;
                return g.status_locale_id != c.message;
            },
            700));
        EXPECT_EQ(shown, 600 + 1);          // the whole of its ten seconds
        EXPECT_EQ(g.status_locale_id, 60);  // "Clouds are gathering"
        // Matters for the jewel, whose name must not stay on as a second text under the omen.
        EXPECT_FALSE(g.status_locale_draw2);
        EXPECT_EQ(g.status_time, 600);
    }
}

class SwordShow : public Pickups {
  protected:
    // Fills slots 0 to 3 directly, then has the hero take type 5 for the last slot. It returns one
    // frame into the show, with the hero already frozen.
    o_game& four_fragments() {
        o_game& g = start_as(HeroClass::guardsman);
        for (int i = 0; i < 4; ++i) g.blade[static_cast<std::size_t>(i)] = Fragment::true_one;
        hero().move_to({88, 120});
        run_frames(1);
        lay<o_artefact>().type = 5;
        run_frames(1);
        return g;
    }
};

TEST_F(SwordShow, TheFifthTrueFragmentFreezesTheHeroUntilTheLastShardEnds) {
    o_game& g = four_fragments();
    EXPECT_EQ(hero().no_controls, 1);
    EXPECT_DOUBLE_EQ(g.sword_x, -9000);
    int frames = 0;
    ASSERT_TRUE(run_until(
        [&] {
            ++frames;
            return hero().no_controls == 0;
        },
        1000));
    EXPECT_EQ(count<o_spiraling_blade_shard>(), 0);
    EXPECT_TRUE(g.sword_retrieve);
    EXPECT_GT(frames, 21 + 76);
}

TEST_F(SwordShow, ARoomChangeDuringTheShowStillEndsIt) {
    o_game& g = four_fragments();
    // Still within the show, which the test above requires to last more than 97 frames.
    run_frames(30);
    hero().move_to({88, 20});  // as if knocked through the upper doorway
    // Steps to the next of six values and wraps, 3 to 4 and 6 to 1, so it always differs from the
    // present one.
    g.xx = g.xx % 6 + 1;
    g.room_change();
    ASSERT_TRUE(run_until([&] { return hero().no_controls == 0; }, 1000));
    EXPECT_TRUE(g.sword_retrieve);
}

TEST_F(Pickups, TheCarrierHopsFiftyFramesAndBecomesItsObject) {
    start_as(HeroClass::guardsman);
    o_jumpout& carrier = jumpout(world, 140, 140, 79);
    // The function runs on the object the carrier turns into. The cast holds because number 79
    // makes an o_money.
    carrier.jumpout_set_variable([](rt::Instance& made) { static_cast<o_money&>(made).money = 20; });
    run_frames(25);
    // Halfway through the fifty frames the hop is near its top, about 32 above the start, as y
    // grows downwards.
    EXPECT_NEAR(carrier.y, 140 - 32, 1.5);
    run_frames(25);
    ASSERT_EQ(count<o_jumpout>(), 0);
    ASSERT_EQ(count<o_money>(), 1);
    EXPECT_DOUBLE_EQ(world.find<o_money>()->money, 20);
}

TEST_F(Pickups, AnEnemyLetOutOfAChestShowsItselfAllThroughItsHop) {
    start_as(HeroClass::guardsman);
    for (int number :
         {objnum::ghost, objnum::goblin, objnum::lich, objnum::harpy, objnum::centaur, objnum::minotaur}) {
        SCOPED_TRACE(number);
        clear_room();
        // A Ref can be asked whether the carrier still exists, which a plain reference could not
        // once it has become the enemy.
        rt::Ref<o_jumpout> carrier(jumpout(world, 140, 140, number));
        run_frames(25);
        ASSERT_TRUE(carrier);
        EXPECT_TRUE(carrier->visible);
        EXPECT_NE(carrier->sprite, rt::no_sprite);
        run_frames(25);
        EXPECT_FALSE(carrier);
        EXPECT_EQ(count<o_enemy>(), 1);
    }
}

TEST_F(Pickups, ARoomChangeSweepsWhatLiesAboutAndKeepsWhatIsHeld) {
    o_game& g = start_as(HeroClass::guardsman);
    o_shield& held = lay<o_shield>();
    rt::Ref<o_shield> held_ref(held);
    o_artefact& fire = lay<o_artefact>();
    rt::Ref<o_artefact> fire_ref(fire);
    fire.type = artefact_blue_fire;
    run_frames(1);
    // The plus turns each lambda into a plain function pointer. Without it the four would have
    // different types and could not share one list.
    for (auto make :
         {+[](rt::World& w) { w.create<o_money>(140, 140); }, +[](rt::World& w) { w.create<o_gem>(140, 40); },
          +[](rt::World& w) { w.create<o_potion_health>(40, 140); },
          +[](rt::World& w) { w.create<o_fake_artefact>(120, 120); }})
        make(world);
    g.xx = g.xx % 6 + 1;
    g.room_change();
    EXPECT_EQ(count<o_money>() + count<o_gem>() + count<o_potion_health>() + count<o_fake_artefact>(), 0);
    EXPECT_TRUE(static_cast<bool>(held_ref));
    EXPECT_TRUE(static_cast<bool>(fire_ref));
}

TEST_F(Pickups, TheFifthJewelFreezesTheRoomUntilItsLastShardButLeavesTheSwordInPlace) {
    o_game& g = start_as(HeroClass::guardsman);
    clear_room();
    o_enemy& goblin = *static_cast<o_enemy*>(create_numbered(world, objnum::goblin, 140, 140));
    for (int i = 0; i < 4; ++i) g.artefact[static_cast<std::size_t>(i)] = 1;
    // Kept for comparison: the fragments' show moves the sword to -9000, the jewels' must not.
    double sword_x = g.sword_x;
    lay<o_artefact>().type = 10;
    run_frames(1);
    EXPECT_EQ(hero().no_controls, 1);
    // The enemy stands still along with the hero, and must be active again when the controls
    // return.
    EXPECT_FALSE(goblin.active());
    EXPECT_DOUBLE_EQ(g.sword_x, sword_x);
    ASSERT_TRUE(run_until([&] { return hero().no_controls == 0; }, 1000));
    EXPECT_TRUE(goblin.active());
    EXPECT_FALSE(g.sword_retrieve);
}

}  // namespace
}  // namespace hk::testing
