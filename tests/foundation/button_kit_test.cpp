/*
 * Drives the on-screen buttons with simulated fingers, mouse buttons and keys, and reads their
 * flags after each frame. Input set between frames takes effect when run_frames is next called, so
 * tests alternate the two. The flags first_pressed, pressed and released describe the latest frame
 * only, which is why they are checked straight after it. Later tests cover the touch layout of a
 * run, the drawing of a button and the unit vector helpers.
 */
#include "foundation/button_kit.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "foundation/video.hpp"
#include "input_fixture.hpp"

namespace hk {
namespace {

/// Counts how often it fired.
class CountingButton final : public Kind<CountingButton, pButton> {
  public:
    int presses = 0;
    // Runs once for each time the button fires, so repeats during a hold add up here.
    void press() override { ++presses; }
};

class ButtonKit : public testing::InputFixture {
  protected:
    /// A button at (x, y), set up and ready for touches.
    template <typename T>
    T& place(double at_x = 100, double at_y = 100) {
        T& b = world.create<T>(at_x, at_y);
        // A button sets itself up in its first frame and takes no touch in it; without this frame
        // a test's first touch would be lost.
        run_frames(1);
        return b;
    }

    /// The frames of a hold in which the button fired.
    std::vector<int> fired_while_held(pButton& b, int frames) {
        // Frame 0 is the first one after the touch. The touch point (120, 120) suits a button at
        // the default place of (100, 100). The frame of the lift is not recorded, so a button that
        // fires only on release would give an empty list.
        std::vector<int> fired;
        touch(0, 120, 120);
        for (int f = 0; f < frames; ++f) {
            run_frames(1);
            if (b.pressed) fired.push_back(f);
        }
        lift(0);
        // Lets the button see the lift, so the hold doesn't carry over into whatever the test does
        // next.
        run_frames(1);
        return fired;
    }
};

// The touch reports first_pressed alone, the 30 held frames report nothing, and the lift reports
// pressed and released together. One frame later both are clear again.
TEST_F(ButtonKit, AReleaseOnlyButtonFiresWhenTheFingerLiftsOnIt) {
    auto& b = place<oButtonMenuConfirm>();
    touch(0, 120, 120);
    run_frames(1);
    EXPECT_TRUE(b.first_pressed);
    EXPECT_FALSE(b.pressed);
    for (int f = 0; f < 30; ++f) {
        run_frames(1);
        EXPECT_FALSE(b.pressed || b.first_pressed || b.released) << "frame " << f;
    }
    lift(0);
    run_frames(1);
    EXPECT_TRUE(b.pressed);
    EXPECT_TRUE(b.released);
    EXPECT_FALSE(b.first_pressed);
    run_frames(1);
    EXPECT_FALSE(b.pressed || b.released);
}

// A lift away from the button neither fires it nor forgets the press that began on it. The press
// stays open until some finger lifts on the button.
TEST_F(ButtonKit, SlidingOffCancelsNothingUntilTheNextLiftOnTheButton) {
    auto& b = place<oButtonMenuConfirm>();
    touch(0, 120, 120);
    run_frames(1);
    slide(0, 400, 400);
    run_frames(1);
    lift(0);
    run_frames(1);
    EXPECT_FALSE(b.pressed);
    // A touch that begins elsewhere and ends on the button still ends that press.
    touch(0, 400, 400);
    run_frames(1);
    slide(0, 130, 130);
    run_frames(1);
    lift(0);
    run_frames(1);
    EXPECT_TRUE(b.pressed);
    EXPECT_TRUE(b.released);
}

// At 60 frames a second a pause of 0.8 s is 48 frames, giving 0, 48 and 96. For 0.14 s the product
// is 8.4, and the button fires in the first whole frame after that, so every 9 frames.
TEST_F(ButtonKit, HoldRepeatFollowsTheButtonsPause) {
    std::vector<int> every_frame(100);
    for (int f = 0; f < 100; ++f) every_frame[static_cast<std::size_t>(f)] = f;
    struct Case {
        const char* name;
        // Makes the button only when its case runs, since all of them sit in the same place and
        // would share the touch. The lambdas spell out their return type because a deduced one
        // would drop the reference and return a copy.
        std::function<pButton&()> make;
        std::vector<int> fired;
    };
    for (const Case& c :
         {Case{"game A, no pause", [&]() -> pButton& { return place<oButtonGameA>(); }, every_frame},
          Case{"letter, 0.8 s", [&]() -> pButton& { return place<oButtonGameB>(); }, {0, 48, 96}},
          Case{"menu, 0.14 s",
               [&]() -> pButton& { return place<oButtonMenuUp>(); },
               {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 99}}}) {
        SCOPED_TRACE(c.name);
        pButton& b = c.make();
        EXPECT_EQ(fired_while_held(b, 100), c.fired);
        // Clears the spot for the next case's button.
        b.destroy();
        run_frames(1);
    }
}

// Without a pause the button fires again in the second frame, but first_pressed belongs to the
// first frame of the hold alone.
TEST_F(ButtonKit, AHeldButtonBeganItsPressOnlyOnce) {
    auto& a = place<oButtonGameA>();
    touch(0, 120, 120);
    run_frames(1);
    EXPECT_TRUE(a.first_pressed);
    run_frames(1);
    EXPECT_TRUE(a.pressed);
    EXPECT_FALSE(a.first_pressed);
}

TEST_F(ButtonKit, AnInvisibleButtonDoesNothingAndItsPauseWaits) {
    auto& b = place<CountingButton>();
    b.icon = s_kit_a;
    b.cooldown_on = true;
    b.cooldown_time = 0.5;  // 30 frames
    touch(0, 120, 120);
    run_frames(1);
    EXPECT_EQ(b.presses, 1);
    b.visible = false;
    // Longer than the pause of 30 frames: had the pause run on while hidden, the button would fire
    // as soon as it was shown again.
    run_frames(40);
    EXPECT_FALSE(b.pressed || b.first_pressed || b.released);
    EXPECT_EQ(b.presses, 1);
    EXPECT_TRUE(world.draw_list().commands.empty());
    b.visible = true;
    run_frames(29);  // the pause did not run while hidden: all 30 of its frames were still to go
    EXPECT_EQ(b.presses, 1);
    run_frames(1);
    EXPECT_EQ(b.presses, 2);
}

TEST_F(ButtonKit, ANewButtonTakesNoTouchUntilTheFrameAfterItsSetUp) {
    // Created directly and not through place, which would already use up the set-up frame that
    // this test is about.
    auto& b = world.create<CountingButton>(100, 100);
    touch(0, 105, 105);
    run_frames(1);  // set up in this frame
    EXPECT_TRUE(b.setup_completed);
    EXPECT_FALSE(b.first_pressed);
    // The finger lifts and touches again, so the press that follows is a new one and not the rest
    // of the early touch.
    lift(0);
    run_frames(1);
    touch(0, 105, 105);
    run_frames(1);
    EXPECT_TRUE(b.first_pressed);
    EXPECT_EQ(b.presses, 1);
}

// The far edge lies at 100 + 64 = 164 and still counts, as does the near corner at 100, while half
// a pixel beyond either misses. Finger 4 is ignored even well inside the button.
TEST_F(ButtonKit, FingersZeroToThreePressAndTheEdgesCount) {
    auto& b = place<oButtonGameUp>();  // 64×64 from (100, 100)
    struct Case {
        int finger;
        double x, y;
        bool presses;
    };
    // The first entry names Case because the element type of the list is deduced from it; the
    // others can then be plain braces.
    for (auto [finger, at_x, at_y, presses] : {Case{0, 164, 164, true},
                                               {3, 100, 100, true},
                                               {1, 164.5, 120, false},
                                               {2, 120, 99.5, false},
                                               {4, 120, 120, false}}) {
        SCOPED_TRACE(fmt::format("finger {} at ({}, {})", finger, at_x, at_y));
        touch(finger, at_x, at_y);
        run_frames(1);
        EXPECT_EQ(b.first_pressed, presses);
        lift(finger);
        run_frames(1);
    }
    // Fingers 1 and 3 lie on the button and finger 2 misses it. The expected answer is 1, the
    // lower of the two on it.
    touch(2, 500, 500);
    touch(1, 120, 120);
    touch(3, 130, 130);
    EXPECT_EQ(mouse_check_state_in_rect(input, *b.button_bounds, InputState::pressed), 1);
}

TEST_F(ButtonKit, EveryMouseButtonPressesTheButtonUnderTheMouse) {
    auto& b = place<oButtonMenuConfirm>();  // release-only
    struct Case {
        const char* name;
        // A reference, so that pressing changes the fixture's own input and not a copy. It also
        // allows the change through a const Case.
        rt::ButtonStates<2>& buttons;
        std::size_t n;
    };
    for (const Case& c : {Case{"right", input.mouse_other, 0},
                          {"middle", input.mouse_other, 1},
                          {"first side", input.mouse_side, 0},
                          {"second side", input.mouse_side, 1}}) {
        SCOPED_TRACE(c.name);
        // Moves the pointer without touching, so the press comes from the mouse button alone.
        slide(0, 120, 120);
        c.buttons.press(c.n);
        run_frames(1);
        EXPECT_TRUE(b.first_pressed);
        EXPECT_FALSE(b.pressed);
        c.buttons.release(c.n);
        run_frames(1);
        EXPECT_TRUE(b.pressed);
        EXPECT_TRUE(b.released);
        // Away from the button the same click does nothing.
        slide(0, 400, 400);
        c.buttons.press(c.n);
        run_frames(1);
        c.buttons.release(c.n);
        run_frames(1);
        EXPECT_FALSE(b.first_pressed || b.pressed || b.released);
    }
}

TEST_F(ButtonKit, ABlockerStopsEveryButton) {
    auto& b = place<CountingButton>();
    auto& blocker = world.create<Blocker>(0, 0);
    touch(0, 120, 120);
    run_frames(3);
    EXPECT_EQ(b.presses, 0);
    blocker.destroy();
    // The finger has stayed down all along, so the button fires in the first frame without the
    // blocker and needs no new touch.
    run_frames(1);
    EXPECT_EQ(b.presses, 1);
}

// The key acts like a finger on a release-only button: holding it for further frames does nothing,
// and letting go fires.
TEST_F(ButtonKit, TheMenuButtonOpensOnTheReleaseOfBackspace) {
    auto& b = place<oButtonGameMenu>();
    hold_key(rt::vk::backspace);
    run_frames(1);
    EXPECT_TRUE(b.first_pressed);
    EXPECT_FALSE(b.pressed);
    run_frames(5);
    EXPECT_FALSE(b.pressed);
    let_go_key(rt::vk::backspace);
    run_frames(1);
    EXPECT_TRUE(b.pressed);
}

TEST_F(ButtonKit, TheFullscreenButtonTakesATouchAnywhere) {
    auto& b = place<oButtonFullscreen>();
    // Far outside the button's own place at (100, 100), and with a finger other than the first.
    touch(2, 959, 539);
    run_frames(1);
    lift(2);
    run_frames(1);
    EXPECT_TRUE(b.pressed);
    EXPECT_TRUE(world.draw_list().commands.empty());
}

TEST_F(ButtonKit, TheRunsLayoutLeavesTheRoomFreeAndEachButtonDrivesItsControls) {
    make_controls();
    place_run_touch_layout(world);
    run_frames(1);
    struct Case {
        pButton* button;
        std::vector<Control> controls;
    };
    // The diagonal buttons drive two controls at once, and the menu button none of the seven that
    // are checked.
    const std::vector<Case> cases{
        {world.find<oButtonGameUpLeft>(), {Control::up, Control::left}},
        {world.find<oButtonGameUp>(), {Control::up}},
        {world.find<oButtonGameUpRight>(), {Control::up, Control::right}},
        {world.find<oButtonGameLeft>(), {Control::left}},
        {world.find<oButtonGameRight>(), {Control::right}},
        {world.find<oButtonGameDownLeft>(), {Control::down, Control::left}},
        {world.find<oButtonGameDown>(), {Control::down}},
        {world.find<oButtonGameDownRight>(), {Control::down, Control::right}},
        {world.find<oButtonGameA>(), {Control::a}},
        {world.find<oButtonGameB>(), {Control::b}},
        {world.find<oButtonGameC>(), {Control::c}},
        {world.find<oButtonGameMenu>(), {}},
    };
    for (const Case& c : cases) {
        // find gives null when the layout lacks a button, so this has to come before the bounds
        // are read.
        ASSERT_TRUE(c.button);
        const Rectangle& r = *c.button->button_bounds;
        // The button must lie wholly to the left or wholly to the right of the room's view;
        // touching its border is allowed.
        EXPECT_TRUE(r.x2() <= view_port_left || r.x >= view_port_left + view_port_size) << r.x;
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x2(), overlay_width);
        EXPECT_LE(r.y2(), overlay_height);
        // A second finger, so that the stick stays out of it.
        touch(1, r.x + r.w / 2, r.y + r.h / 2);
        run_frames(1);
        // Goes through all seven controls and not just the wanted ones, so a button that drives
        // one too many is noticed.
        for (Control k : {Control::up, Control::down, Control::left, Control::right, Control::a, Control::b,
                          Control::c}) {
            bool wanted = std::find(c.controls.begin(), c.controls.end(), k) != c.controls.end();
            EXPECT_EQ(pressed(k), wanted) << r.x << "," << r.y << " control " << static_cast<int>(k);
        }
        lift(1);
        run_frames(1);
    }
    // A finger in the room drives the stick.
    touch(0, 400, 200);
    run_frames(1);
    // The stick measures from where the finger went down: 60 to the right with no change in height
    // means right and not up.
    slide(0, 460, 200);
    run_frames(1);
    EXPECT_TRUE(held(Control::right));
    EXPECT_FALSE(held(Control::up));
}

// The square has the button's height of 80, so (96 - 80) / 2 = 8 puts its left edge at 108 and its
// right edge at 188. The 16-pixel icon is scaled by 80 / 16 = 5 to fill it.
TEST_F(ButtonKit, TheBackStaysAndTheIconFadesIn) {
    auto& b = world.create<pButton>(100, 100);
    b.image_xscale = 1.2;  // 96×80: the icon's square is centred in it
    b.icon = s_kit_a;      // 16×16
    b.back_rectangle = true;
    // Keeps only the overlay commands, in drawing order, so the back comes first and the icon lies
    // on top of it.
    auto drawn = [&] {
        std::vector<rt::DrawCommand> overlay;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.layer == rt::Layer::overlay) overlay.push_back(c);
        return overlay;
    };
    run_frames(1);
    std::vector<rt::DrawCommand> first = drawn();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, rt::DrawKind::rect);
    EXPECT_EQ(first[0].rect.box.left, 108);
    EXPECT_EQ(first[0].rect.box.right, 188);
    EXPECT_EQ(first[0].rect.box.bottom, 180);
    EXPECT_EQ(first[0].rect.colour, (rt::Colour{64, 64, 64}));
    EXPECT_DOUBLE_EQ(first[0].rect.alpha, 0.6);
    EXPECT_EQ(first[1].sprite.sprite, s_kit_a);
    EXPECT_EQ(first[1].sprite.position, (rt::Vec2{108, 100}));
    EXPECT_DOUBLE_EQ(first[1].sprite.xscale, 5);
    EXPECT_EQ(first[1].sprite.blend, (rt::Colour{192, 192, 192}));
    EXPECT_NEAR(first[1].sprite.alpha, 0.04, 1e-9);
    run_frames(24);
    // The icon gains 0.04 a frame, so 1 + 24 frames bring it to 1. The tolerance absorbs the
    // rounding of the repeated sums, while the back keeps its 0.6 throughout.
    EXPECT_NEAR(drawn()[1].sprite.alpha, 1, 1e-9);
    EXPECT_DOUBLE_EQ(drawn()[0].rect.alpha, 0.6);
}

// The vector (3, 4) has length 5, giving 3/5 and 4/5. A zero vector has no direction, and both
// parts must be 0 and not the result of dividing by zero.
TEST(KitVectors, UnitVectors) {
    EXPECT_DOUBLE_EQ(norm_x(3, 4), 0.6);
    EXPECT_DOUBLE_EQ(norm_y(3, 4), 0.8);
    EXPECT_EQ(norm_x(0, 0), 0);
    EXPECT_EQ(norm_y(0, 0), 0);
}

}  // namespace
}  // namespace hk
