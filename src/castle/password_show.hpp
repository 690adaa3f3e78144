#pragma once
// The code room's display: the run's progress code as thirteen runes in a ring on the floor.

#include <array>
#include <string>

#include "hero/families.hpp"
#include "runtime/sprite.hpp"

namespace hk {

class o_game;

/// Where the thirteen runes lie in the code room (their pictures' top-left corners): twelve
/// around an octagon, clockwise from right of the top doorway, and one in the centre.
inline constexpr std::array<rt::Vec2, 13> ritual_positions{{{112, 32},
                                                            {128, 48},
                                                            {144, 64},
                                                            {144, 112},
                                                            {128, 128},
                                                            {112, 144},
                                                            {64, 144},
                                                            {48, 128},
                                                            {32, 112},
                                                            {32, 64},
                                                            {48, 48},
                                                            {64, 32},
                                                            {88, 88}}};
/// The runes' pictures advance one frame every this many frames.
inline constexpr int rune_frame_time = 50;

/// The eight rune sprites in rune order.
std::array<rt::Sprite, 8> password_define_sprites();

/// The run's progress as the code's 39 digits, taken now.
std::string run_progress_digits(const o_game& game);

class o_password_show final : public Kind<o_password_show, o_justobjects> {
  public:
    std::array<rt::Sprite, 8> sprite{};
    std::array<rt::Vec2, 13> ritual = ritual_positions;
    std::string runes;  // 13 rune digits
    int counter = 0;

    void on_create() override;
    void draw(rt::Painter& painter) override;
};

}  // namespace hk
