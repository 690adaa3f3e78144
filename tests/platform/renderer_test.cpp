#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "demo_folder.hpp"
#include "demo_program.hpp"
#include "platform/headless/headless.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t black = 0xff000000, red = 0xffff0000, blue = 0xff0000ff, white = 0xffffffff;

class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = make_demo_folder("hk_renderer_" + std::to_string(::getpid()));
        headless = std::make_unique<platform::HeadlessPlatform>(
            demo::sprites(), platform::Setup{.save_dir = folder / "save", .data_dir = folder});
        world = std::make_unique<rt::World>(demo::sprites(), headless->devices());
        program = demo::make(*world, {});
        program->start();
    }
    void TearDown() override {
        program.reset();
        world.reset();
        headless.reset();
        fs::remove_all(folder);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) headless->run_frame(*world, input);
    }
    platform::Picture shot() {
        fs::path file = folder / "shot.png";
        EXPECT_TRUE(headless->shot(*world, file));
        auto picture = platform::read_picture(file);
        EXPECT_TRUE(picture);
        return picture ? *picture : platform::Picture{};
    }

    fs::path folder;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<rt::World> world;
    std::unique_ptr<hk::Program> program;
    rt::InputSnapshot input;
};

}  // namespace

TEST_F(Screen, TheViewFillsItsPortWithSharpEvenPixels) {
    frames(1);
    platform::Picture p = shot();
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    // The hero's 16×16 sprite stands with its centre at (128, 112) of the 256×224 view, which
    // the port at (210, 0) shows 540 pixels wide and high.
    EXPECT_EQ(p.at(480, 280), red);
    EXPECT_EQ(p.at(466, 254), 0xffffff00);  // the yellow corner of the sprite
    EXPECT_EQ(p.at(300, 100), black);
    EXPECT_EQ(p.at(100, 300), black);  // outside the port
    // Each view pixel becomes a block of one colour: a row across the sprite's left edge goes
    // from black to red within two screen pixels, with nothing in between for longer.
    int first_red = -1, last_black = -1;
    for (int x = 440; x < 480; ++x) {
        if (p.at(x, 280) == black) last_black = x;
        if (p.at(x, 280) == red && first_red < 0) first_red = x;
    }
    EXPECT_LE(first_red - last_black, 2);
    // The view's outline of one view pixel shows as a line about 2.1 screen pixels wide.
    int outline = 0;
    for (int x = 205; x < 220; ++x) outline += (p.at(x, 300) & 0xff) > 0x80;
    EXPECT_GE(outline, 2);
    EXPECT_LE(outline, 3);
}

TEST_F(Screen, OverlayTextSpriteFontsAndSurfacesShowInFrameCoordinates) {
    frames(30);
    platform::Picture p = shot();
    // The surface was filled once, in the first frame, and keeps its colour.
    EXPECT_EQ(p.at(905, 25), blue);
    EXPECT_EQ(p.at(930, 50), blue);
    EXPECT_EQ(p.at(933, 25), black);
    // The sprite font's "B" glyphs: a white square with a black middle, one cell apart.
    EXPECT_EQ(p.at(37, 481), white);
    EXPECT_EQ(p.at(44, 488), black);
    EXPECT_EQ(p.at(53, 481), white);
    // TrueType text: lit pixels where the title is written, none below it.
    int lit = 0, stray = 0;
    for (int y = 20; y < 48; ++y)
        for (int x = 20; x < 200; ++x) lit += (p.at(x, y) & 0xff) > 0x80;
    for (int y = 130; y < 200; ++y)
        for (int x = 20; x < 200; ++x) stray += p.at(x, y) != black;
    EXPECT_GT(lit, 200);
    EXPECT_EQ(stray, 0);
}

TEST_F(Screen, TextIsMeasuredWithTheFontsItIsDrawnWith) {
    rt::Painter& painter = world->painter();
    painter.font = painter.add_font(rt::TrueTypeFont{0, 24, 28});
    int latin = painter.text_width("Harrowkeep");
    int chinese = painter.text_width("城堡城堡");
    EXPECT_GT(latin, 80);
    EXPECT_LT(latin, 160);
    EXPECT_NEAR(chinese, 4 * painter.text_width("城"), 4);  // full-width glyphs
    painter.font = painter.add_font(rt::TrueTypeFont{1, 13, 16});
    EXPECT_GT(painter.text_width("नमस्ते"), 20);
}
