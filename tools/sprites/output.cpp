/*
 * Arranges sprite frames on pages, paints those pages as PNG files and writes the C++ tables by
 * which the game finds each frame. The Layout made by pack ties these together: its frames are
 * indexed by sprite and then by frame, so the painting and the table writing must be given the
 * same sprite vector, in the same order, as pack was. Contact sheets need no layout of pages and
 * are drawn straight from the sprites with the same pixel helpers.
 */
#include "output.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace sprites {

// Atlas pages come first in the layout and the pages of single sprites after them. Only the order
// of placing is sorted; the result keeps the order of the input.
Layout pack(const std::vector<Sprite>& sprites) {
    Layout layout;
    layout.frames.resize(sprites.size());
    // Tallest first, onto shelves; a frame that fits nowhere opens a new page.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Sized for sprites on their own page too, since the last loop fills those slots by index.
        layout.frames[i].resize(sprites[i].frames.size());
        if (!sprites[i].on_own_page) order.push_back(i);
    }
    // The stable sort keeps sprites of equal height in input order, so the same input gives the
    // same atlas.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sprites[a].height > sprites[b].height; });
    // Page -1 means that none is open yet; if each sprite has its own page, no atlas page is made.
    int page = -1, shelf_y = 0, shelf_h = 0, x = 0;
    const auto new_page = [&] {
        ++page;
        layout.pages.push_back("Graphics/atlas" + std::to_string(page) + ".png");
        layout.on_demand.push_back(false);
        layout.page_width.push_back(atlas_size);
        layout.page_height.push_back(atlas_size);
        shelf_y = shelf_h = x = 0;
    };
    for (std::size_t i : order) {
        const Sprite& s = sprites[i];
        // With this check, a frame is sure to fit once it has a fresh shelf on a fresh page, so
        // the loop below needs no retry.
        if (s.width > atlas_size || s.height > atlas_size)
            throw SourceError(s.file, s.line, s.name + " is too large for an atlas page; make it a picture");
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            if (page < 0) new_page();
            // The width is tested before the height, because closing a shelf moves shelf_y. On a
            // page 100 wide, frames 40 wide go to x 0 and 40; the third would end at 120, so it
            // starts the next shelf at x 0.
            if (x + s.width > atlas_size) {
                shelf_y += shelf_h;
                shelf_h = x = 0;
            }
            // Heights never grow along the order, so the first frame of a shelf is its tallest,
            // and a page can only run out at the start of a shelf.
            if (shelf_y + s.height > atlas_size) new_page();
            layout.frames[i][f] = Placement{page, x, shelf_y};
            x += s.width;
            shelf_h = std::max(shelf_h, s.height);
        }
    }
    // Trim the last atlas page to what it holds.
    if (page >= 0) layout.page_height.back() = shelf_y + shelf_h;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        if (!s.on_own_page) continue;
        // The index is taken before the push, so it is that of the page about to be added. Its
        // frames lie side by side: frame 2 of a sprite 300 wide starts at x 600.
        const int own = static_cast<int>(layout.pages.size());
        layout.pages.push_back("Graphics/" + s.name + ".png");
        layout.on_demand.push_back(true);
        layout.page_width.push_back(s.width * static_cast<int>(s.frames.size()));
        layout.page_height.push_back(s.height);
        for (std::size_t f = 0; f < s.frames.size(); ++f)
            layout.frames[i][f] = Placement{own, s.width * static_cast<int>(f), 0};
    }
    return layout;
}

Rgba to_rgba(const Grid& grid, const Palette& palette) {
    // All bytes start at 0, so a '.' cell is left fully transparent; the other cells become fully
    // opaque.
    Rgba image{grid.width, grid.height, std::vector<unsigned char>(grid.cells.size() * 4, 0)};
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        const char c = grid.cells[i];
        if (c == '.') continue;
        const Colour& colour = palette.colours.at(c);
        image.pixels[i * 4] = colour.r;
        image.pixels[i * 4 + 1] = colour.g;
        image.pixels[i * 4 + 2] = colour.b;
        image.pixels[i * 4 + 3] = 255;
    }
    return image;
}

// Throws when the file can't be opened, encoded or closed. The folder must already exist.
void write_png(const std::string& path, const Rgba& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so
    // failures in the calls below also clean up and throw here. The null tests come first because
    // png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<std::size_t>(y * image.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may not reach the disk until the file is closed, so a full disk can show up
    // only here.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

namespace {

// Walks the enlarged target pixels and divides back to the source: at scale 2, x 0 and 1 read
// source column 0, and x 2 and 3 read column 1. Pixels outside the target are dropped, and
// transparent ones leave what lies beneath; there is no blending.
void blit(Rgba& to, const Rgba& from, int x0, int y0, int scale) {
    for (int y = 0; y < from.height * scale; ++y)
        for (int x = 0; x < from.width * scale; ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            const unsigned char* p =
                &from.pixels[static_cast<std::size_t>(((y / scale) * from.width + x / scale) * 4)];
            if (p[3] == 0) continue;
            std::copy(p, p + 4, &to.pixels[static_cast<std::size_t>((ty * to.width + tx) * 4)]);
        }
}

// The rectangle is clipped to the image, so it may lie partly or wholly outside.
void fill(Rgba& to, int x0, int y0, int w, int h, const unsigned char (&colour)[4]) {
    for (int y = std::max(0, y0); y < std::min(to.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(to.width, x0 + w); ++x)
            std::copy(colour, colour + 4, &to.pixels[static_cast<std::size_t>((y * to.width + x) * 4)]);
}

// A 3x5 font for the sheets' labels: each glyph is five rows of three bits.
const std::map<char, const char*>& label_font() {
    static const std::map<char, const char*> glyphs = {
        {'a', "010101111101101"}, {'b', "110101110101110"}, {'c', "011100100100011"},
        {'d', "110101101101110"}, {'e', "111100110100111"}, {'f', "111100110100100"},
        {'g', "011100101101011"}, {'h', "101101111101101"}, {'i', "111010010010111"},
        {'j', "001001001101010"}, {'k', "101101110101101"}, {'l', "100100100100111"},
        {'m', "101111111101101"}, {'n', "110101101101101"}, {'o', "010101101101010"},
        {'p', "110101110100100"}, {'q', "010101101110011"}, {'r', "110101110101101"},
        {'s', "011100010001110"}, {'t', "111010010010010"}, {'u', "101101101101111"},
        {'v', "101101101101010"}, {'w', "101101111111101"}, {'x', "101101010101101"},
        {'y', "101101010010010"}, {'z', "111001010100111"}, {'0', "111101101101111"},
        {'1', "010110010010111"}, {'2', "110001010100111"}, {'3', "110001010001110"},
        {'4', "101101111001001"}, {'5', "111100110001110"}, {'6', "011100111101111"},
        {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
        {'_', "000000000000111"}, {'-', "000000111000000"}, {'x', "101101010101101"},
        {' ', "000000000000000"}, {'.', "000000000000010"}, {':', "000010000010000"},
        {'(', "010100100100010"}, {')', "010001001001010"},
    };
    return glyphs;
}

// A glyph is 3 cells wide with 1 empty cell after it, so a character takes 4 cells of 2 pixels:
// "00" is 2 * 4 * 2 = 16 pixels wide, and a label is 10 high.
constexpr int label_scale = 2;
constexpr int label_height = 5 * label_scale;
int label_width(const std::string& text) {
    return static_cast<int>(text.size()) * 4 * label_scale;
}

void draw_label(Rgba& to, int x0, int y0, const std::string& text, const unsigned char (&colour)[4]) {
    const auto& font = label_font();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto it = font.find(text[i]);
        // A character without a glyph is drawn as a solid block, so it shows up instead of
        // vanishing.
        const char* bits = it == font.end() ? "111111111111111" : it->second;
        // The bits run row by row, so row 1, column 2 is bit 1 * 3 + 2 = 5.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (bits[row * 3 + col] == '1')
                    fill(to, x0 + (static_cast<int>(i) * 4 + col) * label_scale, y0 + row * label_scale,
                         label_scale, label_scale, colour);
    }
}

}  // namespace

// Holds every page in memory and writes them only after all frames are drawn, because sprites of
// different files can share an atlas page. The page names already begin with Graphics/, so that
// folder must exist in game_dir.
void write_pages(const std::vector<Sprite>& sprites, const Layout& layout, const Palette& palette,
                 const std::string& game_dir) {
    std::vector<Rgba> pages;
    for (std::size_t p = 0; p < layout.pages.size(); ++p)
        pages.push_back(
            Rgba{layout.page_width[p], layout.page_height[p],
                 std::vector<unsigned char>(
                     static_cast<std::size_t>(layout.page_width[p] * layout.page_height[p] * 4), 0)});
    for (std::size_t i = 0; i < sprites.size(); ++i)
        for (std::size_t f = 0; f < sprites[i].frames.size(); ++f) {
            const Placement& at = layout.frames[i][f];
            blit(pages[static_cast<std::size_t>(at.page)], to_rgba(sprites[i].frames[f], palette), at.x, at.y,
                 1);
        }
    for (std::size_t p = 0; p < pages.size(); ++p) write_png(game_dir + "/" + layout.pages[p], pages[p]);
}

// A sprite's id is its index in the vector, which is also its row in the table from
// generated_source; both must be made from the same vector.
std::string generated_header(const std::vector<Sprite>& sprites) {
    std::ostringstream out;
    out << "#pragma once\n// Written by the sprite compiler from assets/sprites and assets/pictures.\n\n"
        << "#include \"runtime/sprite.hpp\"\n\nnamespace hk {\n\n";
    for (std::size_t i = 0; i < sprites.size(); ++i)
        out << "inline constexpr rt::Sprite s_" << sprites[i].name << "{" << i << "};\n";
    out << "\ninline constexpr int sprite_count = " << sprites.size() << ";\n\n"
        << "const rt::SpriteTable& sprite_table();\n\n}  // namespace hk\n";
    return out.str();
}

std::string generated_source(const std::vector<Sprite>& sprites, const Layout& layout) {
    std::ostringstream out;
    out << "// Written by the sprite compiler from assets/sprites and assets/pictures.\n\n"
        << "#include \"assets/sprites.hpp\"\n\n#include <array>\n\nnamespace hk {\n\nnamespace {\n\n"
        << "using namespace std::string_view_literals;\n\n";
    // The total is needed ahead of the rows, because the array type states its size.
    std::size_t frame_total = 0;
    for (const Sprite& s : sprites) frame_total += s.frames.size();
    out << "constexpr std::array<rt::SpriteDef, " << sprites.size() << "> sprites{{\n";
    // Index of the sprite's first entry in the flat frames array. Sprites with 3, 2 and 4 frames
    // get 0, 3 and 5.
    std::size_t first = 0;
    for (const Sprite& s : sprites) {
        out << "    {\"" << s.name << "\"sv, " << s.width << ", " << s.height << ", " << s.xorigin << ", "
            << s.yorigin << ", {" << s.box.left << ", " << s.box.top << ", " << s.box.right << ", "
            << s.box.bottom << "}, " << s.frames.size() << ", " << first << "},\n";
        first += s.frames.size();
    }
    out << "}};\n\nconstexpr std::array<rt::Frame, " << frame_total << "> frames{{\n";
    // Rows follow the sprite order, not the order of packing; the first indexes written above
    // depend on that.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        out << "   ";
        for (const Placement& at : layout.frames[i])
            out << " {" << at.page << ", " << at.x << ", " << at.y << "},";
        out << "  // " << sprites[i].name << "\n";
    }
    out << "}};\n\nconstexpr std::array<std::string_view, " << layout.pages.size() << "> pages{{\n";
    for (const std::string& page : layout.pages) out << "    \"" << page << "\"sv,\n";
    out << "}};\n\nconstexpr std::array<bool, " << layout.pages.size() << "> page_on_demand{{";
    // One flag for each page, in the order of the pages array.
    for (std::size_t p = 0; p < layout.on_demand.size(); ++p)
        out << (p ? ", " : "") << (layout.on_demand[p] ? "true" : "false");
    out << "}};\n\nconstexpr rt::SpriteTable table{sprites, frames, pages, page_on_demand};\n\n}  // "
           "namespace\n\n"
        << "const rt::SpriteTable& sprite_table() { return table; }\n\n}  // namespace hk\n";
    return out.str();
}

// Works in two passes: the first places titles and frames and so finds the height, the second
// allocates the image and draws.
Rgba contact_sheet(const std::vector<const Sprite*>& sprites, const Palette& palette, int scale) {
    // Each sprite is a labelled row of its frames, wrapped at a fixed width; each frame is numbered.
    constexpr int sheet_width = 1600, gap = 6, margin = 8;
    // Where one frame goes, with x and y as its top left corner in sheet pixels.
    struct Cell {
        const Sprite* sprite;
        int frame;
        int x, y;
    };
    std::vector<Cell> cells;
    std::vector<std::pair<std::string, std::pair<int, int>>> titles;
    int y = margin;
    for (const Sprite* s : sprites) {
        // A column is at least as wide as a two-digit number, so the labels of tiny sprites don't
        // run together.
        const int w = std::max(s->width * scale, label_width("00")), h = s->height * scale;
        // A sprite 16 wide at scale 4 gives w = 64 and 1584 / 70 = 22 frames a row. The minimum of
        // 1 keeps the modulo below from dividing by zero when a frame is wider than the sheet;
        // blit then cuts off the excess.
        const int per_row = std::max(1, (sheet_width - 2 * margin) / (w + gap));
        const std::string title = s->name + "  " + std::to_string(s->width) + "x" +
                                  std::to_string(s->height) + "  (" + std::to_string(s->xorigin) + " " +
                                  std::to_string(s->yorigin) + ")  " + std::to_string(s->frames.size());
        titles.push_back({title, {margin, y}});
        y += label_height + 4;
        for (std::size_t f = 0; f < s->frames.size(); ++f) {
            const int column = static_cast<int>(f) % per_row;
            // The test on f keeps the first frame on the row already set up under the title.
            if (f > 0 && column == 0) y += h + label_height + 2 * gap;
            cells.push_back(Cell{s, static_cast<int>(f), margin + column * (w + gap), y});
        }
        // Leaves room for the last row, its numbers and a wider gap before the next title.
        y += h + label_height + 3 * gap;
    }
    const int height = y + margin;
    Rgba sheet{sheet_width, height,
               std::vector<unsigned char>(static_cast<std::size_t>(sheet_width * height * 4))};
    const unsigned char back[4] = {0x1c, 0x1a, 0x2a, 255}, tile_a[4] = {0x3a, 0x38, 0x4a, 255},
                        tile_b[4] = {0x30, 0x2e, 0x40, 255}, ink[4] = {0xfc, 0xf8, 0xfc, 255},
                        dim[4] = {0xa8, 0xa8, 0xb8, 255};
    // The background goes first, as everything after it is painted over what is there.
    fill(sheet, 0, 0, sheet_width, height, back);
    for (const auto& [title, at] : titles) draw_label(sheet, at.first, at.second, title, ink);
    for (const Cell& c : cells) {
        // The squares below are 2 * scale pixels wide, two sprite pixels, and are cut at the
        // frame's right and bottom edges. At scale 4, tx 8 and ty 0 give 8 / 8 = 1, which is odd
        // and takes tile_a.
        const Sprite& s = *c.sprite;
        // A checkerboard shows what is transparent.
        for (int ty = 0; ty < s.height * scale; ty += 4 * scale / 2)
            for (int tx = 0; tx < s.width * scale; tx += 4 * scale / 2)
                fill(sheet, c.x + tx, c.y + ty, std::min(2 * scale, s.width * scale - tx),
                     std::min(2 * scale, s.height * scale - ty),
                     ((tx + ty) / (2 * scale)) % 2 ? tile_a : tile_b);
        // Drawn after the checkerboard, which stays visible through the transparent pixels that
        // blit skips.
        blit(sheet, to_rgba(s.frames[static_cast<std::size_t>(c.frame)], palette), c.x, c.y, scale);
        draw_label(sheet, c.x, c.y + s.height * scale + 3, std::to_string(c.frame), dim);
    }
    return sheet;
}

}  // namespace sprites
