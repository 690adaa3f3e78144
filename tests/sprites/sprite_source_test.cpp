// The sprite sources: mistakes are refused with their place, derivations give the right pixels,
// packing keeps frames apart and pictures keep their exact colours.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "output.hpp"
#include "picture.hpp"
#include "source.hpp"

namespace {

using sprites::Grid;
using sprites::Library;
using sprites::SourceError;

// Letters are case-sensitive: r and R are two different reds. The letters x and q are absent,
// which the mistakes test relies on, and "." needs no entry because it marks a transparent pixel.
sprites::Palette palette() {
    return sprites::parse_palette("0 14121f\nr a81024\nR fc3800\nu 1c3cbc\nw fcf8fc\n", "palette.txt");
}

// The errors carry the name "test.spr" given here. A mistake may surface while the text is added
// or while derivations are resolved, so callers expect the exception from either step.
std::vector<sprites::Sprite> compile(const std::string& text) {
    Library library(palette());
    library.add_source(text, "test.spr");
    return library.resolve();
}

// Cuts the flat cell string into rows of the grid's width and closes each with "/", so a 2x2 grid
// holding "ur.." reads "ur/../".
std::string rows(const Grid& g) {
    std::string out;
    for (int y = 0; y < g.height; ++y)
        out += g.cells.substr(static_cast<std::size_t>(y * g.width), g.width) + "/";
    return out;
}

TEST(SpriteSource, MistakesStopWithFileAndLine) {
    struct Case {
        const char* source;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"sprite a 2x2\nr.\nrx\n", 3, "\"x\" is not a palette letter"},
        {"sprite a 2x2\nr.\nrrr\n", 3, "3 wide"},
        {"sprite a 2x2\nr. ..\nr.\n", 3, "this row has 1 frames"},
        {"sprite a 2x2\nr.\n\nsprite b 2x2\nrr\nrr\n", 3, "has 1 rows"},
        {"sprite a 2x2\nr.\n", 3, "has 1 rows"},
        {"sprite a 2x2\nrr\nrr\nsprite a 2x2\nrr\nrr\n", 4, "already defined at test.spr:1"},
        {"sprite a 2x2 frames 2\nrr\nrr\n", 1, "should have 2 frames but has 1"},
        {"sprite a 2x2\nfrom b\n", 2, "no sprite is called \"b\""},
        {"sprite a 2x2\nrr\nrr\nfrom a 3\n", 4, "a has 1 frames, no frame 3"},
        {"sprite a 2x2\nfrom b\nsprite b 2x2\nfrom a\n", 2, "derived from itself"},
        {"sprite a 2x2\nrr\nrr\nsprite b 3x2\nfrom a\n", 5, "a is 2x2, b is 3x2"},
        {"sprite a 2x2\nrr\nrr\nfrom a spin\n", 4, "unknown derivation \"spin\""},
        {"sprite a 2x2\nrr\nrr\nfrom a recolour rq\n", 4, "\"rq\" is not a pair of palette letters"},
        {"sprite a 2x2 box 0 0 2 1\n", 1, "the box must lie inside"},
        {"sprite A 2x2\n", 1, "is not a sprite name"},
        {"sprite a 2x\n", 1, "is not a size"},
        {"sprite a 2x2 pivot 1 1\n", 1, "unknown setting \"pivot\""},
        {"rr\nrr\n", 1, "after its \"sprite\" line"},
        {"# nothing yet\nsprite a 2x2\n", 2, "a has no frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            compile(c.source);
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_EQ(error.file, "test.spr");
            EXPECT_EQ(error.line, c.line);
            // Only a part of the message is compared, so the wording around it may change freely.
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST(SpriteSource, DerivationsGiveTheirPixels) {
    const auto all = compile(R"(
sprite base 3x2 origin centre box 0 1 2 1   # two drawn frames
rR. uuu
r.. 0.w

sprite dot 1x1
w

sprite derived 3x2 frames 8
from base 0 mirror
from base 0 flip
from base 0 recolour rR Rr .u
from base 0 shift 1 1
from base 1 overlay dot 0 2 0
from base * overlay base * -1 0
from derived 0 shift -1 0     # own frames so far
)");
    ASSERT_EQ(all.size(), 3u);
    const auto& base = all[0];
    // The centre is rounded down: 3 wide gives 1, and 2 high gives 1.
    EXPECT_EQ(base.xorigin, 1);
    EXPECT_EQ(base.yorigin, 1);
    EXPECT_EQ(base.box.top, 1);
    // Seven "from" lines make eight frames, because "base *" stands for both frames of base and
    // yields one result for each.
    const auto& d = all[2].frames;
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(rows(d[0]), ".Rr/..r/");
    EXPECT_EQ(rows(d[1]), "r../rR./");
    // The recolour pairs apply to the original letters at once. One after the other, r would
    // become R and then r again, and "rR." could not turn into "Rru".
    EXPECT_EQ(rows(d[2]), "Rru/Ruu/");
    // Pixels pushed over the edge are lost and the space left behind is transparent: the top row
    // "rR." becomes the lower ".rR", and the old lower row is gone.
    EXPECT_EQ(rows(d[3]), ".../.rR/");
    EXPECT_EQ(rows(d[4]), "uuw/0.w/");
    // Transparent pixels of the overlay leave what lies below: "R.." over "rR." replaces only the
    // first letter and gives "RR.".
    EXPECT_EQ(rows(d[5]), "RR./r../");  // base 0 with itself moved one left
    EXPECT_EQ(rows(d[6]), "uuu/0ww/");  // base 1 with itself moved one left
    EXPECT_EQ(rows(d[7]), "Rr./.r./");
}

TEST(SpriteSource, ATurnIsAQuarterClockwise) {
    const auto all = compile("sprite a 2x2\nr.\nu.\nsprite b 2x2\nfrom a turn\nfrom a turn turn turn turn\n");
    // The left column, read from the bottom up, becomes the top row: r above u turns into "ur".
    // Four turns on one line add up to a full circle, hence the next check.
    EXPECT_EQ(rows(all[1].frames[0]), "ur/../");
    EXPECT_EQ(all[1].frames[1], all[0].frames[0]);
}

TEST(SpritePacking, FramesLieApartInsideTheirPages) {
    std::vector<sprites::Sprite> list;
    for (int i = 0; i < 40; ++i) {
        sprites::Sprite s;
        s.name = "s" + std::to_string(i);
        // Three widths and five heights give fifteen different sizes, from 16x16 to 48x80, so the
        // packer has to fit unequal frames together.
        s.width = 16 + (i % 3) * 16;
        s.height = 16 + (i % 5) * 16;
        s.frames.assign(static_cast<std::size_t>(20 + i), Grid(s.width, s.height));
        list.push_back(s);
    }
    sprites::Sprite big;
    big.name = "big";
    big.width = 256;
    big.height = 224;
    big.on_own_page = true;
    big.frames.assign(2, Grid(256, 224));
    list.push_back(big);

    const auto layout = sprites::pack(list);
    // Two pages at least for the atlas, and one more for the big sprite, which is last in the list
    // and therefore last in the layout.
    ASSERT_GE(layout.pages.size(), 3u);  // this much does not fit on one atlas page
    EXPECT_EQ(layout.pages.back(), "Graphics/big.png");
    EXPECT_TRUE(layout.on_demand.back());
    EXPECT_FALSE(layout.on_demand.front());
    // The two frames of the big sprite lie side by side, so the second starts one frame width to
    // the right.
    EXPECT_EQ(layout.frames.back()[1].x, 256);

    std::set<std::tuple<int, int, int>> taken;  // page, x, y of every pixel
    // The big sprite is left out by stopping one short of the list's end.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        for (const auto& at : layout.frames[i]) {
            ASSERT_LE(at.x + list[i].width, layout.page_width[static_cast<std::size_t>(at.page)]);
            ASSERT_LE(at.y + list[i].height, layout.page_height[static_cast<std::size_t>(at.page)]);
            // Only every eighth pixel each way is entered, four for a 16x16 frame. An insert that
            // finds its place taken means that two frames share it.
            for (int y = 0; y < list[i].height; y += 8)
                for (int x = 0; x < list[i].width; x += 8)
                    ASSERT_TRUE(taken.insert({at.page, at.x + x, at.y + y}).second) << list[i].name;
        }
}

TEST(Pictures, KeepPaletteColoursAndDitherBetweenThem) {
    // Left half pure red, right half halfway between red (a81024) and white (fcf8fc).
    sprites::Rgba image{8, 4, std::vector<unsigned char>(8 * 4 * 4, 255)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &image.pixels[static_cast<std::size_t>((y * 8 + x) * 4)];
            const bool mixed = x >= 4;
            // The mean of the two palette colours, channel by channel: (a8 + fc) / 2 = d2, (10 +
            // f8) / 2 = 84 and (24 + fc) / 2 = 90.
            p[0] = mixed ? 0xd2 : 0xa8;
            p[1] = mixed ? 0x84 : 0x10;
            p[2] = mixed ? 0x90 : 0x24;
            if (y == 3 && x == 0) p[3] = 100;  // mostly transparent
        }
    const Grid g = sprites::to_palette(image, palette());
    int reds = 0, whites = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const char c = g.at(x, y);
            if (x < 4) {
                EXPECT_EQ(c, (y == 3 && x == 0) ? '.' : 'r') << x << "," << y;
            } else {
                EXPECT_TRUE(c == 'r' || c == 'w') << c;
                (c == 'r' ? reds : whites) += 1;
            }
        }
    // The mixed half has 4x4 = 16 pixels, and a colour exactly halfway must be shared evenly
    // between its two neighbours.
    EXPECT_EQ(reds, 8);
    EXPECT_EQ(whites, 8);
    EXPECT_NE(g.at(4, 0), g.at(5, 0));  // a checker, not bands
}

}  // namespace
