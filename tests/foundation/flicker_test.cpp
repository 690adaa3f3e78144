/*
 * Checks sprite drawing that cuts a sprite into 8×8 cells and hides some of them at random where
 * too many objects share a horizontal band. The counting functions fill globals.block_counter, one
 * entry per 8-pixel band, and flicker_draw goes by those numbers when a frame is drawn. The
 * counters stay as they are between counts, so a test counts again after adding objects. Results
 * are read from the world's draw list after each frame.
 */
#include <gtest/gtest.h>

#include "foundation/video.hpp"
#include "game_fixture.hpp"

namespace hk {
namespace {

class o_walker : public Kind<o_walker, Object> {
  public:
    void on_create() override {
        sprite = rt::Sprite{0};
        // Keeps the animation still, so a frame set by a test is the one drawn.
        image_speed = 0;
    }
    void draw(rt::Painter& painter) override { flicker_draw(*this, painter); }
};
// Draws nothing, so every sprite in the draw list comes from a walker. It is there to be counted
// and taken out again.
class o_ice : public Kind<o_ice, Object> {
  public:
    void on_create() override { sprite = rt::Sprite{0}; }
    void draw(rt::Painter&) override {}
};

class Flicker : public testing::GameFixture {
  protected:
    void count() {
        // Counting adds to what is there, so the counters start from zero. The ice is added and
        // then subtracted, and must leave no trace.
        flicker_reset(globals);
        flicker_count<o_walker>(world);
        flicker_count<o_ice>(world);
        flicker_uncount<o_ice>(world);
    }
    std::vector<rt::DrawSprite> sprites_drawn() {
        std::vector<rt::DrawSprite> out;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::sprite) out.push_back(c.sprite);
        return out;
    }
    /// How many cells of a 16×16 walker at (x, y) show, each frame, over `frames` frames.
    std::vector<int> cells_shown(int frames) {
        std::vector<int> shown;
        for (int f = 0; f < frames; ++f) {
            run_frames(1);
            shown.push_back(static_cast<int>(sprites_drawn().size()));
        }
        return shown;
    }
};

TEST_F(Flicker, EightOnARowFlickerAndSevenDoNot) {
    // A walker at y 64 has cell rows at 64 and 72, which are bands 8 and 9.
    for (int i = 0; i < 7; ++i) world.create<o_walker>(16.0 * i, 64);
    world.create<o_ice>(0, 64);
    count();
    EXPECT_EQ(globals.block_counter[8], 7);
    EXPECT_EQ(globals.block_counter[9], 7);
    EXPECT_EQ(globals.block_counter[7], 0);
    for (int shown : cells_shown(20)) EXPECT_EQ(shown, 7 * 4);

    world.create<o_walker>(200, 64);
    // The counters still hold seven until they are filled again, and the eighth walker is what
    // starts the flicker.
    count();
    EXPECT_EQ(globals.block_counter[8], 8);
    EXPECT_EQ(globals.block_counter[9], 8);
    int total = 0;
    std::vector<int> shown = cells_shown(100);
    for (int s : shown) total += s;
    // 32 cells, each shown with probability one half.
    EXPECT_NEAR(total / 100.0, 16, 2);
    // At least one frame must hide something, which the average alone does not show.
    EXPECT_LT(*std::min_element(shown.begin(), shown.end()), 32);
}

TEST_F(Flicker, CellsAreDrawnUnscaledFromTheirPartOfTheFrame) {
    o_walker& w = world.create<o_walker>(40, 100);
    w.image_xscale = 2;
    w.image_angle = 90;
    w.image_index = 3.7;
    w.image_alpha = 0.5;
    // No bands were counted, so all four cells show.
    run_frames(1);
    std::vector<rt::DrawSprite> cells = sprites_drawn();
    ASSERT_EQ(cells.size(), 4u);
    // The last cell is the lower right one, 8 pixels in from (40, 100) both ways, despite the
    // scale of 2 and the quarter turn. Frame 3.7 is cut down to 3, and alpha is kept.
    EXPECT_EQ(cells[3].position, (rt::Vec2{48, 108}));
    EXPECT_EQ(cells[3].part_left, 8);
    EXPECT_EQ(cells[3].part_top, 8);
    EXPECT_EQ(cells[3].part_width, 8);
    for (const rt::DrawSprite& c : cells) {
        EXPECT_EQ(c.xscale, 1);
        EXPECT_EQ(c.angle, 0);
        EXPECT_EQ(c.frame, 3);
        EXPECT_EQ(c.alpha, 0.5);
    }
}

TEST_F(Flicker, TheViewsEdgesCutTheDrawing) {
    struct Case {
        double y;
        std::size_t cells;
    };
    // At -8 the whole sprite is skipped, at -7 both cell rows are drawn, at 216 the lower row
    // falls on 224 and is dropped, and at 224 nothing is left.
    for (auto [y, cells] : {Case{-8, 0}, Case{-7, 4}, Case{216, 2}, Case{224, 0}}) {
        SCOPED_TRACE(y);
        o_walker& w = world.create<o_walker>(0, y);
        run_frames(1);
        EXPECT_EQ(sprites_drawn().size(), cells);
        // Removed so that the next case counts its own cells alone.
        w.destroy();
    }
}

TEST_F(Flicker, BandsOutsideTheViewCountAtItsEdges) {
    world.create<o_walker>(0, -20);  // bands -3 and -2
    world.create<o_walker>(0, 220);  // bands 27 and 28
    count();
    EXPECT_EQ(globals.block_counter[0], 2);
    EXPECT_EQ(globals.block_counter[27], 2);
    // Single bands are clamped like whole objects: 40 lands on 27 and raises it to 3, -3 lands on
    // 0 and lowers it to 1.
    flicker_add_block(globals, 40);
    flicker_subtract_block(globals, -3);
    EXPECT_EQ(globals.block_counter[27], 3);
    EXPECT_EQ(globals.block_counter[0], 1);
}

TEST_F(Flicker, OffDrawsEverySpriteWholeWhateverTheCounters) {
    // Far above the eight that start the flicker, to show that the setting overrides the counters.
    globals.block_counter.fill(50);
    globals.settings.flicker = 0;
    o_walker& w = world.create<o_walker>(10, 20);
    w.image_xscale = 2;
    run_frames(1);
    std::vector<rt::DrawSprite> drawn = sprites_drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // A part width of 0 marks a sprite drawn whole, and here the object's own scale is kept.
    EXPECT_EQ(drawn[0].part_width, 0);
    EXPECT_EQ(drawn[0].xscale, 2);
    EXPECT_EQ(drawn[0].position, (rt::Vec2{10, 20}));
}

}  // namespace
}  // namespace hk
