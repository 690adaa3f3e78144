// Each class's attack: what starts it, what it costs and how it flies.

#include <fmt/format.h>

#include "hero/abilities/abilities.hpp"
#include "hero/attacks/attack.hpp"
#include "hero_room.hpp"

namespace hk::testing {
namespace {

using Attacks = HeroRoom;

// Drives each class's attack through the keys and checks what it creates, costs and leaves behind
// on the hero. key_a gives the ordinary attack, which for the huntress and the shamaness is
// charged by holding and let go on release, while key_b gives the perfect one, paid for with mana
// or, under dexterity emblems, a gem. Attacks are separate instances in the world, so tests find
// or count them there and read charge, cooldown and locks from the hero. Facing comes from the
// last direction pressed, which is why many tests tap an arrow key first.
TEST_F(Attacks, AHuntressTappingTwelveFramesOrLessShootsNothingAndTheChargeStopsAt120) {
    start_as(HeroClass::huntress);
    hold_for(key_a, 12);
    EXPECT_EQ(count<o_attack_arrow>(), 0);
    hold(key_a);
    // Thirty frames more than the charge can use, so that the cap is reached and held.
    run_frames(150);
    EXPECT_EQ(hero().arrow_load, 120);
    release(key_a);
    run_frames(1);
    EXPECT_EQ(count<o_attack_arrow>(), 1);
    EXPECT_EQ(hero().arrow_load, 0);
}

TEST_F(Attacks, AnArrowOfCharge60FliesTwoPixelsThenSlowsAndEndsAfter60Frames) {
    start_as(HeroClass::huntress);
    // Starting at the left and facing right gives the arrow room to fly its whole life without
    // meeting the far wall.
    hero().move_to({40, 88});
    run_frames(1);
    hold(rt::vk::right);
    run_frames(1);
    release(rt::vk::right);
    hold(key_a);
    run_frames(60);
    release(key_a);
    run_frames(1);
    o_attack_arrow* arrow = world.find<o_attack_arrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->load, 60);
    double x0 = arrow->x;
    run_frames(1);
    EXPECT_NEAR(arrow->x - x0, 2, 1e-9);
    x0 = arrow->x;
    run_frames(1);
    // After the opening 2 px step the speed is 3 px scaled by what is left of the flight: 3 * 59 /
    // 60 = 2.95.
    EXPECT_NEAR(arrow->x - x0, 3.0 * 59 / 60, 1e-9);
    // With the two frames already run this makes 59, the last one on which the arrow exists; the
    // next frame ends it.
    run_frames(57);
    EXPECT_EQ(count<o_attack_arrow>(), 1);
    run_frames(1);
    EXPECT_EQ(count<o_attack_arrow>(), 0);
}

TEST_F(Attacks, TwoThrustsInARowReachFarThenShortAnd50FramesLaterMiddle) {
    start_as(HeroClass::guardsman);
    tap(key_a);
    ASSERT_EQ(count<o_attack_spear>(), 1);
    EXPECT_EQ(world.find<o_attack_spear>()->type, 3);
    // The facing is locked for as long as the thrust lasts, and -1 means that no lock is held.
    EXPECT_EQ(hero().dir_lock, hero().dir);
    ASSERT_TRUE(run_until([&] { return count<o_attack_spear>() == 0; }, 60));
    EXPECT_EQ(hero().dir_lock, -1);
    tap(key_a);
    ASSERT_EQ(count<o_attack_spear>(), 1);
    EXPECT_EQ(world.find<o_attack_spear>()->type, 1);
    EXPECT_EQ(hero().spear_power, 1);
    // Two quick thrusts have brought the power down to 1; it wins back one step per 50 frames, up
    // to 2 and then 3, the reach of a rested thrust.
    run_frames(50);
    EXPECT_EQ(hero().spear_power, 2);
    run_frames(50);
    EXPECT_EQ(hero().spear_power, 3);
}

TEST_F(Attacks, TheSpearAndTheWholeSwordSitOnTheHeroInEveryFacing) {
    struct Case {
        int key, facing;
        rt::Vec2 hand, hand_whole;
    };
    for (bool whole : {false, true}) {
        o_game& g = start_as(HeroClass::guardsman);
        g.blade_complite = whole;
        for (Case c : {Case{rt::vk::right, facing_right, {11, 8}, {9, 8}},
                       {rt::vk::up, facing_up, {2, 9}, {2, 9}},
                       {rt::vk::left, facing_left, {5, 8}, {5, 8}},
                       {rt::vk::down, facing_down, {14, 12}, {9, 12}}}) {
            SCOPED_TRACE(::testing::Message() << "facing " << c.facing << " whole " << whole);
            hero().move_to({88, 60});
            // The tap turns him but may also move him, so the hand is measured below from where he
            // stands now and not from 88,60.
            tap(c.key);
            tap(key_a);
            o_attack_spear* spear = world.find<o_attack_spear>();
            ASSERT_NE(spear, nullptr);
            run_frames(1);
            EXPECT_EQ(spear->dir, c.facing);
            EXPECT_EQ(spear->super_, whole);
            rt::Vec2 hand = whole ? c.hand_whole : c.hand;
            EXPECT_DOUBLE_EQ(spear->base().x - hero().x, hand.x);
            EXPECT_DOUBLE_EQ(spear->base().y - hero().y, hand.y);
            // It touches the hero and reaches out on his facing side, along its length.
            rt::Box shaft = spear->box(), body = hero().box();
            EXPECT_TRUE(shaft.overlaps(body));
            // A unit vector along the facing, a quarter turn per facing number. The dot product
            // with the line from his centre to the shaft's must exceed 4 px, so a spear drawn on
            // the wrong side would give a negative value and fail.
            rt::Vec2 out = rt::lengthdir(1, 90.0 * c.facing);
            EXPECT_GT(
                (shaft.centre().x - body.centre().x) * out.x + (shaft.centre().y - body.centre().y) * out.y,
                4);
            bool standing = c.facing == facing_up || c.facing == facing_down;
            EXPECT_EQ(shaft.height() > shaft.width(), standing);
            // The thrust has to end before the next case, as its direction lock would hold the old
            // facing.
            ASSERT_TRUE(run_until([&] { return count<o_attack_spear>() == 0; }, 60));
        }
    }
}

TEST_F(Attacks, APerfectPressCostsAManaPointEvenWhenNothingCanStart) {
    start_as(HeroClass::guardsman);
    tap(key_a);
    ASSERT_EQ(count<o_attack_spear>(), 1);
    double mp = hero().mp;
    // The spear is still out, so this press can start nothing, yet the point is spent.
    tap(key_b);
    EXPECT_DOUBLE_EQ(hero().mp, mp - 1);
    EXPECT_EQ(count<o_attack_spear>(), 1);
}

TEST_F(Attacks, APerfectFireballIsThreeFireballsAndCostsAPoint) {
    start_as(HeroClass::cardinal);
    // Slowed on purpose: the perfect press must also free him, as checked below.
    hero().slow = 1;
    tap(key_b);
    EXPECT_EQ(count<o_attack_flame>(), 3);
    EXPECT_DOUBLE_EQ(hero().mp, 10);
    EXPECT_EQ(hero().slow, 0);
    std::vector<double> offsets;
    for (o_attack_flame& f : world.each<o_attack_flame>()) {
        offsets.push_back(f.offset);
        EXPECT_EQ(f.perfect, 1);
    }
    EXPECT_EQ(offsets, (std::vector<double>{0, 45, -45}));
    // The cooldown was set to 20 by the press and has already counted down once within the tap.
    EXPECT_EQ(hero().cd, 20 - 1);
}

TEST_F(Attacks, NoAttackStartsAtAShopCounterOrUnderBookstuck) {
    o_game& g = start_as(HeroClass::cardinal);
    g.shopmode = ShopMode::potions;
    tap(key_a);
    EXPECT_EQ(count<o_attack_flame>(), 0);
    g.shopmode = ShopMode::none;
    g.ability = static_cast<int>(Ability::bookstuck);
    run_frames(1);
    tap(key_b);
    EXPECT_EQ(count<o_attack_flame>(), 0);
    // Unlike a press made while a thrust is under way, one made under the curse costs nothing.
    EXPECT_DOUBLE_EQ(hero().mp, 11);
}

TEST_F(Attacks, BookstuckLiftsAfter1800ControlledFrames) {
    o_game& g = start_as(HeroClass::cardinal);
    g.ability = static_cast<int>(Ability::bookstuck);
    // One frame short of the 1800, to show that the curse holds to the very end.
    run_frames(1799);
    EXPECT_EQ(g.ability, static_cast<int>(Ability::bookstuck));
    run_frames(1);
    EXPECT_EQ(g.ability, no_ability);
    EXPECT_EQ(hero().knigolip, 0);
}

TEST_F(Attacks, TheShamanessRegrowsMorePagesTheWeakerSheIs) {
    struct Case {
        double hp;
        int pages;
    };
    // Both cases fit five minus the hit points: 4 leaves one page, 1 gives four.
    for (Case c : {Case{4, 1}, {1, 4}}) {
        SCOPED_TRACE(c.hp);
        start_as(HeroClass::shamaness);
        hero().hp = c.hp;
        hold(key_a);
        run_frames(200);
        release(key_a);
        run_frames(1);
        EXPECT_EQ(count<o_attack_blade_page>(), c.pages);
        EXPECT_EQ(hero().blade_pages_count, c.pages);
    }
    // The perfect press fills the ring to eight, whatever the four pages left from the last case.
    tap(key_b);
    run_frames(1);
    EXPECT_EQ(count<o_attack_blade_page>(), 8);
}

TEST_F(Attacks, PagesOrbitTwentyPixelsFromHerCentre) {
    start_as(HeroClass::shamaness);
    tap(key_b);
    run_frames(30);
    for (o_attack_blade_page& page : world.each<o_attack_blade_page>())
        EXPECT_NEAR(rt::point_distance(page.position(), hero().centre()), 20, 1e-6);
}

TEST_F(Attacks, TheChampionThrowsOneGauntletAtATimeThatSpeedsUp) {
    start_as(HeroClass::champion);
    hero().move_to({40, 88});
    tap(rt::vk::right);
    tap(key_a);
    // The second press comes while the first gauntlet is still flying and must not add another.
    tap(key_a);
    EXPECT_EQ(count<o_attack_gauntlet>(), 1);
    o_attack_gauntlet* g = world.find<o_attack_gauntlet>();
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->speed(), 0.5);
    run_frames(20);
    EXPECT_EQ(count<o_attack_gauntlet>(), 0);
}

TEST_F(Attacks, TheBanditClawsBesideHimOrDashesImmuneOnAPerfectPress) {
    start_as(HeroClass::bandit);
    hero().move_to({40, 88});
    tap(rt::vk::right);
    tap(key_a);
    ASSERT_EQ(count<o_attack_claw>(), 1);
    // 8 px to the middle of the hero and 16 more to the side he faces.
    EXPECT_DOUBLE_EQ(world.find<o_attack_claw>()->x, hero().x + 8 + 16);
    ASSERT_TRUE(run_until([&] { return count<o_attack_claw>() == 0; }, 60));

    double x0 = hero().x;
    tap(key_b);
    EXPECT_EQ(hero().dash, 1);
    EXPECT_TRUE(hero().ignore_damage);
    ASSERT_TRUE(run_until([&] { return hero().dash == 0; }, 30));
    EXPECT_GT(hero().x - x0, 40);
    EXPECT_FALSE(hero().ignore_damage);
    // The dash ends with a claw of its own; the earlier one was waited out above, so this count is
    // not left over from it.
    EXPECT_EQ(count<o_attack_claw>(), 1);
}

TEST_F(Attacks, ASpearThrustIntoAWallDrawsBackEarly) {
    start_as(HeroClass::guardsman);
    hero().move_to({36, 60});
    tap(rt::vk::left);
    // The tap may have moved him, so he is put back at a fixed distance from the left wall before
    // the thrust.
    hero().move_to({34, 60});
    tap(key_a);
    o_attack_spear* spear = world.find<o_attack_spear>();
    ASSERT_NE(spear, nullptr);
    // The grey tint marks a thrust that has met the wall and is drawing back. It must show within
    // 8 frames, while the thrust in the open below is still white after 12.
    ASSERT_TRUE(run_until([&] { return spear->image_blend == rt::Colour{192, 192, 192}; }, 8));
    EXPECT_DOUBLE_EQ(spear->image_speed, 0.5);

    hero().move_to({88, 60});
    ASSERT_TRUE(run_until([&] { return count<o_attack_spear>() == 0; }, 60));
    tap(key_a);
    spear = world.find<o_attack_spear>();
    ASSERT_NE(spear, nullptr);
    run_frames(12);
    EXPECT_EQ(spear->image_blend, rt::white);  // in the open it reaches out whole
}

TEST_F(Attacks, UnderDexterityEmblemsAPerfectAttackCostsAGemInsteadOfMana) {
    globals.settings.dexterity_emblems = 1;
    // With one gem the press takes it and throws three fireballs; with none it falls back to a
    // single one. Mana is untouched either way.
    for (double gems : {1.0, 0.0}) {
        SCOPED_TRACE(gems);
        o_game& g = start_as(HeroClass::cardinal);
        g.gems = gems;
        double mp = hero().mp;
        tap(key_b);
        EXPECT_DOUBLE_EQ(g.gems, 0);
        EXPECT_DOUBLE_EQ(hero().mp, mp);
        EXPECT_EQ(count<o_attack_flame>(), gems > 0 ? 3 : 1);
    }
    globals.settings.dexterity_emblems = 0;
}

}  // namespace
}  // namespace hk::testing
