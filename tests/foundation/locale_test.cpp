/*
 * Checks the path of the game's texts from the saved language to the drawn line. The settings file
 * names a language, locale_load fills globals.locale from the matching list in Locale.ini,
 * init_font chooses the fonts for that language, and the render functions draw a text by its
 * index. The steps depend on each other in that order, so the tests save a choice first, then
 * load, and call init_font before drawing. A few tests cover the helpers for upper case,
 * splitting, letters and glyph frames on their own.
 */
#include <gtest/gtest.h>

#include "foundation/texts.hpp"
#include "start_fixture.hpp"

namespace hk {
namespace {

class Texts : public testing::StartFixture {
  protected:
    void choose(std::string_view language) {
        // Writes the settings file and nothing else: globals keep the old language and texts until
        // locale_load runs again.
        fakes.files.save_area[save_group_path("settings.ini")] =
            "[Game]\nRuns=1\nLanguage=" + std::string(language) + "\n";
    }
    std::vector<rt::DrawText> texts_drawn() {
        std::vector<rt::DrawText> out;
        for (const rt::DrawCommand& c : world.draw_list().commands)
            if (c.kind == rt::DrawKind::text) out.push_back(c.text);
        return out;
    }
    /// Draws within one frame, through an instance's drawing handler as the game does.
    template <typename Draw>
    std::vector<rt::DrawCommand> draw(Draw drawing) {
        // An instance whose drawing handler runs whatever the test passed in, so the text
        // functions are called during the world's drawing step.
        struct Drawer final : Kind<Drawer, Object> {
            std::function<void()> act;
            void draw(rt::Painter&) override { act(); }
        };
        Drawer& d = world.create<Drawer>(0, 0);
        d.act = drawing;
        run_frames(1);
        // The callback may refer to the test's local variables, so its instance is destroyed
        // before this function returns.
        d.destroy();
        return world.draw_list().commands;
    }
};

TEST_F(Texts, TheLanguageComesFromTheSavedSettings) {
    locale_load(world);
    EXPECT_EQ(globals.settings.language, "English");
    EXPECT_EQ(globals.locale, (std::vector<std::string>{"PRESS#START", "CHOOSE A OR @A", "GOLD"}));

    choose("Deutsch");
    locale_load(world);
    EXPECT_EQ(globals.settings.language, "Deutsch");
    EXPECT_EQ(globals.locale, (std::vector<std::string>{"DRÜCK#START", "WÄHLE A", "GOLD: ẞ"}));
    // A language that is found loads without a message.
    EXPECT_TRUE(fakes.dialogs.shown.empty());
}

TEST_F(Texts, TheConfirmLetterAndTheLettersFixedForTheConsoles) {
    struct Case {
        System system;
        // Empty when the system reports no button assignment, which is different from reporting 0.
        std::optional<double> assignment;
        std::string choose, gold;
    };
    choose("Deutsch");
    // The confirm letter changes on ps4 alone: O for assignment 0, X for 1 or for none. The
    // capital ẞ becomes ß on ps4 and uwp and stays on windows and vita.
    for (const auto& [system, assignment, letter, gold] :
         {Case{System::windows, 0.0, "WÄHLE A", "GOLD: ẞ"}, Case{System::ps4, 0.0, "WÄHLE O", "GOLD: ß"},
          Case{System::ps4, 1.0, "WÄHLE X", "GOLD: ß"}, Case{System::ps4, std::nullopt, "WÄHLE X", "GOLD: ß"},
          Case{System::uwp, 0.0, "WÄHLE A", "GOLD: ß"}, Case{System::vita, 0.0, "WÄHLE A", "GOLD: ẞ"}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(system) << " " << assignment.value_or(-1));
        globals.system = system;
        globals.has_button_to_use = assignment.has_value();
        // Without an assignment this is 0 as well, which would mean O on ps4. The X expected there
        // shows that has_button_to_use is looked at first.
        globals.buttonToUse = assignment.value_or(0);
        // The letters are put in while loading, so each case loads the texts again.
        locale_load(world);
        EXPECT_EQ(globals.locale[1], letter);
        EXPECT_EQ(globals.locale[2], gold);
    }
}

TEST_F(Texts, AMissingFileOrLanguageGivesItsMessageAndTheBuiltInTexts) {
    choose("Klingon");
    locale_load(world);
    EXPECT_EQ(fakes.dialogs.shown, (std::vector<std::string>{"[Texts] Klingon not found, loaded defaults!"}));
    // The built-in list is far longer than the three texts of the test's file. The check also
    // guards the indexing below.
    ASSERT_GT(globals.locale.size(), 188u);
    EXPECT_EQ(globals.locale[0], "PRESS#START");
    // This text tells the two sources apart, as the file has a different one here while the first
    // text is the same in both.
    EXPECT_EQ(globals.locale[1], "CHOOSE THE CHARACTER");

    fakes.dialogs.shown.clear();
    // Without the file even English cannot be found, so both messages appear, the one about the
    // file first.
    fakes.files.program.erase("Locale.ini");
    choose("English");
    locale_load(world);
    EXPECT_EQ(fakes.dialogs.shown, (std::vector<std::string>{"\"Locale.ini\" not found, reinstall the game!",
                                                             "[Texts] English not found, loaded defaults!"}));
    EXPECT_EQ(globals.locale[0], "PRESS#START");
}

TEST_F(Texts, AShorterListKeepsTheTextsBeyondIt) {
    // Texts are separated by ^, so um^^ is three texts, the last two empty. Empty ones still
    // replace what was loaded before.
    fakes.files.program["Locale.ini"] = "[Texts]\nEnglish=one^two^three\nPORTUGUESE-BRAZIL=um^^\n";
    locale_load(world);
    choose("Brazilian");
    locale_load(world);
    // The saved name Brazilian is turned into the name of its list, and the setting is changed to
    // match.
    EXPECT_EQ(globals.settings.language, "PORTUGUESE-BRAZIL");
    EXPECT_EQ(globals.locale, (std::vector<std::string>{
                                  "UM",
                                  "",
                                  "",
                              }));
    // Now the Brazilian list has one text. Loaded after English, it replaces the first entry and
    // leaves TWO and THREE standing.
    fakes.files.program["Locale.ini"] = "[Texts]\nPORTUGUESE-BRAZIL=um\nEnglish=one^two^three\n";
    choose("English");
    locale_load(world);
    choose("Brazilian");
    locale_load(world);
    EXPECT_EQ(globals.locale, (std::vector<std::string>{"UM", "TWO", "THREE"}));
}

TEST(TextHelpers, UpperCaseAndSplitting) {
    // Covers Cyrillic and accented Latin letters. The ß becomes the single capital ẞ, not two
    // letters S.
    EXPECT_EQ(string_upper_fix("привет, ёжик: ї і є ґ ў! straße é ř"), "ПРИВЕТ, ЁЖИК: Ї І Є Ґ Ў! STRAẞE É Ř");
    // Two separators in a row give an empty item, and so does one at the end: four items from
    // three separators.
    EXPECT_EQ(explode_string_list("^", "a^^b^"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(TextHelpers, LettersKeepTheirMarks) {
    // The accent here is a separate code point after the E, and the two stay together as one
    // letter.
    EXPECT_EQ(letters_of("ŘE\u0301 Ω"), (std::vector<std::string>{"Ř", "E\u0301", " ", "Ω"}));
    // Five code points make two letters, because vowel signs and the nasal dot belong to the
    // consonant before them.
    EXPECT_EQ(letters_of("हिंदी"), (std::vector<std::string>{"हिं", "दी"}));
    EXPECT_TRUE(letters_of("").empty());
}

TEST(SpriteFont, HasTheGlyphOrderAndStandsInForWhatItLacks) {
    ASSERT_EQ(sprite_font_glyphs.size(), 181u);
    rt::SpriteFont font = sprite_font_over(rt::Sprite{3});
    EXPECT_EQ(font.sheet, rt::Sprite{3});
    EXPECT_EQ(font.cell_width, 8);
    EXPECT_EQ(font.line_height, 12);
    // Frame 4 is the space, so a character the font lacks shows as a gap.
    EXPECT_EQ(font.fallback_frame, 4);
    struct Case {
        char32_t c;
        int frame;
    };
    // From the space at 4 the frames follow ASCII up to the underscore: A is 33 places after the
    // space, hence 37, and R is 50 after it, hence 54.
    for (auto [c, frame] : {Case{U'→', 0},
                            {U' ', 4},
                            {U'!', 5},
                            {U'A', 37},
                            {U'_', 67},
                            {U'Ä', 68},
                            {U'ß', 71},
                            {U'Ў', 72},
                            {U'А', 78},
                            {U'Я', 109},
                            {U'¡', 110},
                            {U'Ó', 112},
                            {U'Æ', 139},
                            {U'Α', 140},
                            {U'Ω', 163},
                            {U'Ά', 164},
                            {U'Ô', 180},
                            // stand-ins: the base letter, or its capital
                            {U'Ř', 54},
                            {U'a', 37},
                            {U'ẞ', 71},
                            {U'ő', 134},
                            {U'Ǻ', 37},
                            {U'ŕ', 54}}) {
        SCOPED_TRACE(static_cast<int>(c));
        // The map's at() throws on a missing key, so the test stops here first with a clear
        // failure.
        ASSERT_TRUE(font.frames.contains(c));
        EXPECT_EQ(font.frames.at(c), frame);
    }
    EXPECT_FALSE(font.frames.contains(U'中'));  // drawn as the blank
    EXPECT_FALSE(font.frames.contains(U'€'));
}

TEST_F(Texts, EachLanguageHasItsFontAndLineSpacing) {
    struct Case {
        std::string language;
        rt::Font Fonts::*font;  // null: the sprite font
        double spacing;
        bool big, japanese;
    };
    // Japanese has its own font and spacing but does not count as big. It is reported by a
    // separate check.
    for (const auto& [language, font, spacing, big, japanese] :
         {Case{"English", nullptr, 0, false, false}, Case{"Deutsch", nullptr, 0, false, false},
          Case{"繁体中文", &Fonts::chinese, 20, true, false},
          Case{"简体中文", &Fonts::chinese, 20, true, false}, Case{"한국어", &Fonts::korean, 18, true, false},
          Case{"日本語", &Fonts::japanese, 14, false, true}, Case{"हिंदी", &Fonts::hindi, 14, true, false}}) {
        SCOPED_TRACE(language);
        globals.settings.language = language;
        // The fonts follow the language set just before, so init_font has to run again after each
        // change.
        init_font(world);
        EXPECT_EQ(locale_font(globals), font ? globals.fonts.*font : globals.sprite_font);
        EXPECT_EQ(locale_line_spacing(globals), spacing);
        EXPECT_EQ(locale_is_big(globals), big);
        EXPECT_EQ(is_japanese(globals), japanese);
    }
    globals.settings.language = "Русский";
    init_font(world);
    // Russian and German use different sheets, so the sprite font is replaced when the language
    // changes.
    EXPECT_EQ(globals.sprite_font, globals.fonts.sheet_fonts[0]);
    globals.settings.language = "Deutsch";
    init_font(world);
    EXPECT_EQ(globals.sprite_font, globals.fonts.sheet_fonts[1]);
    EXPECT_NE(globals.fonts.sheet_fonts[0], globals.fonts.sheet_fonts[1]);
}

TEST_F(Texts, RenderingBreaksLinesAtHashAndCentringStays) {
    locale_load(world);
    init_font(world);
    auto drawn = draw([&] {
        locale_render_centered(world, 0, 128, 20);
        // GOLD is 32 wide and starts at 128 - 16 = 112: the alignment set by the call before is
        // still in force.
        locale_render(world, 2, 128, 60);
        locale_render(world, 999, 0, 0);  // no such text: nothing
    });
    std::vector<std::pair<std::string, rt::Vec2>> lines;
    for (const rt::DrawCommand& c : drawn)
        if (c.kind == rt::DrawKind::text) {
            EXPECT_EQ(c.text.font, globals.sprite_font);
            lines.emplace_back(c.text.text, c.text.position);
        }
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, rt::Vec2>>{
                         {"PRESS", {108, 20}}, {"START", {108, 32}}, {"GOLD", {112, 60}}}));
}

TEST_F(Texts, WidthRenderingIsOutlinedWrappedAndLeavesWhite) {
    fakes.files.program["Locale.ini"] = "[Texts]\n简体中文=中文中文中文\n";
    choose("简体中文");
    locale_load(world);
    init_font(world);
    // An unusual colour beforehand, so that finding white afterwards proves the function set it.
    world.painter().colour = rt::Colour{1, 2, 3};
    auto drawn = draw([&] { locale_render_width(world, 0, 50, 10, 40); });
    std::vector<std::pair<rt::Colour, rt::Vec2>> first_lines;
    int lines = 0;
    for (const rt::DrawCommand& c : drawn) {
        if (c.kind != rt::DrawKind::text) continue;
        EXPECT_EQ(c.text.font, globals.fonts.chinese);
        ++lines;
        if (c.text.text == "中文") first_lines.emplace_back(c.text.colour, c.text.position);
    }
    // Sixteen-pixel glyphs wrap between characters at 40 pixels: three lines, twenty apart.
    EXPECT_EQ(lines, 15);
    EXPECT_EQ(first_lines.size(), 15u);
    EXPECT_EQ(first_lines[0], (std::pair{rt::black, rt::Vec2{51, 10}}));
    EXPECT_EQ(first_lines[1], (std::pair{rt::black, rt::Vec2{51, 30}}));
    // Entries 0 to 11 are the outline, so the white text starts at 12. It comes last and lies on
    // top of the black.
    EXPECT_EQ(first_lines[12], (std::pair{rt::white, rt::Vec2{50, 10}}));
    EXPECT_EQ(first_lines[14], (std::pair{rt::white, rt::Vec2{50, 50}}));
    EXPECT_EQ(world.painter().colour, rt::white);
}

}  // namespace
}  // namespace hk
