// What the room's ground and its dangers do to the hero: lava, ice, bubbles, blocks, webs and
// enemies; and the corpse he leaves.

#include "enemies/enemy.hpp"
#include "enemies/ranged/ranged.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/effects/effects.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/neighbours.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero_room.hpp"

namespace hk::testing {
namespace {

using Ground = HeroRoom;

// Puts the hero in touch with one danger or object at a time and checks what the contact does to
// his hit points, speed or knock-back. The pattern is to start a run, lay the object on or beside
// him, run a frame or two for the contacts to happen, and compare with values taken beforehand.
// Objects that the contact may destroy are watched through an rt::Ref or by counting them. Where
// stray enemies or blocks of the start room would disturb the result, clear_room is called first.
TEST_F(Ground, LavaBurnsInItsHotZoneUnlessHoverBootsAndRealWaterDoesNothing) {
    struct Case {
        int floor;
        bool boots;
        double dx, dy;
        bool burnt;
    };
    // Floor 2 has lava and floor 1 plain water. The second case differs from the first only in
    // standing 10 px further right, which is outside the hot zone.
    for (Case c : {Case{2, false, 4, -6, true},
                   {2, false, 14, -6, false},
                   {2, true, 4, -6, false},
                   {1, false, 4, -6, false}}) {
        SCOPED_TRACE(::testing::Message() << "floor " << c.floor << " boots " << c.boots << " dx " << c.dx);
        o_game& g = start_as(HeroClass::champion);
        if (c.boots) g.ability = static_cast<int>(Ability::hover_boots);
        g.zz = c.floor;
        o_water& tile = world.create<o_water>(96, 112);
        hero().move_to({tile.x + c.dx, tile.y + c.dy});
        double before = hero().hp;
        run_frames(2);
        // Two frames on the tile still cost a single point.
        EXPECT_DOUBLE_EQ(before - hero().hp, c.burnt ? 1 : 0);
        EXPECT_EQ(world.count<o_fire_out>() > 0, c.burnt);
    }
}

TEST_F(Ground, OnIceHeSlidesOnAtAQuarterOfHisSpeed) {
    start_as(HeroClass::guardsman);
    o_ice_tile& ice = world.create<o_ice_tile>(112, 56);
    hero().move_to({92, 56});
    hold(rt::vk::right);
    ASSERT_TRUE(run_until([&] { return hero().box().overlaps(ice.box()); }, 40));
    release(rt::vk::right);
    run_frames(2);
    // A quarter of his 1.1 is 0.275; the tolerance leaves room for one step of slowing by 0.05.
    EXPECT_NEAR(hero().flinch_speed, 1.1 / 4, 0.051);
    EXPECT_DOUBLE_EQ(hero().flinch_direction, 0);
    double x0 = hero().x;
    run_frames(5);
    EXPECT_GT(hero().x, x0);  // still going with no key held
}

TEST_F(Ground, ABubbleKnocksHimAwayAndABlockGivesWay) {
    start_as(HeroClass::guardsman);
    world.create<o_bubble>(hero().x + 10, hero().y);
    run_frames(1);
    // The bubble is on his right, so he is thrown straight left.
    EXPECT_DOUBLE_EQ(hero().flinch_direction, 180);
    EXPECT_GT(hero().flinch_speed, 1.9);
    for (o_bubble& b : world.each<o_bubble>()) b.destroy();

    start_as(HeroClass::guardsman);
    o_block& block = world.create<o_block>(hero().x + 10, hero().y + 4);
    double bx = block.x, by = block.y;
    run_frames(1);
    // The block lies to the right and below, so it yields half a pixel on both axes, away from
    // him.
    EXPECT_DOUBLE_EQ(block.x, bx + 0.5);
    EXPECT_DOUBLE_EQ(block.y, by + 0.5);
}

TEST_F(Ground, AWebSlowsHimForThreeToFiveSecondsUnlessHeHasHaste) {
    for (bool haste : {false, true}) {
        SCOPED_TRACE(haste);
        o_game& g = start_as(HeroClass::guardsman);
        if (haste) g.ability = static_cast<int>(Ability::haste);
        world.create<o_e_at_web>(hero().x, hero().y);
        run_frames(1);
        EXPECT_EQ(hero().slow, haste ? 0 : 1);
        // With haste he is never slowed, so the checks on the slowed walk have nothing to measure.
        if (haste) continue;
        EXPECT_EQ(world.count<o_e_at_web>(), 0);
        double x0 = hero().x;
        hold(rt::vk::right);
        run_frames(10);
        release(rt::vk::right);
        // Half of 1.1 px over ten frames is 5.5 px.
        EXPECT_NEAR(hero().x - x0, 10 * 1.1 / 2, 1e-9);
        // 300 frames are five seconds, the longest a web may hold him.
        ASSERT_TRUE(run_until([&] { return hero().slow == 0; }, 300));
    }
}

TEST_F(Ground, APerfectFireballFreesHimAndBurnsAWebOnItsWay) {
    start_as(HeroClass::cardinal);
    // He is slowed by hand here; the web made below is only the fireball's target, 30 px along its
    // path.
    hero().slow = 1;
    tap(rt::vk::right);
    o_e_at_web& web = world.create<o_e_at_web>(hero().x + 30, hero().y);
    rt::Ref<o_e_at_web> web_ref(web);
    tap(key_b);
    EXPECT_EQ(hero().slow, 0);
    ASSERT_TRUE(run_until([&] { return !static_cast<bool>(web_ref); }, 40));
    EXPECT_GE(world.count<o_fire_out>(), 1);
}

TEST_F(Ground, AnEnemyHurtsOnTouchButNotADashingBandit) {
    start_as(HeroClass::bandit);
    clear_room();
    o_enemy& goblin = *static_cast<o_enemy*>(create_numbered(world, objnum::goblin, 140, 140));
    goblin.move_to(hero().position());
    // Standing still, the goblin cannot walk off him before the contacts are worked out.
    goblin.set_speed(0);
    double before = hero().hp;
    run_frames(1);
    EXPECT_DOUBLE_EQ(before - hero().hp, goblin.dmg);

    // A new run gives a hero who is not blinking. The touch above protects him for a while, and
    // that alone would make the dash look immune.
    start_as(HeroClass::bandit);
    clear_room();
    hero().move_to({40, 100});
    tap(rt::vk::right);
    tap(key_b);  // a perfect dash
    // Made only once the dash has begun, so that the first touch happens during it.
    o_enemy& other = *static_cast<o_enemy*>(create_numbered(world, objnum::goblin, 140, 140));
    other.move_to({hero().x + 6, hero().y});
    before = hero().hp;
    run_frames(2);
    EXPECT_DOUBLE_EQ(hero().hp, before);
    EXPECT_GE(world.count<o_attack_claw>(), 1);  // the dash rakes what it touches
}

TEST_F(Ground, ABookReadWithoutTheCurseKillsEveryEnemy) {
    o_game& g = start_as(HeroClass::guardsman);
    clear_room();
    for (int i = 0; i < 3; ++i) create_numbered(world, objnum::goblin, 120 + 8 * i, 140);
    // The book curses when its roll is above 50; the blue fire keeps the curse away, so either way
    // the outcome can be told.
    g.artefact_bluefire = true;
    int kills = 0, refusals = 0;
    // Each book goes one of two ways, so the loop reads until both have been seen. At about even
    // odds, 20 books would show only one outcome roughly twice in a million runs.
    for (int i = 0; i < 20 && (kills == 0 || refusals == 0); ++i) {
        // Tops the goblins up to three again, because in an empty room all_dead would stay true
        // and count as a kill.
        for (int k = world.count<o_enemy>(); k < 3; ++k) create_numbered(world, objnum::goblin, 120, 140);
        o_book& book = world.create<o_book>(hero().x + 8, hero().y + 8);
        rt::Ref<o_book> book_ref(book);
        tap(key_c);
        // The book is used up whichever way it goes.
        ASSERT_FALSE(static_cast<bool>(book_ref));
        bool all_dead = true;
        for (o_enemy& e : world.each<o_enemy>()) all_dead = all_dead && e.hp <= 0;
        if (g.status_locale_id == 170)
            ++refusals;
        else if (all_dead)
            ++kills;
        // Gives the dead time to leave the room before the next count.
        run_frames(30);
    }
    EXPECT_GT(kills, 0);
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(g.ability, no_ability);
}

TEST_F(Ground, HisDeathLeavesACorpseOfHisClass) {
    o_game& g = start_as(HeroClass::cardinal);
    // hurt only takes the points; the death itself follows in the next frame, and the hidden hero
    // stays in the world, so his position can still be compared.
    hero().hurt(10);
    run_frames(1);
    ASSERT_EQ(g.gameover, 1);
    o_hero_corpse* corpse = world.find<o_hero_corpse>();
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->image_index, 2);
    EXPECT_DOUBLE_EQ(corpse->x, hero().x);
}

}  // namespace
}  // namespace hk::testing
