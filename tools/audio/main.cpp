// hk_audio SOURCE OUT.ogg      renders a score (.score) or a sound recipe (.sfx)
// hk_audio --roll SCORE OUT.png draws a score's piano roll
// hk_audio --check FILE.ogg... measures built files and fails on faults

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "synth.hpp"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path);
    // Thrown errors end up in main's catch, which prints them to stderr and exits with 1.
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The length test must come first: for "a.sfx" against ".score" the start position 5 - 6 would
// wrap round to a huge unsigned value and compare would throw.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hk::audio;
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "--check") {
            // The failure count is folded to 0 or 1, since an exit status often keeps only its low
            // 8 bits and 256 failures would then read as success.
            return check_files({args.begin() + 1, args.end()}) == 0 ? 0 : 1;
        }
        if (args.size() == 3 && args[0] == "--roll") {
            Score score = parse_score(read_all(args[1]), args[1]);
            write_roll(score, args[2]);
            // One level per voice, in the order of score.voices, which lets the loop pair them by
            // index.
            auto levels = voice_levels(score);
            for (size_t v = 0; v < levels.size(); ++v)
                fmt::print("{}: voice {} at {:.1f} dB\n", args[1], score.voices[v].name, levels[v]);
            // Clashes are only reported; the exit status stays 0.
            for (const std::string& clash : find_clashes(score, 0.2)) fmt::print("{}: {}\n", args[1], clash);
            return 0;
        }
        if (args.size() == 2 && ends_with(args[0], ".score")) {
            Score score = parse_score(read_all(args[0]), args[0]);
            write_ogg(args[1], render(score), score.loop);
            return 0;
        }
        if (args.size() == 2 && ends_with(args[0], ".sfx")) {
            Effect effect = parse_effect(read_all(args[0]), args[0]);
            write_ogg(args[1], render(effect), effect.loop);
            return 0;
        }
        fmt::print(
            stderr,
            "usage: hk_audio SOURCE.score|SOURCE.sfx OUT.ogg | --roll SCORE OUT.png | --check FILES\n");
        // Status 2 marks a command line that matched no form, as against 1 for work that failed.
        return 2;
    } catch (const std::exception& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 1;
    }
}
