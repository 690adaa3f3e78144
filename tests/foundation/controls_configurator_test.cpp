#include "foundation/controls_configurator.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "foundation/button_kit.hpp"
#include "foundation/scenes.hpp"
#include "foundation/sounds.hpp"
#include "input_fixture.hpp"

namespace hk {
namespace {

const std::string defaults = "87;32781;83;32782;65;32783;68;32784;90;32769;88;32770;67;32771;13;32777;";

class ControlsScreen : public testing::InputFixture {
  protected:
    ControlsScreen() {
        globals.locale.resize(70);
        globals.locale[17] = "ATTACK";
        globals.locale[18] = "SKILL";
        globals.locale[19] = "ACTION";
        globals.locale[48] = "BACK";
        globals.locale[69] = "RESET";
        for (SoundName s : {snd_enemy_hit, snd_jester_get_hit})
            globals.sounds[static_cast<std::size_t>(s.index)] =
                fakes.audio.load(std::string(sound_files[static_cast<std::size_t>(s.index)]));
        world.add_scene(r_controls, place_r_controls);
        world.add_scene(r_options, [](rt::World&) {});
    }
    o_controls* controls = nullptr;

    void open() {
        controls = &make_controls();
        world.start_scene(r_controls);
        run_frames(2);
    }
    /// Moves the selection down by n rows with the Down arrow.
    void down(int n) {
        for (int i = 0; i < n; ++i) press_key_once(rt::vk::down);
    }
    std::string selected_label() {
        for (const rt::DrawText& t : texts())
            if (t.position.x == 20 && t.colour == globals.cn_white) return t.text;
        return "?";
    }
    /// The name shown in the keyboard column of a row.
    std::string key_shown(int row) {
        for (const rt::DrawText& t : texts())
            if (t.position.y == 40 + 16 * row && t.position.x > 60 && t.position.x <= 128) return t.text;
        return "?";
    }
    std::vector<std::string> sounds() const { return fakes.audio.started(); }
    std::string controls_file_text() { return fakes.files.save_area["System/controls"]; }
};

TEST_F(ControlsScreen, BindingIToUpOutlivesARestart) {
    open();
    press_key_once('Z');  // wait for a key for "up"
    press_key_once('I');
    EXPECT_EQ(key_shown(0), "I");
    for (int row = 1; row < 8; ++row) EXPECT_NE(key_shown(row), "W");
    EXPECT_FALSE(fakes.files.exists("System/controls"));
    press_key_once(rt::vk::up);  // from the first row to BACK
    EXPECT_EQ(selected_label(), "BACK");
    press_key_once(rt::vk::enter);
    EXPECT_EQ(world.scene(), r_options);
    EXPECT_EQ(controls_file_text(), "73;" + defaults.substr(3));

    for (int key : {int{'I'}, rt::vk::up}) {
        hold_key(key);
        run_frames(1);
        EXPECT_TRUE(held(Control::up)) << key;
        let_go_key(key);
        run_frames(1);
    }

    // Started again with the same files, the game reads the binding back.
    auto next = restart();
    rt::World& restarted = *next->world;
    for (auto [key, drives] : {std::pair{int{'I'}, true}, {int{'W'}, false}}) {
        rt::InputSnapshot keys;
        keys.keys.press(static_cast<std::size_t>(key));
        restarted.run_frame(keys);
        EXPECT_EQ(get_control_current(restarted, Control::up), drives) << key;
    }
}

TEST_F(ControlsScreen, TakingAnotherRowsKeySwapsThem) {
    open();
    down(4);
    EXPECT_EQ(selected_label(), "ATTACK");
    press_key_once('Z');
    press_key_once('X');  // b's key
    EXPECT_EQ(key_shown(4), "X");
    EXPECT_EQ(key_shown(5), "Z");
    press_key_once(rt::vk::escape);
    EXPECT_EQ(world.scene(), r_options);
    EXPECT_EQ(controls_file_text(),
              "87;32781;83;32782;65;32783;68;32784;88;32769;90;32770;67;32771;13;32777;");
}

TEST_F(ControlsScreen, FixedKeysAreRefusedAndTheCellGoesOnWaiting) {
    open();
    press_key_once('Z');
    for (int key : {rt::vk::shift, rt::vk::tab, rt::vk::left, rt::vk::enter, rt::vk::control, 162, 163}) {
        SCOPED_TRACE(key);
        std::size_t before = sounds().size();
        press_key_once(key);
        ASSERT_EQ(sounds().size(), before + 1);
        EXPECT_EQ(sounds().back(), "snd_enemy_hit.ogg");
        EXPECT_EQ(key_shown(0), "W");
    }
    press_key_once(rt::vk::escape);  // taken as the new key, shown by its number
    EXPECT_EQ(key_shown(0), "27");
    EXPECT_EQ(world.scene(), r_controls);
    press_key_once(rt::vk::escape);  // now it leaves, and saves
    EXPECT_EQ(world.scene(), r_options);
    EXPECT_EQ(controls_file_text(), "27;" + defaults.substr(3));
}

TEST_F(ControlsScreen, ResetShowsTheDefaultsButOnlyLeavingRebinds) {
    open();
    press_key_once('Z');
    press_key_once('K');
    down(8);
    EXPECT_EQ(selected_label(), "RESET");
    press_key_once('Z');
    EXPECT_EQ(sounds().back(), "snd_jester_get_hit.ogg");
    EXPECT_EQ(key_shown(0), "W");
    EXPECT_EQ(controls->entry(Control::up).keys[0], 'W');
    down(2);              // over BACK to the first row
    press_key_once('Z');  // bind K again
    press_key_once('K');
    EXPECT_EQ(controls->entry(Control::up).keys[0], 'W');
    press_key_once('X');  // leave with b
    EXPECT_EQ(controls->entry(Control::up).keys[0], 'K');
    EXPECT_EQ(world.scene(), r_options);
}

TEST_F(ControlsScreen, RowsWrapAround) {
    open();
    EXPECT_EQ(selected_label(), "  \u2191");
    press_key_once(rt::vk::up);
    EXPECT_EQ(selected_label(), "BACK");
    press_key_once(rt::vk::down);
    EXPECT_EQ(selected_label(), "  \u2191");
    down(7);
    EXPECT_EQ(selected_label(), "START");
}

TEST_F(ControlsScreen, AGamepadCellTakesTheLowestButtonOfTheFirstPad) {
    pad(0).connected = pad(1).connected = true;
    open();
    press_key_once(rt::vk::right);  // the gamepad column
    press_key_once('Z');
    hold_button(rt::gp::face1, 1);  // the second pad is not listened to
    run_frames(1);
    let_go_button(rt::gp::face1, 1);
    hold_button(rt::gp::face3);
    hold_button(rt::gp::face2);
    run_frames(1);
    let_go_button(rt::gp::face3);
    let_go_button(rt::gp::face2);
    run_frames(1);
    auto pictured = [&](int frame, double y) {
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::sprite && c.sprite.sprite == s_controller_xbox &&
                c.sprite.frame == frame && c.sprite.position == rt::Vec2{190, y})
                return true;
        return false;
    };
    EXPECT_TRUE(pictured(6, 37));       // face 2 on the first row
    EXPECT_TRUE(pictured(0, 37 + 80));  // d-pad up moved to b's row
    press_key_once(rt::vk::escape);
    // Up takes face 2, and b, which had it, takes d-pad up.
    EXPECT_EQ(controls_file_text(),
              "87;32770;83;32782;65;32783;68;32784;90;32769;88;32781;67;32771;13;32777;");
}

TEST_F(ControlsScreen, OnlyTheColumnsOnOfferCanBeChosen) {
    open();  // Windows without a pad: the keyboard column alone
    press_key_once(rt::vk::right);
    press_key_once('Z');
    press_key_once('K');
    EXPECT_EQ(key_shown(0), "K");

    pad(0).connected = true;
    globals.system = System::ps4;  // the gamepad column alone
    run_frames(1);
    press_key_once(rt::vk::left);
    press_key_once('Z');
    press_key_once('J');
    EXPECT_EQ(key_shown(0), "?");  // no keyboard column is drawn
    hold_button(rt::gp::pad_left);
    run_frames(1);
    press_key_once(rt::vk::escape);
    EXPECT_EQ(controls_file_text(), "75;32783;83;32782;65;32781;" +
                                        defaults.substr(std::string("87;32781;83;32782;65;32783;").size()));
}

TEST_F(ControlsScreen, BackFromAnotherDeviceLetsGoOfAWaitingCell) {
    pad().connected = true;
    open();
    press_key_once('Z');  // the keyboard column waits for a key...
    hold_button(rt::gp::face2);
    run_frames(1);  // ...and the pad's back button lets go of it
    let_go_button(rt::gp::face2);
    run_frames(1);
    EXPECT_EQ(world.scene(), r_controls);
    press_key_once(rt::vk::down);
    EXPECT_EQ(selected_label(), "  \u2193");

    press_key_once(rt::vk::right);
    press_key_once('Z');  // the pad's column waits for a button...
    press_key_once('X');  // ...and the keyboard's back lets go of it
    press_key_once(rt::vk::down);
    EXPECT_EQ(selected_label(), "  \u2190");
    press_key_once(rt::vk::escape);
    EXPECT_EQ(controls_file_text(), defaults);
}

TEST_F(ControlsScreen, TheTouchButtonsWorkTheScreen) {
    auto tap = [&](rt::Instance& b) {
        touch(1, b.x + 20, b.y + 20);
        run_frames(1);
        lift(1);
        run_frames(1);
    };
    open();
    auto* down_button = world.find<oButtonGameDown>();
    auto* choose = world.find<oButtonGameA>();
    auto* back = world.find<oButtonGameB>();
    ASSERT_TRUE(down_button && choose && back && world.find<oButtonGameUp>() &&
                world.find<oButtonGameLeft>() && world.find<oButtonGameRight>());
    for (rt::Instance* b : std::vector<rt::Instance*>{down_button, choose, back}) {
        bool in_margin = b->x + 80 <= 210 || b->x >= 750;
        EXPECT_TRUE(in_margin) << b->x;
    }
    tap(*down_button);
    EXPECT_EQ(selected_label(), "  \u2193");
    tap(*choose);  // waiting for a key that a touch screen cannot give...
    tap(*back);    // ...so the back button lets go of the cell
    tap(*down_button);
    EXPECT_EQ(selected_label(), "  \u2190");
    tap(*back);
    EXPECT_EQ(world.scene(), r_options);
    EXPECT_EQ(controls_file_text(), defaults);
}

}  // namespace
}  // namespace hk
