#pragma once
// What the sprite compiler writes: atlas pages, picture pages, the sprite table and contact sheets.

#include <string>
#include <vector>

#include "picture.hpp"
#include "source.hpp"

namespace sprites {

struct Placement {
    int page = 0;
    int x = 0, y = 0;
};

struct Layout {
    std::vector<std::string> pages;  // relative to the game folder
    std::vector<bool> on_demand;
    std::vector<int> page_width, page_height;
    std::vector<std::vector<Placement>> frames;  // per sprite, per frame
};

inline constexpr int atlas_size = 1024;

/// Packs the small sprites' frames onto atlas pages and gives each large picture a page of its own.
Layout pack(const std::vector<Sprite>& sprites);

Rgba to_rgba(const Grid& grid, const Palette& palette);
void write_png(const std::string& path, const Rgba& image);

/// Writes every page of the layout under `game_dir`.
void write_pages(const std::vector<Sprite>& sprites, const Layout& layout, const Palette& palette,
                 const std::string& game_dir);

/// The generated C++: one constant a sprite and the table behind them.
std::string generated_header(const std::vector<Sprite>& sprites);
std::string generated_source(const std::vector<Sprite>& sprites, const Layout& layout);

/// An enlarged sheet of the given sprites with each frame's name and number.
Rgba contact_sheet(const std::vector<const Sprite*>& sprites, const Palette& palette, int scale);

}  // namespace sprites
