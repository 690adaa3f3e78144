#pragma once
// A world with two made-up sprites and no devices, for stepping a few instances by hand.

#include <array>

#include "runtime/world.hpp"

namespace rt::testing {

inline constexpr Sprite s_block{0};  // 16×16, origin top left, full box
inline constexpr Sprite s_shot{1};   // 8×8, origin at its centre, box 2..5

inline const SpriteTable& tiny_sprites() {
    static const std::array<SpriteDef, 2> defs{{
        {"s_block", 16, 16, 0, 0, {0, 0, 15, 15}, 4, 0},
        {"s_shot", 8, 8, 4, 4, {2, 2, 5, 5}, 1, 4},
    }};
    static const std::array<Frame, 5> frames{};
    static const std::array<std::string_view, 1> pages{"Graphics/atlas0.png"};
    static const std::array<bool, 1> on_demand{false};
    static const SpriteTable table{defs, frames, pages, on_demand};
    return table;
}

struct TinyWorld {
    World world{tiny_sprites(), Devices{}};
    InputSnapshot input;
    void run_frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.run_frame(input);
            input.next_frame();
        }
    }
};

}  // namespace rt::testing
