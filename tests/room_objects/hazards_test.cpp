// Water, lava, ice, blocks, bubbles, spikes, knife traps and chain balls in a real room.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "hero/attacks/attack.hpp"
#include "hero/effects/effects.hpp"
#include "hero/features/features.hpp"
#include "hero/hazards/hazards.hpp"
#include "room_fixture.hpp"

namespace hk::testing {
namespace {

using Hazards = Room;

// The tests place hazards in an emptied room and step frames, checking harm to the hero, reactions
// between objects and exact timing. The hero is usually parked at (150, 150), so that he neither
// gets hurt nor sets a hazard off before his turn. Refs are held on objects that are expected to
// vanish. The floor number in game().zz decides whether an o_water tile acts as water or lava, so
// it is set before the tiles are placed. The last test builds rooms from the room plans on disk
// and walks the whole castle.
TEST_F(Hazards, ASpikeRisesUnderTheHeroAndHurtsHimOnceInFiftyFramesEvenWhileHeBlinks) {
    start_run();
    hero_centre_at(150, 150);  // out of the way while the spike settles
    o_spikes& spike = world.create<o_spikes>(64, 96);
    run_frames(1);
    hero().move_to({64, 96});
    const double full = hero().hp;
    ASSERT_TRUE(run_until([&] { return hero().hp < full; }, 40));
    EXPECT_EQ(spike.sprite, s_spikes_blood);
    EXPECT_EQ(std::floor(spike.image_index), 3) << "fully raised";
    // The pause lies between frame 49 and frame 51 after the first hurt: one point is lost before
    // it ends and the second after it. The hero's blinking does not hold the spike back.
    run_frames(49);
    EXPECT_EQ(hero().hp, full - 1) << "the spike waits for its own pause";
    EXPECT_GT(hero().hit, 0) << "he is still blinking";
    run_frames(2);
    EXPECT_EQ(hero().hp, full - 2);

    // Off the spike: it lowers fifty frames later and is down some twenty frames after that.
    hero().move_to({120, 130});
    run_frames(49);
    EXPECT_FALSE(spike.lowering());
    run_frames(2);
    EXPECT_TRUE(spike.lowering());
    // A lowering spike ignores the hero until it is down.
    hero().move_to({64, 96});
    // With the blinking cleared, it cannot be the reason why he stays unhurt.
    hero().hit = 0;
    const double now = hero().hp;
    run_frames(10);
    EXPECT_TRUE(spike.lowering());
    EXPECT_EQ(hero().hp, now);
    hero().move_to({120, 130});
    // Ten frames of lowering have passed already, so these 15 cover the rest.
    ASSERT_TRUE(run_until([&] { return spike.image_index == 0 && !spike.lowering(); }, 15));
    EXPECT_EQ(spike.sprite, s_spikes_blood) << "the blood stays";
}

TEST_F(Hazards, BlocksBurnUpInLavaStayInWaterAndPartWhenTheyMeet) {
    start_run();
    hero_centre_at(150, 150);
    struct Case {
        int floor;
        bool survives;
    };
    for (auto [floor, survives] : {Case{1, true}, {2, false}}) {
        SCOPED_TRACE(floor);
        clear_room();
        // Setting the floor number is enough here; the room is not rebuilt.
        game().zz = floor;
        world.create<o_water>(64, 64);
        o_block& block = world.create<o_block>(64, 64);
        // The block may be destroyed during the frames, after which the plain reference must not
        // be used.
        rt::Ref<o_block> kept(block);
        run_frames(3);
        EXPECT_EQ(static_cast<bool>(kept), survives);
        if (!survives) {
            EXPECT_GT(world.count<o_spark>(), 0);
        }
    }
    // Over four lava tiles it burns up once: eight sparks and four flames.
    clear_room();
    // Sparks and flames from the single tile would falsify the exact counts below.
    for (o_spark& s : world.each<o_spark>()) s.destroy();
    for (o_fire_out& f : world.each<o_fire_out>()) f.destroy();
    game().zz = 2;
    for (double tx : {64, 80})
        for (double ty : {64, 80}) world.create<o_water>(tx, ty);
    // The corner at (72, 72) lies in the middle of the square formed by tiles at 64 and 80, so the
    // block touches all four.
    rt::Ref<o_block> straddling(world.create<o_block>(72, 72));
    ASSERT_TRUE(run_until([&] { return !straddling; }, 3));
    // One burning gives eight sparks and four flames. Burning once for each tile would give 32 and
    // 16.
    EXPECT_EQ(world.count<o_spark>(), 8);
    EXPECT_EQ(world.count<o_fire_out>(), 4);

    clear_room();
    game().zz = 1;
    // The blocks overlap by 8 px and share the same y.
    o_block& a = world.create<o_block>(96, 64);
    o_block& b = world.create<o_block>(104, 64);
    run_frames(1);
    // The left one pushes first: the right one goes right and up; then it pushes back.
    EXPECT_DOUBLE_EQ(b.x, 104.5);
    // Although neither block is higher at the start, each push moves both axes by 0.5: b goes to
    // (104.5, 63.5) and a to (95.5, 64.5).
    EXPECT_DOUBLE_EQ(b.y, 63.5);
    EXPECT_DOUBLE_EQ(a.x, 95.5);
    EXPECT_DOUBLE_EQ(a.y, 64.5) << "both axes always move";
}

TEST_F(Hazards, HarmAndAttacksShatterABlock) {
    start_run();
    hero_centre_at(150, 150);
    o_block& block = world.create<o_block>(64, 64);
    rt::Ref<o_block> kept(block);
    o_knives& knife = world.create<o_knives>(68, 68);
    // A launched knife would leave the block it is meant to touch.
    knife.launch.stop();
    run_frames(2);
    EXPECT_FALSE(kept);
    EXPECT_EQ(world.count<o_block_fragment>(), 4);
    EXPECT_EQ(world.count<o_puff>(), 1);

    clear_room();
    world.create<o_block>(64, 100);
    // Held by Ref because the arrow is expected to be gone two frames later.
    rt::Ref<o_attack_arrow> arrow(world.create<o_attack_arrow>(72, 108));
    run_frames(2);
    EXPECT_EQ(world.count<o_block>(), 0);
    EXPECT_FALSE(arrow) << "the attack ends with the block";
}

TEST_F(Hazards, BubblesJoinTheirLeftAndUpperNeighboursAndPopOnABlock) {
    start_run();
    hero_centre_at(150, 150);
    // The order of creation matters: a bubble looks for neighbours as it is made, so the left one
    // has to exist already. The first finds none and keeps frame 0, the others show frame 1.
    o_bubble& first = world.create<o_bubble>(48, 112);
    o_bubble& second = world.create<o_bubble>(64, 112);
    o_bubble& third = world.create<o_bubble>(80, 112);
    EXPECT_EQ(first.image_index, 0);
    EXPECT_EQ(second.image_index, 1);
    EXPECT_EQ(third.image_index, 1);
    // Lands on the third bubble, the one that pops.
    world.create<o_block>(80, 112);
    run_frames(2);
    EXPECT_EQ(world.count<o_bubble>(), 2);
    EXPECT_EQ(world.count<o_bubble_pop>(), 1);
}

TEST_F(Hazards, WaterLearnsItsNeighboursAndIceFollowsTheFloorsTileset) {
    start_run();
    hero_centre_at(150, 150);
    o_water& left = world.create<o_water>(48, 48);
    o_water& right = world.create<o_water>(64, 48);
    // The neighbour flags are read after frames have run, when both tiles exist, so the left tile
    // can know of one created after it.
    run_frames(2);
    EXPECT_EQ(left.right, 1);
    EXPECT_EQ(left.left + left.top + left.bottom, 0);
    EXPECT_EQ(right.left, 1);

    // 1 % 4 and 5 % 4 are both 1, so those floors use the second set, with odd frames; floor 4
    // gives 0 and uses even ones.
    for (int floor : {1, 4, 5}) {
        SCOPED_TRACE(floor);
        game().zz = floor;
        // The floor number was changed without a room change, so the floor has to be told to
        // restyle before ice is laid.
        world.find<o_floor>()->restyle();
        bool second_set = floor % 4 == 1;
        // The tileset fixes whether the frame is odd or even, not which frame it is, so several
        // tiles are tried.
        for (int i = 0; i < 8; ++i) {
            o_ice_tile& ice = world.create<o_ice_tile>(96, 96);
            int frame = static_cast<int>(ice.image_index);
            EXPECT_EQ(frame % 2 == 1, second_set);
            ice.destroy();
        }
    }
}

TEST_F(Hazards, KnifeTrapsAndSpikesByALadderAreGoneAndAStruckKnifeHeadsForTheAttack) {
    start_run();
    hero_centre_at(150, 150);
    world.create<o_ladder>(48, 48);
    world.create<o_knives>(64, 64);
    // No frame has run: a knife trap beside a ladder is gone at creation. The spike below is
    // checked after two frames instead.
    EXPECT_EQ(world.count<o_knives>(), 0);
    o_knives& far = world.create<o_knives>(128, 128);
    EXPECT_EQ(world.count<o_knives>(), 1);
    far.destroy();
    world.create<o_spikes>(56, 48);  // overlapping the ladder
    run_frames(2);
    EXPECT_EQ(world.count<o_spikes>(), 0);

    o_knives& knife = world.create<o_knives>(96, 96);
    knife.trembling = 0;
    // With neither a launch nor trembling, the movement measured below comes from the arrow.
    knife.launch.stop();
    run_frames(1);
    world.create<o_attack_arrow>(100, 100);  // below and to the right of its corner
    run_frames(2);
    // Angles run anticlockwise from the right, so 315 points down and to the right, from (96, 96)
    // towards (100, 100).
    EXPECT_DOUBLE_EQ(knife.direction(), 315);
    EXPECT_DOUBLE_EQ(knife.speed(), 1.5);
}

TEST_F(Hazards, AChainBallSwingsRoundItsPostOnceIn120FramesAndLeavesWithIt) {
    start_run();
    hero_centre_at(150, 150);
    o_chainball& post = world.create<o_chainball>(56, 56);
    run_frames(2);
    // The ball is checked after two frames and before it is used, since everything below reads its
    // position through the post.
    ASSERT_TRUE(post.ball);
    rt::Vec2 start = post.ball->position();
    EXPECT_NEAR(rt::point_distance(start, post.position()), 32, 1e-9);
    run_frames(30);  // a quarter turn
    EXPECT_NEAR(rt::point_distance(post.ball->position(), post.position()), 32, 1e-9);
    // A quarter turn at radius 32 spans a chord of about 45 px, so more than 40 shows a swing and
    // not a small shake.
    EXPECT_GT(rt::point_distance(post.ball->position(), start), 40);
    // 30 + 90 = 120 frames complete the circle, back to the starting point.
    run_frames(90);
    EXPECT_NEAR(rt::point_distance(post.ball->position(), start), 0, 1e-6);
    post.destroy();
    run_frames(1);
    EXPECT_EQ(world.count<o_ball>(), 0);

    o_chainball& broken = world.create<o_chainball>(56, 56);
    // Set before the first frame, so a broken post does not get a ball.
    broken.broken = 1;
    run_frames(3);
    EXPECT_EQ(world.count<o_ball>(), 0);
}

TEST_F(Hazards, TheChainBallHurtsTheHero) {
    start_run();
    hero_centre_at(150, 150);
    o_chainball& post = world.create<o_chainball>(72, 72);
    run_frames(2);
    const double full = hero().hp;
    rt::Vec2 ball = post.ball->position();
    // Puts his centre on the ball's position. The ball travels about 1.7 px a frame (a circle of
    // radius 32 in 120 frames), so it is still on him during the two frames below.
    hero().move_to({ball.x - 8, ball.y - 8});
    hero().hit = 0;
    run_frames(2);
    EXPECT_LT(hero().hp, full);
}

// The plans are loaded in the constructor, so they are in place before start_run builds a room.
class CastleRooms : public Room {
  protected:
    CastleRooms() { load_room_plans(); }
    /// The shipped room plans, as the boot loads them.
    void load_room_plans() {
        for (const auto& [folder, plans] :
             {std::pair{"Terrains", &globals.terrain}, {"Patterns", &globals.pattern}}) {
            std::filesystem::path dir = std::filesystem::path(HK_GAME_DIR) / folder;
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
            // A directory is listed in no guaranteed order; sorting gives each plan the same place
            // in the list on every machine.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                std::ifstream in(file);
                std::string plan, line;
                // White space is dropped and reading stops once 64 characters are gathered. The
                // last line is still added whole, so a plan can run over.
                while (std::getline(in, line) && plan.size() < 64)
                    for (char c : line)
                        if (!std::isspace(static_cast<unsigned char>(c))) plan += c;
                // A file that gives fewer or more than 64 characters is skipped without a message;
                // the size check at the start of the test catches a list left nearly empty.
                if (plan.size() == 64) plans->push_back(plan);
            }
        }
    }
};

TEST_F(CastleRooms, TheCastlesTerrainsLayEveryHazardAndLavaBurnsTheHeroInItsHotZone) {
    o_game& run = start_run();
    ASSERT_GT(globals.terrain.size(), 1u);
    std::map<std::string, int> seen;
    std::optional<Cell> lava;
    // Floors count from one, columns and rows from zero, hence the + 1 on those two alone.
    for (int floor = 1; floor <= castle_floors; ++floor)
        for (int column = 0; column < castle_width; ++column)
            for (int row = 0; row < castle_height; ++row) {
                run.xx = column + 1, run.yy = row + 1, run.zz = floor;
                run.room_change();
                seen["water"] += world.count<o_water>();
                seen["ice"] += world.count<o_ice_tile>();
                seen["block"] += world.count<o_block>();
                seen["bubble"] += world.count<o_bubble>();
                seen["spikes"] += world.count<o_spikes>();
                seen["chain ball"] += world.count<o_chainball>();
                // Floor 1 is left out because its tiles are water. A room without enemies is
                // wanted so that the damage measured later comes from the lava. The first such
                // room is kept.
                if (floor > 1 && !lava && world.count<o_water>() > 0 && world.count<o_enemy>() == 0)
                    lava = Cell{floor, column, row};
            }
    // Each kind has to turn up somewhere in the castle, not in every room.
    for (auto& [kind, count] : seen) EXPECT_GT(count, 0) << kind;

    ASSERT_TRUE(lava);
    // The sweep ended in the castle's last cell, so the chosen room is built again.
    run.xx = lava->column + 1, run.yy = lava->row + 1, run.zz = lava->floor;
    run.room_change();
    o_water& tile = *world.find<o_water>();
    EXPECT_FALSE(tile.is_water());
    const double full = hero().hp;
    hero().move_to({tile.x - 6, tile.y - 6});  // inside the hot zone
    // Clears any blinking, so that a hit is not held off.
    hero().hit = 0;
    run_frames(2);
    EXPECT_EQ(hero().hp, full - 1);
}

}  // namespace
}  // namespace hk::testing
