// The knock-back, the direction of the last move and the room clamps.

#include "hero/actor.hpp"
#include "hero_room.hpp"

namespace hk::testing {
namespace {

// Tries the room clamps, the knock-back and the direction of the last move on a bare object, so
// that no hero or enemy behaviour mixes in. Thing joins the object base with Flinch and has
// nothing but a sprite. The tests call the functions directly instead of stepping frames, so
// positions change only by the call under test.
class Thing final : public Kind<Thing, Object>, public Flinch {
  public:
    void on_create() override { sprite = s_shadow16; }
};

using Actor = HeroRoom;

TEST_F(Actor, StayInRoomLeavesOpenDoorwaysPassableOnlyLevelWithThem) {
    o_game& g = start_as(HeroClass::guardsman);
    struct Case {
        double x, y;
        int right_open;
        double expected_x;
    };
    // Only an open door and a matching height let x 150 stand: a closed door, or y 100 instead of
    // 88, pulls it back to 144.
    for (Case c : {Case{150, 88, 1, 150}, {150, 88, 0, 144}, {150, 100, 1, 144}, {20, 88, 1, 20}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " open " << c.right_open);
        g.current_door_right = c.right_open;
        Thing& t = world.create<Thing>(c.x, c.y);
        stay_in_room(t);
        EXPECT_DOUBLE_EQ(t.x, c.expected_x);
        t.destroy();
    }
}

TEST_F(Actor, TheSquareClampLeavesWhatIsParkedOutsideAlone) {
    start_as(HeroClass::guardsman);
    Thing& parked = world.create<Thing>(-9000, 88);
    stay_in_room_square(parked);
    EXPECT_DOUBLE_EQ(parked.x, -9000);
    Thing& inside = world.create<Thing>(150, 88);
    stay_in_room_square(inside);
    EXPECT_DOUBLE_EQ(inside.x, 144);
}

TEST_F(Actor, AKnockBackOfTwoLastsFortyFramesAndAnImmuneActorStartsAtHalf) {
    start_as(HeroClass::guardsman);
    Thing& partner = world.create<Thing>(60, 100);
    Thing& t = world.create<Thing>(80, 100);
    t.flinch_collide(t, partner, 2);
    EXPECT_DOUBLE_EQ(t.flinch_direction, 0);
    int frames = 0;
    // The speed drops by 0.05 a step, so 2 lasts 40 steps. Each step moves before it slows: 2 +
    // 1.95 + ... + 0.05 = 41 px, where slowing first would give 39.
    while (t.flinch_speed > 0) {
        t.flinch_step(t);
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_NEAR(t.x - 80, 41, 0.5);
    t.flinch_immunity = 1;
    t.flinch_collide(t, partner, 1.25);
    EXPECT_DOUBLE_EQ(t.flinch_speed, 0.625);
}

TEST_F(Actor, TheLastMoveIsOneOfEightDirectionsAndStandingStillCountsAsRight) {
    start_as(HeroClass::guardsman);
    Thing& t = world.create<Thing>(80, 80);
    struct Case {
        double dx, dy, direction;
    };
    // y grows downward, so a move of -1 in y is 90 degrees, up.
    for (Case c : {Case{0, -1, 90},
                   {0, 2, 270},
                   {-1, 0, 180},
                   {1, 0, 0},
                   {-1, -1, 135},
                   {1, 1, 315},
                   {1, -1, 45},
                   {-1, 1, 225},
                   {0, 0, 0}}) {
        // No frame runs here to renew the previous position, so it is set by hand for each case.
        t.xprevious = 80;
        t.yprevious = 80;
        t.move_to({80 + c.dx, 80 + c.dy});
        EXPECT_EQ(direction_from_previous(t), c.direction) << c.dx << "," << c.dy;
    }
}

}  // namespace
}  // namespace hk::testing
