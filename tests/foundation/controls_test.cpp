/*
 * Feeds scripted keys, gamepad buttons, stick axes and touches into a game world and checks what
 * each control reports. The fixture's helpers change one input snapshot, run_frames passes it to
 * the world frame by frame, and held, pressed and released read the answer back. Input therefore
 * has no effect until a frame has run. What the controls object reads while being created, such as
 * the saved bindings in the fake save area or the confirm and cancel buttons in globals, has to be
 * set before make_controls.
 */
#include "foundation/controls.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <regex>
#include <utility>

#include "foundation/button_kit.hpp"
#include "foundation/services.hpp"
#include "foundation/virtual_stick.hpp"
#include "input_fixture.hpp"

namespace hk {
namespace {

using testing::InputFixture;

class Controls : public InputFixture {};

TEST_F(Controls, AKeyIsPressedOnceHeldThroughAndReleasedOnce) {
    make_controls();
    hold_key('Z');
    run_frames(1);
    EXPECT_TRUE(pressed(Control::a));
    EXPECT_TRUE(held(Control::a));
    EXPECT_FALSE(released(Control::a));
    // Three more frames with the key still down: the press belongs to the first frame alone, while
    // held stays true.
    run_frames(3);
    EXPECT_FALSE(pressed(Control::a));
    EXPECT_TRUE(held(Control::a));
    let_go_key('Z');
    run_frames(1);
    EXPECT_TRUE(released(Control::a));
    EXPECT_FALSE(held(Control::a));
    // With no further input the release is gone one frame later, so each edge lasts a single
    // frame.
    run_frames(1);
    EXPECT_FALSE(released(Control::a));
    EXPECT_FALSE(pressed(Control::b));
}

TEST_F(Controls, AKeyOrButtonLetGoWithinAFrameStillPresses) {
    make_controls();
    // Buttons on a slot that is not marked connected do not reach the controls, so the pad is
    // plugged in first.
    pad().connected = true;
    hold_key('Z');
    // Key down and up both arrive before the next frame. The tap still shows as a press in that
    // frame and as a release in the one after, so code that polls once a frame does not miss it.
    let_go_key('Z');
    hold_button(rt::gp::pad_up);
    let_go_button(rt::gp::pad_up);
    run_frames(1);
    EXPECT_TRUE(pressed(Control::a));
    EXPECT_TRUE(pressed(Control::up));
    run_frames(1);
    EXPECT_TRUE(released(Control::a));
    EXPECT_TRUE(released(Control::up));
    EXPECT_FALSE(held(Control::a));
}

TEST_F(Controls, TheSecondKeyKeepsTheControlHeld) {
    make_controls();
    hold_key('Z');
    // Control is the second default key of the same control. Its state combines both keys, so
    // letting go of one while the other is down gives neither a release nor a new press.
    hold_key(rt::vk::control);
    run_frames(2);
    let_go_key('Z');
    run_frames(1);
    EXPECT_TRUE(held(Control::a));
    EXPECT_FALSE(released(Control::a));
    EXPECT_FALSE(pressed(Control::a));
}

TEST_F(Controls, DefaultBindings) {
    // Set before make_controls so that the default bindings pick them up: face2 then drives a, and
    // face1 drives b.
    globals.enter_button = rt::gp::face2;  // a system that confirms with the second face button
    globals.cancel_button = rt::gp::face1;
    make_controls();
    struct Case {
        int key;
        int button;
        Control control;
    };
    for (auto [key, button, control] : {Case{'W', rt::gp::pad_up, Control::up},
                                        {rt::vk::down, rt::gp::pad_down, Control::down},
                                        {'A', rt::gp::pad_left, Control::left},
                                        {rt::vk::right, rt::gp::pad_right, Control::right},
                                        {rt::vk::shift, rt::gp::face1, Control::b},
                                        {rt::vk::tab, rt::gp::face3, Control::c},
                                        {0, rt::gp::face4, Control::d},
                                        {rt::vk::enter, rt::gp::select, Control::start}}) {
        SCOPED_TRACE(fmt::format("key {}, button {}", key, button));
        // A key of 0 marks a control with no key to try, as for d, and only its button is tested.
        if (key) {
            hold_key(key);
            run_frames(1);
            EXPECT_TRUE(held(control));
            let_go_key(key);
            run_frames(1);
            EXPECT_FALSE(held(control));
        }
        pad().connected = true;
        hold_button(button);
        run_frames(1);
        EXPECT_TRUE(held(control));
        let_go_button(button);
        run_frames(1);
        EXPECT_FALSE(held(control));
    }
    // Control a is left out of the table because its button follows enter_button, which is face2
    // in this test.
    hold_button(rt::gp::face2);
    run_frames(1);
    EXPECT_TRUE(held(Control::a));
    hold_button(rt::gp::start);  // the menu button is not the start control
    run_frames(1);
    EXPECT_FALSE(held(Control::start));
}

// The threshold is strict: 0.2 leaves a direction off and 0.21 turns it on, with the same limit on
// the negative side. Negative vertical values mean up.
TEST_F(Controls, EitherStickDrivesTheDirectionsPastAFifth) {
    make_controls();
    pad().connected = true;
    struct Case {
        int axis;
        double value;
        Control control;
        bool drives;
    };
    for (auto [axis, value, control, drives] : {Case{rt::gp::axis_lh, 0.2, Control::right, false},
                                                {rt::gp::axis_lh, 0.21, Control::right, true},
                                                {rt::gp::axis_lh, -0.2, Control::left, false},
                                                {rt::gp::axis_lh, -0.21, Control::left, true},
                                                {rt::gp::axis_lv, -0.21, Control::up, true},
                                                {rt::gp::axis_lv, 0.21, Control::down, true},
                                                {rt::gp::axis_rh, 0.21, Control::right, true},
                                                {rt::gp::axis_rh, -0.2, Control::left, false},
                                                {rt::gp::axis_rv, -0.21, Control::up, true},
                                                {rt::gp::axis_rv, 0.5, Control::down, true},
                                                {rt::gp::axis_rv, 0.5, Control::up, false}}) {
        SCOPED_TRACE(fmt::format("axis {} at {}", axis, value));
        // All axes go back to rest for one frame between cases. Otherwise the left stick, left at
        // 0.21 by the earlier down case, would still hold down when the right stick is tried at
        // 0.5, and no new press would be seen.
        pad().axes.fill(0);
        run_frames(1);
        // The axes array starts at the left horizontal axis, so subtracting that code turns an
        // axis code into an index from 0.
        pad().axes[static_cast<std::size_t>(axis - rt::gp::axis_lh)] = value;
        run_frames(1);
        EXPECT_EQ(held(control), drives);
        // The stick was at rest one frame earlier, so a direction it drives is newly pressed as
        // well as held.
        EXPECT_EQ(pressed(control), drives);
    }
}

TEST_F(Controls, TheLowestConnectedPadIsReadAndAnUnpluggedOneIsRemembered) {
    o_controls& controls = make_controls();
    run_frames(1);
    EXPECT_FALSE(controls.gamepad);
    // -1 stands for no pad seen so far.
    EXPECT_EQ(controls.current_gamepad, -1);
    hold_button(rt::gp::pad_up, 1);  // on a pad that is not there yet
    run_frames(1);
    EXPECT_FALSE(held(Control::up));

    // Two pads appear in the same frame and slot 1 wins over slot 3. Its button went down before
    // it was connected, and it counts as soon as the pad is read.
    pad(3).connected = pad(1).connected = true;
    run_frames(1);
    EXPECT_TRUE(controls.gamepad);
    EXPECT_EQ(controls.current_gamepad, 1);
    EXPECT_TRUE(held(Control::up));

    // Reading moves on to slot 3, where nothing is down. Up is therefore reported as released
    // although the button on slot 1 never came up.
    pad(1).connected = false;  // unplugged with the button still down
    run_frames(1);
    EXPECT_EQ(controls.current_gamepad, 3);
    EXPECT_FALSE(held(Control::up));
    EXPECT_TRUE(released(Control::up));

    hold_button(rt::gp::pad_down, 3);
    // With the last pad gone, the gamepad flag and slot number keep their values, but the button
    // still down on that slot no longer holds its control.
    pad(3).connected = false;
    run_frames(1);
    EXPECT_TRUE(controls.gamepad);
    EXPECT_EQ(controls.current_gamepad, 3);
    EXPECT_FALSE(held(Control::down));
}

TEST_F(Controls, AControlsFileRebindsTheFirstKeysAndButtons) {
    // Eight pairs of key code and button code, sixteen numbers in all. The first pair belongs to
    // up: 73 is the letter I, and its button is the left shoulder.
    fakes.files.save_area["System/controls"] =
        "73;32773;83;32782;65;32783;68;32784;90;32769;88;32770;67;32771;13;32777;";
    make_controls();
    pad().connected = true;
    // The arrow key is the second key of up. The file replaces the first one, so the arrow keeps
    // working next to the new I.
    for (int key : {int{'I'}, rt::vk::up}) {
        SCOPED_TRACE(key);
        hold_key(key);
        run_frames(1);
        EXPECT_TRUE(held(Control::up));
        let_go_key(key);
        run_frames(1);
    }
    // W and pad_up were the first key and button of up, and the file has displaced both. They stay
    // down below, so the shoulder button alone must account for the change.
    hold_key('W');
    hold_button(rt::gp::pad_up);
    run_frames(1);
    EXPECT_FALSE(held(Control::up));
    hold_button(rt::gp::shoulder_l);
    run_frames(1);
    EXPECT_TRUE(held(Control::up));
}

TEST_F(Controls, AShortOrGarbledControlsFileLeavesTheDefaults) {
    // In turn: nothing, one pair, fifteen numbers instead of sixteen, a word in the last place, a
    // fraction in the last place, and plain garbage. The file is taken whole or not at all:
    // several of these start with a valid 73 for up, yet up keeps W.
    for (const char* text :
         {"", "73;32781;", "73;32781;83;32782;65;32783;68;32784;90;32769;88;32770;67;32771;13;",
          "73;32781;83;32782;65;32783;68;32784;90;32769;88;32770;67;32771;13;up;",
          "73;32781;83;32782;65;32783;68;32784;90;32769;88;32770;67;32771;13;3.5;",
          "\xEF\xBB\xBF garbage \r\n"}) {
        SCOPED_TRACE(text);
        fakes.files.save_area["System/controls"] = text;
        // The file is read during creation, as the entries are checked below without a frame
        // having run. Each text therefore needs a new controls object.
        o_controls& controls = make_controls();
        EXPECT_EQ(controls.entry(Control::up).keys, (std::vector<int>{'W', rt::vk::up}));
        EXPECT_EQ(controls.entry(Control::start).buttons, (std::vector<int>{rt::gp::select}));
        // The old object is destroyed and a frame run before the next text creates its own, so the
        // passes do not share one.
        controls.destroy();
        run_frames(1);
    }
}

// Creating the object and playing with the defaults must leave the save area as it was.
TEST_F(Controls, PlayingWithoutTheControlsScreenWritesNoFile) {
    make_controls();
    hold_key('Z');
    run_frames(5);
    EXPECT_FALSE(fakes.files.exists("System/controls"));
}

TEST_F(Controls, SavingWritesAllSixteenCodesInFileOrderAndRebinds) {
    make_controls();
    // The two lists run parallel to rebindable_controls, keys first and then buttons. The file
    // interleaves them: 73 and 32781 for the first control, 83 and 32782 for the second, and so
    // on.
    control_save_changes(world, rebindable_controls, {73, 83, 65, 68, 90, 88, 67, 13},
                         {32781, 32782, 32783, 32784, 32769, 32770, 32771, 32777});
    EXPECT_EQ(fakes.files.save_area["System/controls"],
              "73;32781;83;32782;65;32783;68;32784;90;32769;88;32770;67;32771;13;32777;");
    // No restart and no new controls object in between: the saved keys apply from the next frame.
    hold_key('I');
    run_frames(1);
    EXPECT_TRUE(held(Control::up));
}

TEST_F(Controls, OnScreenButtonsCountForTheirControls) {
    make_controls();
    // One button stands for two controls, so a single finger has to hold up and left together.
    auto& diagonal = world.create<oButtonGameUpLeft>(0, 0);
    diagonal.sprite = rt::Sprite{0};
    diagonal.image_xscale = diagonal.image_yscale = 4;  // 64×64
    run_frames(2);                                      // set up
    touch(0, 30, 30);
    run_frames(1);
    for (Control c : {Control::up, Control::left}) {
        EXPECT_TRUE(held(c));
        EXPECT_TRUE(pressed(c));
    }
    EXPECT_FALSE(held(Control::right));
    EXPECT_FALSE(held(Control::down));
    // The finger has not moved, so both controls stay held but are no longer newly pressed.
    run_frames(1);
    EXPECT_TRUE(held(Control::up));
    EXPECT_FALSE(pressed(Control::left));
    lift(0);
    run_frames(1);
    EXPECT_TRUE(released(Control::left));
    EXPECT_TRUE(released(Control::up));
    EXPECT_FALSE(held(Control::up));
}

TEST_F(Controls, TheVirtualStickHoldsDirectionsButNeverPresses) {
    make_controls();
    world.create<o_joystick>(0, 0);
    struct Case {
        double dx, dy;
        bool up, down, left, right;
    };
    // Offsets are measured from (200, 300), where the finger lands, with y growing downwards: (50,
    // -50) is up and right together, (200, 0) is right alone.
    for (auto [dx, dy, up, down, left, right] : {Case{200, 0, false, false, false, true},
                                                 {50, -50, true, false, false, true},
                                                 {-50, 50, false, true, true, false}}) {
        SCOPED_TRACE(fmt::format("({}, {})", dx, dy));
        touch(0, 200, 300);
        // The finger rests for one frame before it slides, so landing and moving reach the stick
        // as separate steps.
        run_frames(1);
        slide(0, 200 + dx, 300 + dy);
        run_frames(1);
        EXPECT_EQ(held(Control::up), up);
        EXPECT_EQ(held(Control::down), down);
        EXPECT_EQ(held(Control::left), left);
        EXPECT_EQ(held(Control::right), right);
        // A direction that starts through the stick reports held without the press edge that keys,
        // buttons and gamepad axes give. Code that waits for pressed does not react to it.
        for (Control c : {Control::up, Control::down, Control::left, Control::right}) {
            EXPECT_FALSE(pressed(c));
            EXPECT_FALSE(released(c));
        }
        lift(0);
        run_frames(1);
        EXPECT_FALSE(held(Control::right));
    }
}

TEST_F(Controls, NamesOfKeysAndButtons) {
    struct Case {
        int code;
        const char* name;
        const char* on_ps4;
    };
    // Codes without a name come back as their decimal number, as with 27 and 32785. Of the codes
    // listed, the system changes the face buttons and the view button, while keys and the d-pad
    // read the same on both.
    for (auto [code, name, on_ps4] : {Case{27, "27", "27"},
                                      {'I', "I", "I"},
                                      {'7', "7", "7"},
                                      {8, "BCKSPC", "BCKSPC"},
                                      {32, "SPACE", "SPACE"},
                                      {96, "NUMPD0", "NUMPD0"},
                                      {105, "NUMPD9", "NUMPD9"},
                                      {112, "F1", "F1"},
                                      {123, "F12", "F12"},
                                      {189, "-", "-"},
                                      {192, "~", "~"},
                                      {32769, "(A)", "(X)"},
                                      {32770, "(B)", "(O)"},
                                      {32772, "(Y)", "(TRIANGLE)"},
                                      {32777, "(VIEW)", "(HOME)"},
                                      {32784, "D-PAD RIGHT", "D-PAD RIGHT"},
                                      {32785, "32785", "32785"}}) {
        SCOPED_TRACE(code);
        globals.system = System::windows;
        EXPECT_EQ(vk2char(globals, code), name);
        globals.system = System::ps4;
        EXPECT_EQ(vk2char(globals, code), on_ps4);
    }
    // Picture numbers do not follow the order of the codes: 32769 gives 7 and 32781 gives 0. A
    // code without a picture, such as the keyboard's 90, gives -1.
    EXPECT_EQ(jk2image(32769), 7);
    EXPECT_EQ(jk2image(32781), 0);
    EXPECT_EQ(jk2image(32780), 14);
    EXPECT_EQ(jk2image(32785), -1);
    EXPECT_EQ(jk2image(90), -1);
}

TEST_F(Controls, AnyGamepadButtonGivesTheLowestOnTheFirstSlot) {
    make_controls();
    EXPECT_EQ(gamepad_anykey_pressed(world), 0);
    // Slot 0 is not marked connected here, and its buttons count all the same. Of the two pressed
    // on it, face2 has the lower code and is the one returned.
    hold_button(rt::gp::pad_up);
    hold_button(rt::gp::face2);
    hold_button(rt::gp::face1, 1);  // another slot does not count
    run_frames(1);
    EXPECT_EQ(gamepad_anykey_pressed(world), rt::gp::face2);
    run_frames(1);
    EXPECT_EQ(gamepad_anykey_pressed(world), 0);  // still held, but nothing new
}

TEST_F(Controls, HintsGiveTheFirstKeyOrButton) {
    make_controls();
    // The last argument picks the device: 0 asks for the key, 1 for the gamepad button.
    EXPECT_EQ(control_get_hint(world, Control::a, 0), 'Z');
    EXPECT_EQ(control_get_hint(world, Control::a, 1), rt::gp::face1);
    EXPECT_EQ(control_get_hint(world, Control::start, 1), rt::gp::select);
}

TEST_F(Controls, ARebindingOutlivesARestart) {
    make_controls();
    control_save_changes(world, rebindable_controls, {73, 83, 65, 68, 90, 88, 67, 13},
                         {32781, 32782, 32783, 32784, 32769, 32770, 32771, 32777});

    // The second run has its own globals and world and receives just a copy of the save area, so
    // the new binding can reach it through the saved file alone.
    auto next = restart();
    rt::World& restarted = *next->world;
    // run_frames drives the first world, so the restarted one gets its own snapshot and its frame
    // is run directly.
    rt::InputSnapshot keys;
    keys.keys.press('I');
    restarted.run_frame(keys);
    EXPECT_TRUE(get_control_pressed(restarted, Control::up));
}

// Stands in for the platform's screenshot service: the test raises a request and then reads which
// files were saved and handed over, and at what size.
class FakeScreenshots final : public Screenshots {
  public:
    bool asked = false;
    std::vector<std::string> saved;
    std::vector<std::string> handed;
    // Reading the request clears it, so one request gives one picture however many frames follow.
    bool requested() override { return std::exchange(asked, false); }
    bool save_screen(std::string_view file) override {
        // The name is copied because a string_view does not own its characters. Returning true
        // reports a successful save, which the hand-over follows.
        saved.emplace_back(file);
        return true;
    }
    int window_width() const override { return 1280; }
    int window_height() const override { return 720; }
    void hand_over(std::string_view file, int width, int height) override {
        handed.push_back(fmt::format("{} {}x{}", file, width, height));
    }
};

TEST_F(Controls, AScreenshotAskedForOnWindowsIsSavedAndHandedOver) {
    FakeScreenshots shots;
    // globals keeps a plain pointer to this local, so it has to stay alive for as long as frames
    // are run.
    Services services{.screenshots = &shots};
    globals.services = &services;
    make_controls();
    // Draws from a copy of the world's dice, which shows the next number without using it up.
    std::uint32_t dice_before = rt::Dice(world.dice()).next();
    run_frames(3);
    EXPECT_TRUE(shots.saved.empty());
    shots.asked = true;
    run_frames(1);
    // Stops the test here if nothing was saved, because the lines below index the first name.
    ASSERT_EQ(shots.saved.size(), 1u);
    // The whole name must match: digits, a dot, at least three digits, a dot, two digits and the
    // extension, as in 12.345.06.png after the prefix.
    EXPECT_TRUE(std::regex_match(shots.saved[0], std::regex(R"(Harrowkeep_2_\d+\.\d\d\d+\.\d\d\.png)")))
        << shots.saved[0];
    EXPECT_EQ(shots.handed, std::vector<std::string>{shots.saved[0] + " 1280x720"});
    // The same next number as before: taking a screenshot must not use up the world's dice, or it
    // would change the course of the game.
    EXPECT_EQ(rt::Dice(world.dice()).next(), dice_before);

    // The same request on another system saves nothing, so the count stays at the one file from
    // before.
    globals.system = System::ps4;
    shots.asked = true;
    run_frames(1);
    EXPECT_EQ(shots.saved.size(), 1u);
}

}  // namespace
}  // namespace hk
