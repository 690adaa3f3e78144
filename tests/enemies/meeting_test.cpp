// Enemies meeting the hero's attacks, and the coins and blood they leave.

#include <gtest/gtest.h>

#include "castle/object_numbers.hpp"
#include "enemies/contact/contact.hpp"
#include "enemies/ranged/ranged.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/pickups/pickups.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

using Meeting = Room;

TEST_F(Meeting, AnAttackThatTouchesAnEnemyHurtsItBleedsItAndEnds) {
    start_run();
    clear_enemies();
    hero().move_to({140, 140});
    o_e_lich& lich = spawn<o_e_lich>({60, 60});
    run_frames(1);
    o_attack& blow = world.create<o_attack>(60, 60);
    // The reference is taken before the frame that ends the blow. Afterwards the test may ask only
    // blow_ref whether the blow still exists, as the plain o_attack& no longer refers to a living
    // instance.
    rt::Ref<o_attack> blow_ref(blow);
    blow.sprite = s_e_at_pumpkin;
    blow.dmg = 1;
    run_frames(1);
    // A resting blow adds no speed to its damage, so 1 point leaves 3 of the lich's 4.
    EXPECT_EQ(lich.hp, 3);
    EXPECT_FALSE(static_cast<bool>(blow_ref));
    EXPECT_EQ(count<o_blood>(), 2);
    EXPECT_GT(lich.flinch_speed, 0);
    // A struck enemy blinks and ignores further blows while hit is set. Clearing it lets the
    // second blow land without waiting.
    lich.hit = 0;
    o_attack& last = world.create<o_attack>(60, 60);
    last.sprite = s_e_at_pumpkin;
    // Five is more than the 3 hit points left, so this blow kills. Its effect is told apart by
    // sprite, since blood from the first blow may still be in the room.
    last.dmg = 5;
    run_frames(1);
    int squirts = 0;
    for (o_blood& b : world.each<o_blood>()) squirts += b.sprite == s_squirt2 ? 1 : 0;
    EXPECT_EQ(squirts, 1);
    run_frames(1);
    EXPECT_EQ(count<o_e_lich>(), 0);
}

TEST_F(Meeting, AnArrowAddsItsSpeedToItsDamage) {
    start_run();
    clear_enemies();
    hero().move_to({140, 140});
    o_e_lich& target = spawn<o_e_lich>({60, 60});
    run_frames(1);
    // The hit points are read after the lich's first frame and before the arrow exists, so the
    // difference below is the arrow's doing alone.
    double before = target.hp;
    world.create<o_attack_arrow>(64, 64);  // it flies off at 2 px a frame and meets the lich at once
    run_frames(1);
    EXPECT_DOUBLE_EQ(before - target.hp, 1 + 2);
}

TEST_F(Meeting, GoldIsDroppedInTheFewestCoins) {
    place_hero({140, 140});
    struct Case {
        double gold;
        std::vector<double> coins;
    };
    for (const auto& [gold, coins] :
         {Case{47, {20, 20, 5, 1, 1}}, Case{100, {100}}, Case{0, {}}, Case{126, {100, 20, 5, 1}}}) {
        SCOPED_TRACE(gold);
        // Coins left by the previous case would be gathered into made along with the new ones, so
        // they go first.
        for (o_money& m : world.each<o_money>()) m.destroy();
        enemy_drop_money(world, {80, 80}, gold);
        std::vector<double> made;
        for (o_money& m : world.each<o_money>()) made.push_back(m.money);
        // The vectors are compared in order, so the coins must also come largest first. For 47
        // that is 20 and 20 (7 left), 5 (2 left), then 1 and 1. No gold gives an empty list, not a
        // coin worth 0.
        EXPECT_EQ(made, coins);
    }
}

TEST_F(Meeting, AKilledEnemyDropsItsGoldAndSometimesAGem) {
    start_run();
    clear_enemies();
    hero().move_to({140, 140});
    int gems = 0, deaths = 60;
    // The gem is a matter of chance, so one death proves nothing. At one in six, 60 deaths give
    // about 10 gems, and the checks below accept 1 to 29. Missing the gem all 60 times would
    // happen in about 2 of 100,000 tries.
    for (int n = 0; n < deaths; ++n) {
        o_e_lich& lich = spawn<o_e_lich>({60, 60});
        run_frames(1);
        lich.money = 47;
        // The lich dies by having its hit points zeroed, with no attack in the room, so the gold
        // comes from the death step itself and not from a blow.
        lich.hp = 0;
        run_frames(1);
        double gold = 0;
        for (o_money& m : world.each<o_money>()) {
            gold += m.money;
            // Coins are removed once counted, so that the next lich's sum starts from nothing and
            // must again be exactly 47.
            m.destroy();
        }
        EXPECT_EQ(gold, 47);
        for (o_jumpout& j : world.each<o_jumpout>()) {
            // A jumpout carries the number of the object it will turn into. Those with another
            // number are not counted but are destroyed too, so none is counted again on a later
            // pass.
            gems += j.actual_object == objnum::gem ? 1 : 0;
            j.destroy();
        }
        for (o_enemy_death& d : world.each<o_enemy_death>()) d.destroy();
    }
    EXPECT_GT(gems, 0);  // one in six
    EXPECT_LT(gems, deaths / 2);
}

TEST_F(Meeting, AGolemStoneBreaksOnABlowAndTakesTheBlowWithIt) {
    start_run();
    clear_enemies();
    hero().move_to({140, 140});
    o_e_at_golem_stone& stone = world.create<o_e_at_golem_stone>(60, 60);
    rt::Ref<o_e_at_golem_stone> stone_ref(stone);
    // The blow is placed by the centre of the stone's box, not by the stone's position, so the two
    // overlap wherever the sprite's origin lies.
    o_attack& blow = world.create<o_attack>(stone.box_centre());
    rt::Ref<o_attack> blow_ref(blow);
    blow.sprite = s_e_at_pumpkin;
    run_frames(1);
    EXPECT_FALSE(static_cast<bool>(stone_ref));
    EXPECT_FALSE(static_cast<bool>(blow_ref));
    EXPECT_EQ(count<o_stone_fx>(), 2);
}

TEST_F(Meeting, APortalSwallowsAnEnemyWithoutCoinsOrAKillAndClearsTheRoom) {
    o_game& game = start_run();
    clear_enemies();
    hero().move_to({140, 140});
    // The flag is put to 0 by hand, so the 1 expected at the end has to come from the frames after
    // this line and not from emptying the room earlier.
    game.castle.level_cleared[game.cell()] = 0;
    o_e_lich& lich = spawn<o_e_lich>({60, 60});
    run_frames(1);
    // The lich is given gold and its kill is credited to the player, so an ordinary death would
    // have something to drop and to count. The zeros below then tell the portal's removal from a
    // death.
    lich.money = 30;
    lich.killed_by_player = true;
    world.create<o_portal>(60, 60);
    run_frames(1);
    EXPECT_EQ(count<o_e_lich>(), 0);
    EXPECT_EQ(count<o_money>(), 0);
    for (int kills : globals.monster_killcount) EXPECT_EQ(kills, 0);
    EXPECT_EQ(game.castle.level_cleared[game.cell()], 1);
}

TEST_F(Meeting, LavaBurnsWalkersButTheSalamanderAndWaterHurtsOnlyTheSalamander) {
    struct Case {
        int floor;
        bool salamander, flyer, hurt;
    };
    for (auto [floor, salamander, flyer, hurt] :
         {Case{2, false, false, true}, Case{2, true, false, false}, Case{2, false, true, false},
          Case{1, true, false, true}, Case{1, false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "floor " << floor << " salamander " << salamander);
        // A case starts from an empty world: everything is destroyed, a frame lets the removal
        // take effect, and a new run is built. References from the case before must not be kept
        // across this.
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        o_game& game = start_run();
        clear_enemies();
        // The same o_water object serves for both liquids. The floor number decides how it acts:
        // lava on floor 2, water on floor 1.
        game.zz = floor;
        hero().move_to({140, 140});
        // Both arms of a conditional expression need one common type, so the three enemies are
        // cast to o_enemy& before one is chosen.
        o_enemy& e = salamander ? static_cast<o_enemy&>(spawn<o_e_salamander>({60, 60}))
                     : flyer    ? static_cast<o_enemy&>(spawn<o_e_harpy>({60, 60}))
                                : static_cast<o_enemy&>(spawn<o_e_polymorph>({60, 60}));
        run_frames(1);
        // The mark is set beforehand so that its loss can be seen. On lava it goes even for the
        // harpy, which keeps its hit points; on water it stays even for the salamander, which
        // loses some.
        e.killed_by_player = true;
        double before = e.hp;
        world.create<o_water>(e.x, e.y + 6);
        // The enemy is held where it stands with no speed, so it spends the tested frame over the
        // tile and does not wander off it.
        e.move_to({e.x, e.y});
        e.set_speed(0);
        run_frames(1);
        EXPECT_EQ(e.hp < before, hurt);
        EXPECT_EQ(e.killed_by_player, floor == 1);  // lava clears it whoever it touches
    }
}

TEST_F(Meeting, AHazardKnocksBackAtSixTenthsOfItsSpeedSoOnePutInPlaceGivesNone) {
    // The chain ball and a trembling knife are put at their places each frame and have no speed
    // of their own, however far they were carried.
    enum class Hazard { swinging_ball, trembling_knife, flying_knife };
    struct Case {
        Hazard hazard;
        double knock_back;
    };
    for (auto [hazard, knock_back] :
         {Case{Hazard::swinging_ball, 0}, {Hazard::trembling_knife, 0}, {Hazard::flying_knife, 0.6 * 1.5}}) {
        SCOPED_TRACE(static_cast<int>(hazard));
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        start_run();
        clear_enemies();
        hero().move_to({140, 140});
        o_e_polymorph& e = spawn<o_e_polymorph>({60, 60});
        run_frames(1);
        if (hazard == Hazard::swinging_ball) {
            o_chainball& post = world.create<o_chainball>(62, 30);
            run_frames(1);
            // It turns 3 degrees a frame: two frames on it hangs straight below, on the enemy,
            // after an ordinary swing of a frame.
            post.ball_angle = -6;
            run_frames(1);
        } else {
            o_knives& knife = world.create<o_knives>(70, 56);
            // The knife's own launch timer is stopped, so that trembling and the motion set here
            // decide how it behaves. The flying one starts 10 px to the right of the enemy and
            // heads left at 1.5, for a knock-back of 0.9.
            knife.launch.stop();
            knife.trembling = hazard == Hazard::trembling_knife ? 1 : 0;
            if (hazard == Hazard::flying_knife) knife.set_motion(180, 1.5);
        }
        // Whatever the ball met where it was hung is forgotten.
        e.hit = 0;
        e.flinch_speed = 0;
        const double hp = e.hp;
        // The wait ends on the very frame the hit points drop, so flinch_speed is read fresh.
        // Being an assertion, it also stops a case without a hit from passing the zero check
        // below.
        ASSERT_TRUE(run_until([&] { return e.hp < hp; }, 3));
        EXPECT_NEAR(e.flinch_speed, knock_back, 1e-9);
    }
}

TEST_F(Meeting, OnlyRaisedSpikesHurtAndEveryTouchTakesTheKillFromTheHero) {
    start_run();
    clear_enemies();
    hero().move_to({140, 140});
    o_e_polymorph& e = spawn<o_e_polymorph>({60, 60});
    run_frames(1);
    e.killed_by_player = true;
    o_spikes& spikes = world.create<o_spikes>(60, 60);
    double before = e.hp;
    run_frames(1);
    EXPECT_FALSE(e.killed_by_player);
    // Touching lowered spikes already clears the kill mark, but hit points go only on the last
    // image. Where the spikes are in their cycle after one frame is not assumed, so the unchanged
    // hit points are checked only when that image is not up.
    if (spikes.image_index < spikes.frame_count() - 1) {
        EXPECT_EQ(e.hp, before);
    }
    // The enemy stays on the tile until the cycle reaches the raised image; 120 frames is the
    // limit for that.
    ASSERT_TRUE(run_until([&] { return e.hp < before; }, 120));
}

}  // namespace
}  // namespace hk::testing
