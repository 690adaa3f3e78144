// Reading scores and effect recipes.
//
// A score names its voices, writes its music in sections of bars, and says in which order the
// sections play:
//
//     tempo 132            quarter notes a minute
//     metre 4/4
//     loop                 the file is played round and round
//     echo 0.75 0.3 0.2    delay in beats, feedback, mix
//     voice lead pulse duty=0.25 volume=0.3 vibrato=0.2
//     section A            may take tempo=, metre=
//     lead: e5:8 g5 a5 >b5:4 | c6/e6/g6:2 r:2 |
//     drums: k:8 h s h k k s h |
//     end
//     play A A+5 A
//
// Notes are a letter, an optional # or b and an octave; `:4` sets the length (1 2 4 8 16 32,
// with `.` for dotted and `t` for a triplet) and holds until changed. `r` rests, `-` holds
// the note before, `>` slides into a note, notes joined by `/` are an arpeggio (on a drum voice:
// hits struck together). `v80` sets the loudness of the notes that follow, `w25` the duty.
// Drum hits: k kick, s snare, h closed hat, o open hat, c crash, t high tom, T low tom, x clap.
// Every bar is checked against the metre and every voice of a section against the others.

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "synth.hpp"

namespace hk::audio {
namespace {

constexpr int whole = 96;  // ticks in a whole note

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A comment runs from a # that starts a word; a # inside a word is a sharp.
std::string strip_comment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

double number(const std::string& text, const std::string& file, int line) {
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {}
    throw SourceError(file, line, "not a number: \"" + text + "\"");
}

struct Field {
    std::string key, value;
};

std::vector<Field> fields(const std::vector<std::string>& words, size_t from, const std::string& file,
                          int line) {
    std::vector<Field> out;
    for (size_t i = from; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos)
            throw SourceError(file, line, "expected key=value: \"" + words[i] + "\"");
        out.push_back({words[i].substr(0, eq), words[i].substr(eq + 1)});
    }
    return out;
}

int parse_metre(const std::string& text, const std::string& file, int line) {
    auto slash = text.find('/');
    if (slash == std::string::npos) throw SourceError(file, line, "a metre is written like 3/4");
    int beats = static_cast<int>(number(text.substr(0, slash), file, line));
    int unit = static_cast<int>(number(text.substr(slash + 1), file, line));
    if (beats <= 0 || (unit != 2 && unit != 4 && unit != 8 && unit != 16))
        throw SourceError(file, line, "unusable metre " + text);
    return beats * whole / unit;
}

std::string show_ticks(int ticks) {
    // As quarters, eighths or 32nds, whichever is exact first.
    if (ticks % 24 == 0) return std::to_string(ticks / 24) + "/4";
    if (ticks % 12 == 0) return std::to_string(ticks / 12) + "/8";
    if (ticks % 3 == 0) return std::to_string(ticks / 3) + "/32";
    return std::to_string(ticks) + " ticks";
}

// ---- notes ----

struct RelNote {
    int tick = 0, ticks = 0;
    std::vector<int> pitches;
    std::vector<char> drums;
    double velocity = 1, duty = -1;
    bool slide = false;
};

struct Line {
    int number;
    std::string text;
};

struct Section {
    std::string name;
    int line = 0;
    double tempo = 0;
    int bar = 0;
    std::map<std::string, std::vector<Line>> lines;
    std::map<std::string, std::vector<RelNote>> notes;
    std::map<std::string, int> lengths;  // ticks each voice fills
    int ticks = 0;
};

int parse_pitch(const std::string& text, const std::string& file, int line) {
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.empty() || text[0] < 'a' || text[0] > 'g')
        throw SourceError(file, line, "not a note: \"" + text + "\"");
    int pitch = offsets[text[0] - 'a'];
    size_t i = 1;
    if (i < text.size() && text[i] == '#')
        pitch += 1, ++i;
    else if (i < text.size() && text[i] == 'b')
        pitch -= 1, ++i;
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8')
        throw SourceError(file, line, "a note needs an octave 0..8: \"" + text + "\"");
    return pitch + 12 * (text[i] - '0' + 1);
}

int parse_length(const std::string& text, const std::string& file, int line) {
    std::string digits = text;
    bool dotted = false, triplet = false;
    while (!digits.empty() && (digits.back() == '.' || digits.back() == 't')) {
        (digits.back() == '.' ? dotted : triplet) = true;
        digits.pop_back();
    }
    int unit = static_cast<int>(number(digits, file, line));
    if (unit != 1 && unit != 2 && unit != 4 && unit != 8 && unit != 16 && unit != 32)
        throw SourceError(file, line, "unknown length :" + text);
    int ticks = whole / unit;
    if (dotted) {
        if (ticks % 2) throw SourceError(file, line, "a dotted 32nd is too short: :" + text);
        ticks = ticks * 3 / 2;
    }
    if (triplet) {
        if ((ticks * 2) % 3) throw SourceError(file, line, "no triplet of :" + text);
        ticks = ticks * 2 / 3;
    }
    return ticks;
}

void parse_voice_lines(Section& section, const std::string& voice, bool drums, const std::string& file) {
    auto& out = section.notes[voice];
    int tick = 0, bar_start = 0, bar_index = 1, length = whole / 4;
    double velocity = 1;
    double duty = -1;
    int last_line = section.line;
    for (const Line& line : section.lines[voice]) {
        last_line = line.number;
        for (const std::string& word : split(line.text)) {
            if (word == "|") {
                if (tick - bar_start != section.bar)
                    throw SourceError(file, line.number,
                                      "bar " + std::to_string(bar_index) + " of " + voice + " in section " +
                                          section.name + " is " + show_ticks(tick - bar_start) +
                                          " long; the metre asks for " + show_ticks(section.bar));
                bar_start = tick;
                ++bar_index;
                continue;
            }
            if (word[0] == 'v') {
                velocity = number(word.substr(1), file, line.number) / 100.0;
                continue;
            }
            if (word[0] == 'w') {
                duty = number(word.substr(1), file, line.number) / 100.0;
                continue;
            }
            std::string body = word;
            auto colon = body.find(':');
            if (colon != std::string::npos) {
                length = parse_length(body.substr(colon + 1), file, line.number);
                body = body.substr(0, colon);
            }
            bool slide = false;
            if (!body.empty() && body[0] == '>') slide = true, body = body.substr(1);
            if (body == "r") {
                tick += length;
                continue;
            }
            if (body == "-") {
                if (!out.empty() && out.back().tick + out.back().ticks == tick) out.back().ticks += length;
                tick += length;
                continue;
            }
            if (body.empty() || body.find("//") != std::string::npos || body.front() == '/' ||
                body.back() == '/')
                throw SourceError(file, line.number, "expected a note before its length: \"" + word + "\"");
            RelNote note;
            note.tick = tick;
            note.ticks = length;
            note.velocity = velocity;
            note.duty = duty;
            note.slide = slide;
            duty = -1;
            std::stringstream parts(body);
            for (std::string part; std::getline(parts, part, '/');) {
                if (drums) {
                    if (part.size() != 1 || std::string("kshocTtx").find(part[0]) == std::string::npos)
                        throw SourceError(file, line.number, "not a drum: \"" + part + "\"");
                    note.drums.push_back(part[0]);
                } else {
                    note.pitches.push_back(parse_pitch(part, file, line.number));
                }
            }
            out.push_back(note);
            tick += length;
        }
    }
    if (tick != bar_start && tick - bar_start != section.bar)
        throw SourceError(file, last_line,
                          "last bar of " + voice + " in section " + section.name + " is " +
                              show_ticks(tick - bar_start) + " long; the metre asks for " +
                              show_ticks(section.bar));
    section.ticks = std::max(section.ticks, tick);
    section.lengths[voice] = tick;
}

}  // namespace

Score parse_score(const std::string& text, const std::string& file) {
    Score score;
    double tempo = 120;
    int bar = whole;
    double echo_beats = 0;
    std::map<std::string, Section> sections;
    Section* open = nullptr;
    std::vector<std::pair<std::string, int>> order;

    std::istringstream in(text);
    int line_number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++line_number;
        std::string line = strip_comment(raw);
        auto words = split(line);
        if (words.empty()) continue;
        const std::string& head = words[0];
        if (open) {
            if (head == "end") {
                for (auto& voice : score.voices)
                    parse_voice_lines(*open, voice.name, voice.wave == Wave::drums, file);
                for (auto& voice : score.voices) {
                    int ticks = open->lengths[voice.name];
                    if (ticks != 0 && ticks != open->ticks)
                        throw SourceError(file, line_number,
                                          "voices of section " + open->name +
                                              " differ in length: " + voice.name + " has " +
                                              show_ticks(ticks) + ", another " + show_ticks(open->ticks));
                }
                open = nullptr;
                continue;
            }
            auto colon = head.find(':');
            if (colon == std::string::npos || colon + 1 != head.size())
                throw SourceError(file, line_number,
                                  "expected \"voice: notes\" or \"end\" in section " + open->name);
            std::string voice = head.substr(0, colon);
            bool known = false;
            for (auto& declared : score.voices) known |= declared.name == voice;
            if (!known) throw SourceError(file, line_number, "no voice called " + voice);
            open->lines[voice].push_back({line_number, line.substr(line.find(':') + 1)});
            continue;
        }
        if (head == "tempo" && words.size() == 2) {
            tempo = number(words[1], file, line_number);
        } else if (head == "metre" && words.size() == 2) {
            bar = parse_metre(words[1], file, line_number);
        } else if (head == "loop" && words.size() == 1) {
            score.loop = true;
        } else if (head == "level" && words.size() == 2) {
            score.level = number(words[1], file, line_number);
        } else if (head == "echo" && words.size() == 4) {
            echo_beats = number(words[1], file, line_number);
            score.echo_feedback = number(words[2], file, line_number);
            score.echo_mix = number(words[3], file, line_number);
        } else if (head == "voice" && words.size() >= 3) {
            VoiceSpec voice;
            voice.name = words[1];
            if (words[2] == "pulse")
                voice.wave = Wave::pulse;
            else if (words[2] == "triangle")
                voice.wave = Wave::triangle;
            else if (words[2] == "drums")
                voice.wave = Wave::drums;
            else
                throw SourceError(file, line_number, "a voice is pulse, triangle or drums");
            for (auto& [key, value] : fields(words, 3, file, line_number)) {
                double v = number(value, file, line_number);
                if (key == "duty")
                    voice.duty = v;
                else if (key == "volume")
                    voice.volume = v;
                else if (key == "gate")
                    voice.gate = v;
                else if (key == "vibrato")
                    voice.vibrato = v;
                else if (key == "rate")
                    voice.vibrato_rate = v;
                else if (key == "delay")
                    voice.vibrato_delay = v;
                else if (key == "arp")
                    voice.arp_step = v;
                else if (key == "slide")
                    voice.slide = v;
                else if (key == "echo")
                    voice.echo = v;
                else if (key == "cutoff")
                    voice.cutoff = v;
                else if (key == "attack")
                    voice.env.attack = v;
                else if (key == "decay")
                    voice.env.decay = v;
                else if (key == "sustain")
                    voice.env.sustain = v;
                else if (key == "release")
                    voice.env.release = v;
                else
                    throw SourceError(file, line_number, "unknown voice setting " + key);
            }
            score.voices.push_back(voice);
        } else if (head == "section" && words.size() >= 2) {
            if (sections.count(words[1]))
                throw SourceError(file, line_number, "section " + words[1] + " twice");
            Section& section = sections[words[1]];
            section.name = words[1];
            section.line = line_number;
            section.tempo = tempo;
            section.bar = bar;
            for (auto& [key, value] : fields(words, 2, file, line_number)) {
                if (key == "tempo")
                    section.tempo = number(value, file, line_number);
                else if (key == "metre")
                    section.bar = parse_metre(value, file, line_number);
                else
                    throw SourceError(file, line_number, "unknown section setting " + key);
            }
            open = &section;
        } else if (head == "play") {
            for (size_t i = 1; i < words.size(); ++i) order.push_back({words[i], line_number});
        } else {
            throw SourceError(file, line_number, "unknown line \"" + head + "\"");
        }
    }
    if (open) throw SourceError(file, open->line, "section " + open->name + " has no end");
    if (order.empty()) throw SourceError(file, line_number, "nothing is played");

    score.notes.resize(score.voices.size());
    double time = 0;
    double first_tempo = 0;
    for (auto& [item, line] : order) {
        auto sign = item.find_first_of("+-");
        std::string name = item.substr(0, sign);
        int shift = sign == std::string::npos ? 0 : static_cast<int>(number(item.substr(sign), file, line));
        auto found = sections.find(name);
        if (found == sections.end()) throw SourceError(file, line, "no section called " + name);
        const Section& section = found->second;
        if (first_tempo == 0) first_tempo = section.tempo;
        double tick_seconds = 60.0 / section.tempo / (whole / 4);
        score.sections.push_back({time, item});
        for (size_t v = 0; v < score.voices.size(); ++v) {
            auto notes = section.notes.find(score.voices[v].name);
            if (notes == section.notes.end()) continue;
            for (const RelNote& rel : notes->second) {
                Note note;
                note.start = time + rel.tick * tick_seconds;
                note.length = rel.ticks * tick_seconds;
                for (int p : rel.pitches) note.pitches.push_back(p + shift);
                note.drums = rel.drums;
                note.velocity = rel.velocity;
                note.duty = rel.duty;
                note.slide = rel.slide;
                score.notes[v].push_back(note);
            }
        }
        time += section.ticks * tick_seconds;
    }
    for (auto& notes : score.notes)
        for (size_t i = 0; i + 1 < notes.size(); ++i)
            notes[i].tie_next =
                notes[i + 1].slide && std::abs(notes[i].start + notes[i].length - notes[i + 1].start) < 1e-6;
    score.length = time;
    score.echo_delay = echo_beats * 60.0 / first_tempo;
    return score;
}

// A sound recipe is a list of layers, each on one line, mixed together:
//
//     pulse at=0 len=0.05 f=1175 duty=0.5 vol=0.4 lp=5000
//     noise at=0 len=0.3 f=44100 to=2000 lp=6000 lpto=800 sustain=0 decay=0.14
//     triangle at=0 len=0.06 f=280 to=620 rep=3 every=0.1 step=2
//
// `at` and `len` are seconds, `f` Hz (for noise the rate of its clock: low clocks growl) and
// `to` the end of a sweep over `len`; attack, decay, sustain and release shape the loudness,
// vib and rate a vibrato, lp/lpto a low-pass and its sweep, hp a high-pass, arp a list of
// semitones stepped through every arpstep seconds, rep/every/step/gain repeat the layer, each
// time moved by `step` semitones and scaled by `gain`. Lines `echo DELAY FEEDBACK MIX`,
// `level DB`, `length SECONDS` and `loop` apply to the whole sound.
Effect parse_effect(const std::string& text, const std::string& file) {
    Effect effect;
    std::istringstream in(text);
    int line_number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++line_number;
        auto words = split(strip_comment(raw));
        if (words.empty()) continue;
        const std::string& head = words[0];
        if (head == "length" && words.size() == 2) {
            effect.length = number(words[1], file, line_number);
        } else if (head == "loop" && words.size() == 1) {
            effect.loop = true;
        } else if (head == "level" && words.size() == 2) {
            effect.level = number(words[1], file, line_number);
        } else if (head == "echo" && words.size() == 4) {
            effect.echo_delay = number(words[1], file, line_number);
            effect.echo_feedback = number(words[2], file, line_number);
            effect.echo_mix = number(words[3], file, line_number);
        } else if (head == "pulse" || head == "triangle" || head == "noise") {
            Tone tone;
            tone.wave = head == "pulse" ? Wave::pulse : head == "triangle" ? Wave::triangle : Wave::noise;
            for (auto& [key, value] : fields(words, 1, file, line_number)) {
                if (key == "arp") {
                    std::stringstream parts(value);
                    for (std::string part; std::getline(parts, part, ',');)
                        tone.arp.push_back(number(part, file, line_number));
                    continue;
                }
                double v = number(value, file, line_number);
                if (key == "at")
                    tone.at = v;
                else if (key == "len")
                    tone.length = v;
                else if (key == "f")
                    tone.freq = v;
                else if (key == "to")
                    tone.freq_to = v;
                else if (key == "duty")
                    tone.duty = v;
                else if (key == "dutyto")
                    tone.duty_to = v;
                else if (key == "vol")
                    tone.volume = v;
                else if (key == "attack")
                    tone.env.attack = v;
                else if (key == "decay")
                    tone.env.decay = v;
                else if (key == "sustain")
                    tone.env.sustain = v;
                else if (key == "release")
                    tone.env.release = v;
                else if (key == "vib")
                    tone.vibrato = v;
                else if (key == "rate")
                    tone.vibrato_rate = v;
                else if (key == "lp")
                    tone.cutoff = v;
                else if (key == "lpto")
                    tone.cutoff_to = v;
                else if (key == "hp")
                    tone.highpass = v;
                else if (key == "arpstep")
                    tone.arp_step = v;
                else if (key == "rep")
                    tone.repeats = static_cast<int>(v);
                else if (key == "every")
                    tone.every = v;
                else if (key == "step")
                    tone.step = v;
                else if (key == "gain")
                    tone.gain_step = v;
                else if (key == "seed")
                    tone.seed = static_cast<uint32_t>(v);
                else
                    throw SourceError(file, line_number, "unknown tone setting " + key);
            }
            if (tone.length <= 0 || tone.freq <= 0 || tone.repeats < 1)
                throw SourceError(file, line_number, "a tone needs len > 0, f > 0 and rep >= 1");
            effect.tones.push_back(tone);
        } else {
            throw SourceError(file, line_number, "unknown line \"" + head + "\"");
        }
    }
    if (effect.tones.empty()) throw SourceError(file, line_number, "a sound needs at least one tone");
    if (effect.loop && effect.length <= 0)
        throw SourceError(file, line_number, "a looping sound needs a length");
    return effect;
}

}  // namespace hk::audio
