/*
 * Lets a painter record into a plain list of draw commands and reads the list back, so text layout
 * is checked without any device. The fixture's font counts 8 pixels a character and 12 a line, and
 * the expected positions follow from those figures. A separate test takes UTF-8 through decoding
 * and encoding.
 */
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "runtime/utf8.hpp"

namespace rt::testing {
namespace {

struct PainterTest : ::testing::Test {
    // Keep this order: the painter is built on the list, and the font comes from the painter.
    DrawList list;
    Painter painter{list, tiny_sprites()};
    Font font = painter.add_font(SpriteFont{s_block, {}, -1, 8, 12});
    void SetUp() override { painter.font = font; }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& c : list.commands)
            if (c.kind == DrawKind::text) out.push_back(c.text.text);
        return out;
    }
};

TEST_F(PainterTest, LinesBreakAtNewlinesAndAlignAroundTheirPoint) {
    painter.halign = HAlign::centre;
    painter.text(100, 10, "AB\nABCD");
    ASSERT_EQ(list.commands.size(), 2u);
    // "AB" is 16 wide and starts at 100 - 8 = 92; "ABCD" is 32 wide and starts at 100 - 16 = 84,
    // one line of 12 lower.
    EXPECT_EQ(list.commands[0].text.position, (Vec2{92, 10}));
    EXPECT_EQ(list.commands[1].text.position, (Vec2{84, 22}));
    // The alignment stays for the next call.
    painter.text(100, 50, "AB");
    EXPECT_EQ(list.commands[2].text.position.x, 92);
}

TEST_F(PainterTest, WrappingBreaksAtSpacesAndBetweenEastAsianCharacters) {
    // "ONE TWO" takes 56 of the 64 pixels; with "THREE" it would need 104.
    EXPECT_EQ(painter.wrap("ONE TWO THREE", 64), (std::vector<std::string>{"ONE TWO", "THREE"}));
    EXPECT_EQ(painter.wrap("ABCDEFGHIJ", 32), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
    EXPECT_EQ(painter.wrap("城堡的钥匙", 16), (std::vector<std::string>{"城堡", "的钥", "匙"}));
    // The line step of 8 given here takes the place of the font's 12.
    painter.text_ext(0, 0, "ONE TWO THREE", 8, 64);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ONE TWO", "THREE"}));
    EXPECT_EQ(list.commands[1].text.position.y, 8);
}

TEST_F(PainterTest, ANewFramesCommandsShowNothingOfTheLastFrames) {
    painter.text(0, 0, "OLD");
    painter.sprite_part(s_block, 0, 1, 1, 2, 2, 5, 5, white, 1);
    list.clear();
    EXPECT_TRUE(list.commands.empty());
    painter.sprite(s_block, 0, 3, 4);  // over the old text
    painter.sprite(s_block, 0, 6, 7);  // over the old part of a sprite
    ASSERT_EQ(list.commands.size(), 2u);
    const DrawCommand& first = list.commands[0];
    EXPECT_EQ(first.kind, DrawKind::sprite);
    EXPECT_EQ(first.sprite.position, (Vec2{3, 4}));
    EXPECT_EQ(first.text.text, "");
    EXPECT_EQ(first.text.position, (Vec2{0, 0}));
    EXPECT_EQ(list.commands[1].sprite.part_width, 0);
    EXPECT_EQ(std::vector<DrawCommand>(list.commands).size(), 2u);
}

TEST(Utf8, MalformedBytesReadAsReplacementsAndGoodOnesRoundTrip) {
    std::string good = "Ř Ω 城 😀";
    EXPECT_EQ(utf8_encode(utf8_decode(good)), good);
    // C3 opens a two-byte sequence that the string ends before completing, which reads as one
    // U+FFFD.
    std::u32string bad = utf8_decode(std::string("A\xC3", 2));
    EXPECT_EQ(bad, (std::u32string{U'A', 0xFFFD}));
    EXPECT_EQ(utf8_decode(std::string("\xE2\x28\xA1", 3)).front(), 0xFFFDu);
}

}  // namespace
}  // namespace rt::testing
