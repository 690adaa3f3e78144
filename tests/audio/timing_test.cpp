// Pieces that play under timed scenes must turn where the scenes do.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "synth.hpp"

using namespace hk::audio;

namespace {

Score load(const std::string& name) {
    std::string path = std::string(HK_AUDIO_SOURCES) + "/music/" + name + ".score";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return parse_score(text.str(), path);
}

void expect_turns(const Score& score, const std::vector<std::pair<std::string, double>>& turns) {
    for (auto& [section, time] : turns) {
        SCOPED_TRACE(section);
        auto mark = std::find_if(score.sections.begin(), score.sections.end(),
                                 [&](const Score::Mark& m) { return m.name == section; });
        ASSERT_NE(mark, score.sections.end());
        EXPECT_NEAR(mark->time, time, 0.02);
    }
}

}  // namespace

TEST(Timing, IntroMusicTurnsWithItsPictures) {
    Score title = load("Title");
    expect_turns(title, {{"theme1", 16}, {"theme2", 24}, {"still1", 32}, {"rise1", 35.5}, {"close", 42}});
    // The intro moves on at 48.23 s, in PAL mode after 48.25 s of the slower music.
    EXPECT_NEAR(intro_music_seconds(false), 2894 / 60.0, 1e-9);
    EXPECT_NEAR(intro_music_seconds(true), 48.25, 0.01);
    EXPECT_GT(title.length, intro_music_seconds(false) + 0.05);
    EXPECT_GT(title.length, intro_music_seconds(true) + 0.05);
}

TEST(Timing, EndingMusicFollowsTheStages) {
    // Each stage shows for its length and two frames more.
    const double lengths[] = {2.66, 10.8, 40, 20.9, 21.33, 5, 8, 3, 3};
    const char* sections[] = {"black", "card", "fallen", "tower", "road", "back", "door", "hero", "again"};
    std::vector<std::pair<std::string, double>> turns;
    double at = 0;
    for (int i = 0; i < 9; ++i) {
        turns.push_back({sections[i], at});
        at += lengths[i] + 2.0 / 60;
    }
    Score ending = load("KEM_finale2");
    expect_turns(ending, turns);
    // The five captions come every eight seconds of the third stage.
    expect_turns(ending, {{"even", turns[2].second + 8},
                          {"minds", turns[2].second + 16},
                          {"next", turns[2].second + 24},
                          {"cycle", turns[2].second + 32}});
    EXPECT_NEAR(ending.length, at, 0.02);
}

TEST(Timing, RunStartPeaksOnTheThunder) {
    expect_turns(load("KEM_jingle3"), {{"strike", 3.0}});
}
