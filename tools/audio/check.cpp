// Measuring the built music and sounds, the way a player would notice faults: clipping, an
// offset, clicks where a file starts, ends or loops, tracks of uneven loudness and sounds lost
// under the music.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "synth.hpp"

namespace hk::audio {
namespace {

struct Range {
    double low, high;
};

// How long each piece of music is meant to last, in seconds.
const std::map<std::string, Range> music_lengths = {
    {"Game", {60, 100}},       {"Game2", {60, 100}}, {"Game3", {60, 100}},      {"Game4", {60, 100}},
    {"Game5", {60, 100}},      {"Title", {46, 50}},  {"Title2", {30, 60}},      {"Select", {30, 60}},
    {"KEM_reforge", {30, 60}}, {"Alarm", {45, 90}},  {"Alarm2", {45, 90}},      {"KEM_glitch", {150, 240}},
    {"KEM_jingle3", {4, 6}},   {"Jingle", {2, 11}},  {"KEM_jingle2", {1.5, 5}}, {"KEM_finale2", {110, 120}},
    {"KEM_credits", {45, 70}},
};

double db(double x) {
    return 20 * std::log10(std::max(1e-9, x));
}

/// The loudness that a track's loud moments reach: the 95th percentile of its 50 ms windows.
double loud_moments(const std::vector<float>& s) {
    const size_t window = 2205;
    std::vector<double> levels;
    for (size_t start = 0; start + window <= s.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
        levels.push_back(10 * std::log10(std::max(1e-12, sum / window)));
    }
    if (levels.empty()) return -120;
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() * 95 / 100];
}

/// The largest step between neighbouring samples near a place, leaving out the step at it.
double local_step(const std::vector<float>& s, size_t from, size_t to) {
    double best = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        best = std::max(best, double(std::abs(s[i] - s[i - 1])));
    return best;
}

/// The longest rests of a looped track, in seconds: stretches where its level over 10 ms stays
/// under -40 dBFS, inside the file and across the seam where its end runs into its start.
struct Rests {
    double inside = 0, seam = 0;
};

Rests rests(const std::vector<float>& s) {
    const size_t window = sample_rate / 100;
    const double quiet = std::pow(10.0, -40 / 20.0);
    std::vector<bool> resting;
    for (size_t start = 0; start + window <= s.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
        resting.push_back(std::sqrt(sum / window) < quiet);
    }
    size_t first = 0, last = resting.size();
    while (first < last && resting[first]) ++first;
    while (last > first && resting[last - 1]) --last;
    size_t longest = 0;
    for (size_t i = first, run = 0; i < last; ++i) {
        run = resting[i] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    double seconds = double(window) / sample_rate;
    return {longest * seconds, (first + resting.size() - last) * seconds};
}

}  // namespace

double intro_music_seconds(bool pal) {
    // The intro's clock runs at 60 ticks a second, 0.8333 ticks a frame in PAL mode, and the
    // intro moves on on tick 2894; in PAL mode the music plays at 50 / 59.96 of its speed.
    const int last_tick = 2894;
    const double step = pal ? 0.8333 : 1;
    int frames = 0;
    for (double clock = 0; std::ceil(clock - 1e-9) < last_tick; clock += step) ++frames;
    return frames / 60.0 * (pal ? 50 / 59.96 : 1);
}

int check_files(const std::vector<std::string>& paths) {
    int failures = 0;
    auto fail = [&](const std::string& name, const std::string& why) {
        fmt::print("FAIL {}: {}\n", name, why);
        ++failures;
    };
    struct Music {
        std::string name;
        double loudness, loud_moments;
    };
    std::vector<Music> music;
    struct Sound {
        std::string name;
        double peak;
        bool loop;
    };
    std::vector<Sound> sounds;

    fmt::print("{:<22} {:>7} {:>7} {:>8} {:>8} {:>8} {:>8} {:>8}\n", "file", "seconds", "peak", "offset",
               "start", "end/seam", "loudness", "loudest");
    for (const std::string& path : paths) {
        std::filesystem::path p(path);
        std::string name = p.stem().string();
        bool is_music = p.parent_path().filename() == "Music";
        Decoded d;
        try {
            d = read_ogg(path);
        } catch (const std::exception& e) {
            fail(name, e.what());
            continue;
        }
        const auto& s = d.samples;
        if (s.empty() || d.rate != sample_rate) {
            fail(name, "empty or not at 44.1 kHz");
            continue;
        }
        double seconds = double(s.size()) / d.rate;
        double peak = 0, sum = 0;
        size_t clipped = 0;
        for (float x : s) {
            peak = std::max(peak, double(std::abs(x)));
            sum += x;
            if (std::abs(x) >= 0.999f) ++clipped;
        }
        double offset = sum / double(s.size());
        double start = std::abs(s.front());
        // Where the file is left: its last sample against silence, or, for a loop, the step
        // from its end into its start against the steps the music itself makes there.
        double edge = 0;
        std::string edge_note;
        if (d.loop) {
            double jump = std::abs(s.front() - s.back());
            double usual = std::max(local_step(s, s.size() - 256, s.size()), local_step(s, 0, 256));
            edge = jump;
            if (jump > 1.5 * usual + 0.005)
                fail(name, fmt::format("the loop seam jumps by {:.4f} where the music steps by {:.4f}", jump,
                                       usual));
        } else {
            edge = std::abs(s.back());
            if (edge > 0.005) fail(name, fmt::format("ends on {:.4f} rather than silence", edge));
        }
        // Playback starts from silence, so the first sample is a step from zero.
        if (start > 0.02) fail(name, fmt::format("starts with a click: first sample {:.4f}", start));
        if (clipped) fail(name, fmt::format("{} samples at full scale", clipped));
        if (std::abs(offset) > 0.002) fail(name, fmt::format("offset {:.4f}", offset));
        double level = loudness(s);
        double loudest = is_music ? loud_moments(s) : peak_short_loudness(s);
        fmt::print("{:<22} {:>7.2f} {:>7.1f} {:>8.5f} {:>8.4f} {:>8.4f} {:>8.1f} {:>8.1f}{}\n", name, seconds,
                   db(peak), offset, start, edge, level, loudest, d.loop ? "  loop" : "");
        if (is_music) {
            music.push_back({name, level, loudest});
            // A loop that rests longer at its seam than anywhere inside stops and starts again.
            if (d.loop) {
                Rests r = rests(s);
                fmt::print("{:<22} rests {:.2f} s inside, {:.2f} s at the seam\n", "", r.inside, r.seam);
                if (r.seam > r.inside + 0.05)
                    fail(name, fmt::format("rests {:.2f} s at its seam, longer than its {:.2f} s inside",
                                           r.seam, r.inside));
            }
            // The intro's track must still be playing when the title screen takes over; a few
            // frames more, for a start that comes late.
            if (name == "Title")
                for (bool pal : {false, true})
                    if (seconds < intro_music_seconds(pal) + 0.05)
                        fail(name, fmt::format("lasts {:.2f} s, where the intro plays {:.2f} s of it{}",
                                               seconds, intro_music_seconds(pal), pal ? " in PAL mode" : ""));
            auto range = music_lengths.find(name);
            if (range == music_lengths.end())
                fail(name, "not a track of the game");
            else if (seconds < range->second.low || seconds > range->second.high)
                fail(name, fmt::format("lasts {:.1f} s, meant {}..{}", seconds, range->second.low,
                                       range->second.high));
        } else {
            sounds.push_back({name, loudest, d.loop});
        }
    }

    if (!music.empty()) {
        auto [quiet, loud] =
            std::minmax_element(music.begin(), music.end(),
                                [](const Music& a, const Music& b) { return a.loudness < b.loudness; });
        fmt::print("music loudness {:.1f} .. {:.1f} dB ({} quietest, {} loudest)\n", quiet->loudness,
                   loud->loudness, quiet->name, loud->name);
        if (loud->loudness - quiet->loudness > 4)
            fail("music", fmt::format("loudness spreads over {:.1f} dB", loud->loudness - quiet->loudness));
        double music_top = -120;
        for (const Music& m : music) music_top = std::max(music_top, m.loud_moments);
        if (!sounds.empty()) {
            auto softest = std::min_element(sounds.begin(), sounds.end(), [](const Sound& a, const Sound& b) {
                return std::pair(a.loop, a.peak) < std::pair(b.loop, b.peak);
            });
            fmt::print("softest sound {} at {:.1f} dB; the music's loud moments reach {:.1f} dB\n",
                       softest->name, softest->peak, music_top);
            // A looping sound is a bed under play, not an event that must cut through.
            for (const Sound& sound : sounds)
                if (!sound.loop && sound.peak < music_top + 3)
                    fail(sound.name, fmt::format("peaks at {:.1f} dB, not clear of the music's {:.1f} dB",
                                                 sound.peak, music_top));
        }
    }
    fmt::print("{} files, {} failures\n", paths.size(), failures);
    return failures;
}

}  // namespace hk::audio
