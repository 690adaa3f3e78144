/*
 * Checks the small text and number helpers on plain values, with no world or fixture.
 */
#include "foundation/utilities.hpp"

#include <gtest/gtest.h>

namespace hk {
namespace {

TEST(Utilities, HexHasTwoUpperCaseDigits) {
    EXPECT_EQ(string_hex(0), "00");
    EXPECT_EQ(string_hex(10), "0A");
    EXPECT_EQ(string_hex(16), "10");
    EXPECT_EQ(string_hex(255), "FF");
}

TEST(Utilities, NextLineReadsCrLfLinesAndThenNothing) {
    std::string list = "alpha\r\nbeta\r\ngamma";
    // The position starts at 1 and is moved on by each call, past both characters of the line
    // break. Once the text is used up, further calls keep giving "".
    int i = 1;
    EXPECT_EQ(string_nextline(list, i), "alpha");
    EXPECT_EQ(string_nextline(list, i), "beta");
    EXPECT_EQ(string_nextline(list, i), "gamma");
    EXPECT_EQ(string_nextline(list, i), "");
    EXPECT_EQ(string_nextline(list, i), "");
}

TEST(Utilities, ExplodeKeepsEmptyParts) {
    EXPECT_EQ(explode_string(";", "a;;b;"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(explode_string(";", "plain"), (std::vector<std::string>{"plain"}));
    // An empty separator splits nothing, so the text comes back whole.
    EXPECT_EQ(explode_string("", "a;b"), (std::vector<std::string>{"a;b"}));
}

TEST(Utilities, NumbersFromFilesTakeQuotesAndBlanksAndRefuseTheRest) {
    struct Case {
        const char* text;
        double expected;
    };
    // The fallback of -1 marks a refusal. The whole text has to be a number: "12x" is refused
    // rather than read as 12, and so are "nan" and "inf", which standard parsers such as strtod
    // accept.
    for (auto [text, expected] : {Case{"42", 42},
                                  {" 7 ", 7},
                                  {"\"100\"", 100},
                                  {"-3.5", -3.5},
                                  {"+2", 2},
                                  {"abc", -1},
                                  {"", -1},
                                  {"nan", -1},
                                  {"inf", -1},
                                  {"12x", -1}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text_to_number(text, -1), expected);
    }
    EXPECT_DOUBLE_EQ(distance_sqrt(3, 4), 5);
    EXPECT_EQ(distance_sqrt(0, 0), 0);
}

}  // namespace
}  // namespace hk
