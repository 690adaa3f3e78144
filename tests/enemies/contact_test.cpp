// The enemies that hurt by touch: each one's own rule.

#include <gtest/gtest.h>

#include "enemies/contact/contact.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

using Contact = Room;

// Anger spreads from the perfect goblin alone: a plain one that is hit gets angry by itself, and b
// stays calm until the leader is hit.
TEST_F(Contact, AHitGoblinChasesAndAPerfectOneAngersTheirWholeBand) {
    place_hero();
    o_e_goblin& a = spawn<o_e_goblin>({40, 40});
    o_e_goblin& b = spawn<o_e_goblin>({120, 40});
    o_e_goblin& leader = spawn<o_e_goblin>({40, 120}, true);
    run_frames(1);
    a.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(a.angry, 1);
    EXPECT_EQ(b.angry, 0);
    run_frames(2);
    EXPECT_DOUBLE_EQ(a.speed(), 0.4);
    leader.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(b.angry, 1);
    run_frames(2);
    EXPECT_DOUBLE_EQ(leader.speed(), 0.5);
}

TEST_F(Contact, APerfectGhostSplitsIntoTwoThatCannotBeHurtAtFirst) {
    place_hero({88, 150});
    o_e_ghost& ghost = spawn<o_e_ghost>({80, 40}, true);
    ghost.hidden = 0;
    run_frames(1);
    // The money is set after the settling frame, which would otherwise change it. Half of 18 goes
    // to each new ghost, whose own settling frame then varies the 9.
    ghost.money = 18;
    ghost.hp = 0;
    run_frames(1);
    ASSERT_EQ(count<o_e_ghost>(), 2);
    for (o_e_ghost& half : world.each<o_e_ghost>()) {
        EXPECT_EQ(half.perfect, 0);
        EXPECT_EQ(half.hp, 2);
        EXPECT_EQ(half.invulnerable, 1);
        // No frame runs between the check of the flag and the hit, so the ghost is still
        // invulnerable when the blow arrives.
        double hp = half.hp;
        half.hurt_by_hero(hero(), 1, false, 1.25);
        EXPECT_EQ(half.hp, hp);
    }
    run_frames(15);
    for (o_e_ghost& half : world.each<o_e_ghost>()) {
        EXPECT_EQ(half.invulnerable, 0);
        EXPECT_GE(half.money, 7);  // 9 before its own jitter
        EXPECT_LE(half.money, 12);
    }
}

TEST_F(Contact, ADisguisedGhostStaysPutUntilTouchedOrHit) {
    o_hero& h = place_hero({88, 150});
    o_e_ghost& ghost = spawn<o_e_ghost>({60, 40});
    ghost.hidden = 1;
    ghost.hidden_sprite = s_e_ghost_disguise;
    run_frames(60);
    EXPECT_EQ(ghost.position(), (rt::Vec2{60, 40}));
    EXPECT_EQ(ghost.sprite, s_e_ghost_disguise);
    h.move_to({60, 44});
    run_frames(2);
    EXPECT_EQ(ghost.hidden, 0);
    EXPECT_EQ(ghost.sprite, s_e_ghost);
}

TEST_F(Contact, AMummyDrainsManaEveryThirtyFramesOfContactAndJumpsToTheHero) {
    o_hero& h = place_hero({88, 88});
    h.mp = h.mp_max = 9;
    o_e_mummy& mummy = spawn<o_e_mummy>({88, 88});
    // The drains fall on the 1st and the 31st frame of contact: 9 becomes 8 at once and stays
    // there through frame 30, then frame 31 takes the second point.
    run_frames(30);
    EXPECT_EQ(h.mp, 9 - 1);
    run_frames(1);
    EXPECT_EQ(h.mp, 9 - 2);
    // Its first jump, 50 frames after its making, puts it within 16 px of the hero.
    mummy.move_to({40, 40});
    // 31 frames have run, so 19 more reach the 50th. From x 40 the mummy is 48 px short of the
    // hero at 88, so the bound of 33 holds only if it has jumped.
    run_frames(19);
    EXPECT_EQ(mummy.damaging, 0);
    EXPECT_LE(std::abs(mummy.x - h.x), 33);
    run_frames(60);
    EXPECT_EQ(mummy.damaging, 1);
}

TEST_F(Contact, ACentaurBacksAwayEightyFramesThenChargesUntilAWall) {
    place_hero({120, 88});
    o_e_centaur& centaur = spawn<o_e_centaur>({80, 88}, true);
    run_frames(2);
    EXPECT_DOUBLE_EQ(centaur.speed(), 0.2);
    // The hero stands to the right, so straight back is 180. The added degree is slack: a heading
    // of 179.5 gives 0.5 and still passes.
    EXPECT_GT(rt::wrap_degrees(centaur.direction() - 180 + 1), 0);
    // 2 + 78 frames make up the retreat. At 0.2 px a frame the centaur has backed from 80 to about
    // 64, so the 72 px to the line at 136, covered at 2 px a frame, take about 36 frames and fit
    // in the limit of 60 below.
    run_frames(78);
    EXPECT_EQ(centaur.phase, 1);
    run_frames(1);
    EXPECT_DOUBLE_EQ(centaur.speed(), 2.0);
    ASSERT_TRUE(run_until([&] { return centaur.phase == 0; }, 60));
    EXPECT_GE(centaur.x, 136);  // it reached the clamp line on the hero's side
    // The charge is put back by hand to show the other way out of it: a hit ends it within the
    // call, before any frame runs.
    centaur.phase = 1;
    centaur.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(centaur.phase, 0);
}

TEST_F(Contact, ALamiaGazeStonesOnlyAStillHeroWhoLooksIntoIt) {
    struct Case {
        const char* what;
        rt::Vec2 hero_at;
        int hero_dir;
        bool moves, stoned_already, haste, stoned;
    };
    // Each later row changes one thing from the first, so a wrong result points at one condition.
    // In the sector row the hero is 60 px across and 30 px down, about 27 degrees off the lamia's
    // line of sight.
    for (auto [what, at, hero_dir, moves, stoned_already, haste, stoned] :
         {Case{"looks at it", {120, 60}, facing_left, false, false, false, true},
          Case{"moves", {120, 60}, facing_left, true, false, false, false},
          Case{"looks away", {120, 60}, facing_right, false, false, false, false},
          Case{"outside the sector", {120, 90}, facing_left, false, false, false, false},
          Case{"already stone", {120, 60}, facing_left, false, true, false, false},
          Case{"haste", {120, 60}, facing_left, false, false, true, false}}) {
        SCOPED_TRACE(what);
        for (rt::Instance* i : world.all_instances()) i->destroy();
        run_frames(1);
        o_game& game = start_run();
        clear_enemies();
        game.ability = haste ? 8 : no_ability;
        o_hero& h = hero();
        if (moves) {
            // The hero has to move for real in this case: a controls object, controls switched on
            // and a held key.
            world.create<o_controls>(0, 0);
            h.no_controls = 0;
            input.keys.press(static_cast<std::size_t>(rt::vk::left));
        }
        h.move_to(at);
        h.dir = hero_dir;
        // A fresh gaze sets 10, so starting from 3 tells an old petrification from a new one.
        h.stoned = stoned_already ? 3 : 0;
        o_e_lamia& lamia = spawn<o_e_lamia>({60, 60});
        lamia.stop_walking.start(1000);
        run_frames(1);
        // The lamia is pinned after its settling frame: no speed, facing right, and x equal to
        // xprevious so that it shows no movement. The long dir_cd keeps it from turning away
        // before the gaze is judged.
        lamia.set_speed(0);
        lamia.standing = true;
        lamia.dir = 0;
        lamia.dir_cd = 1000;
        lamia.x = lamia.xprevious = 60;
        run_frames(1);
        EXPECT_EQ(h.stoned == 10, stoned);
        // The key state outlives the round, so a key left down would make the hero walk in the
        // cases after this one.
        input.keys.release(static_cast<std::size_t>(rt::vk::left));
    }
}

TEST_F(Contact, AGolemsStonesCircleItFourOrEightAndAreNotReplaced) {
    place_hero({88, 150});
    o_e_golem& golem = spawn<o_e_golem>({60, 60});
    o_e_golem& elite = spawn<o_e_golem>({120, 60}, true);
    run_frames(3);
    EXPECT_EQ(count<o_e_at_golem_stone>(), 12);
    for (o_e_at_golem_stone& s : world.each<o_e_at_golem_stone>()) {
        // The golems stand at x 60 and 120 and the stones circle at 16 px, so x 100 parts the two
        // rings.
        rt::Vec2 owner = s.x < 100 ? golem.centre() : elite.centre();
        EXPECT_NEAR(rt::point_distance(s.box_centre(), owner), 16, 1.5);
    }
    world.find<o_e_at_golem_stone>()->destroy();
    run_frames(5);
    EXPECT_EQ(count<o_e_at_golem_stone>(), 11);
    golem.hp = 0;
    run_frames(1);
    // The stone removed above was the plain golem's: its last three go with it, 11 - 3 = 8, and
    // the elite keeps its full ring.
    EXPECT_EQ(count<o_e_at_golem_stone>(), 8);
}

TEST_F(Contact, AMinotaurIsKnockedBackHalfAsFar) {
    place_hero({88, 150});
    o_e_minotaur& mino = spawn<o_e_minotaur>({80, 60});
    o_e_mummy& other = spawn<o_e_mummy>({40, 60});
    run_frames(1);
    mino.take_hero_hit(hero(), 0.1, false, 1.25);
    other.take_hero_hit(hero(), 0.1, false, 1.25);
    EXPECT_DOUBLE_EQ(mino.flinch_speed, 0.625);
    EXPECT_DOUBLE_EQ(other.flinch_speed, 1.25);
}

TEST_F(Contact, APolymorphTakesAFormAndGivesItBackOnItsOwnHits) {
    start_run();
    clear_enemies();
    hero().move_to({88, 150});
    o_e_polymorph& poly = spawn<o_e_polymorph>({80, 60});
    run_frames(1);
    poly.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(poly.hp, 9);
    ASSERT_TRUE(poly.morph);
    o_enemy* form = poly.morph.get();
    EXPECT_FALSE(poly.visible);
    EXPECT_EQ(form->hit, 10);
    run_frames(1);
    // The first hit took a point and made the form in the same call; from then on the polymorph
    // itself is shielded for a while.
    poly.hurt_by_hero(hero(), 1, false, 1.25);  // no effect for 50 frames
    EXPECT_EQ(poly.hp, 9);
    form->hp = -5;
    run_frames(1);
    EXPECT_TRUE(poly.morph);  // the form never dies
    run_frames(50);
    poly.hurt_by_hero(hero(), 1, false, 1.25);
    EXPECT_EQ(poly.hp, 8);
    EXPECT_FALSE(poly.morph);
    // The form is gone as soon as the hit lands, but the polymorph shows itself again only in the
    // next frame.
    run_frames(1);
    EXPECT_TRUE(poly.visible);
    // Neither the form's negative hp nor its removal may be counted as a kill.
    for (int kills : globals.monster_killcount) EXPECT_EQ(kills, 0);
}

TEST_F(Contact, ADoppelgangerHasTheHerosWholeHitPoints) {
    o_hero& h = place_hero();
    h.hp_max_real = 5;
    h.hp_shield = 2;
    o_e_doppel& plain = spawn<o_e_doppel>({40, 40});
    o_e_doppel& elite = spawn<o_e_doppel>({120, 40}, true);
    run_frames(1);
    // The shield counts too: 5 + 2 = 7, and the settling frame doubles that to 14 for the perfect
    // one.
    EXPECT_EQ(plain.hp, 7);
    EXPECT_EQ(elite.hp, 14);
    EXPECT_EQ(plain.sprite, s_hero_warrior);
    run_frames(179);
    EXPECT_NEAR(plain.speed(), h.spd * 0.85, 1e-9);
}

TEST_F(Contact, AHitSkeletonFallsApartIgnoresHitsAndGetsUpWhenTouched) {
    o_hero& h = place_hero({88, 150});
    o_e_skeleton& sk = spawn<o_e_skeleton>({80, 60});
    run_frames(2);
    sk.hurt_by_hero(h, 1, false, 1.25);
    EXPECT_EQ(sk.hp, 5);
    run_frames(1);
    EXPECT_EQ(sk.sprite, s_e_skeleton_bones);
    EXPECT_GE(sk.get_up.left(), 89);
    EXPECT_LE(sk.get_up.left(), 240);
    // The blink is cleared by hand, so the next hit can be refused only because the skeleton lies
    // in bones.
    sk.hit = 0;
    sk.hurt_by_hero(h, 1, false, 1.25);
    EXPECT_EQ(sk.hp, 5);
    // At least 89 frames were left on get_up a moment ago, so rising within two frames must come
    // from the touch and not from the timer.
    h.move_to(sk.position());
    run_frames(2);
    EXPECT_EQ(sk.fallen, 0);
    ASSERT_TRUE(run_until([&] { return sk.walking(); }, 60));
}

}  // namespace
}  // namespace hk::testing
