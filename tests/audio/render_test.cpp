/*
 * Checks the synthesizer by rendering short scores and effects and measuring the samples: loop
 * seams, pitch, loudness, silent edges and how fast a blow strikes. One test also writes sound
 * files, reads them back and runs the file checker on them. Small helpers do the measuring, so the
 * tests compare plain numbers with a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "synth.hpp"

using namespace hk::audio;

namespace {

// Creates the shared folder but no folder inside it, so a name such as "Sounds/x.ogg" needs its
// own folder made first.
std::string temp_path(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "hk_audio_test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The largest jump between neighbouring samples, or 0 for fewer than two samples.
double largest_step(const std::vector<float>& s) {
    double best = 0;
    for (size_t i = 1; i < s.size(); ++i) best = std::max(best, double(std::abs(s[i] - s[i - 1])));
    return best;
}

// A note that rings over the end, and an echo, so that the loop has something to carry round.
const char* looping = R"(tempo 120
loop
echo 0.75 0.4 0.3
voice lead pulse duty=0.25 release=0.2
voice bass triangle gate=1
section A
lead: c5:8 e5 g5 c6 e6:2 |
bass: c3:1 |
end
play A
)";

}  // namespace

TEST(Render, LoopRunsStraightIntoItsStart) {
    std::vector<float> s = render(parse_score(looping, "loop.score"));
    // One bar of four beats at tempo 120 lasts two seconds. The ringing release must not lengthen
    // the loop.
    ASSERT_EQ(s.size(), 2u * sample_rate);
    // Stepping from the last sample to the first is no bigger than the steps inside the music.
    double seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, largest_step(s));
    EXPECT_GT(std::abs(s.front()), 1e-3) << "the ringing end should carry over the seam";
}

TEST(Render, TriangleNoteSoundsAtItsPitch) {
    std::vector<float> s = render(parse_score(
        "tempo 60\nvoice bass triangle gate=1\nsection A\nbass: a4:1 |\nend\nplay A\n", "a.score"));
    // Rising zero crossings over the steady middle second.
    int crossings = 0;
    // A wave crosses zero upwards once a cycle, so one second of a4 gives about 440; the tolerance
    // allows for a cycle cut at either edge.
    for (size_t i = sample_rate / 2; i < sample_rate * 3 / 2; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(crossings, 440, 2);
}

TEST(Render, PiecesComeOutEquallyLoud) {
    auto tune = [](const char* volume) {
        return std::string("tempo 120\nvoice lead pulse volume=") + volume +
               "\nsection A\nlead: c5:4 e5 g5 c6 |\nend\nplay A\n";
    };
    // The two volumes differ twelvefold, so close results show that rendering evens out the level.
    double quiet = loudness(render(parse_score(tune("0.05"), "q.score")));
    double loud = loudness(render(parse_score(tune("0.6"), "l.score")));
    EXPECT_NEAR(quiet, loud, 0.2);
}

TEST(Render, SoundsStartAndEndInSilence) {
    std::vector<float> s = render(parse_effect("noise at=0 len=0.1 f=44100 sustain=1\n", "n.sfx"));
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::abs(s.back()), 1e-3);
    EXPECT_LT(*std::max_element(s.begin(), s.end()), 0.9f);
    std::vector<float> loop =
        render(parse_effect("length 0.25\nloop\npulse at=0.004 len=0.05 f=880\n", "l.sfx"));
    // The stated length decides the loop's size, not the tone, which is over after 0.054 seconds.
    EXPECT_EQ(loop.size(), static_cast<size_t>(0.25 * sample_rate));
}

TEST(Check, FindsFaultsInBuiltFiles) {
    std::filesystem::create_directories(std::filesystem::path(temp_path("Sounds")));
    std::string good = temp_path("Sounds/snd_good.ogg");
    write_ogg(good, render(parse_effect("pulse at=0 len=0.2 f=440 duty=0.5\n", "g.sfx")), false);
    EXPECT_EQ(check_files({good}), 0);

    // A square wave slammed to full scale from its first sample: clipped, and clicking in.
    std::vector<float> harsh(sample_rate / 2);
    // The sign flips every 50 samples, a period of 100, starting at full scale with no rise.
    for (size_t i = 0; i < harsh.size(); ++i) harsh[i] = (i / 50) % 2 ? -1.0f : 1.0f;
    std::string bad = temp_path("Sounds/snd_bad.ogg");
    write_ogg(bad, harsh, false);
    EXPECT_GE(check_files({bad}), 2);

    // Reading back shows that the loop mark, the rate and, for the loop, the exact sample count
    // survive the file.
    Decoded back = read_ogg(good);
    EXPECT_FALSE(back.loop);
    EXPECT_EQ(back.rate, sample_rate);
    std::string looped = temp_path("Sounds/snd_loop.ogg");
    write_ogg(looped, render(parse_effect("length 0.25\nloop\npulse at=0.004 len=0.05 f=880\n", "l.sfx")),
              true);
    Decoded loop = read_ogg(looped);
    EXPECT_TRUE(loop.loop);
    EXPECT_EQ(loop.samples.size(), static_cast<size_t>(0.25 * sample_rate));
}

namespace {

/// Seconds from a sound's start until its level over 5 ms first comes within 10 dB of its peak.
double time_to_strike(const std::vector<float>& s) {
    // Windows of 5 ms advance by half their size, so the result has steps of about 2.5 ms. The
    // sound must fill at least one window, or there is no peak to read.
    const size_t window = sample_rate / 200;
    std::vector<double> levels;
    for (size_t start = 0; start + window <= s.size(); start += window / 2) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += double(s[i]) * s[i];
        levels.push_back(sum / window);
    }
    double peak = *std::max_element(levels.begin(), levels.end());
    // Levels are mean squares, that is power, so a tenth of the peak is 10 dB below it.
    auto first = std::find_if(levels.begin(), levels.end(), [&](double l) { return l >= peak / 10; });
    return double(first - levels.begin()) * (window / 2) / sample_rate;
}

Effect load_sound(const std::string& name) {
    std::string path = std::string(HK_AUDIO_SOURCES) + "/sounds/" + name + ".sfx";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return parse_effect(text.str(), path);
}

}  // namespace

TEST(Render, BlowsStrikeAtOnce) {
    for (const char* blow :
         {"snd_enemy_hit", "snd_hero_hit", "snd_hero_hit_shield", "snd_champ_strike", "snd_spear",
          "snd_arrow", "snd_stone_break", "snd_jester_get_hit", "snd_wolf_atk"}) {
        SCOPED_TRACE(blow);
        double strike = time_to_strike(render(load_sound(blow)));
        // With steps of about 2.5 ms, the strike must come by the window at index 14.
        EXPECT_LE(strike, 0.035);
    }
}
