#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ogg_writer.hpp"
#include "platform/audio.hpp"
#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace {

constexpr long rate = 44100;
constexpr int samples_per_frame = rate / 60;

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("hk_audio_" + std::to_string(::getpid()));
        fs::create_directories(root / "game/Audio");
        files = std::make_unique<platform::DiskFiles>(root / "save", root / "game");
        audio = platform::OpenAlAudio::open_loopback(*files, rate, samples_per_frame);
        ASSERT_TRUE(audio) << "OpenAL has no loopback device";
    }
    void TearDown() override {
        audio.reset();
        fs::remove_all(root);
    }
    rt::SoundId make_sound(const std::string& name, const std::vector<float>& samples) {
        testing_ogg::write_ogg(root / "game/Audio" / name, samples, rate);
        return audio->load("Audio\\" + name);
    }
    /// The left channel of the mix over `frames` frames.
    std::vector<float> run(int frames) {
        std::vector<float> left;
        for (int n = 0; n < frames; ++n) {
            audio->update();
            std::vector<float> mix = audio->take_mix();
            for (std::size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
        }
        return left;
    }

    fs::path root;
    std::unique_ptr<platform::DiskFiles> files;
    std::unique_ptr<platform::OpenAlAudio> audio;
};

/// The frequency of a steady tone from its rising zero crossings, placed between samples.
double measured_frequency(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t n = from + 1; n < to; ++n) {
        if (s[n - 1] < 0 && s[n] >= 0) {
            double at = static_cast<double>(n - 1) + s[n - 1] / (s[n - 1] - s[n]);
            if (first < 0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings / (last - first) * rate;
}

}  // namespace

TEST_F(Mixer, PitchChangesTheMeasuredFrequency) {
    rt::SoundId tone = make_sound("tone.ogg", testing_ogg::sine(440, 3, rate));
    ASSERT_TRUE(tone.valid());
    struct Case {
        double pitch, expected;
    };
    // 50/59.96 is the slower speed of the game's PAL mode.
    for (auto [pitch, expected] :
         {Case{1.0, 440.0}, Case{50.0 / 59.96, 440.0 * 50.0 / 59.96}, Case{1.5, 660.0}}) {
        SCOPED_TRACE(pitch);
        rt::VoiceId voice = audio->play(tone, false, 1.0, pitch);
        std::vector<float> left = run(90);  // 1.5 s, well inside the sound at any of these speeds
        audio->stop(voice);
        double hz = measured_frequency(left, rate / 10, left.size());
        RecordProperty("hz_at_pitch_" + std::to_string(pitch), std::to_string(hz));
        EXPECT_NEAR(hz, expected, 0.2);
        EXPECT_FALSE(audio->is_playing(voice));
    }
}

TEST_F(Mixer, ALoopedSoundHasNoGapOrClickAtTheSeam) {
    // Held in memory, and read from its file as it plays (as the music is).
    for (bool on_disk : {false, true}) {
        SCOPED_TRACE(on_disk ? "read from its file" : "held in memory");
        audio->keep_in_memory_up_to(on_disk ? 0 : 1 << 30);
        // 441 Hz fills 0.5 s with whole periods, so a seamless loop is one unbroken sine.
        std::string name = on_disk ? "loop_on_disk.ogg" : "loop.ogg";
        rt::SoundId tone = make_sound(name, testing_ogg::sine(441, 0.5, rate));
        ASSERT_TRUE(tone.valid());
        rt::VoiceId voice = audio->play(tone, true, 1.0, 1.0);
        // The playing voice keeps its open file; a new voice of a sound left on disk needs it.
        fs::remove(root / "game/Audio" / name);
        rt::VoiceId again = audio->play(tone, false, 0.0, 1.0);
        EXPECT_EQ(again.valid(), !on_disk);
        audio->stop(again);
        std::vector<float> left = run(150);  // 2.5 s: five seams
        EXPECT_TRUE(audio->is_playing(voice));
        // A mono sound reaches each side of the mix at the panning's gain, so the tone's size is
        // measured away from the start and the seams.
        float amplitude = 0;
        for (std::size_t n = rate / 10; n < rate / 5; ++n) amplitude = std::max(amplitude, std::abs(left[n]));
        ASSERT_GT(amplitude, 0.2);
        // A sine of amplitude a changes by at most a·2π·f/rate from one sample to the next.
        const double largest_step = amplitude * 2 * 3.14159265 * 441 / rate;
        const std::size_t start = rate / 100;  // past the first few milliseconds of the voice
        std::size_t worst_at = 0;
        double worst = 0;
        for (std::size_t n = start; n < left.size(); ++n) {
            double step = std::abs(left[n] - left[n - 1]);
            if (step > worst) worst = step, worst_at = n;
        }
        RecordProperty("largest_step_over_sine_slope", std::to_string(worst / largest_step));
        EXPECT_LT(worst, largest_step * 1.1) << "a click near sample " << worst_at;
        // No stretch of silence or of lost loudness: every 5 ms window keeps the tone's level.
        const std::size_t window = rate / 200;
        double quietest = 1;
        for (std::size_t at = start; at + window < left.size(); at += window) {
            double energy = 0;
            for (std::size_t n = at; n < at + window; ++n) energy += left[n] * left[n];
            double rms = std::sqrt(energy / window);
            quietest = std::min(quietest, rms / (amplitude / std::sqrt(2.0)));
            ASSERT_GT(rms, amplitude / std::sqrt(2.0) * 0.9) << "a gap near sample " << at;
        }
        RecordProperty("quietest_window_over_tone", std::to_string(quietest));
        audio->stop_sound(tone);
        EXPECT_FALSE(audio->is_playing(tone));
        run(1);  // its fade
    }
}

TEST_F(Mixer, ASoundEndsOnItsOwnAndTheSilentStandInKnowsWhen) {
    std::vector<float> samples = testing_ogg::sine(440, 0.5, rate);
    rt::SoundId blip = make_sound("blip.ogg", samples);
    rt::VoiceId voice = audio->play(blip, false, 0.5, 2.0);  // half a second at double speed
    run(10);
    EXPECT_TRUE(audio->is_playing(voice));
    run(60);
    EXPECT_FALSE(audio->is_playing(voice));
    EXPECT_FALSE(audio->is_playing(blip));

    platform::NullAudio silent(*files);
    rt::SoundId same = silent.load("Audio/blip.ogg");
    rt::VoiceId quiet = silent.play(same, false, 1, 1);
    rt::VoiceId looped = silent.play(same, true, 1, 1);
    for (int n = 0; n < 29; ++n) silent.update();
    EXPECT_TRUE(silent.is_playing(quiet));
    silent.update();
    EXPECT_FALSE(silent.is_playing(quiet));
    for (int n = 0; n < 100; ++n) silent.update();
    EXPECT_TRUE(silent.is_playing(looped));
    EXPECT_FALSE(silent.load("Audio/missing.ogg").valid());
}

TEST_F(Mixer, AStoppedSoundFadesOutWhileTheNextStartsOnTheSameFrame) {
    rt::SoundId old_tone = make_sound("old.ogg", testing_ogg::sine(441, 2, rate));
    rt::SoundId next_tone = make_sound("next.ogg", testing_ogg::sine(882, 2, rate));
    // The next sound alone, from its start: what the mix must be once the old one has gone.
    audio->play(next_tone, false, 1.0, 1.0);
    std::vector<float> next_alone = run(4);
    audio->stop_sound(next_tone);
    run(2);
    std::vector<std::function<void(rt::VoiceId)>> stops = {[&](rt::VoiceId v) { audio->stop(v); },
                                                           [&](rt::VoiceId) { audio->stop_sound(old_tone); },
                                                           [&](rt::VoiceId) { audio->stop_all(); }};
    for (std::size_t way = 0; way < stops.size(); ++way) {
        SCOPED_TRACE(way);
        rt::VoiceId old_voice = audio->play(old_tone, true, 1.0, 1.0);
        // Five frames of 441 Hz are 36.75 periods: the old tone is stopped on its trough.
        std::vector<float> before = run(5);
        stops[way](old_voice);
        EXPECT_FALSE(audio->is_playing(old_voice));
        EXPECT_FALSE(audio->is_playing(old_tone));
        rt::VoiceId next_voice = audio->play(next_tone, false, 1.0, 1.0);
        std::vector<float> after = run(4);
        // What is left over the next sound is the old one's tail: it falls to nothing without
        // a step larger than the tone's own, and is gone after the first frame.
        float amplitude = *std::max_element(before.begin(), before.end());
        ASSERT_GT(amplitude, 0.2);
        const double largest_step = amplitude * 2 * 3.14159265 * 441 / rate;
        double previous = before.back(), worst = 0, left_over = 0;
        for (std::size_t n = 0; n < after.size(); ++n) {
            double tail = after[n] - next_alone[n];
            if (n < static_cast<std::size_t>(samples_per_frame))
                worst = std::max(worst, std::abs(tail - previous));
            else
                left_over = std::max(left_over, std::abs(tail));
            previous = tail;
        }
        RecordProperty("largest_step_over_sine_slope_" + std::to_string(way),
                       std::to_string(worst / largest_step));
        EXPECT_LT(worst, largest_step * 1.1);
        EXPECT_LT(left_over, 1e-4);
        audio->stop(next_voice);
        run(2);
    }
}

TEST_F(Mixer, ThePalSpeedKeepsTheHighsClean) {
    // At the PAL mode's speed a tone of 12 kHz comes out at 10 kHz. What is left once the tone
    // is taken out of the mix is the resampler's error (and the file's own coding noise).
    const double pitch = 50.0 / 59.96;
    rt::SoundId tone = make_sound("high.ogg", testing_ogg::sine(12000, 2, rate));
    ASSERT_TRUE(tone.valid());
    rt::VoiceId voice = audio->play(tone, false, 1.0, pitch);
    std::vector<float> left = run(60);
    audio->stop(voice);
    // The tone's size and phase, fitted by least squares at the frequency that it has (the
    // mixer steps through the file in fixed-point steps, so that is not exactly 12 kHz × pitch).
    const std::size_t from = rate / 10, to = from + rate / 2;
    const double heard = measured_frequency(left, from, to);
    EXPECT_NEAR(heard, 12000 * pitch, 3);
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (std::size_t n = from; n < to; ++n) {
        double w = 2 * 3.14159265358979 * heard * static_cast<double>(n) / rate;
        double s = std::sin(w), c = std::cos(w);
        ss += s * s, sc += s * c, cc += c * c, ys += left[n] * s, yc += left[n] * c;
    }
    double det = ss * cc - sc * sc, a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double tone_energy = 0, error_energy = 0;
    for (std::size_t n = from; n < to; ++n) {
        double w = 2 * 3.14159265358979 * heard * static_cast<double>(n) / rate;
        double fitted = a * std::sin(w) + b * std::cos(w);
        tone_energy += fitted * fitted;
        error_energy += (left[n] - fitted) * (left[n] - fitted);
    }
    double under_db = 10 * std::log10(tone_energy / error_energy);
    RecordProperty("error_under_tone_db", std::to_string(under_db));
    // OpenAL's linear resampler leaves its error 16 dB under the tone, a sinc one 40 dB, the
    // file's own floor.
    EXPECT_GT(under_db, 30);
}
