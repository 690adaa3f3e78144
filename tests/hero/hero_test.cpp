// The hero takes damage, dies, comes back by the golden sign, walks and breaks out of stone.

#include <fmt/format.h>

#include "castle/start_thunder.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/effects/arrival.hpp"
#include "hero/effects/effects.hpp"
#include "hero/families.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"
#include "hero_room.hpp"

namespace hk::testing {
namespace {

// Checks the hero himself: how damage is absorbed, when he dies or is revived, how mana and speed
// are worked out, how he walks, and what the debug keys do. The fixture adds helpers that lay a
// harmful object on him or equip him with a shield or armour of a known strength. Timing matters
// throughout: touches act in a frame's contacts, and a death is decided in the frame after the hit
// points run out. Counters on the hero such as hit, stoned and mp_regen are therefore checked on
// exact frames, or set by hand to reach an edge quickly.
constexpr int pad_star = 106;  // the keypad's *

// The helpers return references to objects that the world owns, valid only until those are
// destroyed. Each puts its object on or beside the hero, so he must be in place before they are
// called.
class Hero : public HeroRoom {
  protected:
    /// A harmful thing laid on the hero; its touch hurts him in the next frame's contacts.
    o_dangerous_damager& damager(double dmg) {
        o_dangerous_damager& d = world.create<o_dangerous_damager>(hero().x, hero().y);
        d.sprite = s_shadow16;
        d.dmg = dmg;
        return d;
    }
    o_shield& give_shield(double points) {
        o_shield& s = world.create<o_shield>(hero().x + 8, hero().y + 8);
        // He picks the shield up in this frame. Its points are kept both on the object and on the
        // hero, so the two are then set together.
        run_frames(1);
        s.hp = points;
        hero().hp_shield = points;
        return s;
    }
    o_armor& give_armour(double points) {
        o_armor& a = world.create<o_armor>(hero().x + 8, hero().y + 8);
        // Armour gets its points before the frame in which it is put on, and the tests later read
        // them from the worn object itself.
        a.armor = a.max_armor = points;
        a.image_index = 4 + points;
        run_frames(1);
        return a;
    }
};

TEST_F(Hero, ShieldThenArmourThenHitPointsTakeAHit) {
    struct Case {
        double shield, armour, damage;
        bool ever_even, god;
        double hp_lost, shield_left, armour_left;
    };
    // The first layer that is there takes the whole hit and nothing spills over: a shield of 1 hit
    // for 2 ends at -1 and no hit point is lost. With 3 shield and 2 armour, a hit of 1 leaves 2
    // and 2. The ever_even artefact turns 2 into 1, and god mode spares the hit points but not the
    // shield.
    for (Case c : {Case{0, 0, 2, false, false, 2, 0, 0},
                   {1, 0, 2, false, false, 0, -1, 0},
                   {3, 2, 1, false, false, 0, 2, 2},
                   {0, 1, 2, false, false, 0, 0, -1},
                   {0, 0, 2, true, false, 1, 0, 0},
                   {2, 0, 1, false, true, 0, 1, 0},
                   {0, 0, 3, false, true, 0, 0, 0}}) {
        SCOPED_TRACE(fmt::format("shield {} armour {} damage {} even {} god {}", c.shield, c.armour, c.damage,
                                 c.ever_even, c.god));
        o_game& g = start_as(HeroClass::champion);
        globals.godmode = c.god ? 1 : 0;
        g.artefact[3] = c.ever_even ? 1 : 0;
        if (c.shield > 0) give_shield(c.shield);
        if (c.armour > 0) give_armour(c.armour);
        double before = hero().hp;
        damager(c.damage);
        run_frames(2);
        EXPECT_DOUBLE_EQ(before - hero().hp, c.hp_lost);
        EXPECT_DOUBLE_EQ(hero().hp_shield, c.shield_left);
        if (c.shield > 0) {
            // A shield brought to zero or below is no longer held, whereas armour at -1 can still
            // be looked up as worn below.
            EXPECT_EQ(held_shield(g) != nullptr, c.shield_left > 0);
        }
        if (c.armour > 0) {
            EXPECT_DOUBLE_EQ(worn_armour(g)->armor, c.armour_left);
        }
        // The first frame's contacts set it to 60 and the second frame counted one off. This holds
        // in every case, even when no hit point was lost.
        EXPECT_EQ(hero().hit, 60 - 1);
    }
    globals.godmode = 0;
}

TEST_F(Hero, AfterAHitHeIsSafeFromTouchesFor60FramesOr120WithStamina) {
    for (bool stamina : {false, true}) {
        SCOPED_TRACE(stamina);
        o_game& g = start_as(HeroClass::champion);
        if (stamina) g.ability = static_cast<int>(Ability::stamina);
        damager(1);
        int safe = stamina ? 120 : 60;
        // The damager stays on him all the while: 9 becomes 8 in the first frame, and the next
        // touch that counts comes in frame 61, or 121 with stamina.
        run_frames(safe);  // hit in the first frame's contacts, then safe
        EXPECT_DOUBLE_EQ(hero().hp, 8);
        run_frames(1);
        EXPECT_DOUBLE_EQ(hero().hp, 7);
    }
}

TEST_F(Hero, AHitDuringADashIsDroppedWhole) {
    start_as(HeroClass::champion);
    hero().ignore_damage = true;
    hero().hurt(3);
    EXPECT_DOUBLE_EQ(hero().hp, 9);
    // No blinking starts either, so a dropped hit does not protect him from the next one.
    EXPECT_EQ(hero().hit, 0);
}

TEST_F(Hero, TheGoldenSignTurnsOneDeathIntoAFullHeal) {
    o_game& g = start_as(HeroClass::guardsman);
    o_artefact& sign = world.create<o_artefact>(hero().x + 8, hero().y + 8);
    rt::Ref<o_artefact> sign_ref(sign);
    sign.type = artefact_golden_sign;
    run_frames(2);
    ASSERT_TRUE(g.artefact_goldsign);
    // Once taken, the sign is not destroyed but moved out of the room; it disappears only when it
    // is spent, as checked below.
    EXPECT_GT(sign.x, 200);

    hero().hurt(7);
    // The blow leaves him at 0 for now; the sign is spent in the next frame, where he would
    // otherwise die.
    EXPECT_DOUBLE_EQ(hero().hp, 0);
    run_frames(1);
    EXPECT_DOUBLE_EQ(hero().hp, 7);
    EXPECT_FALSE(g.artefact_goldsign);
    EXPECT_FALSE(static_cast<bool>(sign_ref));
    EXPECT_EQ(world.count<o_start_thunder>(), 1);
    EXPECT_TRUE(hero().visible);

    // Longer than the 60 frames of blinking after a hit, so the second blow stands apart from the
    // first. With the sign gone, it is final.
    run_frames(70);
    hero().hurt(7);
    run_frames(1);
    EXPECT_FALSE(hero().visible);
    EXPECT_EQ(g.gameover, 1);
    EXPECT_EQ(globals.last_death.hero_class, 1);
    EXPECT_EQ(globals.last_death.x, g.xx);
    EXPECT_EQ(globals.last_death.z, g.zz);
}

TEST_F(Hero, AHeroAtNoHitPointsWhileFrozenDiesWhenHisControlsReturn) {
    o_game& g = start_as(HeroClass::guardsman);
    hero().no_controls = 1;
    hero().hp = 0;
    // Death waits while his controls are taken, however long he has been at zero.
    run_frames(5);
    EXPECT_EQ(g.gameover, 0);
    hero().no_controls = 0;
    run_frames(1);
    EXPECT_EQ(g.gameover, 1);
}

TEST_F(Hero, ThePresentPoseEndingAfterHisDeathLeavesHimDead) {
    o_game& g = start_as(HeroClass::guardsman);
    world.create<o_player_happy>(hero().x, hero().y).of_class(1);
    hero().hurt(10);
    run_frames(1);
    ASSERT_EQ(g.gameover, 1);
    // The press ends the pose, and that ending must not bring a dead hero back into view.
    tap(key_c);
    EXPECT_EQ(world.count<o_player_happy>(), 0);
    EXPECT_FALSE(hero().visible);
}

TEST_F(Hero, WeaknessCostsAPointAMinuteUnlessHeIsBlinking) {
    o_game& g = start_as(HeroClass::champion);
    g.ability = static_cast<int>(Ability::weakness);
    // The point is due when the playtime passes a multiple of 3600 frames, one minute. Starting 3
    // short, five frames cross it once.
    globals.playtime = 3600 * 5 - 3;
    run_frames(5);
    EXPECT_DOUBLE_EQ(hero().hp, 8);
    globals.playtime = 3600 * 6 - 3;
    // 30 outlasts the five frames, so he is still blinking when the minute turns.
    hero().hit = 30;
    run_frames(5);
    EXPECT_DOUBLE_EQ(hero().hp, 8);
}

TEST_F(Hero, ManaComesBackAPointEvery1001FramesButNotUnderLethargy) {
    for (bool lethargy : {false, true}) {
        SCOPED_TRACE(lethargy);
        o_game& g = start_as(HeroClass::cardinal);
        if (lethargy) g.ability = static_cast<int>(Ability::lethargy);
        hero().mp = 0;
        // The regeneration counter is cleared too, so the 1001 frames are counted from here.
        hero().mp_regen = 0;
        run_frames(1000);
        EXPECT_DOUBLE_EQ(hero().mp, 0);
        run_frames(1);
        EXPECT_DOUBLE_EQ(hero().mp, lethargy ? 0 : 1);
    }
}

TEST_F(Hero, SpeedAndManaFollowTheJewelTheArmourAndSecondWind) {
    o_game& g = start_as(HeroClass::huntress);
    g.artefact[2] = 1;
    o_armor& a = give_armour(2);
    a.points_speed = 3;
    a.points_dexterity = 2;
    g.ability = static_cast<int>(Ability::second_wind);
    run_frames(1);
    // All three sources are in force at once, so the sums show that they add up: 2.2 for the
    // speed, and 14 for the mana below.
    EXPECT_NEAR(hero().spd, 1.4 + 0.5 + 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(hero().mp_max, 9 + 2 + 3);
}

// ---- Walking -----------------------------------------------------------------------------------

TEST_F(Hero, DiagonalWalkingCoversHisSpeedOnEachAxisAndFacesUp) {
    start_as(HeroClass::guardsman);
    hero().move_to({80, 100});
    run_frames(1);
    hold(rt::vk::up);
    hold(rt::vk::right);
    run_frames(10);
    // Ten frames of 1.1 px give 11 on each axis; a slanted walk is not shortened to keep his
    // overall speed.
    EXPECT_NEAR(hero().x, 80 + 11, 1e-9);
    EXPECT_NEAR(hero().y, 100 - 11, 1e-9);
    EXPECT_EQ(hero().dir, facing_up);
}

TEST_F(Hero, InSquareModeHeWalksOnlyAlongHisFacing) {
    globals.settings.square_movements = 1;
    start_as(HeroClass::guardsman);
    // The setting is put back as soon as the run is made, and he still walks square afterwards, so
    // the mode is taken over at the start.
    globals.settings.square_movements = 0;
    hero().move_to({80, 60});
    run_frames(1);
    hold(rt::vk::down);
    run_frames(5);
    // Down stays held, so both keys are pressed from here on.
    hold(rt::vk::right);
    run_frames(1);  // pressing right turns him right for a step
    EXPECT_EQ(hero().dir, facing_right);
    EXPECT_NEAR(hero().x, 80 + 1.1, 1e-9);
    run_frames(1);  // then down wins again
    EXPECT_EQ(hero().dir, facing_down);
    EXPECT_NEAR(hero().x, 80 + 1.1, 1e-9);
}

TEST_F(Hero, AWallStopsOneAxisOfASlantedWalk) {
    start_as(HeroClass::guardsman);
    hero().move_to({33, 60});
    run_frames(1);
    hold(rt::vk::left);
    hold(rt::vk::down);
    run_frames(10);
    // x 33 is already against the left wall, so only the downward part remains: 60 + 10 * 1.1 =
    // 71.
    EXPECT_NEAR(hero().x, 33, 1e-9);
    EXPECT_NEAR(hero().y, 71, 1e-9);
}

TEST_F(Hero, TenPressesBreakHimOutOfStoneShakingAndChipping) {
    start_as(HeroClass::guardsman);
    hero().stoned = 10;
    double x0 = hero().x;
    std::vector<double> shakes;
    int chips = 0;
    for (int i = 0; i < 10; ++i) {
        int before = world.count<o_stone_fx>();
        tap(key_a);
        // Measured from where the previous press left him, so each entry is the shake of one
        // press: +1 at a count of 10, -1 at 9.
        shakes.push_back(hero().x - x0);
        // Only a rise in the count is a new chip, as older pieces may vanish in the meantime.
        chips += world.count<o_stone_fx>() > before ? 1 : 0;
        x0 = hero().x;
    }
    EXPECT_EQ(hero().stoned, 0);
    EXPECT_EQ(shakes[0], 1);  // 10 is even: to the right
    EXPECT_EQ(shakes[1], -1);
    EXPECT_EQ(chips, 5);  // on the 2nd, 4th ... 10th press
    EXPECT_GE(world.count<o_puff>(), 1);
}

TEST_F(Hero, WithBlueFireEveryCoinHomesInOnHim) {
    o_game& g = start_as(HeroClass::guardsman);
    // 18 px from the middle of the hero, near enough to be drawn in without any artefact; the far
    // coin is not, and keeps its friction of 0.05 until the blue fire is held.
    o_money& near = world.create<o_money>(hero().x + 8 + 18, hero().y + 8);
    o_money& far = world.create<o_money>(140, 140);
    near.set_speed(0);
    far.set_speed(0);
    run_frames(1);
    EXPECT_GT(near.speed(), 0);
    EXPECT_EQ(far.friction, 0.05);
    g.artefact_bluefire = true;
    run_frames(1);
    EXPECT_EQ(far.friction, 0);
}

TEST_F(Hero, ADebugWordIsAskedForAfterCtrlScrollLockAndAnUnknownOneIsSaidSo) {
    start_as(HeroClass::guardsman);
    for (std::string_view word : {"seed100", "nonsense"}) {
        fakes.dialogs.typed = std::string(word);
        hold(rt::vk::control);
        tap(145);
        release(rt::vk::control);
        run_frames(2);
    }
    // Each word opens one dialog to ask for it, and only the unknown one opens another to say so,
    // which makes three for two words.
    EXPECT_EQ(fakes.dialogs.shown, (std::vector<std::string>{"Command", "Command", "Command not found"}));
    EXPECT_EQ(hero().dice_seed, 100);

    struct Word {
        std::string_view word;
        // A plain function pointer lets each row count different types; the lambdas convert to it
        // because they capture nothing.
        int (*count)(rt::World&);
        int made;
    };
    for (Word w : {Word{"spikes", [](rt::World& wd) { return wd.count<o_spikes>(); }, 5},
                   {"mummyghost", [](rt::World& wd) { return wd.count<o_block>() + wd.count<o_enemy>(); }, 4},
                   {"thimbles", [](rt::World& wd) { return wd.count<o_shopkeeper>(); }, 1}}) {
        SCOPED_TRACE(std::string(w.word));
        // The counts are totals for the whole world, so what the room or the previous word left
        // must go first.
        clear_room();
        fakes.dialogs.typed = std::string(w.word);
        hold(rt::vk::control);
        tap(145);
        release(rt::vk::control);
        EXPECT_EQ(w.count(world), w.made);
    }
}

TEST_F(Hero, TheSideButtonWithALetterHeldDropsTestObjectsAtThePointer) {
    start_as(HeroClass::guardsman);
    hold('O');
    rt::Pointer& mouse = input.pointers[0];
    // The pointer is in screen pixels: 100 across in the game is 210 + 100 * 540 / 256, about
    // 420.9. The artefact found first lies at 102, 2 px to the right of that.
    mouse.x = 210 + 100 * 540.0 / 256;
    mouse.y = 120 * 540.0 / 224;
    input.mouse_side.press(1);
    run_frames(1);
    input.mouse_side.release(1);
    release('O');
    EXPECT_EQ(world.count<o_artefact>(), 10);
    EXPECT_NEAR(world.find<o_artefact>()->x, 102, 1e-6);
}

TEST_F(Hero, CtrlAndPadStarGiveGodModeOnlyToAProgramStartedWithAParameter) {
    start_as(HeroClass::guardsman);
    o_game& game = *world.find<o_game>();
    // Press and release are passed in because a key and a mouse button go through different calls.
    // The frame after the release lets the next press count as a new one.
    auto with_ctrl = [&](auto press, auto release_it) {
        hold(rt::vk::control);
        press();
        run_frames(1);
        release_it();
        release(rt::vk::control);
        run_frames(1);
    };
    // Ctrl and the first side button are the teleport's alone.
    globals.with_parameters = true;
    // Done with parameters allowed, so that god mode staying off can only be due to the button
    // itself.
    with_ctrl([&] { input.mouse_side.press(0); }, [&] { input.mouse_side.release(0); });
    EXPECT_EQ(globals.godmode, 0);
    EXPECT_EQ(game.artefact[1], 0);
    // The refused case goes first, since god mode, once given, would still be on when it was
    // checked.
    for (bool with_parameters : {false, true}) {
        SCOPED_TRACE(with_parameters);
        globals.with_parameters = with_parameters;
        with_ctrl([&] { hold(pad_star); }, [&] { release(pad_star); });
        EXPECT_EQ(globals.godmode, with_parameters ? 1 : 0);
        EXPECT_EQ(game.artefact[1], with_parameters ? 1 : 0);
        EXPECT_EQ(game.castle.level_opened.at(6, 4, 4), with_parameters ? 1 : 0);
    }
}

TEST_F(Hero, EveryClassWalksThroughAllFourDoorwaysOfTheStartRoom) {
    struct Way {
        int key;
        rt::Vec2 from;
    };
    for (int hero_class = 1; hero_class <= 6; ++hero_class) {
        for (Way way : {Way{rt::vk::left, {60, 88}},
                        {rt::vk::right, {116, 88}},
                        {rt::vk::up, {88, 60}},
                        {rt::vk::down, {88, 116}}}) {
            SCOPED_TRACE(::testing::Message() << "class " << hero_class << " key " << way.key);
            // Each doorway needs a new run, because passing through one leaves the start room.
            o_game& g = start_as(static_cast<HeroClass>(hero_class));
            ASSERT_EQ(g.castle.level_doors[g.cell()], "1111");
            // A copy of the cell he starts in, to compare with while the run's own cell changes.
            Cell from = g.cell();
            hero().move_to(way.from);
            hold(way.key);
            // At 1.1 px a frame, 200 frames cover some 220 px, more than any of these ways needs.
            EXPECT_TRUE(run_until([&] { return !(g.cell() == from); }, 200));
            release(way.key);
        }
    }
}

}  // namespace
}  // namespace hk::testing
