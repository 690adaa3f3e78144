#pragma once
// A world with the game-wide variables and the stand-in devices, stepped frame by frame.

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "foundation/globals.hpp"
#include "runtime/world.hpp"

namespace hk::testing {

/// A sprite table with one 16×16 sprite of 20 frames, for tests that need no real pictures.
inline const rt::SpriteTable& plain_sprites() {
    static const std::array<rt::SpriteDef, 1> defs{{{"s_plain", 16, 16, 0, 0, {0, 0, 15, 15}, 20, 0}}};
    static const std::array<rt::Frame, 20> frames{};
    static const std::array<std::string_view, 1> pages{"Graphics/atlas0.png"};
    static const std::array<bool, 1> on_demand{false};
    static const rt::SpriteTable table{defs, frames, pages, on_demand};
    return table;
}

class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(const rt::SpriteTable& sprites = plain_sprites()) : world(sprites, fakes.devices()) {
        fakes.world = &world;
        world.set_context(&globals);
    }

    void run_frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.run_frame(input);
            input.next_frame();
        }
    }
    /// Runs frames until the condition holds; false when it has not after `limit` frames.
    template <typename Condition>
    bool run_until(Condition done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            run_frames(1);
        }
        return done();
    }
    void tap_key(int key) {
        input.keys.press(static_cast<std::size_t>(key));
        run_frames(1);
        input.keys.release(static_cast<std::size_t>(key));
        run_frames(1);
    }

    FakeDevices fakes;
    Globals globals;
    rt::World world;
    rt::InputSnapshot input;
};

}  // namespace hk::testing
