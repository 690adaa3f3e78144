/*
 * Turns a text list of large pictures into sprites whose cells are palette letters. read_pictures
 * takes the list line by line, and for each SVG named there render_svg draws the file at the
 * sprite's size and to_palette maps the pixels to letters. best_mix picks the two colours and the
 * share that to_palette spreads over a 4x4 pattern. The steps share no state beyond the palette
 * passed in, and a bad line or an SVG that cannot be read or drawn ends the run with a SourceError
 * carrying the list's file and line.
 */
#include "picture.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

namespace sprites {

namespace {

// Holds each rank from 0 to 15 once, so a share of k/16 selects exactly k cells of every full 4x4
// tile.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A pure colour has a equal to b, or an amount of 0 or 1.
struct Mix {
    char a = '.', b = '.';
    double amount = 0;  // share of b, 0 to 1
};

double distance2(const double* p, const double* q) {
    // Weighted for the eye: green counts most, blue least.
    const double dr = p[0] - q[0], dg = p[1] - q[1], db = p[2] - q[2];
    return 0.30 * dr * dr + 0.59 * dg * dg + 0.11 * db * db;
}

// Tries each pair of palette colours, including a colour with itself, and keeps the cheapest. On a
// tie the earlier pair in palette order stays, because only a smaller error replaces it.
Mix best_mix(const Colour& colour, const Palette& palette) {
    const double c[3] = {double(colour.r), double(colour.g), double(colour.b)};
    Mix best;
    double best_error = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < palette.order.size(); ++i) {
        const Colour& ca = palette.colours.at(palette.order[i]);
        const double a[3] = {double(ca.r), double(ca.g), double(ca.b)};
        for (std::size_t j = i; j < palette.order.size(); ++j) {
            const Colour& cb = palette.colours.at(palette.order[j]);
            const double b[3] = {double(cb.r), double(cb.g), double(cb.b)};
            const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double span = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
            double t = 0;
            // Projects the wanted colour onto the line from a to b. When both are the same colour,
            // span is 0 and t stays 0, which avoids dividing by zero.
            if (span > 0) t = ((c[0] - a[0]) * ab[0] + (c[1] - a[1]) * ab[1] + (c[2] - a[2]) * ab[2]) / span;
            t = std::round(std::clamp(t, 0.0, 1.0) * 16) / 16;  // the dither has 16 levels
            const double mixed[3] = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
            // A mix of two far colours reads as noise: weigh their distance a little.
            const double error = distance2(c, mixed) + 0.1 * t * (1 - t) * distance2(a, b);
            if (error < best_error) {
                best_error = error;
                best = Mix{palette.order[i], palette.order[j], t};
            }
        }
    }
    return best;
}

}  // namespace

Grid to_palette(const Rgba& image, const Palette& palette) {
    Grid grid(image.width, image.height);
    // best_mix walks all palette pairs, so its result is kept per colour. Alpha is left out of the
    // key because it has no part in the choice.
    std::map<unsigned, Mix> cache;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
            // Skipping leaves the cell as the new Grid made it. Alpha 127 is skipped, while 128 is
            // drawn as fully opaque.
            if (p[3] < 128) continue;
            const unsigned key = unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
            auto it = cache.find(key);
            if (it == cache.end()) it = cache.emplace(key, best_mix(Colour{p[0], p[1], p[2]}, palette)).first;
            const Mix& mix = it->second;
            // The half step keeps thresholds between the sixteenths that amount can take, so they
            // never tie. An amount of 4/16 gives b to ranks 0 to 3, an amount of 0 to none and 1
            // to all.
            const double threshold = (bayer[y % 4][x % 4] + 0.5) / 16;
            grid.at(x, y) = mix.amount > threshold ? mix.b : mix.a;
        }
    return grid;
}

Rgba render_svg(const std::string& path, int width, int height, const std::string& list_file, int list_line) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        const std::string what = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw SourceError(list_file, list_line, "cannot read " + path + ": " + what);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Smoothed edges would add in-between colours, which to_palette would then dither into
    // speckled outlines.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // librsvg scales the document proportionally to fit this rectangle, so a drawing of another
    // shape leaves part of the image transparent.
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and the handle are released before the result is checked, so both outcomes free
    // them; the surface is still needed for the pixels.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        const std::string what = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw SourceError(list_file, list_line, "cannot draw " + path + ": " + what);
    }
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    Rgba image{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width * height * 4))};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows in the surface may be padded, so they are stepped by stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb;
            // Cairo stores a pixel as one 32-bit number in the machine's byte order. Reading it
            // whole lets the shifts below work on any byte order.
            std::memcpy(&argb, data + y * stride + x * 4, 4);
            const unsigned a = argb >> 24;
            unsigned char* out = &image.pixels[static_cast<std::size_t>((y * width + x) * 4)];
            // Cairo's colours are premultiplied by alpha, and Rgba's are not. A stored 64 at alpha
            // 128 becomes 64 * 255 / 128 = 127; alpha 0 gives 0 instead of a division by zero.
            const auto un = [a](unsigned v) {
                return static_cast<unsigned char>(a ? std::min(255u, v * 255 / a) : 0);
            };
            out[0] = un((argb >> 16) & 255);
            out[1] = un((argb >> 8) & 255);
            out[2] = un(argb & 255);
            out[3] = static_cast<unsigned char>(a);
        }
    cairo_surface_destroy(surface);
    return image;
}

std::vector<Sprite> read_pictures(const std::string& text, const std::string& file, const std::string& folder,
                                  const Palette& palette, std::vector<std::string>* svg_files) {
    std::vector<Sprite> pictures;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words_in(line);
        std::vector<std::string> words;
        for (std::string w; words_in >> w;) words.push_back(w);
        if (words.empty()) continue;
        const auto bad = [&](const std::string& what) { throw SourceError(file, number, what); };
        // Eight words is the shortest valid line, with a single SVG. The colon must stand as a
        // word of its own.
        if (words.size() < 8 || words[0] != "picture" || words[3] != "origin" || words[6] != ":")
            bad("expected \"picture NAME WxH origin X Y : a.svg ...\"");
        Sprite s;
        s.name = words[1];
        s.file = file;
        s.line = number;
        s.on_own_page = true;
        const auto x = words[2].find('x');
        try {
            // Thrown only to reach the catch below, so a missing x gets the same message as a
            // number that cannot be read.
            if (x == std::string::npos) throw std::invalid_argument("size");
            std::size_t used = 0;
            s.width = std::stoi(words[2].substr(0, x), &used);
            s.height = std::stoi(words[2].substr(x + 1));
            s.xorigin = std::stoi(words[4]);
            s.yorigin = std::stoi(words[5]);
        } catch (const std::exception&) {
            bad("bad size or origin");
        }
        if (s.width <= 0 || s.height <= 0 || s.width > 2048 || s.height > 2048) bad("bad size");
        for (char c : s.name)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
                bad("\"" + s.name + "\" is not a sprite name (a-z, 0-9 and _)");
        s.box = Box{0, 0, s.width - 1, s.height - 1};
        for (std::size_t i = 7; i < words.size(); ++i) {
            if (words[i].find('/') != std::string::npos || words[i].find("..") != std::string::npos)
                bad("\"" + words[i] + "\" must be a file name in the pictures folder");
            const std::string path = folder + "/" + words[i];
            // Recorded before rendering, so the list also names a file that then fails to draw.
            if (svg_files) svg_files->push_back(path);
            // Every frame is rendered at the sprite's own size, so all frames of a picture have
            // equal dimensions whatever the SVGs declare.
            s.frames.push_back(to_palette(render_svg(path, s.width, s.height, file, number), palette));
        }
        pictures.push_back(std::move(s));
    }
    return pictures;
}

}  // namespace sprites
