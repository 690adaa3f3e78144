/*
 * Tests the parser for scores and effects. Faulty texts must fail with a message naming the file,
 * the line and the mistake; sound ones must parse, and their notes must get the right times and
 * pitches. The score cases put a common voice header before their own body, which shifts the line
 * numbers they expect.
 */
#include <gtest/gtest.h>

#include <string>

#include "synth.hpp"

using namespace hk::audio;

namespace {

const char* voices = R"(tempo 120
voice lead pulse
voice drums drums
)";

// Gives the message of a SourceError, or empty text when the score parses. Another kind of
// exception passes through and fails the test.
std::string error_of(const std::string& text) {
    try {
        parse_score(text, "tune.score");
    } catch (const SourceError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Score, MistakesStopWithFileAndLine) {
    struct Case {
        const char* body;
        const char* expected;  // the start of the message
    };
    for (auto [body, expected] : {
             Case{"section A\nlead: c4:4 d4 e4 f4 | g4:2 a4:4 |\nend\nplay A\n",
                  "tune.score:5: bar 2 of lead in section A is 3/4 long; the metre asks for 4/4"},
             Case{"section A metre=3/4\nlead: c4:4 d4 e4 f4 |\nend\nplay A\n",
                  "tune.score:5: bar 1 of lead in section A is 4/4 long; the metre asks for 3/4"},
             Case{"section A\nlead: c4:1 |\ndrums: k:4 s k s | k:4 s k s |\nend\nplay A\n",
                  "tune.score:7: voices of section A differ in length"},
             Case{"section A\nlead: c4:1 |\nend\nplay A B\n", "tune.score:7: no section called B"},
             Case{"section A\nbass: c4:1 |\nend\nplay A\n", "tune.score:5: no voice called bass"},
             Case{"section A\nlead: h4:1 |\nend\nplay A\n", "tune.score:5: not a note"},
             Case{"section A\ndrums: k:4 q:4 k:2 |\nend\nplay A\n", "tune.score:5: not a drum"},
             Case{"section A\nlead: c4:3 |\nend\nplay A\n", "tune.score:5: unknown length"},
             Case{"section A\nlead: c4:1 |\n", "tune.score:4: section A has no end"},
             Case{"section A\nlead: c4:4 :4 e4:2 |\nend\nplay A\n",
                  "tune.score:5: expected a note before its length"},
         }) {
        SCOPED_TRACE(body);
        std::string message = error_of(std::string(voices) + body);
        // Compares only as many characters as expected has, so a message may go on with further
        // detail.
        EXPECT_EQ(message.substr(0, std::string(expected).size()), expected) << message;
    }
}

TEST(Score, WellFormedBarsPass) {
    // Dotted notes, triplets, ties and chords that fill their bars exactly.
    EXPECT_EQ(error_of(std::string(voices) +
                       "section A metre=6/8\nlead: c4:4. d4:8t e4 f4 r:8 | c4/e4/g4:4 -:8 c#4:8 r:4 |\n"
                       "drums: k:8 h:16 h s:8 k:16t k k x:8 o:8 | c/k:2. |\nend\nplay A\n"),
              "");
}

TEST(Score, NotesLandWhereTheTempoPutsThem) {
    Score score = parse_score(std::string(voices) + R"(
section A
lead: a4:8 b4:8 -:4 r:2 |
end
section B tempo=60
lead: >c5:2 a4:2 |
end
play A B+12
)",
                              "tune.score");
    const auto& lead = score.notes[0];
    // The tie lengthens b4 and the rest adds no note, so each section gives two.
    ASSERT_EQ(lead.size(), 4u);
    EXPECT_DOUBLE_EQ(lead[0].start, 0.0);
    EXPECT_DOUBLE_EQ(lead[0].pitches[0], 69);
    EXPECT_DOUBLE_EQ(lead[1].start, 0.25);
    // An eighth and a quarter at tempo 120: 0.25 + 0.5 seconds.
    EXPECT_DOUBLE_EQ(lead[1].length, 0.75);  // held over the tie
    EXPECT_DOUBLE_EQ(lead[2].start, 2.0);    // the second section at half the pace, an octave up
    // c5 is 72, and B+12 raises it by twelve semitones.
    EXPECT_DOUBLE_EQ(lead[2].pitches[0], 84);
    EXPECT_TRUE(lead[2].slide);
    EXPECT_DOUBLE_EQ(lead[3].start, 4.0);
    // Two seconds for section A and four for the bar of section B at tempo 60.
    EXPECT_DOUBLE_EQ(score.length, 6.0);
    EXPECT_TRUE(score.notes[1].empty());
}

TEST(Effect, RecipesAreChecked) {
    // An unknown setting is an error rather than being ignored, and so is a recipe without a tone
    // further down.
    EXPECT_THROW(parse_effect("pulse at=0 len=0.1 f=440 colour=3\n", "x.sfx"), SourceError);
    EXPECT_THROW(parse_effect("loop\npulse at=0 len=0.1 f=440\n", "x.sfx"),
                 SourceError);  // a loop needs a length
    EXPECT_THROW(parse_effect("# nothing\n", "x.sfx"), SourceError);
    Effect effect = parse_effect("length 0.5\nloop\nnoise at=0 len=0.01 f=44100 rep=5 every=0.1\n", "x.sfx");
    EXPECT_TRUE(effect.loop);
    EXPECT_EQ(effect.tones[0].repeats, 5);
}
