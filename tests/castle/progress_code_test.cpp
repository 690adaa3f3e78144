/*
 * Checks the progress code, 39 binary digits that carry a run's class, seed, sword fragments,
 * jewels, marks and armour, and the 13 runes that shorten them. progress_digits writes a run,
 * password_from_binary and password_to_binary go between digits and runes, and read_progress_code
 * gets the fields back. Offsets matter to the cases that edit digits by hand: the class is at 17
 * to 19 and the checksum at 36 to 38.
 */
#include <gtest/gtest.h>

#include "castle/model/progress_code.hpp"

namespace hk {
namespace {

TEST(ProgressCode, TheWorkedExampleGivesItsRunes) {
    RunProgress run;
    run.hero_class = 2;
    run.blade[0] = run.blade[1] = Blade::true_fragment;
    run.jewels[0] = true;
    run.seed = 5;
    std::string digits = progress_digits(run);
    // Six of the first 36 digits are ones, so the last three read 110. Each rune is three digits
    // taken as one number, high digit first: 000 001 100 010 gives 0142, the start of the
    // password.
    EXPECT_EQ(digits, "000001100010000000101010000000000000110");
    EXPECT_EQ(password_from_binary(digits), "0142005200006");
    EXPECT_EQ(password_to_binary("0142005200006"), digits);
    EXPECT_TRUE(password_check(digits));
}

TEST(ProgressCode, EveryFieldComesBack) {
    for (int seed : {0, 1, 5, 666, 1023}) {
        for (int hero_class = 1; hero_class <= 6; ++hero_class) {
            RunProgress run;
            run.seed = seed;
            run.hero_class = hero_class;
            // An assembled slot comes back as a true fragment, and an empty slot sets neither
            // list.
            run.blade = {Blade::false_fragment, Blade::true_fragment, Blade::none, Blade::assembled,
                         Blade::none};
            run.jewels = {false, true, true, false, seed % 2 == 1};
            run.blue_fire = hero_class % 2 == 0;
            run.golden_sign = hero_class > 3;
            run.worn_armour_max = hero_class - 1;
            auto code = read_progress_code(*password_to_binary(password_from_binary(progress_digits(run))));
            ASSERT_TRUE(code);
            EXPECT_EQ(code->seed, seed);
            EXPECT_EQ(code->hero_class, hero_class);
            EXPECT_EQ(code->false_fragments, (std::array<bool, 5>{true, false, false, false, false}));
            EXPECT_EQ(code->true_fragments, (std::array<bool, 5>{false, true, false, true, false}));
            EXPECT_EQ(code->jewels, run.jewels);
            EXPECT_EQ(code->blue_fire, run.blue_fire);
            EXPECT_EQ(code->golden_sign, run.golden_sign);
            EXPECT_EQ(code->armour, hero_class);  // max_armor + 1
        }
    }
}

TEST(ProgressCode, ArmourSeedAndClassAreKeptInTheirRanges) {
    struct Case {
        std::optional<int> armour_max;
        int field;
    };
    // The armour field is 0 for none and otherwise the value plus one, held at 7: 5 gives 6, while
    // 6 and 40 both give 7.
    for (auto [armour_max, field] :
         {Case{std::nullopt, 0}, Case{0, 1}, Case{5, 6}, Case{6, 7}, Case{40, 7}}) {
        RunProgress run;
        run.worn_armour_max = armour_max;
        EXPECT_EQ(read_progress_code(progress_digits(run))->armour, field);
    }
    RunProgress big;
    // The seed keeps its remainder by 1024, so 1061 is read as 37.
    big.seed = 1024 + 37;
    EXPECT_EQ(read_progress_code(progress_digits(big))->seed, 37);
    big.hero_class = 9;  // not a class: written as the first
    EXPECT_EQ(progress_digits(big).substr(17, 3), "001");

    // Class digits 0 and 7 pass the check and become the nearest class.
    for (auto [digits, hero_class] : {std::pair{"000", 1}, std::pair{"111", 6}}) {
        std::string code = progress_digits(RunProgress{});
        code.replace(17, 3, digits);
        // New class digits can change the number of ones, so the checksum, which is that number
        // modulo 8, is made anew; otherwise the code could be refused before its class is looked
        // at.
        int ones = static_cast<int>(std::count(code.begin(), code.begin() + 36, '1')) % 8;
        code.replace(
            36, 3,
            std::string{char('0' + (ones >> 2 & 1)), char('0' + (ones >> 1 & 1)), char('0' + (ones & 1))});
        ASSERT_TRUE(password_check(code));
        EXPECT_EQ(read_progress_code(code)->hero_class, hero_class);
    }
}

TEST(ProgressCode, TheChecksumRefusesAnyOneChangedDigit) {
    RunProgress run;
    run.seed = 613;
    run.hero_class = 4;
    run.blade[2] = Blade::true_fragment;
    run.jewels[4] = true;
    run.worn_armour_max = 3;
    const std::string digits = progress_digits(run);
    ASSERT_TRUE(password_check(digits));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        std::string changed = digits;
        // A flip in the first 36 digits moves the count by one, and a flip in the last three
        // changes the number it is compared with, so neither can still match.
        changed[i] = changed[i] == '0' ? '1' : '0';
        EXPECT_FALSE(password_check(changed)) << "digit " << i + 1;
        EXPECT_FALSE(read_progress_code(changed)) << "digit " << i + 1;
    }
    // Two changes that cancel out pass, as the code's design allows.
    std::string swapped = digits;
    // Class 4, written 100, puts both a one and a zero before the checksum, so the swap leaves the
    // count as it was.
    std::size_t one = swapped.find('1'), zero = swapped.find('0');
    std::swap(swapped[one], swapped[zero]);
    EXPECT_TRUE(password_check(swapped));
}

TEST(ProgressCode, WhatIsNotACodeIsRefused) {
    std::string digits = progress_digits(RunProgress{});
    for (std::string bad : {std::string{}, digits.substr(0, 38), digits + "0", std::string(39, '2')})
        EXPECT_FALSE(password_check(bad)) << bad;
    // A rune is a digit from 0 to 7, so an 8 and a letter are both refused.
    EXPECT_FALSE(password_to_binary("0142005200008"));
    EXPECT_FALSE(password_to_binary("01420052000a6"));
}

}  // namespace
}  // namespace hk
