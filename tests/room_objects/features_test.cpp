// Orbs, portals, ladders, chests, the pentagram and the phantom in a real room.

#include "hero/features/features.hpp"
#include "castle/object_numbers.hpp"
#include "hero/effects/effects.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"
#include "room_fixture.hpp"

#include <functional>

namespace hk::testing {
namespace {

using Features = Room;

// The tests start a run, empty its room, place a feature by hand and move the hero onto or beside
// it, then tap C or let frames pass. What the feature did is read from the o_game object, from the
// castle's tables indexed by cell, and from counts of spawned objects. start_run has to come
// first, because game() and hero() dereference objects that it creates. Stars and loot are
// destroyed by hand where a later check needs an exact count.
TEST_F(Features, AnOrbRecordsEachLocationOnce) {
    start_run();
    game().coordinates.clear();
    for (const char* text : {"3 4 5", "3 4 5", "1 2 6"}) {
        // The previous orb stands on the same spot, so it has to go before C is pressed for the
        // next one.
        clear_room();
        world.create<o_sphere>(96, 96).text = text;
        hero_centre_at(96, 96);
        press_c();
    }
    ASSERT_EQ(game().coordinates.size(), 2u);
    // The text reads column, row, floor, with column and row counted from one, while a Cell holds
    // floor, column, row with the latter two counted from zero: "3 4 5" becomes {5, 2, 3}.
    EXPECT_EQ(game().coordinates[0], (Cell{5, 2, 3}));
    EXPECT_EQ(game().coordinates[1], (Cell{6, 0, 1}));
    EXPECT_EQ(game().status_locale_id, 15);
    EXPECT_EQ(game().status_extra_data, "1 2 6");
}

TEST_F(Features, APortalCarriesTheHeroAtOnceOrOnlyOnCWithCaution) {
    o_game& run = start_run();
    Cell start = run.cell();
    Cell target = neighbour(start, Side::right);
    // The target room's own portal or orb would stand where the hero arrives.
    run.castle.level_portal[target] = run.castle.level_sphere[target] = "0";
    for (bool caution : {false, true}) {
        SCOPED_TRACE(caution);
        // The first round ends in the target cell, so the run is taken back before the room is
        // rebuilt. xx and yy count from one, a Cell's column and row from zero; the floor is the
        // same number in both.
        run.xx = start.column + 1, run.yy = start.row + 1, run.zz = start.floor;
        run.room_change();
        clear_room();
        // A star left from the first crossing would spoil the count of exactly one below.
        for (o_fx_star& star : world.each<o_fx_star>()) star.destroy();
        run.ability = caution ? 2 : no_ability;
        run.minotaurs = 2;
        run.minotaurs_perfect = 1;
        o_portal& portal = world.create<o_portal>(96, 96);
        portal.xx = target.column + 1, portal.yy = target.row + 1, portal.zz = target.floor;
        hero_centre_at(96, 96);
        // No key is pressed here: without caution the touch alone has to carry him, and with
        // caution these frames must change nothing.
        run_frames(3);
        EXPECT_EQ(run.cell() == target, !caution);
        if (caution) {
            press_c();
            EXPECT_EQ(run.cell(), target);
        }
        EXPECT_EQ(run.minotaurs, 0);
        EXPECT_EQ(run.minotaurs_perfect, 0);  // or a plain minotaur that follows later comes perfect
        // hero_centre_at set hit to 0, so a value above 50 was set after he was placed.
        EXPECT_GT(hero().hit, 50);
        EXPECT_EQ(world.count<o_fx_star>(), 1);
        // Centre 96 less 8 gives 88, where he stood before the crossing.
        EXPECT_NEAR(hero().x, 88, 2) << "he keeps his place";
    }
}

// The run's cell changes while the objects around the hero stay. The target's own portal and orb
// need no clearing here, since no room is built there.
TEST_F(Features, WithBrokenPortalsTheCastleMovesOnWhileTheRoomStays) {
    o_game& run = start_run();
    globals.settings.broken_portals = 1;
    Cell target = neighbour(neighbour(run.cell(), Side::down), Side::down);
    o_portal& portal = world.create<o_portal>(96, 96);
    portal.xx = target.column + 1, portal.yy = target.row + 1, portal.zz = target.floor;
    // The Ref turns false if the portal is destroyed, as a rebuilt room would do; the plain
    // reference could not be tested for that.
    rt::Ref<o_portal> still(portal);
    hero_centre_at(96, 96);
    run_frames(3);
    EXPECT_EQ(run.cell(), target);
    EXPECT_TRUE(still) << "no room was built";
    EXPECT_EQ(world.count<o_fx_star>(), 0);
}

TEST_F(Features, LaddersWrapBetweenTheTopAndTheBottomFloorAndWaitForTheRoomToBeCleared) {
    o_game& run = start_run();
    struct Case {
        int floor, dir, arrives;
    };
    // dir 1 goes up and dir 0 goes down: 6 wraps to 1, 1 wraps to 6, and 3 goes to 4 without
    // wrapping.
    for (auto [floor, dir, arrives] : {Case{6, 1, 1}, {1, 0, 6}, {3, 1, 4}}) {
        SCOPED_TRACE(floor);
        run.zz = floor;
        run.room_change();
        clear_room();
        o_ladder& ladder = world.create<o_ladder>(48, 48);
        ladder.dir = dir;
        // dir is set after creation, so the frame that shows it is set by hand as well.
        ladder.image_index = dir;
        hero_centre_at(56, 56);
        press_c();
        EXPECT_EQ(run.zz, arrives);
        EXPECT_DOUBLE_EQ(hero().x, 48);
        EXPECT_DOUBLE_EQ(hero().y, 48);
    }
    // The last case above arrived on floor 4, so the closed ladder starts there and leads to 5
    // once it works.
    clear_room();
    o_ladder& shut = world.create<o_ladder>(48, 48);
    shut.dir = 1;
    shut.close_until_cleared();
    int floor = run.zz;
    hero_centre_at(56, 56);
    press_c();
    EXPECT_EQ(run.zz, floor);
    // Opening takes time: the ladder counts as enabled some frames later, within 80, and then
    // shows its normal sprite with the frame of its direction.
    shut.start_opening();
    ASSERT_TRUE(run_until([&] { return shut.enabled; }, 80));
    EXPECT_EQ(shut.sprite, s_ladder);
    EXPECT_EQ(shut.image_index, 1);
    hero_centre_at(56, 56);
    hero().stoned = 5;
    press_c();
    EXPECT_EQ(run.zz, floor) << "a hero turned to stone cannot climb";
    // The stone has to be lifted before the last press, which shows that nothing else was holding
    // him back.
    hero().stoned = 0;
    hero_centre_at(56, 56);
    press_c();
    EXPECT_EQ(run.zz, floor == 6 ? 1 : floor + 1);
}

TEST_F(Features, AnOpenedChestStaysOpenAndTheGoldenChestGivesArmourOrAShield) {
    o_game& run = start_run();
    o_chest& chest = world.create<o_chest>(64, 64);
    run_frames(2);
    EXPECT_EQ(chest.open, 0);
    hero_centre_at(72, 72);
    press_c();
    EXPECT_EQ(chest.open, 1);
    EXPECT_EQ(chest.image_index, 1);
    // The castle remembers the opened chest by cell, so the memory outlives the chest object.
    EXPECT_EQ(run.castle.level_treasure[run.cell()], 1);
    EXPECT_EQ(world.count<o_jumpout>(), 1);
    press_c();
    EXPECT_EQ(world.count<o_jumpout>(), 1) << "an open chest gives nothing more";

    clear_room();
    // This is a new object in the same cell, so its open state can come from the castle alone.
    o_chest& again = world.create<o_chest>(64, 64);
    run_frames(2);
    EXPECT_EQ(again.open, 1);

    clear_room();
    // Loot from the first chest would break the count of exactly one further down.
    for (o_jumpout& j : world.each<o_jumpout>()) j.destroy();
    o_chest& golden = world.create<o_chest>(88, 88);
    // Set before the first frames run, after which the chest wears the golden sprite. This cell's
    // level_treasure is already 1, yet the chest still opens: a golden one is recorded in
    // level_special_switch.
    golden.golden = true;
    run_frames(2);
    EXPECT_EQ(golden.sprite, s_chest_golden);
    hero_centre_at(96, 96);
    press_c();
    EXPECT_EQ(run.castle.level_special_switch[run.cell()], 1);
    ASSERT_EQ(world.count<o_jumpout>(), 1);
    int loot = world.find<o_jumpout>()->actual_object;
    EXPECT_TRUE(loot == objnum::armour || loot == objnum::shield) << loot;
}

TEST_F(Features, ADeadHeroWorksNothing) {
    o_game& run = start_run();
    const Cell start = run.cell();
    const Cell target = neighbour(start, Side::right);
    run.castle.level_portal[target] = run.castle.level_sphere[target] = "0";
    run.ability = no_ability;
    // Each feature is set up next to the hero; what it answers says whether he worked it.
    struct Case {
        const char* feature;
        // Calling place builds the scene and returns a second function, which later tells whether
        // the feature answered. That second function may hold a reference to the placed object, so
        // it must be called before the room is cleared again.
        std::function<std::function<bool()>()> place;
    };
    const std::vector<Case> cases{
        {"slot machine",
         [&]() -> std::function<bool()> {
             // Any fall below this amount shows that the machine took a stake.
             run.money = 1000;
             world.create<o_slot_machine>(88, 48);
             run_frames(1);
             hero_centre_at(96, 82);
             return [&run] { return run.money < 1000; };
         }},
        {"shopkeeper",
         [&]() -> std::function<bool()> {
             o_shopkeeper& keeper = world.create<o_shopkeeper>(64, 64);
             keeper.shoptype = 1;
             run_frames(2);
             hero_centre_at(72, 82);
             return [&run] { return run.shopmode != ShopMode::none; };
         }},
        {"chest",
         [&]() -> std::function<bool()> {
             o_chest& chest = world.create<o_chest>(64, 64);
             run_frames(2);
             hero_centre_at(72, 72);
             return [&chest] { return chest.open != 0; };
         }},
        {"ladder",
         [&]() -> std::function<bool()> {
             o_ladder& ladder = world.create<o_ladder>(48, 48);
             ladder.dir = ladder.image_index = 1;
             hero_centre_at(56, 56);
             return [&run, start] { return run.zz != start.floor; };
         }},
        {"portal",
         [&]() -> std::function<bool()> {
             o_portal& portal = world.create<o_portal>(96, 96);
             portal.xx = target.column + 1, portal.yy = target.row + 1, portal.zz = target.floor;
             hero_centre_at(96, 96);
             return [&run, target] { return run.cell() == target; };
         }},
    };
    // The living round uses the same scene as the dead one; without it, a badly placed feature
    // would pass as one that refuses the dead.
    for (const Case& c : cases)
        for (bool dead : {true, false}) {
            SCOPED_TRACE(std::string(c.feature) + (dead ? ", dead" : ", alive"));
            // A living hero may have left by the ladder or the portal, so every round returns to
            // the start cell.
            run.xx = start.column + 1, run.yy = start.row + 1, run.zz = start.floor;
            run.room_change();
            clear_room();
            // Undoes what earlier rounds left behind: an open shop, an empty life bar and the game
            // over state.
            run.shopmode = ShopMode::none;
            hero().hp = hero().hp_max;
            hero().visible = true;
            run.gameover = 0;
            if (dead) {
                hero().hp = 0;
                // The death has to be registered before the feature is placed, because the portal
                // works by touch and would carry off a hero still alive.
                run_frames(1);
                ASSERT_EQ(run.gameover, 1);
            }
            std::function<bool()> worked = c.place();
            press_c();
            run_frames(2);
            EXPECT_EQ(worked(), !dead);
        }
}

TEST_F(Features, ThePhantomTakesTheHerosGoldOnItsWayAndLeaves) {
    o_game& run = start_run();
    hero_centre_at(96, 150);
    // The empty purse is the edge case: the phantom still shows its text, reading "0", and still
    // leaves.
    for (double gold : {250.0, 0.0}) {
        SCOPED_TRACE(gold);
        clear_room();
        run.money = gold;
        o_phantom& phantom = world.create<o_phantom>(0, 0);
        rt::Ref<o_phantom> still(phantom);
        // Created at x 0, it stands at 16 before a frame has run.
        EXPECT_DOUBLE_EQ(phantom.x, 16);
        const auto made = world.frame();
        // The second round relies on the first round's text being gone by now; one still there
        // would end this wait at once and fail the frame check.
        ASSERT_TRUE(run_until([&] { return world.count<o_move_text>() > 0; }, 200));
        EXPECT_NEAR(static_cast<double>(world.frame() - made), 126, 3) << "it takes the gold mid-room";
        EXPECT_EQ(world.find<o_move_text>()->text, gold == 0 ? "0" : "250");
        EXPECT_DOUBLE_EQ(run.money, 0);
        // The phantom removes itself, which empties the Ref; 400 frames is the upper limit for its
        // way out.
        EXPECT_TRUE(run_until([&] { return !still; }, 400));
    }
}

TEST_F(Features, ThePentagramLooksScary) {
    start_run();
    world.create<o_start_portal>(96, 96);
    // The centre at x 118 puts his corner at 110.
    hero_centre_at(118, 96);  // touching is enough, 6 px from its box
    press_c();
    EXPECT_EQ(game().status_locale_id, 73);
}

}  // namespace
}  // namespace hk::testing
