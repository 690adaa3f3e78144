#pragma once
// Sprites as the asset compiler describes them. The compiler writes one table of these and a
// constant for each sprite (`s_hero`, `s_wall`, ...) in the generated header "assets/sprites.hpp".

#include <cstdint>
#include <span>
#include <string_view>

namespace rt {

/// A sprite's name as a typed constant; the default one is "no sprite".
struct Sprite {
    std::int16_t id = -1;
    constexpr bool valid() const { return id >= 0; }
    constexpr bool operator==(const Sprite&) const = default;
};
inline constexpr Sprite no_sprite{};

/// A box in pixels relative to the sprite's top-left corner, both edges inclusive.
struct PixelBox {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

/// Where one frame lies: on an atlas page (`page` indexes SpriteTable::pages), or, for a large
/// picture, at (x, y) of its own file.
struct Frame {
    std::uint16_t page = 0;
    std::uint16_t x = 0, y = 0;
};

struct SpriteDef {
    std::string_view name;
    std::int16_t width = 0, height = 0;
    std::int16_t xorigin = 0, yorigin = 0;
    PixelBox box;
    std::int16_t frame_count = 0;
    std::int32_t first_frame = 0;  // index of frame 0 in SpriteTable::frames
};

/// Everything the compiler packed. Pages are image files relative to the game folder
/// ("Graphics/atlas0.png"); a page that holds one large picture is loaded only when it is drawn.
struct SpriteTable {
    std::span<const SpriteDef> sprites;
    std::span<const Frame> frames;
    std::span<const std::string_view> pages;
    std::span<const bool> page_on_demand;
};

}  // namespace rt
