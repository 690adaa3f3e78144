/*
 * Checks that INI text can be parsed leniently, written back and read again unchanged. A file is
 * parsed into sections and keys, or built up with write, and text() turns it into a string. A
 * lookup with read returns the given default for a missing key, while find returns null.
 */
#include "foundation/ini.hpp"

#include <gtest/gtest.h>

namespace hk {
namespace {

using namespace std::string_literals;

TEST(Ini, ReadsFilesEditedByHand) {
    std::string text =
        "\xEF\xBB\xBF; a comment\r\n"
        "[Game]\r\n"
        "  Runs =  3 \r\n"
        "Mode=\"PAL\"\r\n"
        "# another comment\r\n"
        "garbled line without equals\r\n"
        "[Video\r\n"
        "[ Volume ]\r\n"
        "Music\t=\t\"40\"\r\n";
    IniFile ini = IniFile::parse(text);
    EXPECT_EQ(ini.read("Game", "Runs", "?"), "3");
    EXPECT_EQ(ini.read("Game", "Mode", "?"), "PAL");
    // Section and key names match whatever their case.
    EXPECT_EQ(ini.read("game", "RUNS", "?"), "3");
    // Blanks inside the brackets, tabs around the equals sign and the surrounding quotes are all
    // dropped. The unclosed section line before it does no harm.
    EXPECT_EQ(ini.read("Volume", "Music", "?"), "40");
    EXPECT_EQ(ini.read("Game", "Wins", "none"), "none");
    EXPECT_EQ(ini.find("Video", "Zoom"), nullptr);
}

TEST(Ini, TextsKeepQuotesSemicolonsAndHashesThroughARoundTrip) {
    // A value of more than 15,000 characters, with quotes near its end, must come back uncut.
    std::string long_line(15 * 1024, 'x');
    long_line += "^\"END\"";
    const std::vector<std::string> values{"NOTE: \"YOU ARE NEXT\"",
                                          "a;b#c",
                                          "\"quoted whole\"",
                                          "\"A\" AND \"B\"",
                                          " padded ",
                                          long_line,
                                          "",
                                          "x=y"};
    IniFile ini;
    for (std::size_t i = 0; i < values.size(); ++i) ini.write("Texts", "k" + std::to_string(i), values[i]);
    // Parsing strips outer blanks and quotes, so the writer has to protect values that contain
    // them, such as the padded one.
    IniFile back = IniFile::parse(ini.text());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        // The default differs from all the values, so the empty text is told apart from a lost
        // key.
        EXPECT_EQ(back.read("Texts", "k" + std::to_string(i), "missing"), values[i]);
    }
}

TEST(Ini, WritesNumbersAsNumbersInTheOrderWritten) {
    IniFile ini;
    ini.write("Game", "Runs", 2);
    ini.write("Game", "Mode", "NTSC");
    ini.write("Volume", "Music", 0.5);
    ini.write("Game", "Runs", 3);  // a second write replaces the value in place
    // The later write to Game joins the section already there instead of opening a second one, and
    // numbers stand without quotes.
    EXPECT_EQ(ini.text(), "[Game]\nRuns=3\nMode=NTSC\n[Volume]\nMusic=0.5\n");
}

TEST(Ini, ALaterDuplicateKeyWinsAndAnEmptyFileHasNoKeys) {
    IniFile ini = IniFile::parse("[a]\nk=1\nk=2\n");
    EXPECT_EQ(ini.read("a", "k", ""), "2");
    EXPECT_EQ(IniFile::parse("").text(), "");
    // The s suffix keeps the two leading zero bytes. As a plain literal the text would end at the
    // first of them, and the unclosed section would not be tested.
    EXPECT_EQ(IniFile::parse("\0\0[a"s).find("a", "k"), nullptr);
}

}  // namespace
}  // namespace hk
