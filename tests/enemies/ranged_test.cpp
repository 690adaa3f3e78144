// The enemies that shoot, and their shots.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "castle/object_numbers.hpp"
#include "enemies/ranged/ranged.hpp"
#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/hazards/hazards.hpp"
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
                // The cast sprite is counted before the pumpkin is looked for, so the frame of the
                // throw is included if the lich still shows it then.
                if (lich.sprite == (perfect ? s_e_lich2_cast : s_e_lich_cast)) ++casting;
                return count<o_e_at_pumpkin>() > 0;
            },
            300);
        EXPECT_EQ(first, 150);
        EXPECT_EQ(casting, 19);
        EXPECT_EQ(count<o_e_at_pumpkin_big>(), perfect ? 1 : 0);
        // A pumpkin still in flight would satisfy the next wait after a single frame, so the first
        // throw is cleared away before the second is timed.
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
    // frames_until gives -1 when the limit passes, so a result above 0 means that the burst really
    // came.
    ASSERT_GT(frames_until([&] { return count<o_e_at_gas>() > 0; }, 200), 0);
    EXPECT_EQ(count<o_e_at_gas>(), 4);
    // The pumpkin started at y 60 heading straight down. Gas below 140 shows that it burst near
    // the lower wall and not on its way there.
    EXPECT_GT(world.find<o_e_at_gas>()->y, 140);
    for (o_e_at_gas& g : world.each<o_e_at_gas>()) EXPECT_EQ(g.dmg, 2);
    EXPECT_EQ(frames_until([&] { return count<o_e_at_gas>() == 0; }, 100), 40);
}

/// Where a sprite command covers the view: a part upright, a whole frame scaled and mirrored about
/// its origin and turned counter-clockwise.
rt::Box drawn_area(const rt::DrawSprite& d, const rt::SpriteDef& def) {
    // A part is placed by its top left corner, so scale and angle play no role. A part width of 0
    // marks a whole frame, which takes the longer way below.
    if (d.part_width > 0)
        return {d.position.x, d.position.y, d.position.x + d.part_width, d.position.y + d.part_height};
    // Mirroring moves the origin to the other side of the frame. With width 16, origin 4 and scale
    // -1, ox becomes 16 - 4 = 12, and the corners run from -12 to 4 where the unmirrored frame has
    // -4 to 12.
    const double ox = (d.xscale < 0 ? def.width - def.xorigin : def.xorigin) * std::abs(d.xscale);
    const double oy = (d.yscale < 0 ? def.height - def.yorigin : def.yorigin) * std::abs(d.yscale);
    const double a = rt::degrees_to_radians(d.angle);
    // The box starts inside out, so the first corner replaces all four sides and the later ones
    // only widen it.
    rt::Box b{1e9, 1e9, -1e9, -1e9};
    for (double px : {-ox, def.width * std::abs(d.xscale) - ox})
        for (double py : {-oy, def.height * std::abs(d.yscale) - oy}) {
            // On screen y grows downwards, hence the signs. At 90 degrees a corner 10 px to the
            // right (px 10, py 0) lands at y - 10, which is above the origin, as a
            // counter-clockwise turn should give.
            const double x = d.position.x + px * std::cos(a) + py * std::sin(a);
            const double y = d.position.y - px * std::sin(a) + py * std::cos(a);
            b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
        }
    return b;
}

TEST_F(Ranged, WhatFliesOutThroughAnOpenDoorwayEndsAtTheRoomsEdgeUnseenAndNeverOverTheHud) {
    o_game& run = start_run();
    // The doors are opened in the castle's data first and the room is then rebuilt from it. What
    // the rebuilt room contains is cleared only afterwards, since room_change would put it back.
    run.castle.level_doors[run.cell()] = "1111";
    run.room_change();
    clear_enemies();
    // Objects, obstacles and hazards could stop a flyer before the doorway or burst it, so the
    // lanes are emptied.
    for (o_justobjects& j : world.each<o_justobjects>()) j.destroy();
    for (o_unpassable& u : world.each<o_unpassable>()) u.destroy();
    for (o_dangerous_damager& d : world.each<o_dangerous_damager>()) d.destroy();
    hero().move_to({40, 140});  // out of every doorway's lane
    run_frames(1);

    struct Flyer {
        const char* name;
        std::function<rt::Instance&(rt::Vec2 from, int dir)> launch;
    };
    // Gives a target 500 px off along a facing, well outside the 192 px room, for shots that are
    // aimed at a point. The sine is negated because up is towards smaller y: facing 1 gives {0,
    // -500}.
    auto away = [](rt::Vec2 from, int dir) {
        const double a = rt::degrees_to_radians(90.0 * dir);
        return from + rt::Vec2{std::cos(a), -std::sin(a)} * 500;
    };
    const std::vector<Flyer> flyers{
        {"arrow",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_attack_arrow& a = world.create<o_attack_arrow>(from);
             a.dir = dir;
             a.take_look();
             return a;
         }},
        {"perfect arrow",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_attack_arrow& a = world.create<o_attack_arrow>(from);
             a.dir = dir;
             a.perfect = 1;
             a.load = 120;
             a.take_look();
             return a;
         }},
        {"hero's fireball",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_attack_flame& f = world.create<o_attack_flame>(from);
             f.dir = dir;
             f.take_look();
             return f;
         }},
        {"gauntlet",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_attack_gauntlet& g = world.create<o_attack_gauntlet>(from);
             g.dir = dir;
             g.set_motion(90.0 * dir, 1.5);
             return g;
         }},
        {"flying claw",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_attack_claw_super& c = world.create<o_attack_claw_super>(from);
             c.set_motion(90.0 * dir, 4);
             return c;
         }},
        {"pumpkin",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             // The enemy's shots and the knife are placed 8 px up and left of the doorway point,
             // which centres a 16 px shot whose position is its corner. The hero's attacks above
             // are placed on the point itself.
             o_e_at_pumpkin& p = world.create<o_e_at_pumpkin>(from - rt::Vec2{8, 8});
             p.head_for(away(from, dir), 1.5);
             return p;
         }},
        {"feather",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_e_at_feather& f = world.create<o_e_at_feather>(from - rt::Vec2{8, 8});
             f.head_for(away(from, dir), 1.5);
             return f;
         }},
        {"enemy fireball",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_e_at_fireball& f = world.create<o_e_at_fireball>(from - rt::Vec2{8, 8});
             f.dir = dir;
             f.head_for(away(from, dir), 1.5);
             return f;
         }},
        {"web",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_e_at_web& w = world.create<o_e_at_web>(from - rt::Vec2{8, 8});
             w.set_motion(90.0 * dir, 1);
             return w;
         }},
        {"knife",
         [&](rt::Vec2 from, int dir) -> rt::Instance& {
             o_knives& k = world.create<o_knives>(from - rt::Vec2{8, 8});
             // With its launch timer stopped and the trembling off, the knife flies from its first
             // frame by the motion set here.
             k.launch.stop();
             k.trembling = 0;
             k.set_motion(90.0 * dir, 1.5);
             return k;
         }},
    };
    // The middle of each doorway, just inside the wall ring, with the facing that leaves by it.
    struct Doorway {
        const char* side;
        rt::Vec2 from;
        int dir;
    };
    for (auto [side, from, dir] :
         {Doorway{"right", {152, 96}, 0}, {"up", {96, 40}, 1}, {"left", {40, 96}, 2}, {"down", {96, 152}, 3}})
        for (const Flyer& flyer : flyers) {
            SCOPED_TRACE(std::string(flyer.name) + " out to the " + side);
            // The flyer is followed through a reference that turns false when it ends, so the loop
            // needs no knowledge of how the different kinds are removed.
            rt::Ref<rt::Instance> it(flyer.launch(from, dir));
            bool through_the_ring = false;
            int frames = 0;
            // The limit keeps a flyer that does not end from hanging the test; the check after the
            // loop then reports it.
            for (; it && frames < 200; ++frames) {
                run_frames(1);
                // The flyer may have ended in the frame just run, and its sprite is read below, so
                // the reference is asked again before the draw list is searched.
                if (!it) break;
                // The draw list does not say which instance a command came from, so the flyer is
                // recognised by its sprite on the world layer. One flyer is launched at a time,
                // and the room was emptied beforehand.
                for (const rt::DrawCommand& c : world.draw_list().commands) {
                    if (c.kind != rt::DrawKind::sprite || c.layer != rt::Layer::world ||
                        c.sprite.sprite != it->sprite)
                        continue;
                    const rt::Box b = drawn_area(
                        c.sprite, world.sprites().sprites[static_cast<std::size_t>(c.sprite.sprite.id)]);
                    // The small tolerance takes up the rounding that sine and cosine leave in
                    // quarter turns.
                    EXPECT_TRUE(b.left >= -1e-6 && b.top >= -1e-6 && b.right <= 192 + 1e-6 &&
                                b.bottom <= 192 + 1e-6)
                        << "drawn at " << b.left << ", " << b.top << " to " << b.right << ", " << b.bottom;
                    // The wall ring is 16 px thick, so the open floor runs from 16 to 176. Being
                    // drawn beyond that at least once shows that the flyer really passed the
                    // doorway and did not simply vanish inside the room.
                    through_the_ring =
                        through_the_ring || b.right > 176 || b.bottom > 176 || b.left < 16 || b.top < 16;
                }
            }
            EXPECT_FALSE(it) << "it ends";
            EXPECT_TRUE(through_the_ring) << "out through the gap in the wall ring";
            // It ended without bursting, flaring or puffing where it could be seen.
            for (rt::Instance* i : world.all_instances()) {
                if (i->alive() && (dynamic_cast<o_e_at_gas*>(i) || dynamic_cast<o_fire_out*>(i) ||
                                   dynamic_cast<o_puff*>(i))) {
                    // Such effects may exist after the end, as long as they lie far outside the
                    // view.
                    EXPECT_LT(i->x, -1000) << i->kind().name;
                }
            }
            // Leftover flares and puffs are removed, and a frame is run, before the next flyer
            // starts in the same room.
            for (rt::Instance* i : world.all_instances())
                if (dynamic_cast<o_fire_out*>(i) || dynamic_cast<o_puff*>(i)) i->destroy();
            run_frames(1);
        }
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
        // Only the set of directions matters, not the order in which the feathers were created, so
        // they are sorted first. The perfect harpy adds the four straight ways to the diagonals.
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
        // A living spider spins webs on this timer. It is stopped so that the count below holds
        // just those left by its death.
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
    // A timer started at 1 fires in the next frame, which brings on the flash without waiting for
    // its usual turn. Wandering is stopped so that it cannot change the facing set here, towards
    // the right wall.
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
    // One frame starts the flash and 48 more bring the flame, so after 50 it is burning with a
    // frame to spare.
    run_frames(50);
    ASSERT_GT(count<o_e_at_salamander>(), 0);
    // Killed in mid-flame, the salamander must take its flame segments with it in the same frame,
    // long before their 180 frames are over.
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
    // The second reanimator is left alive, so both deaths of this frame, a reanimator's among
    // them, are marked for raising.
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
    // The order of creation matters: the lich comes first, so that its death is handled while the
    // reanimator still counts as present.
    o_e_lich& second = spawn<o_e_lich>({80, 80});
    o_e_reanimator& last = spawn<o_e_reanimator>({40, 40});
    run_frames(1);
    second.hp = 0;
    last.hp = 0;
    run_frames(1);
    // The deaths are told apart by soul, which holds the object number of the one who died. The
    // lich's is marked 1 and the reanimator's 0, so 70 frames later there is one lich and no
    // reanimator.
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
    // The counter is kept for bands of 8 px. By whole division 60 / 8 is 7, so bands 7 and 8 are
    // filled, covering y 56 to 71, where the upper part of the web lies.
    globals.block_counter[60 / 8] = globals.block_counter[60 / 8 + 1] = 8;
    int cells = 0, whole = 0;
    std::set<int> shown_per_frame;
    for (int frame = 0; frame < 40; ++frame) {
        run_frames(1);
        int shown = 0;
        for (const rt::DrawCommand& c : world.draw_list().commands) {
            if (c.kind != rt::DrawKind::sprite || c.sprite.sprite != s_e_at_web) continue;
            // The conditional picks which counter to raise: a part width of 0 means that the
            // sprite was drawn whole, anything else that it was drawn as a cell.
            ++(c.sprite.part_width == 0 ? whole : cells);
            ++shown;
        }
        // The set keeps the distinct numbers of cells drawn in a frame. More than one entry after
        // 40 frames means that the number changed, which is the flicker itself.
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
    // The ball starts 40 px left of the web and covers 1.5 px a frame, so it arrives within about
    // 27 frames, well inside the limit of 60.
    ball.set_motion(0, 1.5);
    ASSERT_GT(frames_until([&] { return count<o_e_at_web>() == 0; }, 60), 0);
    EXPECT_EQ(count<o_e_at_fireball>(), 1);
    (void)web;
}

}  // namespace
}  // namespace hk::testing
