#pragma once
// Large pictures: SVG files rasterised without smoothing and brought to the palette.

#include <string>
#include <vector>

#include "source.hpp"

namespace sprites {

/// An RGBA image, 8 bits a channel, not premultiplied.
struct Rgba {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

/// Brings an image to the palette with a 4x4 ordered dither between the two palette colours
/// that mix best to each pixel's colour. Pixels that are at least half transparent become '.'.
Grid to_palette(const Rgba& image, const Palette& palette);

/// Renders an SVG file at width x height; throws SourceError (file, line) when it cannot.
Rgba render_svg(const std::string& path, int width, int height, const std::string& list_file, int list_line);

/// Reads a list of pictures: `picture NAME WxH origin X Y : a.svg b.svg ...`, one SVG a frame,
/// relative to the list's folder.
std::vector<Sprite> read_pictures(const std::string& text, const std::string& file, const std::string& folder,
                                  const Palette& palette, std::vector<std::string>* svg_files = nullptr);

}  // namespace sprites
