// The boss statue, the boss base and the three fallen heroes.

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "enemies/bosses/bosses.hpp"
#include "foundation/settings.hpp"
#include "foundation/storage.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/features/start_portal.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

// Shared steps for the fallen-hero fights: statue_room prepares the place, wake_and_wait takes
// boss_fight to 1, woken, and on to 2, the boss out, and door_walls tells whether the room is
// sealed. A test chooses the boss by setting game.xx, yy and zz before statue_room, because the
// statue takes its type from the cell when it is created.
class Bosses : public Room {
  protected:
    /// The run in a room open only downward, with the statue at its place.
    o_boss1& statue_room(o_game& game) {
        clear_enemies();
        game.castle.level_doors[game.cell()] = "1000";
        game.room_change();
        clear_enemies();
        // The room's own plan stays out of the fight: a bare room.
        for (o_justobjects& j : world.each<o_justobjects>()) j.destroy();
        for (o_unpassable& u : world.each<o_unpassable>()) u.destroy();
        for (o_dangerous_damager& d : world.each<o_dangerous_damager>()) d.destroy();
        hero().move_to({88, 150});
        return world.create<o_boss1>(88, 88);
    }
    // Sums the walls' door flags: 6 while one side is open and 8 once the fight seals it.
    int door_walls() {
        int n = 0;
        for (o_wall& w : world.each<o_wall>()) n += w.door;
        return n;
    }
    // Wakes the statue directly, without the hero's approach, and gives up waiting after 1000
    // frames. The result is null when no boss is there by then, so callers must check it before
    // use.
    o_boss_super* wake_and_wait(o_game& game, o_boss1& statue) {
        statue.wake();
        EXPECT_EQ(game.boss_fight, 1);
        run_until([&] { return game.boss_fight == 2; }, 1000);
        return dynamic_cast<o_boss_super*>(game.boss_object.get());
    }
};

TEST_F(Bosses, TheRoomsCellChoosesTheFallenHero) {
    o_game& game = start_run();
    struct Case {
        int xx, yy, zz;
        FallenHero who;
        rt::Sprite statue;
    };
    // Each statue shows its own fallen hero, dormant at frame 5.
    for (auto [xx, yy, zz, who, picture] : {Case{2, 3, 4, FallenHero::champion, s_boss1a_statue},
                                            Case{1, 2, 2, FallenHero::shamaness, s_boss1c_statue},
                                            Case{1, 1, 2, FallenHero::bandit, s_boss1b_statue}}) {
        // Only the run's cell is set, with no room change: the statue looks at it while being
        // created, so it must be set first.
        game.xx = xx, game.yy = yy, game.zz = zz;
        o_boss1& statue = world.create<o_boss1>(88, 88);
        EXPECT_EQ(statue.type, who);
        EXPECT_EQ(statue.sprite, picture);
        EXPECT_EQ(statue.image_index, 5);
        EXPECT_EQ(statue.image_speed, 0);
    }
}

TEST_F(Bosses, WakingSealsTheRoomAndTheBossStepsOutAfterItsAnimation) {
    o_game& game = start_run();
    game.xx = 2, game.yy = 3, game.zz = 4;
    o_boss1& statue = statue_room(game);
    EXPECT_EQ(door_walls(), 6);
    hero().move_to({88, 108});  // within 24 px of its centre
    run_frames(1);
    EXPECT_EQ(game.boss_fight, 1);
    EXPECT_EQ(door_walls(), 8);
    EXPECT_EQ(hero().no_controls, 1);
    // 200 frames, then 120, then five pictures at 0.02 frames a frame.
    int frames = frames_until([&] { return game.boss_fight == 2; }, 1000);
    // Five pictures at 0.02 a frame take 5 / 0.02 = 250 frames, which makes 570 in all, counted
    // once the fight has begun.
    EXPECT_EQ(frames, 200 + 120 + 250);
    ASSERT_EQ(count<o_boss1champ>(), 1);
    EXPECT_EQ(count<o_boss1>(), 0);
    EXPECT_EQ(hero().no_controls, 0);
    EXPECT_EQ(world.find<o_boss1champ>()->hp, 30);
    (void)statue;
}

TEST_F(Bosses, ABeatenBossReopensTheRoomLeavesItsCorpseAndUnlocksItsClass) {
    o_game& game = start_run();
    game.xx = 1, game.yy = 1, game.zz = 2;  // the bandit
    globals.debug = true;
    o_boss1& statue = statue_room(game);
    o_boss_super* boss = wake_and_wait(game, statue);
    globals.debug = false;
    ASSERT_TRUE(boss);
    EXPECT_EQ(door_walls(), 8);
    // Setting hp is not yet the fall: the boss only acts on it when the world next runs, hence the
    // frame that follows.
    boss->hp = 0;
    run_frames(1);
    EXPECT_EQ(game.boss_fight, 0);
    EXPECT_EQ(door_walls(), 6);
    // Slot 15 counts the kills of all three fallen heroes, while character_unlocked has one slot
    // for each: 0 for the champion, 1 for the bandit, 2 for the shamaness.
    EXPECT_EQ(globals.monster_killcount[15], 1);
    ASSERT_EQ(count<o_boss1corpse>(), 1);
    EXPECT_EQ(world.find<o_boss1corpse>()->type, 4);
    EXPECT_EQ(globals.character_unlocked[1], 1);
    EXPECT_EQ(count<o_unlock_save>(), 1);
    EXPECT_EQ(game.castle.level_boss[game.castle.fallen_hero_boss()], 0);
    EXPECT_FALSE(hero().visible);  // he strikes his happy pose
}

TEST_F(Bosses, TheUnlockIsWrittenOnceTheStorageIsFree) {
    obj_load_save& store = world.create<obj_load_save>(0, 0);
    run_frames(1);  // the storage's first scene change
    o_game& game = start_run();
    game.xx = 1, game.yy = 2, game.zz = 2;  // the shamaness
    globals.debug = true;
    o_boss1& statue = statue_room(game);
    o_boss_super* boss = wake_and_wait(game, statue);
    ASSERT_TRUE(boss);
    // A feats save is under way when she falls.
    ASSERT_TRUE(store.async_ini_clear_operations());
    // Puts the storage to work on another file, so that the unlock can't be written at once and
    // o_unlock_save has to wait its turn.
    store.async_ini_add_operation("achievements", "achievements_unlocked1", 1);
    store.async_ini_start_saving("achievements.ini");
    boss->hp = 0;
    run_frames(1);
    EXPECT_EQ(count<o_unlock_save>(), 1);
    // The waiting object being gone doesn't yet mean that the file is written, so the storage must
    // be free again as well.
    ASSERT_TRUE(run_until([&] { return count<o_unlock_save>() == 0 && store.free; }, 100));
    std::optional<std::string> written = fakes.files.read(save_group_path(progress_file));
    ASSERT_TRUE(written);
    // The shamaness has index 2, which the file writes as hero3, counting from one.
    EXPECT_NE(written->find("hero1=0\nhero2=0\nhero3=1"), std::string::npos) << *written;
}

TEST_F(Bosses, ABossTakenOutAliveWinsNothing) {
    o_game& game = start_run();
    game.xx = 2, game.yy = 3, game.zz = 4;
    globals.debug = true;
    o_boss1& statue = statue_room(game);
    o_boss_super* boss = wake_and_wait(game, statue);
    globals.debug = false;
    ASSERT_TRUE(boss);
    // Removal with hp left still ends the fight and opens the door, but the kill, the corpse and
    // the unlock all hang on hp having run out.
    boss->destroy();
    run_frames(1);
    EXPECT_EQ(game.boss_fight, 0);
    EXPECT_EQ(door_walls(), 6);
    EXPECT_EQ(globals.monster_killcount[15], 0);
    EXPECT_EQ(count<o_boss1corpse>(), 0);
    EXPECT_EQ(globals.character_unlocked[0], 0);
}

TEST_F(Bosses, AnAlreadyUnlockedClassWritesNothingButStillCountsTheKill) {
    o_game& game = start_run();
    game.xx = 2, game.yy = 3, game.zz = 4;
    globals.character_unlocked[0] = 1;
    globals.debug = true;
    o_boss1& statue = statue_room(game);
    o_boss_super* boss = wake_and_wait(game, statue);
    ASSERT_TRUE(boss);
    boss->hp = 0;
    run_frames(1);
    EXPECT_EQ(count<o_unlock_save>(), 0);
    EXPECT_EQ(globals.monster_killcount[15], 1);
}

TEST_F(Bosses, APunchGathersSpeedOverItsTenFrames) {
    place_hero({150, 150});
    // The punch moves 1, 2 and so on up to 9 times spd before its last frame, 45 steps in all: 45
    // * 0.3 = 13.5 and 45 * 1.2 = 54.
    for (auto [spd, reach] : {std::pair{0.3, 13.5}, {1.2, 54.0}}) {
        o_e_at_punch& p = world.create<o_e_at_punch>(40, 88);
        rt::Ref<o_e_at_punch> p_ref(p);
        p.launch(0, spd);
        double last = p.x;
        while (static_cast<bool>(p_ref)) {
            // The position is noted before each frame, because the punch can't be read any more
            // once the frame has removed it.
            last = p.x;
            run_frames(1);
        }
        EXPECT_NEAR(last - 40, reach, 1e-9);
    }
}

TEST_F(Bosses, TheChampionRingsWithEightPunchesWhenAngry) {
    place_hero({150, 150});
    for (bool angry : {false, true}) {
        o_boss1champ& champ = world.create<o_boss1champ>(80, 80);
        run_frames(1);
        champ.angry = angry;
        champ.hp = angry ? 10 : 30;
        // Pattern 3 at this charge strikes within one frame, with eight punches when angry and
        // four otherwise.
        champ.pt = 3;
        champ.charge = 2;
        run_frames(1);
        EXPECT_EQ(count<o_e_at_punch>(), angry ? 8 : 4);
        for (o_e_at_punch& p : world.each<o_e_at_punch>()) p.destroy();
        champ.destroy();
    }
}

TEST_F(Bosses, AHealedBanditCalmsDownAndDropsItsAngryCycle) {
    place_hero({150, 150});
    o_boss1wolf& bandit = world.create<o_boss1wolf>(80, 80);
    run_frames(1);
    // At 12 the bandit turns angry; the one point healed below lifts it to 13, enough to calm it.
    bandit.hp = 12;
    run_frames(1);
    EXPECT_TRUE(bandit.angry);
    // Puts it in the middle of an angry cycle, with a later stage and its timer running, so that
    // calming down has something to undo: the stage goes back to 0, t2 stops and t0 is set to 30.
    bandit.stun = 1;
    bandit.t2.start(5);
    bandit.heal(1);
    run_frames(1);
    EXPECT_FALSE(bandit.angry);
    EXPECT_EQ(bandit.stun, 0);
    EXPECT_FALSE(bandit.t2.running());
    EXPECT_EQ(bandit.t0.left(), 30);
}

TEST_F(Bosses, TheShamanessSurvivesHerFirstKillingBlowAndShieldsHerself) {
    place_hero({150, 150});
    o_boss1shaman& shaman = world.create<o_boss1shaman>(80, 80);
    run_frames(1);
    shaman.hp = 2;
    shaman.step_ = ShamanStep::walk;
    // A blow of 5 against 2 hp would kill, but the first such blow leaves her at 1 and sets the
    // super spell's count.
    shaman.struck(hero(), 5, false, 1.25);
    EXPECT_EQ(shaman.hp, 1);
    EXPECT_EQ(shaman.super_spell_count, 31);
    run_frames(1);  // shielded while the blow's blink still lasts
    EXPECT_TRUE(shaman.shield);
    EXPECT_EQ(shaman.step_, ShamanStep::wait_when_player_not_centered);
    o_start_portal& blow = world.create<o_start_portal>(80, 80);  // any instance stands in for a blow
    rt::Ref<o_start_portal> blow_ref(blow);
    // The blink of the last blow is cleared by hand, so that what stops this one is the shield and
    // not the blink. The shield also destroys the instance that struck, which is why the hero
    // isn't used here.
    shaman.hit = 0;
    shaman.struck(blow, 5, false, 1.25);
    EXPECT_EQ(shaman.hp, 1);
    EXPECT_FALSE(static_cast<bool>(blow_ref));
    shaman.shield = false;
    shaman.hit = 0;
    // The rescue works once: with the shield gone, the same blow now kills.
    shaman.struck(hero(), 5, false, 1.25);
    EXPECT_LE(shaman.hp, 0);
}

TEST_F(Bosses, TheShamanessJumpsFarFromTheHeroAndKeepsAtMostEightPages) {
    o_hero& h = place_hero({40, 40});
    o_boss1shaman& shaman = world.create<o_boss1shaman>(80, 80);
    run_frames(1);
    // One jump would prove little, so 50 random hero positions are tried, and each must leave her
    // more than 64 pixels away.
    for (int i = 0; i < 50; ++i) {
        h.move_to({static_cast<double>(world.dice().between(32, 144)),
                   static_cast<double>(world.dice().between(32, 144))});
        shaman.scr_teleport();
        EXPECT_GT(rt::point_distance(shaman.position(), h.position()), 64);
    }
    shaman.scr_refill_pages(8);
    shaman.step_ = ShamanStep::spawn_page;
    run_frames(2);
    EXPECT_EQ(count<o_e_at_bladepage>(), 8);
}

TEST_F(Bosses, DuringTheSuperSpellOnlyTheHuntingPageCanBeDestroyed) {
    place_hero({150, 150});
    o_boss1shaman& shaman = world.create<o_boss1shaman>(80, 80);
    run_frames(1);
    shaman.scr_refill_pages(8);
    shaman.step_ = ShamanStep::super_spell;
    shaman.super_spell_count = 5;
    // angry_page is an index into blade_pages: page 3 hunts and loses its shield, and the other
    // seven keep theirs.
    shaman.angry_page = 3;
    shaman.angry_page_wait = 40;
    run_frames(1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shaman.blade_pages[static_cast<std::size_t>(i)]->shield, i != 3) << i;
}

TEST_F(Bosses, InDebugModeTheShamanessDrawsHerDistancesAndCounters) {
    place_hero({150, 150});
    o_boss1shaman& shaman = world.create<o_boss1shaman>(80, 80);
    run_frames(1);
    shaman.step_ = ShamanStep::stun;
    shaman.super_spell_count = 123;
    shaman.angry_page_wait = 17;
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        globals.debug = debug;
        run_frames(1);
        // How many line ends lie on each of the three circles around her centre.
        std::map<int, int> on_circle;
        // Texts are joined with a bar on either side, so that a whole one can be searched for:
        // |70| doesn't match inside |170|.
        std::string texts = "|";
        for (const rt::DrawCommand& c : world.draw_list().commands) {
            if (c.kind == rt::DrawKind::text) texts += c.text.text + "|";
            if (c.kind != rt::DrawKind::line) continue;
            for (rt::Vec2 end : {c.line.from, c.line.to}) {
                // Adding 8 to each coordinate leads from her position to her centre. Only ends at
                // a whole distance from it are counted, which leaves out nearly all lines drawn
                // for other things.
                const double r = rt::point_distance(end, {shaman.x + 8, shaman.y + 8});
                if (std::abs(r - std::round(r)) < 1e-6) ++on_circle[static_cast<int>(std::round(r))];
            }
        }
        for (int radius : {64, 43, 32}) {
            // Each line has two ends, so 24 of them mean a circle of at least 12 lines; a radius
            // that was never seen reads as 0 from the map.
            if (debug)
                EXPECT_GE(on_circle[radius], 24) << radius;
            else
                EXPECT_EQ(on_circle[radius], 0) << radius;
        }
        EXPECT_EQ(texts.find("SPELL 123") != std::string::npos, debug) << texts;
        EXPECT_EQ(texts.find("HUNT 9 17") != std::string::npos, debug) << texts;
        const std::string height = "|" + std::to_string(std::lround(std::abs(hero().y - shaman.y))) + "|";
        EXPECT_EQ(texts.find(height) != std::string::npos, debug) << "how much lower the hero is: " << texts;
    }
    globals.debug = false;
}

/// Strikes a boss now and then and notes what it went through until it falls.
class Fight : public Bosses {
  protected:
    // Runs a whole fight: note sees the boss at the start of each frame and may move the hero, and
    // then, every so many frames, a blow of 1 is struck. It ends with the boss, the hero or the
    // limit, and counts as won only if the boss is gone and exactly one kill was recorded, so a
    // boss that merely vanished doesn't pass.
    template <typename Boss, typename Note>
    bool fight(o_game& game, int xx, int yy, int zz, int every, Note note, int limit = 20000) {
        game.xx = xx, game.yy = yy, game.zz = zz;
        globals.debug = true;
        o_boss1& statue = statue_room(game);
        auto* boss = dynamic_cast<Boss*>(wake_and_wait(game, statue));
        globals.debug = false;
        if (!boss) return false;
        Ref<Boss> alive(*boss);
        for (int frame = 0; frame < limit && alive && world.find<o_hero>(); ++frame) {
            hero().hp = hero().hp_max = 99;  // the test is the boss's, not the hero's
            note(*boss);
            // A blow that falls due while the boss still blinks is skipped, and the next chance
            // comes a full interval later.
            if (frame % every == 0 && boss->hit == 0) {
                // A blow that is only told, not placed (a shield destroys it).
                o_attack& blow = world.create<o_attack>(-100, -100);
                boss->hurt_by_hero(blow, 1, false, 1.25);
                blow.destroy();
            }
            run_frames(1);
        }
        return !alive && globals.monster_killcount[15] == 1;
    }
};

TEST_F(Fight, TheChampionPunchesInAllThreePatternsAndFalls) {
    o_game& game = start_run();
    std::set<int> patterns;
    int most_punches = 0;
    EXPECT_TRUE(fight<o_boss1champ>(game, 2, 3, 4, 40, [&](o_boss1champ& c) {
        patterns.insert(c.pt);
        most_punches = std::max(most_punches, count<o_e_at_punch>());
    }));
    EXPECT_TRUE(patterns.count(1) && patterns.count(2) && patterns.count(3));
    EXPECT_EQ(most_punches, 8);  // an angry ring
    EXPECT_EQ(globals.character_unlocked[0], 1);
}

TEST_F(Fight, TheBanditDashesGrabsAndLaysItsClawsAndFalls) {
    o_game& game = start_run();
    std::set<int> stuns;
    bool dashed = false, clawed = false, grabbed = false;
    // It heals by every grab and every claw it walks over: the whole sword, with a
    // blow every 45 frames, beats it.
    game.blade_complite = true;
    EXPECT_TRUE(fight<o_boss1wolf>(game, 1, 1, 2, 45, [&](o_boss1wolf& b) {
        if (b.angry) stuns.insert(b.stun);
        dashed = dashed || b.dash;
        clawed = clawed || count<o_e_at_claw_rage>() > 0;
        grabbed = grabbed || count<o_e_at_claw>() > 0;
    }));
    EXPECT_EQ(stuns, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(dashed && clawed && grabbed);
    EXPECT_EQ(globals.character_unlocked[1], 1);
}

TEST_F(Fight, TheShamanessGoesThroughHerStatesAndHerSuperSpellAndFalls) {
    o_game& game = start_run();
    std::set<ShamanStep> seen;
    EXPECT_TRUE(fight<o_boss1shaman>(
        game, 1, 2, 2, 60,
        [&](o_boss1shaman& s) {
            seen.insert(s.step_);
            // The hero steps away from the middle once she waits in her corner.
            if (s.step_ == ShamanStep::wait_when_player_not_centered) hero().move_to({40, 140});
            if (s.step_ == ShamanStep::idle && !s.shield) hero().move_to({s.x + 20, s.y});
        },
        40000));
    for (ShamanStep st : {ShamanStep::idle, ShamanStep::run, ShamanStep::teleport, ShamanStep::stun,
                          ShamanStep::spawn_page, ShamanStep::stay, ShamanStep::wait_when_player_not_centered,
                          ShamanStep::teleport_in_center, ShamanStep::super_spell})
        EXPECT_TRUE(seen.count(st)) << static_cast<int>(st);
    EXPECT_EQ(globals.character_unlocked[2], 1);
}

TEST_F(Bosses, ABeatenFallenHerosRoomIsBuiltWithoutItsStatueAfterwards) {
    o_game& game = start_run();
    go_to(game, game.castle.fallen_hero_boss());
    ASSERT_EQ(count<o_boss1>(), 1);
    hero().move_to({88, 150});
    globals.debug = true;
    o_boss_super* boss = wake_and_wait(game, *world.find<o_boss1>());
    ASSERT_TRUE(boss);
    boss->hp = 0;
    run_frames(1);
    // The room has to be left and entered again, since it is the building of the room on entry
    // that is under test.
    go_to(game, game.castle.start());
    go_to(game, game.castle.fallen_hero_boss());
    EXPECT_EQ(count<o_boss1>(), 0);
    EXPECT_EQ(count<o_boss_super>(), 0);
}

TEST_F(Bosses, TheChampionsChargedPunchesFly28And58FramesAfterHeStops) {
    place_hero({88, 60});
    std::map<int, int> after_stop;  // pattern -> frames from the stop to the first punch
    // The champion picks his pattern by the dice, so new seeds are tried until all three have been
    // timed, 30 at most.
    for (int seed = 0; seed < 30 && after_stop.size() < 3; ++seed) {
        // The punches and the champion of the last seed must go, or they would be taken for this
        // one's.
        for (rt::Instance* i : world.all_instances())
            if (!dynamic_cast<o_hero*>(i)) i->destroy();
        world.dice().reseed(static_cast<std::uint64_t>(seed));
        o_boss1champ& champ = world.create<o_boss1champ>(88, 120);
        // pt is 0 while he walks, so the walk is awaited first and the change of pt then marks his
        // stop.
        run_until([&] { return champ.speed() > 0; }, 100);
        ASSERT_TRUE(run_until([&] { return champ.pt != 0; }, 300));
        int pattern = champ.pt;
        int frames =
            count<o_e_at_punch>() > 0 ? 0 : frames_until([&] { return count<o_e_at_punch>() > 0; }, 100);
        after_stop.emplace(pattern, frames);
    }
    EXPECT_EQ(after_stop[1], 0);
    EXPECT_EQ(after_stop[2], 28);
    EXPECT_EQ(after_stop[3], 58);
}

TEST_F(Bosses, AnAngryBanditDashesInBurstsOfFiveTwelveAndNineteenFrames) {
    place_hero({140, 140});
    o_boss1wolf& bandit = world.create<o_boss1wolf>(88, 88);
    run_frames(1);
    bandit.hp = 10;
    std::vector<std::pair<int, double>> bursts;  // length, speed
    int length = 0;
    double speed = 0;
    for (int f = 0; f < 400 && bursts.size() < 3; ++f) {
        bandit.move_to({88, 88});  // kept off the room's edges
        hero().move_to({140, 140});
        run_frames(1);
        if (bandit.dash) {
            ++length;
            speed = bandit.speed();
        } else if (length > 0) {
            // A burst is closed by the first frame without a dash, so one still running when the
            // loop ends isn't counted.
            bursts.push_back({length, speed});
            length = 0;
        }
    }
    ASSERT_EQ(bursts.size(), 3u);
    // Later bursts are longer but slower: 5 * 4 = 20, 12 * 3 = 36 and 19 * 2 = 38 pixels.
    EXPECT_EQ(bursts[0], (std::pair<int, double>{5, 4}));
    EXPECT_EQ(bursts[1], (std::pair<int, double>{12, 3}));
    EXPECT_EQ(bursts[2], (std::pair<int, double>{19, 2}));
}

}  // namespace
}  // namespace hk::testing
