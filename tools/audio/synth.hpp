// The chip synthesiser behind the game's music and sound effects: readable scores and effect
// recipes in, mono 44.1 kHz samples out.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hk::audio {

constexpr int sample_rate = 44100;

/// A mistake in a score or a recipe, with the place it was found.
class SourceError : public std::runtime_error {
  public:
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

enum class Wave { pulse, triangle, noise, drums };

struct Envelope {
    double attack = 0.004;  // seconds from the note's start to full level
    double decay = 0.15;    // time constant of the fall to the sustain level
    double sustain = 0.7;   // level held while the note is down, 0..1
    double release = 0.03;  // time constant of the fall once the note is let go
};

struct VoiceSpec {
    std::string name;
    Wave wave = Wave::pulse;
    double duty = 0.5;
    double volume = 0.3;
    double gate = 0.9;   // share of a note's length that it is held down
    double vibrato = 0;  // depth in semitones
    double vibrato_rate = 5.5;
    double vibrato_delay = 0.2;
    double arp_step = 0.045;  // seconds per note of an arpeggio
    double slide = 0.08;      // seconds a slide takes to reach its note
    double echo = 1;          // share sent to the echo
    double cutoff = 0;        // gentle low-pass in Hz, 0 for none
    Envelope env;
};

/// One note (or a drum hit) of a voice, in seconds from the start of the piece.
struct Note {
    double start = 0;
    double length = 0;            // the written length; the voice's gate shortens it
    std::vector<double> pitches;  // MIDI numbers; more than one is an arpeggio
    std::vector<char> drums;      // drum hits for a drum voice
    double velocity = 1;
    double duty = -1;       // a change of duty from here on, -1 for none
    bool slide = false;     // glides from the previous note instead of striking anew
    bool tie_next = false;  // held into a slide without letting go
};

/// A whole piece ready to render.
struct Score {
    std::string name;
    std::vector<VoiceSpec> voices;
    std::vector<std::vector<Note>> notes;  // one list per voice
    double length = 0;                     // seconds; a loop repeats exactly this
    bool loop = false;
    double echo_delay = 0;  // seconds, 0 for no echo
    double echo_feedback = 0.3;
    double echo_mix = 0.25;
    double level = 0;  // dB relative to the normal loudness
    struct Mark {
        double time;
        std::string name;
    };
    std::vector<Mark> sections;  // where each played section begins, for the pictures
};

/// One layer of a sound effect: a tone, a sweep, a noise burst, repeated if asked.
struct Tone {
    Wave wave = Wave::pulse;
    double at = 0, length = 0.1;
    double freq = 440, freq_to = 0;  // Hz; a sweep ends at freq_to when it is set
    double duty = 0.5, duty_to = -1;
    double volume = 0.5;
    Envelope env{0.002, 0.1, 1.0, 0.03};
    double vibrato = 0, vibrato_rate = 6;
    double cutoff = 0, cutoff_to = 0;  // low-pass in Hz
    double highpass = 0;
    double arp_step = 0;  // with `arp`, steps through the listed semitones
    std::vector<double> arp;
    int repeats = 1;
    double every = 0.1;    // seconds between repeats
    double step = 0;       // semitones each repeat moves
    double gain_step = 1;  // volume factor each repeat
    uint32_t seed = 1;
};

struct Effect {
    std::string name;
    std::vector<Tone> tones;
    double length = 0;  // seconds; 0 lets the tones decide
    bool loop = false;
    double echo_delay = 0, echo_feedback = 0.3, echo_mix = 0.2;
    double level = 0;  // dB relative to the normal effect loudness
};

Score parse_score(const std::string& text, const std::string& file);
Effect parse_effect(const std::string& text, const std::string& file);

/// Renders to finished samples: mixed, echoed, levelled and kept clear of clipping.
std::vector<float> render(const Score& score);
std::vector<float> render(const Effect& effect);

void write_ogg(const std::string& path, const std::vector<float>& samples, bool loop);
struct Decoded {
    std::vector<float> samples;  // mono, the channels averaged
    int rate = 0;
    bool loop = false;
};
Decoded read_ogg(const std::string& path);

/// The seconds of its music that the story intro plays before the title screen takes over, in
/// PAL mode (slower music, a slower clock) or not.
double intro_music_seconds(bool pal);

/// Measures the built files; prints a table and returns the number of failures.
int check_files(const std::vector<std::string>& paths);

/// Each voice's mean level on its own, in dB before levelling, to spot one that is buried.
std::vector<double> voice_levels(const Score& score);

/// Moments where two voices rub a semitone (or a major seventh) apart for at least this long.
std::vector<std::string> find_clashes(const Score& score, double at_least);

/// A piano roll of a score as a PNG, one colour a voice.
void write_roll(const Score& score, const std::string& path);

/// Loudness in dB of full scale: the mean power over 400 ms blocks, leaving out near silence.
double loudness(const std::vector<float>& samples);
/// The loudest 50 ms of a sound, in dB of full scale.
double peak_short_loudness(const std::vector<float>& samples);

}  // namespace hk::audio
