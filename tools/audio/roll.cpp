// A piano roll of a score, to see at a glance which voice plays what and where.

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "synth.hpp"

namespace hk::audio {

void write_roll(const Score& score, const std::string& path) {
    constexpr int low = 28, high = 100, row = 4, drum_rows = 8;
    constexpr std::array<std::array<uint8_t, 3>, 6> colours{
        {{255, 196, 64}, {96, 200, 255}, {255, 96, 144}, {128, 255, 128}, {200, 140, 255}, {255, 255, 255}}};
    const double scale = std::min(30.0, 4000.0 / std::max(1.0, score.length));  // pixels a second
    const int width = static_cast<int>(std::ceil(score.length * scale)) + 1;
    const int height = (high - low) * row + drum_rows * row + 4;
    std::vector<uint8_t> image(static_cast<size_t>(width * height * 3), 16);
    auto fill = [&](int x0, int x1, int y0, int y1, std::array<uint8_t, 3> c) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                std::copy(c.begin(), c.end(), image.begin() + (y * width + x) * 3);
    };
    // Octaves of C as faint lines, sections as brighter ones.
    for (int p = low; p < high; ++p)
        if (p % 12 == 0) fill(0, width, (high - p) * row - 1, (high - p) * row, {40, 40, 48});
    for (const auto& mark : score.sections) {
        int x = static_cast<int>(mark.time * scale);
        fill(x, x + 1, 0, height, {70, 70, 90});
    }
    for (size_t v = 0; v < score.voices.size(); ++v) {
        auto colour = colours[v % colours.size()];
        for (const Note& note : score.notes[v]) {
            int x0 = static_cast<int>(note.start * scale);
            int x1 =
                std::max(x0 + 1, static_cast<int>((note.start + note.length * score.voices[v].gate) * scale));
            std::array<uint8_t, 3> c;
            for (int i = 0; i < 3; ++i)
                c[i] = static_cast<uint8_t>(colour[i] * (0.45 + 0.55 * std::min(1.0, note.velocity)));
            for (double p : note.pitches) {
                int y = (high - static_cast<int>(p)) * row;
                fill(x0, x1, y, y + row - 1, c);
            }
            for (char d : note.drums) {
                int lane = static_cast<int>(std::string("kxstTohc").find(d));
                int y = (high - low) * row + 4 + lane * row;
                fill(x0, x0 + 2, y, y + row - 1, c);
            }
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, image.data() + y * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

}  // namespace hk::audio

namespace hk::audio {

std::vector<std::string> find_clashes(const Score& score, double at_least) {
    // Which pitches each voice holds at a moment; an arpeggio holds all of its notes.
    auto sounding = [&](size_t v, double t) {
        std::vector<double> out;
        if (score.voices[v].wave == Wave::drums) return out;
        for (const Note& note : score.notes[v])
            if (note.start <= t && t < note.start + note.length * score.voices[v].gate)
                out.insert(out.end(), note.pitches.begin(), note.pitches.end());
        return out;
    };
    static const char* names[] = {"c", "c#", "d", "eb", "e", "f", "f#", "g", "ab", "a", "bb", "b"};
    auto name = [](double p) {
        int n = static_cast<int>(p);
        return std::string(names[n % 12]) + std::to_string(n / 12 - 1);
    };
    std::vector<std::string> found;
    const double step = 0.02;
    for (size_t a = 0; a < score.voices.size(); ++a)
        for (size_t b = a + 1; b < score.voices.size(); ++b) {
            double since = -1;
            std::string what;
            for (double t = 0; t < score.length + step; t += step) {
                std::string clash;
                for (double p : sounding(a, t))
                    for (double q : sounding(b, t)) {
                        int interval = std::abs(static_cast<int>(p - q)) % 12;
                        if (interval == 1 || interval == 11) clash = name(p) + " against " + name(q);
                    }
                if (!clash.empty() && since < 0) since = t, what = clash;
                if (clash.empty() && since >= 0) {
                    if (t - since >= at_least)
                        found.push_back(fmt::format("{:.2f} s, {} and {}: {} for {:.2f} s", since,
                                                    score.voices[a].name, score.voices[b].name, what,
                                                    t - since));
                    since = -1;
                }
            }
        }
    return found;
}

}  // namespace hk::audio
