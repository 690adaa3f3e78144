// Turning scores and recipes into samples.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth.hpp"

namespace hk::audio {
namespace {

constexpr double tau = 2 * std::numbers::pi;
constexpr double music_loudness = -19;    // dB of full scale, averaged over the piece
constexpr double effect_loudness = -9.5;  // dB of full scale, over the loudest 50 ms
constexpr double effect_peak = 0.8;       // no sample of a sound is made louder than this

double hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Softens the corner of a pulse edge so the wave carries no harmonics above half the rate.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Oscillator {
    double phase = 0.25;  // a triangle starts at its zero crossing
    double next(Wave wave, double freq, double duty) {
        double dt = std::min(freq / sample_rate, 0.5);
        double v;
        if (wave == Wave::pulse) {
            v = (phase < duty ? 1.0 : -1.0) + blep(phase, dt) - blep(std::fmod(phase - duty + 1, 1.0), dt);
            v -= 2 * duty - 1;  // the wave's own mean, so that no duty leaves an offset
        } else {
            v = 2 * std::abs(2 * phase - 1) - 1;
        }
        phase += dt;
        if (phase >= 1) phase -= 1;
        return v;
    }
};

/// White noise from a fixed seed, the same every time a sound is built.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

struct OnePole {
    double y = 0;
    double low(double x, double cutoff) {
        double a = 1 - std::exp(-tau * cutoff / sample_rate);
        y += a * (x - y);
        return y;
    }
};

/// Attack, decay to the sustain level, release; a new note starts from the level it finds.
struct EnvelopeState {
    enum Stage { idle, attack, hold, release } stage = idle;
    double level = 0;
    void strike() { stage = attack; }
    void let_go() {
        if (stage != idle) stage = release;
    }
    /// The level for this sample; a struck note's first sample is silent, so nothing clicks.
    double next(const Envelope& env) {
        double now = level;
        switch (stage) {
            case idle:
                break;
            case attack:
                level += 1.0 / std::max(1.0, env.attack * sample_rate);
                if (level >= 1) level = 1, stage = hold;
                break;
            case hold:
                level = env.sustain +
                        (level - env.sustain) * std::exp(-1.0 / std::max(1.0, env.decay * sample_rate));
                break;
            case release:
                level *= std::exp(-1.0 / std::max(1.0, env.release * sample_rate));
                if (level < 1e-5) level = 0, stage = idle;
                break;
        }
        return now;
    }
};

size_t at_sample(double seconds) {
    return static_cast<size_t>(std::llround(seconds * sample_rate));
}

// ---- music ----

void render_melodic(const VoiceSpec& voice, const std::vector<Note>& notes, std::vector<double>& dry,
                    std::vector<double>& send) {
    Oscillator osc;
    EnvelopeState env;
    OnePole filter;
    double duty = voice.duty, velocity = 0, freq = 440;
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        size_t from = at_sample(note.start);
        size_t to = i + 1 < notes.size() ? at_sample(notes[i + 1].start) : dry.size();
        to = std::min(to, dry.size());
        double held = note.tie_next ? note.length : note.length * voice.gate;
        size_t gate_off = from + at_sample(held);
        if (note.duty >= 0) duty = note.duty;
        double slide_from = freq;
        bool gliding = note.slide && env.stage != EnvelopeState::idle;
        if (!gliding) {
            if (env.stage == EnvelopeState::idle) osc.phase = 0.25;
            env.strike();
        } else if (env.stage == EnvelopeState::release) {
            env.stage = EnvelopeState::hold;
        }
        for (size_t n = from; n < to; ++n) {
            double t = static_cast<double>(n - from) / sample_rate;
            if (n >= gate_off) env.let_go();
            size_t which =
                note.pitches.size() > 1 ? static_cast<size_t>(t / voice.arp_step) % note.pitches.size() : 0;
            double f = hz(note.pitches[which]);
            if (gliding && t < voice.slide) f = slide_from * std::pow(f / slide_from, t / voice.slide);
            if (voice.vibrato > 0 && t > voice.vibrato_delay) {
                double depth = voice.vibrato * std::min(1.0, (t - voice.vibrato_delay) / 0.15);
                f *= std::pow(2.0,
                              depth * std::sin(tau * voice.vibrato_rate * (t - voice.vibrato_delay)) / 12);
            }
            freq = f;
            velocity += (note.velocity - velocity) * 0.003;  // no step when the loudness changes
            double level = env.next(voice.env);
            if (level == 0) continue;
            double v = osc.next(voice.wave, f, duty) * level * velocity * voice.volume;
            if (voice.cutoff > 0) v = filter.low(v, voice.cutoff);
            dry[n] += v;
            send[n] += v * voice.echo;
        }
    }
}

void drum_hit(char kind, double gain, size_t from, std::vector<double>& out, std::vector<double>& send,
              double send_share) {
    Noise noise(static_cast<uint32_t>(kind));
    Oscillator osc;
    OnePole lp, lp2;
    double seconds = kind == 'c' ? 1.8 : kind == 'o' ? 0.5 : 0.4;
    size_t count = std::min(at_sample(seconds), out.size() > from ? out.size() - from : 0);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sample_rate;
        double onset = std::min(1.0, t / 0.0008);
        double v = 0;
        switch (kind) {
            case 'k':
                v = osc.next(Wave::triangle, 48 + 120 * std::exp(-t / 0.025), 0.5) * std::exp(-t / 0.13) +
                    0.35 * noise.next() * std::exp(-t / 0.004);
                break;
            case 's':
                v = 0.75 * lp.low(noise.next(), 5500) * std::exp(-t / 0.09) +
                    0.5 * osc.next(Wave::triangle, 190 - 30 * t, 0.5) * std::exp(-t / 0.035);
                break;
            case 'h':
            case 'o': {
                double n = noise.next();
                v = 0.4 * (n - lp.low(n, 6500)) * std::exp(-t / (kind == 'h' ? 0.02 : 0.13));
                break;
            }
            case 'c': {
                double n = noise.next();
                v = 0.5 * (n - lp.low(n, 3500)) * std::exp(-t / 0.45);
                break;
            }
            case 't':
            case 'T': {
                double base = kind == 't' ? 130 : 82;
                v = 0.9 * osc.next(Wave::triangle, base * (1 + 0.8 * std::exp(-t / 0.04)), 0.5) *
                    std::exp(-t / 0.16);
                break;
            }
            case 'x': {
                double n = lp2.low(noise.next(), 2800);
                n -= lp.low(n, 700);
                double bursts = 0;
                for (double b : {0.0, 0.011, 0.022})
                    if (t >= b) bursts = std::max(bursts, std::exp(-(t - b) / 0.005));
                v = 1.6 * n * std::max(bursts, 0.7 * std::exp(-std::max(0.0, t - 0.022) / 0.07));
                break;
            }
        }
        double s = v * onset * gain;
        out[from + i] += s;
        send[from + i] += s * send_share;
    }
}

void render_drums(const VoiceSpec& voice, const std::vector<Note>& notes, std::vector<double>& dry,
                  std::vector<double>& send) {
    for (const Note& note : notes)
        for (char kind : note.drums)
            drum_hit(kind, note.velocity * voice.volume, at_sample(note.start), dry, send, voice.echo);
}

// ---- the finishing shared by music and sounds ----

/// Folds what rings past the end of a loop back onto its start, as it sounds when repeated.
void wrap(std::vector<double>& samples, size_t length) {
    for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}

void add_echo(std::vector<double>& dry, const std::vector<double>& send, double delay, double feedback,
              double mix, bool loop) {
    size_t d = at_sample(delay);
    if (d == 0 || d >= dry.size()) return;
    std::vector<double> ring(d, 0.0);
    size_t at = 0;
    // A loop is run twice so that the echo is already ringing when its start comes round again.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (size_t n = 0; n < dry.size(); ++n) {
            double wet = ring[at];
            ring[at] = (n < send.size() ? send[n] : 0.0) + feedback * wet;
            if (pass == 1) dry[n] += mix * wet;
            at = (at + 1) % d;
        }
    }
}

void remove_dc(std::vector<double>& samples, bool loop, double cutoff) {
    double x_prev = 0, y = 0;
    const double r = std::exp(-tau * cutoff / sample_rate);
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (double& x : samples) {
            y = x - x_prev + r * y;
            x_prev = x;
            if (pass == 1) x = y;
        }
    }
}

std::vector<float> finish(std::vector<double>& samples, double gain, bool loop) {
    std::vector<float> out(samples.size());
    // Peaks bend smoothly below 0.85, leaving the encoder room to overshoot.
    constexpr double knee = 0.55, room = 0.3;
    for (size_t i = 0; i < samples.size(); ++i) {
        double x = samples[i] * gain;
        double a = std::abs(x);
        if (a > knee) x = std::copysign(knee + room * std::tanh((a - knee) / room), x);
        out[i] = static_cast<float>(x);
    }
    if (!loop) {
        size_t end = out.size();
        // What rings on below -60 dB is cut, under a short fade.
        while (end > 0 && std::abs(out[end - 1]) < 1e-3f) --end;
        out.resize(std::max<size_t>(end, 1));
        size_t fade = std::min<size_t>(out.size(), at_sample(0.03));
        for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}

double to_gain(double db) {
    return std::pow(10.0, db / 20.0);
}

std::vector<float> as_floats(const std::vector<double>& samples) {
    return std::vector<float>(samples.begin(), samples.end());
}

// ---- sounds ----

void render_tone(const Tone& tone, std::vector<double>& out, std::vector<double>& send) {
    for (int r = 0; r < tone.repeats; ++r) {
        double shift = std::pow(2.0, r * tone.step / 12.0);
        double gain = tone.volume * std::pow(tone.gain_step, r);
        size_t from = at_sample(tone.at + r * tone.every);
        Oscillator osc;
        Noise noise(tone.seed + static_cast<uint32_t>(r) * 7919u);
        OnePole lp1, lp2, hp;
        EnvelopeState env;
        env.strike();
        double held_value = 0, noise_clock = 0;
        size_t gate_off = at_sample(tone.length);
        for (size_t i = 0; from + i < out.size(); ++i) {
            double t = static_cast<double>(i) / sample_rate;
            double p = std::min(1.0, t / tone.length);
            if (i >= gate_off) env.let_go();
            double level = env.next(tone.env);
            if (env.stage == EnvelopeState::idle) break;
            double f = tone.freq * shift;
            if (tone.freq_to > 0) f *= std::pow(tone.freq_to / tone.freq, p);
            if (!tone.arp.empty() && tone.arp_step > 0)
                f *= std::pow(2.0, tone.arp[static_cast<size_t>(t / tone.arp_step) % tone.arp.size()] / 12);
            if (tone.vibrato > 0)
                f *= std::pow(2.0, tone.vibrato * std::sin(tau * tone.vibrato_rate * t) / 12);
            double v;
            if (tone.wave == Wave::noise) {
                // Noise held for a period of its clock, as chips make it: a low clock growls.
                noise_clock += f / sample_rate;
                if (noise_clock >= 1 || i == 0) {
                    noise_clock -= std::floor(noise_clock);
                    held_value = noise.next();
                }
                v = held_value;
            } else {
                double duty = tone.duty_to >= 0 ? tone.duty + (tone.duty_to - tone.duty) * p : tone.duty;
                v = osc.next(tone.wave, f, duty);
            }
            if (tone.cutoff > 0) {
                double c = tone.cutoff_to > 0 ? tone.cutoff * std::pow(tone.cutoff_to / tone.cutoff, p)
                                              : tone.cutoff;
                v = lp2.low(lp1.low(v, c), c);
            }
            if (tone.highpass > 0) v -= hp.low(v, tone.highpass);
            double s = v * level * gain;
            out[from + i] += s;
            send[from + i] += s;
        }
    }
}

}  // namespace

double loudness(const std::vector<float>& samples) {
    const size_t block = at_sample(0.4), hop = at_sample(0.1);
    std::vector<double> powers;
    for (size_t start = 0; start + block <= samples.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += double(samples[i]) * samples[i];
        powers.push_back(sum / block);
    }
    if (powers.empty()) {
        double sum = 0;
        for (float s : samples) sum += double(s) * s;
        powers.push_back(sum / std::max<size_t>(1, samples.size()));
    }
    auto mean_above = [&](double floor) {
        double sum = 0;
        int count = 0;
        for (double p : powers)
            if (p > floor) sum += p, ++count;
        return count ? sum / count : 1e-12;
    };
    double first = mean_above(1e-5);  // blocks louder than -50 dB
    return 10 * std::log10(mean_above(std::max(1e-5, first / 100)));
}

double peak_short_loudness(const std::vector<float>& samples) {
    const size_t window = std::min(samples.size(), at_sample(0.05));
    double sum = 0, best = 1e-12;
    for (size_t i = 0; i < samples.size(); ++i) {
        sum += double(samples[i]) * samples[i];
        if (i >= window) sum -= double(samples[i - window]) * samples[i - window];
        if (i + 1 >= window) best = std::max(best, sum / window);
    }
    return 10 * std::log10(best);
}

std::vector<double> voice_levels(const Score& score) {
    std::vector<double> levels;
    for (size_t v = 0; v < score.voices.size(); ++v) {
        std::vector<double> dry(at_sample(score.length) + 1), send(dry.size());
        if (score.voices[v].wave == Wave::drums)
            render_drums(score.voices[v], score.notes[v], dry, send);
        else
            render_melodic(score.voices[v], score.notes[v], dry, send);
        double sum = 0;
        for (double x : dry) sum += x * x;
        levels.push_back(10 * std::log10(std::max(1e-12, sum / dry.size())));
    }
    return levels;
}

std::vector<float> render(const Score& score) {
    const size_t length = at_sample(score.length);
    const double ring_out = 3.0;
    std::vector<double> dry(length + at_sample(ring_out)), send(dry.size());
    for (size_t v = 0; v < score.voices.size(); ++v) {
        if (score.voices[v].wave == Wave::drums)
            render_drums(score.voices[v], score.notes[v], dry, send);
        else
            render_melodic(score.voices[v], score.notes[v], dry, send);
    }
    if (score.loop) {
        wrap(dry, length);
        wrap(send, length);
    } else if (score.echo_delay > 0) {
        // Room for the echo to die away.
        double repeats = std::log(0.001) / std::log(std::max(0.01, score.echo_feedback));
        dry.resize(dry.size() + at_sample(score.echo_delay * repeats));
    }
    add_echo(dry, send, score.echo_delay, score.echo_feedback, score.echo_mix, score.loop);
    remove_dc(dry, score.loop, 12);
    double gain = to_gain(music_loudness + score.level - loudness(as_floats(dry)));
    return finish(dry, gain, score.loop);
}

std::vector<float> render(const Effect& effect) {
    double end = effect.length;
    if (end <= 0)
        for (const Tone& tone : effect.tones)
            end =
                std::max(end, tone.at + (tone.repeats - 1) * tone.every + tone.length + 8 * tone.env.release);
    size_t length = at_sample(end);
    std::vector<double> dry(length + at_sample(effect.loop ? 2.0 : 0.0)), send(dry.size());
    for (const Tone& tone : effect.tones) render_tone(tone, dry, send);
    if (effect.loop) {
        wrap(dry, length);
        wrap(send, length);
    } else if (effect.echo_delay > 0) {
        double repeats = std::log(0.001) / std::log(std::max(0.01, effect.echo_feedback));
        dry.resize(dry.size() + at_sample(effect.echo_delay * repeats));
    }
    add_echo(dry, send, effect.echo_delay, effect.echo_feedback, effect.echo_mix, effect.loop);
    remove_dc(dry, effect.loop, 25);  // short sounds carry nothing that low
    // A few milliseconds of silence ahead of a sharp onset keep the encoder from smearing it
    // back onto the very first sample, where it would click.
    if (!effect.loop) dry.insert(dry.begin(), at_sample(0.004), 0.0);
    double gain = to_gain(effect_loudness + effect.level - peak_short_loudness(as_floats(dry)));
    double peak = 0;
    for (double x : dry) peak = std::max(peak, std::abs(x));
    if (peak > 0) gain = std::min(gain, effect_peak / peak);
    return finish(dry, gain, effect.loop);
}

}  // namespace hk::audio
