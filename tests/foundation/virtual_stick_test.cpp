/*
 * Plays fingers on the on-screen stick and checks its centre, knob, direction, held controls and
 * drawing. Finger 0 places the centre where it lands, while other fingers can only grab the stick
 * where it already is. The finger that holds it then sets a direction of length one, from which
 * the four controls follow. Touches take effect in the next frame, so each step is followed by
 * run_frames.
 */
#include "foundation/virtual_stick.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <cmath>

#include "input_fixture.hpp"

namespace hk {
namespace {

class VirtualStick : public testing::InputFixture {
  protected:
    VirtualStick() {
        make_controls();
        stick = &world.create<o_joystick>(0, 0);
    }
    o_joystick* stick;

    /// Puts the first finger down at a spot and drags it by (dx, dy).
    void drag(double from_x, double from_y, double dx, double dy) {
        touch(0, from_x, from_y);
        run_frames(1);
        slide(0, from_x + dx, from_y + dy);
        run_frames(1);
    }
    rt::Vec2 direction() const { return {stick->joystick_delta_x, stick->joystick_delta_y}; }
};

TEST_F(VirtualStick, TheCentreJumpsUnderTheFirstFingerAndFollowsItsAngle) {
    struct Case {
        double dx, dy;
        double x, y;
        bool up, down, left, right;
    };
    const double diagonal = std::sqrt(0.5);
    const double five = 5 * std::acos(-1.0) / 180;
    // Distance does not change the direction: a drag of 1 and one of 200 both give length one. At
    // five degrees the direction keeps its exact angle, but the upward part, about 0.087, is too
    // small to hold up, so only right is held.
    for (auto [dx, dy, x, y, up, down, left, right] :
         {Case{200, 0, 1, 0, false, false, false, true},
          {-30, -30, -diagonal, -diagonal, true, false, true, false},
          {100 * std::cos(five), -100 * std::sin(five), std::cos(five), -std::sin(five), false, false, false,
           true},
          {0, 1, 0, 1, false, true, false, false}}) {
        SCOPED_TRACE(fmt::format("dragged by ({}, {})", dx, dy));
        drag(200, 300, dx, dy);
        EXPECT_EQ(stick->joystick_center_x, 200);
        EXPECT_EQ(stick->joystick_center_y, 300);
        EXPECT_EQ(stick->stick_pressed, 0);
        EXPECT_NEAR(direction().x, x, 1e-9);
        EXPECT_NEAR(direction().y, y, 1e-9);
        EXPECT_EQ(held(Control::up), up);
        EXPECT_EQ(held(Control::down), down);
        EXPECT_EQ(held(Control::left), left);
        EXPECT_EQ(held(Control::right), right);
        // Lifting lets go of the stick, so the next case starts with no holder and can place the
        // centre anew.
        lift(0);
        run_frames(1);
        EXPECT_EQ(stick->stick_pressed, -1);
        EXPECT_EQ(direction(), (rt::Vec2{0, 0}));
    }
}

TEST_F(VirtualStick, TheKnobStaysInsideTheCircle) {
    drag(200, 300, 200, 0);
    // The finger is 200 away but the radius is 120, so the knob stops at 200 + 120 = 320. The next
    // spot is (30, -40) from the centre, a distance of 50, and there the knob sits right under the
    // finger.
    EXPECT_NEAR(stick->stick_x, 320, 1e-9);
    EXPECT_NEAR(stick->stick_y, 300, 1e-9);
    slide(0, 230, 260);
    run_frames(1);
    EXPECT_NEAR(stick->stick_x, 230, 1e-9);
    EXPECT_NEAR(stick->stick_y, 260, 1e-9);
}

// With no distance there is no angle, so holding and pointing are separate states; the stick is
// drawn only while it points.
TEST_F(VirtualStick, AFingerOnTheCentreHoldsTheStickButPointsNowhere) {
    drag(200, 300, 0, 0);
    EXPECT_EQ(stick->stick_pressed, 0);
    EXPECT_EQ(direction(), (rt::Vec2{0, 0}));
    for (Control c : {Control::up, Control::down, Control::left, Control::right}) EXPECT_FALSE(held(c));
    EXPECT_TRUE(world.draw_list().commands.empty());
}

TEST_F(VirtualStick, APointingStickShowsItsBaseAndKnob) {
    drag(200, 300, 0, 30);
    std::vector<rt::DrawSprite> drawn;
    for (const rt::DrawCommand& c : world.draw_list().commands) {
        EXPECT_EQ(c.layer, rt::Layer::overlay);
        if (c.kind == rt::DrawKind::sprite) drawn.push_back(c.sprite);
    }
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].sprite, s_kit_circle);
    EXPECT_EQ(drawn[0].position, (rt::Vec2{80, 180}));  // radius 120 around (200, 300)
    EXPECT_DOUBLE_EQ(drawn[0].xscale, 3);
    EXPECT_DOUBLE_EQ(drawn[0].alpha, 0.1);
    EXPECT_EQ(drawn[1].position, (rt::Vec2{152, 282}));  // radius 48 around the knob at (200, 330)
    EXPECT_DOUBLE_EQ(drawn[1].alpha, 0.2);
    // The faint alpha must not stay in the painter, or whatever is drawn next would be faded too.
    EXPECT_EQ(world.painter().alpha, 1);
}

TEST_F(VirtualStick, ASecondFingerChangesNothingWhileTheFirstHolds) {
    drag(200, 300, 50, 0);
    // This spot is 50 below the centre, well within the radius, so it is refused because the stick
    // is held and not for its distance.
    touch(1, 200, 350);
    run_frames(1);
    EXPECT_EQ(stick->stick_pressed, 0);
    EXPECT_EQ(direction(), (rt::Vec2{1, 0}));
}

TEST_F(VirtualStick, APressInTheRightThirdFreezesTheStick) {
    touch(1, 480 + 60, 415);  // the stick starts at the bottom middle; this finger grabs it
    run_frames(1);
    EXPECT_EQ(stick->stick_pressed, 1);
    EXPECT_EQ(direction(), (rt::Vec2{1, 0}));
    // With 480 as the middle, the right third begins at 640. A press there still moves the centre
    // to 800 but stops the direction from being updated.
    touch(0, 800, 100);
    run_frames(1);
    // Finger 1 is now to the left of both the old and the new centre, yet right stays held: the
    // freeze outlasts the lifting of finger 0.
    slide(1, 300, 200);
    lift(0);
    run_frames(1);
    EXPECT_EQ(stick->joystick_center_x, 800);
    EXPECT_EQ(direction(), (rt::Vec2{1, 0}));
    EXPECT_TRUE(held(Control::right));
    touch(0, 300, 300);  // back in the left two thirds
    run_frames(1);
    EXPECT_EQ(stick->stick_pressed, 1);
    EXPECT_EQ(direction(), (rt::Vec2{0, -1}));  // finger 1 is straight above the new centre
    EXPECT_EQ(stick->joystick_center_x, 300);
}

TEST_F(VirtualStick, AGrabNeedsAFingerWithinTheRadius) {
    struct Case {
        int finger;
        double x;
        int holder;
    };
    // The stick starts centred at (480, 415), radius 120.
    for (auto [finger, at_x, holder] : {Case{3, 600.5, -1}, {3, 600, 3}, {4, 360, 4}, {2, 359, -1}}) {
        SCOPED_TRACE(fmt::format("finger {} at x {}", finger, at_x));
        touch(finger, at_x, 415);
        run_frames(1);
        EXPECT_EQ(stick->stick_pressed, holder);
        EXPECT_EQ(stick->touch_in_circle(480, 415, 120), -1);  // a held stick takes no second finger
        lift(finger);
        run_frames(1);
    }
}

}  // namespace
}  // namespace hk
