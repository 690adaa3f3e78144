// The generated sprite table: consistent with itself, and with the sizes and origins that the
// game's drawing positions rely on.

#include <gtest/gtest.h>

#include <string>

#include "assets/sprites.hpp"

namespace {

TEST(SpriteTable, EveryFrameIsOnAPage) {
    const rt::SpriteTable& table = hk::sprite_table();
    ASSERT_EQ(static_cast<int>(table.sprites.size()), hk::sprite_count);
    ASSERT_EQ(table.pages.size(), table.page_on_demand.size());
    std::int32_t next = 0;
    for (const rt::SpriteDef& s : table.sprites) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_EQ(s.first_frame, next);
        EXPECT_GT(s.frame_count, 0);
        next += s.frame_count;
        EXPECT_LE(s.box.left, s.box.right);
        EXPECT_LT(s.box.right, s.width);
        EXPECT_LT(s.box.bottom, s.height);
        for (int f = 0; f < s.frame_count; ++f) {
            const rt::Frame& frame = table.frames[static_cast<std::size_t>(s.first_frame + f)];
            ASSERT_LT(frame.page, table.pages.size());
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(next), table.frames.size());
}

}  // namespace
