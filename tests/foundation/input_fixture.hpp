#pragma once
// A game world with the controls object, and hands to press keys, gamepad buttons and fingers.

#include <memory>
#include <string>
#include <vector>

#include "../support/game_fixture.hpp"
#include "assets/sprites.hpp"
#include "foundation/controls.hpp"

namespace hk::testing {

class InputFixture : public GameFixture {
  protected:
    InputFixture() : GameFixture(sprite_table()) {}

    o_controls& make_controls() { return world.create<o_controls>(0, 0); }

    /// The program started again on the same save area, with its own controls.
    struct Restarted {
        FakeDevices fakes;
        Globals globals;
        std::unique_ptr<rt::World> world;
    };
    std::unique_ptr<Restarted> restart() {
        auto next = std::make_unique<Restarted>();
        next->fakes.files.save_area = fakes.files.save_area;
        next->world = std::make_unique<rt::World>(sprite_table(), next->fakes.devices());
        next->fakes.world = next->world.get();
        next->world->set_context(&next->globals);
        next->world->create<o_controls>(0, 0);
        return next;
    }

    void hold_key(int key) { input.keys.press(static_cast<std::size_t>(key)); }
    void let_go_key(int key) { input.keys.release(static_cast<std::size_t>(key)); }
    /// Presses a key for one frame, as the platform reports it, and lets go before the next.
    void press_key_once(int key) {
        input.keys.press(static_cast<std::size_t>(key));
        input.last_key = key;
        run_frames(1);
        let_go_key(key);
        run_frames(1);
    }

    rt::Gamepad& pad(int slot = 0) { return input.gamepads[static_cast<std::size_t>(slot)]; }
    void hold_button(int code, int slot = 0) { pad(slot).buttons.press(rt::Gamepad::index(code)); }
    void let_go_button(int code, int slot = 0) { pad(slot).buttons.release(rt::Gamepad::index(code)); }

    void touch(int finger, double x, double y) {
        rt::Pointer& p = input.pointers[static_cast<std::size_t>(finger)];
        p.x = x, p.y = y;
        if (!p.held) p.pressed = true;
        p.held = true;
    }
    void slide(int finger, double x, double y) {
        rt::Pointer& p = input.pointers[static_cast<std::size_t>(finger)];
        p.x = x, p.y = y;
    }
    void lift(int finger) {
        rt::Pointer& p = input.pointers[static_cast<std::size_t>(finger)];
        if (p.held) p.released = true;
        p.held = false;
    }

    bool held(Control c) { return get_control_current(world, c); }
    bool pressed(Control c) { return get_control_pressed(world, c); }
    bool released(Control c) { return get_control_released(world, c); }

    /// The texts on screen this frame.
    std::vector<rt::DrawText> texts() const {
        std::vector<rt::DrawText> out;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text) out.push_back(c.text);
        return out;
    }
};

}  // namespace hk::testing
