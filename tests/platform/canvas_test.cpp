// The processor's drawing: how pixels mix, how pictures are placed, and the port's filter.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/canvas.hpp"

using namespace platform;

namespace {

constexpr std::uint32_t clear_pixel = 0, red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff,
                        grey = 0xff808080;

/// A canvas of one colour.
Canvas filled(int w, int h, std::uint32_t pixel) {
    Canvas c(w, h);
    platform::clear(c.rows(), pixel);
    return c;
}

/// A picture whose every pixel differs: red counts columns, green rows.
Canvas numbered(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.row(y)[x] = argb(255, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0);
    return c;
}

std::uint32_t at(Canvas& c, int x, int y) {
    return c.row(y)[x];
}

}  // namespace

TEST(Canvas, PixelsMixByModeTintAndAlpha) {
    struct Case {
        const char* what;
        std::uint32_t under, drawn;
        Tint tint;
        Mix mix;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"opaque over", blue, red, {}, Mix::blend, red},
        {"clear leaves it", blue, 0x00ff0000, {}, Mix::blend, blue},
        {"half over", 0xff000000, 0x80ffffff, {}, Mix::blend, 0xff808080},
        {"faded by the tint", 0xff000000, 0xffffffff, {255, 255, 255, 128}, Mix::blend, 0xff808080},
        {"coloured by the tint", 0xff000000, 0xffffffff, {255, 0, 0, 255}, Mix::blend, red},
        {"over a clear pixel, weighed by its alpha", clear_pixel, 0x80ff0000, {}, Mix::blend, 0x80800000},
        {"added", grey, 0xff404040, {}, Mix::add, 0xffc0c0c0},
        {"added, saturating", grey, 0xffc0c0c0, {}, Mix::add, 0xffffffff},
        {"added at half", 0xff000000, 0xffffffff, {255, 255, 255, 128}, Mix::add, 0xff808080},
        {"subtracted", grey, 0xff203040, {}, Mix::subtract, 0xff605040},
        {"subtracted to black", 0xff102030, 0xffffffff, {}, Mix::subtract, 0xff000000},
        {"copied, alpha and all", blue, 0x40ff0000, {}, Mix::copy, 0x40ff0000},
    };
    for (const Case& c : cases) {
        Canvas target = filled(2, 1, c.under), source = filled(2, 1, c.drawn);
        draw_picture(target.rows(), source.rows(), {0, 0, 2, 1}, {.width = 2, .height = 1}, c.tint, c.mix);
        EXPECT_EQ(at(target, 0, 0), c.expected) << c.what;
        EXPECT_EQ(at(target, 1, 0), c.expected) << c.what;
        // The same through a stretched and a turned placement, which take other loops.
        Canvas stretched = filled(4, 2, c.under), turned = filled(2, 2, c.under);
        draw_picture(stretched.rows(), source.rows(), {0, 0, 1, 1}, {.width = 4, .height = 2}, c.tint, c.mix);
        draw_picture(turned.rows(), source.rows(), {0, 0, 1, 1},
                     {.width = 2, .height = 2, .angle = 90, .pivot_x = 1, .pivot_y = 1}, c.tint, c.mix);
        EXPECT_EQ(at(stretched, 3, 1), c.expected) << c.what;
        EXPECT_EQ(at(turned, 0, 0), c.expected) << c.what;
    }
}

TEST(Canvas, PicturesMirrorTurnAndStretchPixelForPixel) {
    Canvas source = numbered(3, 2);
    auto pixel = [](int x, int y) {
        return argb(255, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0);
    };

    Canvas mirrored = filled(3, 2, 0);
    draw_picture(mirrored.rows(), source.rows(), {0, 0, 3, 2}, {.width = 3, .height = 2, .mirror_x = true},
                 {}, Mix::blend);
    EXPECT_EQ(at(mirrored, 0, 0), pixel(2, 0));
    EXPECT_EQ(at(mirrored, 2, 1), pixel(0, 1));

    // A quarter turn clockwise about the corner at (0, 0), the box moved to (2, 0): the source's
    // left column becomes the top row, read from the bottom up.
    Canvas turned = filled(2, 3, 0);
    Area touched = draw_picture(turned.rows(), source.rows(), {0, 0, 3, 2},
                                {.x = 2, .y = 0, .width = 3, .height = 2, .angle = 90}, {}, Mix::blend);
    EXPECT_EQ(at(turned, 1, 0), pixel(0, 0));
    EXPECT_EQ(at(turned, 0, 0), pixel(0, 1));
    EXPECT_EQ(at(turned, 1, 2), pixel(2, 0));
    EXPECT_EQ(at(turned, 0, 2), pixel(2, 1));
    EXPECT_EQ(touched.x, 0);
    EXPECT_EQ(touched.width, 2);
    EXPECT_EQ(touched.height, 3);

    // A half turn about the middle is both mirrorings.
    Canvas half = filled(3, 2, 0);
    draw_picture(half.rows(), source.rows(), {0, 0, 3, 2},
                 {.width = 3, .height = 2, .angle = 180, .pivot_x = 1.5, .pivot_y = 1}, {}, Mix::blend);
    EXPECT_EQ(at(half, 0, 0), pixel(2, 1));
    EXPECT_EQ(at(half, 2, 1), pixel(0, 0));

    // Twice as large: each source pixel a 2x2 block.
    Canvas large = filled(6, 4, 0);
    draw_picture(large.rows(), source.rows(), {0, 0, 3, 2}, {.width = 6, .height = 4}, {}, Mix::blend);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(at(large, x, y), pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(Canvas, StretchingPicksTheSamePixelsAcrossAsDownAndMirrorsExactly) {
    // At 1.5 times some source pixels are doubled; columns and rows double the same ones, and the
    // mirrored picture is the plain one read backwards.
    Canvas source = numbered(16, 16), plain = filled(24, 24, 0), mirrored = filled(24, 24, 0);
    draw_picture(plain.rows(), source.rows(), {0, 0, 16, 16}, {.width = 24, .height = 24}, {}, Mix::blend);
    draw_picture(mirrored.rows(), source.rows(), {0, 0, 16, 16},
                 {.width = 24, .height = 24, .mirror_x = true}, {}, Mix::blend);
    for (int n = 0; n < 24; ++n) {
        EXPECT_EQ(at(plain, n, 0) >> 16 & 0xff, at(plain, 0, n) >> 8 & 0xff) << n;
        EXPECT_EQ(at(mirrored, 23 - n, 5), at(plain, n, 5)) << n;
    }
    // Clipped on the left, the columns drawn are still those of the whole row.
    Canvas clipped = filled(24, 1, 0);
    draw_picture(clipped.rows(), source.rows(), {0, 0, 16, 1}, {.x = -7, .width = 24, .height = 1}, {},
                 Mix::blend);
    for (int x = 0; x < 17; ++x) EXPECT_EQ(at(clipped, x, 0), at(plain, x + 7, 0)) << x;
}

TEST(Canvas, PixelArtBlendsAsEachPixelAloneWouldPlainMirroredAndClipped) {
    // Runs of opaque and clear pixels with see-through ones among them, over a background that
    // differs everywhere: drawn whole, every pixel must come out as it does drawn one column at a
    // time.
    Canvas source(13, 3);
    const std::uint32_t alphas[] = {255, 255, 0, 255, 0, 0, 128, 255, 255, 255, 255, 0, 40};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
            source.row(y)[x] = argb(alphas[(x + 5 * y) % 13], static_cast<std::uint8_t>(20 * x),
                                    static_cast<std::uint8_t>(90 * y), 200);
    for (bool mirror : {false, true})
        for (double left : {0.0, -3.0, 5.0}) {
            Canvas whole = numbered(16, 3), by_column = numbered(16, 3);
            draw_picture(whole.rows(), source.rows(), {0, 0, 13, 3},
                         {.x = left, .width = 13, .height = 3, .mirror_x = mirror}, {}, Mix::blend);
            for (int c = 0; c < 13; ++c)
                draw_picture(by_column.rows(), source.rows(), {mirror ? 12 - c : c, 0, 1, 3},
                             {.x = left + c, .width = 1, .height = 3}, {}, Mix::blend);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 16; ++x)
                    EXPECT_EQ(at(whole, x, y), at(by_column, x, y))
                        << "mirror " << mirror << " from " << left << " at " << x << "," << y;
        }
}

TEST(Canvas, FarAwayAndFaultyDrawingsDrawNothingAndEndAtOnce) {
    Canvas target = filled(16, 16, 0), source = filled(4, 4, red);
    // A line whose ends lie two billion pixels apart is walked only where it crosses the target.
    Area touched = draw_line(target.rows(), -2e9, 5, 2e9, 5, {255, 255, 255, 255}, Mix::blend);
    EXPECT_EQ(touched.width, 16);
    EXPECT_EQ(at(target, 0, 5), 0xffffffff);
    EXPECT_EQ(at(target, 15, 5), 0xffffffff);
    EXPECT_EQ(at(target, 7, 6), clear_pixel);
    // A picture stretched past any size, or placed at no number, and an area out of its picture.
    EXPECT_EQ(draw_picture(target.rows(), source.rows(), {0, 0, 4, 4}, {.x = 1e300, .width = 4, .height = 4},
                           {}, Mix::blend)
                  .width,
              0);
    EXPECT_EQ(draw_picture(target.rows(), source.rows(), {0, 0, 4, 4},
                           {.x = std::nan(""), .width = 4, .height = 4}, {}, Mix::blend)
                  .x,
              0);
    EXPECT_EQ(
        draw_picture(target.rows(), source.rows(), {2, 0, 4, 1}, {.width = 4, .height = 1}, {}, Mix::blend)
            .width,
        0);
    touched = draw_picture(target.rows(), source.rows(), {0, 0, 4, 4},
                           {.x = -1e8, .width = 1e9, .height = 16}, {}, Mix::blend);
    EXPECT_EQ(touched.width, 16);
    EXPECT_EQ(at(target, 3, 3), red);
}

TEST(Canvas, DrawingStopsAtTheEdgesAndTellsWhereItDrew) {
    Canvas target = filled(4, 4, 0), source = filled(3, 3, red);
    // Hanging over the top-left corner by a fraction: the corner snaps down to (-2, -2).
    Area touched = draw_picture(target.rows(), source.rows(), {0, 0, 3, 3},
                                {.x = -1.5, .y = -1.5, .width = 3, .height = 3}, {}, Mix::blend);
    EXPECT_EQ(touched.x, 0);
    EXPECT_EQ(touched.y, 0);
    EXPECT_EQ(touched.width, 1);
    EXPECT_EQ(touched.height, 1);
    EXPECT_EQ(at(target, 0, 0), red);
    EXPECT_EQ(at(target, 1, 0), clear_pixel);
    // Wholly outside: nothing drawn, an empty box.
    touched = draw_picture(target.rows(), source.rows(), {0, 0, 3, 3},
                           {.x = 9, .y = 1, .width = 3, .height = 3}, {}, Mix::blend);
    EXPECT_EQ(touched.width, 0);
    // A box and a line clipped to the target.
    touched = fill_box(target.rows(), {2, 2, 10, 10}, {0, 255, 0, 255}, Mix::blend);
    EXPECT_EQ(touched.width, 2);
    EXPECT_EQ(at(target, 3, 3), green);
    draw_line(target.rows(), -5, 3, 1, 3, {0, 0, 255, 255}, Mix::blend);
    EXPECT_EQ(at(target, 0, 3), blue);
    EXPECT_EQ(at(target, 1, 3), blue);
    EXPECT_EQ(at(target, 2, 3), green);
}

TEST(Canvas, OutlinesAndQuadsCoverTheirPixelsOnce) {
    Canvas target = filled(5, 4, 0xff000000);
    // A see-through outline: every edge pixel mixed once, corners too, the inside untouched.
    outline_box(target.rows(), {0, 0, 5, 4}, {255, 255, 255, 128}, Mix::blend);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(target, x, 0), 0xff808080);
    EXPECT_EQ(at(target, 0, 3), 0xff808080);
    EXPECT_EQ(at(target, 4, 2), 0xff808080);
    EXPECT_EQ(at(target, 2, 1), 0xff000000);

    Canvas quad = filled(6, 6, 0);
    const double corners[4][2] = {{1, 1}, {5, 1}, {5, 3}, {1, 3}};
    fill_quad(quad.rows(), corners, {255, 0, 0, 255}, Mix::blend);
    EXPECT_EQ(at(quad, 1, 1), red);
    EXPECT_EQ(at(quad, 4, 2), red);
    EXPECT_EQ(at(quad, 0, 1), clear_pixel);
    EXPECT_EQ(at(quad, 1, 3), clear_pixel);
}

TEST(PortFilter, EnlargesIntoEvenBlocksWithSoftSeams) {
    // A 4x2 picture into a 9x6 box: threefold it is 12x6, so columns shrink by 3/4 and rows stay.
    Canvas source = numbered(4, 2);
    for (int x = 0; x < 4; ++x) source.row(0)[x] = argb(255, static_cast<std::uint8_t>(x * 80), 0, 0);
    Canvas target = filled(11, 6, 0xff000000);
    PortFilter filter(4, 2, 3, {1, 0, 9, 6});
    filter.apply(source.rows(), target.rows());
    EXPECT_EQ(at(target, 0, 0), 0xff000000);  // outside the box
    // The reference: the threefold picture sampled linearly at each box pixel's centre.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            double u = std::clamp((x + 0.5) * 12 / 9 - 0.5, 0.0, 11.0);
            int near = static_cast<int>(u), far = std::min(near + 1, 11);
            double f = u - near;
            auto red_at = [&](int column) { return double(source.row(y / 3)[column / 3] >> 16 & 0xff); };
            double expected = red_at(near) * (1 - f) + red_at(far) * f;
            EXPECT_NEAR(double(at(target, x + 1, y) >> 16 & 0xff), expected, 1.0) << x << "," << y;
        }
}

TEST(PortFilter, RefiltersOnlyTheRowsAskedForAndGetsThemRight) {
    Canvas source = numbered(256, 224);
    Canvas whole = filled(540, 540, 0), part = filled(540, 540, 0);
    PortFilter filter(256, 224, 3, {0, 0, 540, 540});
    filter.apply(source.rows(), part.rows());
    // One source row changes; only the box rows that show it are filtered again.
    for (int x = 0; x < 256; ++x) source.row(100)[x] = blue;
    std::vector<std::uint8_t> changed(224, 0), stale(540, 0);
    changed[100] = 1;
    stale[3] = 1;  // and one box row that something was drawn over
    part.row(3)[7] = red;
    part.row(400)[7] = red;  // a row nobody asks for keeps what it had
    filter.apply(source.rows(), part.rows(), changed, stale);
    filter.apply(source.rows(), whole.rows());
    int differing_rows = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 540; ++x)
            if (at(whole, x, y) != at(part, x, y)) {
                ++differing_rows;
                EXPECT_EQ(y, 400);
                break;
            }
    EXPECT_EQ(differing_rows, 1);
    EXPECT_EQ(at(whole, 270, 241), blue);  // row 100 of 224 shows at about 100 x 540 / 224
}
