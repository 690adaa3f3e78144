// The texts of every language: each one whole, drawable by its font and short enough for where the
// game draws it.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/default_texts.hpp"
#include "castle/status_layout.hpp"
#include "foundation/texts.hpp"
#include "platform/fonts.hpp"
#include "runtime/painter.hpp"
#include "runtime/utf8.hpp"
#include "text_source.hpp"

namespace {

using hk::texts::Language;
using hk::texts::text_count;

enum class Font { sprite, chinese, korean, japanese, hindi };

struct LanguageInfo {
    const char* name;
    Font font;
};

// The language screen's names as stored, in its order.
const std::vector<LanguageInfo> language_screen = {
    {"English", Font::sprite},          {"Deutsch", Font::sprite},
    {"French", Font::sprite},           {"Italiano", Font::sprite},
    {"Español", Font::sprite},          {"Valencia", Font::sprite},
    {"Portuguese", Font::sprite},       {"Portug-Brazil", Font::sprite},
    {"Nederlands", Font::sprite},       {"Norsk", Font::sprite},
    {"Romana", Font::sprite},           {"Česky", Font::sprite},
    {"Polski", Font::sprite},           {"Slovenski", Font::sprite},
    {"Srpski", Font::sprite},           {"Hrvatski", Font::sprite},
    {"Makedonski", Font::sprite},       {"Русский", Font::sprite},
    {"Українська", Font::sprite},       {"Беларуская", Font::sprite},
    {"Български", Font::sprite},        {"Suomi", Font::sprite},
    {"Magyar", Font::sprite},           {"Türkçe", Font::sprite},
    {"Bahasa Indonesia", Font::sprite}, {"ΕΛΛΗΝΙΚΆ", Font::sprite},
    {"BOOTLEG", Font::sprite},          {"繁体中文", Font::chinese},
    {"简体中文", Font::chinese},        {"日本語", Font::japanese},
    {"한국어", Font::korean},           {"हिंदी", Font::hindi},
};

const std::vector<Language>& languages() {
    static const std::vector<Language> all = hk::texts::read_languages(HK_TEXTS_DIR);
    return all;
}

const Language& language_named(const std::string& name) {
    for (const Language& language : languages())
        if (language.name == name) return language;
    throw std::runtime_error("no language " + name);
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t code = 0;
        utf8proc_ssize_t used = utf8proc_iterate(p, left, &code);
        if (used <= 0) throw std::runtime_error("bad UTF-8");
        out += static_cast<char32_t>(code);
        p += used;
        left -= used;
    }
    return out;
}

std::string encode(char32_t code) {
    utf8proc_uint8_t buffer[4];
    auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), buffer);
    return std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
}

// What the loader does to every text before it is drawn, through the loader's own function.
std::u32string upper(std::u32string_view text) {
    return decode(hk::string_upper_fix(rt::utf8_encode(text)));
}

// How the game's sprite font draws a character: by its own glyph, by the glyph of its base letter
// (Ř as R), or not at all (the blank frame).
std::optional<char32_t> drawn_as(char32_t c) {
    static const rt::SpriteFont font = hk::sprite_font_over(rt::Sprite{});
    auto it = font.frames.find(c);
    if (it == font.frames.end()) return std::nullopt;
    return hk::sprite_font_glyphs.at(static_cast<std::size_t>(it->second));
}

// Letters whose base letter is another letter of the same language, so that the word reads as another
// one: Macedonian Ḱ, Ǵ (and Cyrillic Ќ, Ѓ) as K, G, and Bulgarian Ѝ ("her") as И ("and").
const std::set<char32_t> misread_stand_ins = {U'Ḱ', U'Ǵ', U'Ќ', U'Ѓ', U'Ѝ'};

Font font_of(const std::string& name) {
    for (const LanguageInfo& info : language_screen)
        if (name == info.name) return info.font;
    return Font::sprite;
}

// The game's own layout: the painter's wrapping, with the shipped TrueType faces measured as the game
// measures them and the sprite font's fixed cells.
class Layout {
  public:
    Layout() : faces_(HK_FONTS_DIR), painter_(list_, sprites_) {
        painter_.set_text_metrics(&faces_);
        fonts_[Font::sprite] = painter_.add_font(rt::SpriteFont{});
        fonts_[Font::chinese] = painter_.add_font(rt::TrueTypeFont{0, 16, 20});
        fonts_[Font::korean] = painter_.add_font(rt::TrueTypeFont{0, 16, 18});
        fonts_[Font::japanese] = painter_.add_font(rt::TrueTypeFont{0, 12, 14});
        fonts_[Font::hindi] = painter_.add_font(rt::TrueTypeFont{1, 13, 14});
    }
    double width(Font font, std::u32string_view line) {
        painter_.font = fonts_.at(font);
        return painter_.text_width(rt::utf8_encode(line));
    }
    /// The lines of one paragraph as the outlined drawing breaks it at a width.
    std::vector<std::u32string> wrap(Font font, const std::u32string& text, double limit) {
        painter_.font = fonts_.at(font);
        std::vector<std::u32string> lines;
        for (const std::string& l : painter_.wrap(rt::utf8_encode(text), limit)) lines.push_back(decode(l));
        return lines;
    }

  private:
    platform::FontFiles faces_;
    rt::DrawList list_;
    rt::SpriteTable sprites_;
    rt::Painter painter_;
    std::map<Font, rt::Font> fonts_;
};

Layout& layout() {
    static Layout all;
    return all;
}

double width_of(Font font, std::u32string_view line) {
    return layout().width(font, line);
}

std::vector<std::u32string> wrap(Font font, const std::u32string& text, double limit) {
    return layout().wrap(font, text, limit);
}

int line_spacing(Font font) {
    switch (font) {
        case Font::sprite:
            return 12;
        case Font::chinese:
            return 20;
        case Font::korean:
            return 18;
        case Font::japanese:
            return 14;
        case Font::hindi:
            return 14;
    }
    return 12;
}

// Where each text is drawn. Widths are in pixels from where the text starts (or the whole span for a
// centred text) to the nearest neighbour or edge; heights are line count times the language's spacing.
struct Place {
    std::string where;
    std::vector<int> ids;
    int width;
    int max_lines;
    int max_height = 0;        // 0: only the line count limits it
    bool wrapped = false;      // drawn with wrapping at `width`
    bool spelled = false;      // also spelled letter by letter over the room (abilities)
    bool floor_label = false;  // drawn only in English and Russian
};

std::vector<int> span(int first, int last, int step = 1) {
    std::vector<int> ids;
    for (int id = first; id <= last; id += step) ids.push_back(id);
    return ids;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> ids;
    for (const auto& p : parts) ids.insert(ids.end(), p.begin(), p.end());
    return ids;
}

const std::vector<Place>& places() {
    static const std::vector<Place> all = {
        // Title: press-start line centred at x 131; menu entries centred at 128, one line each.
        {"title press start", {0}, 240, 2},
        {"title menu", {26, 27, 79, 80, 217, 218, 219}, 240, 1},
        // Character select on the parchment (x 32..224, its inner edge 8 px in).
        {"parchment heading", {1}, 160, 1},
        {"class name", {2, 3, 4, 50, 51, 52}, 176, 2},
        {"class stats (hearts at x 136)", {49}, 80, 3},
        // Run screen: the text strip and the status line, x 1 to 256, growing up from the bottom.
        {"status line",
         join({{5},
               span(9, 16),
               span(21, 25),
               span(60, 64),
               span(71, 75),
               {77, 78},
               span(100, 107),
               span(125, 128),
               {150},
               {169, 170},
               span(220, 245)}),
         255, 3, 0, true},
        {"floor label at x 198 (and its number)", {6}, 48, 1, 0, false, false, true},
        {"game-over text on the strip", {7}, 255, 3},
        {"shop prompt at x 4", {8}, 252, 1},
        {"boss name over its bar", {53, 54, 55, 146}, 240, 1},
        {"enemy name", span(130, 145), 240, 1},
        {"ability, on the status line", span(151, 168), 255, 1, 0, true, true},
        // Controls configurator: labels at x 20, the keyboard column from x 94.
        {"controls label", {17, 18, 19, 20, 48, 69}, 72, 1},
        // Options: labels at x 4; values at x 140 or 172; the help box covers x 100 on at the top or bottom.
        {"options label beside the help box", {40, 41, 42, 47}, 92, 1},
        {"options label before a value at 140", {43, 44}, 128, 1},
        {"options label before a value at 172", {45, 46}, 160, 1},
        {"NO at 140, before YES at 204", {58}, 56, 1},
        {"YES at 204", {59}, 48, 1},
        {"options help box", span(81, 89), 148, 4, 52, true},
        // Forge: rows at x 0 beside the armour's rows at 82 and 100, the cursor at 172.
        {"forge menu row", {68, 70}, 80, 1},
        {"forge durability row", {76}, 96, 1},
        {"forge upgrade row", {65, 66, 67}, 64, 1},
        // Pause: taunt from y 40 down to "Press" at 92; the second half on one line at 152.
        {"pause title", {39}, 240, 1},
        {"pause taunt", span(90, 99), 256, 3, 48, true},
        {"pause sentence, first half", {108}, 240, 1},
        {"pause sentence, second half", {109}, 256, 1, 0, true},
        {"pause-screen buttons", {28, 29}, 96, 1},
        // Story screens. The intro's and the ending's captions are wrapped at the screen's width, yet each
        // of their lines must fit it whole: the wrapping would leave a line's last words alone below it.
        {"intro caption", span(30, 38), 256, 2, 0, false},
        {"game-over epitaph", span(110, 118), 256, 4, 96, true},
        {"ending caption from y 152", span(119, 123), 256, 4, 72, false},
        // Feats list: title at x 12 on one line (its progress stands 8 below); description from y 152.
        {"feat title", join({span(173, 189, 2), span(191, 215, 2)}), 244, 1, 0, true},
        {"feat description", join({span(174, 190, 2), span(192, 216, 2)}), 256, 6, 72, true},
    };
    return all;
}

const std::vector<int> own_numbers = {56, 57, 124, 129, 147, 148, 149, 171, 172};

TEST(Texts, EveryLanguageOfTheLanguageScreenIsThereOnce) {
    std::map<std::string, int> keys;
    for (const Language& language : languages()) {
        ++keys[language.name];
        for (const std::string& alias : language.aliases) ++keys[alias];
    }
    for (const LanguageInfo& info : language_screen) EXPECT_EQ(keys[info.name], 1) << info.name;
    EXPECT_EQ(keys["PORTUGUESE-BRAZIL"], 1);
    EXPECT_EQ(language_named("Portug-Brazil").aliases, std::vector<std::string>{"PORTUGUESE-BRAZIL"});
    EXPECT_EQ(keys.size(), language_screen.size() + 1) << "a language file the screen does not offer";
}

TEST(Texts, SourceMistakesNameTheirFileAndLine) {
    struct Case {
        std::string source, message;
    };
    std::string head = "language\tTest\n";
    std::string all;
    for (int id = 0; id < text_count; ++id) all += fmt::format("{}\tT{}\n", id, id);
    std::vector<Case> cases = {
        {head + all + "7\tAGAIN\n", "t.txt:248: text id 7 again (first at line 9)"},
        {head + all.substr(all.find("\n") + 1), "t.txt:246: missing text id 0"},
        {head + "0\tA\n", "missing text ids 1, 2, 3"},
        {head + "246\tX\n", "t.txt:2: \"246\" is no text id"},
        {head + "x1\tX\n", "t.txt:2: \"x1\" is no text id"},
        {head + "0 A\n", "t.txt:2: expected an id, a tab and the text"},
        {head + "0\tA^B\n", "t.txt:2: \"^\" separates"},
        {head + "0\tA#B\n", "t.txt:2: \"#\" would show"},
        {head + "0\tA\\tB\n", "t.txt:2: a backslash"},
        {head + "0\tA\xff\n", "t.txt:2: not valid UTF-8"},
        {"0\tA\n", "t.txt:1: the first line must be \"language\""},
        {head + "0\tA\nalias\tX\n", "t.txt:3: \"alias\" must come before"},
    };
    for (const Case& c : cases) {
        try {
            hk::texts::parse_language(c.source, "t.txt");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const hk::texts::SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    Language fine = hk::texts::parse_language(head + "alias\tT2\n" + all + "\n", "t.txt");
    EXPECT_EQ(fine.texts[245], "T245");
    EXPECT_EQ(fine.aliases, std::vector<std::string>{"T2"});
}

TEST(Texts, LocaleIniHoldsEveryKeyWithAllTextsAndTheBuiltInTableIsTheEnglish) {
    std::ifstream in(HK_LOCALE_INI, std::ios::binary);
    ASSERT_TRUE(in) << HK_LOCALE_INI;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[Texts]");
    std::map<std::string, std::string> values;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line.substr(0, 40);
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    EXPECT_EQ(values.size(), language_screen.size() + 1);
    for (const auto& [key, value] : values) {
        EXPECT_EQ(std::count(value.begin(), value.end(), '^'), text_count - 1) << key;
        EXPECT_EQ(value.find('\n'), std::string::npos) << key;
    }
    EXPECT_EQ(values["PORTUGUESE-BRAZIL"], values["Portug-Brazil"]);
    EXPECT_EQ(values["English"], std::string(hk::default_texts));
    // Spot checks of the stored form: a line break is backslash-n, an empty last line is kept.
    EXPECT_EQ(hk::default_texts.substr(0, 13), "PRESS\\nSTART^");
    EXPECT_NE(hk::default_texts.find("^YOU GAZE INTO THE ORB\\nAND SEE THE NUMBERS\\n^VORNAK"),
              std::string::npos);
}

TEST(Texts, NumbersAndSpacingThatTheGameRelisOnStay) {
    for (const Language& language : languages()) {
        SCOPED_TRACE(language.name);
        for (int id : own_numbers) EXPECT_EQ(language.texts[id], std::to_string(id));
        // "FLOOR " is followed by the floor's number.
        EXPECT_TRUE(language.texts[6].ends_with(" ")) << language.texts[6];
        for (int id = 0; id < text_count; ++id) {
            const std::string& text = language.texts[id];
            EXPECT_FALSE(text.empty()) << id;
            if (id == 5 || id == 6 || text.empty()) continue;
            EXPECT_NE(text.front(), ' ') << id;
            EXPECT_NE(text.back(), ' ') << id;
        }
    }
}

// A Cyrillic or Greek look-alike inside a Latin word (or the reverse) draws the wrong glyph.
TEST(Texts, NoWordMixesLatinWithCyrillicOrGreek) {
    auto script = [](char32_t c) {
        char32_t u = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
        if ((u >= U'A' && u <= U'Z') || (u >= 0xC0 && u <= 0x24F)) return 1;
        if (u >= 0x370 && u <= 0x3FF) return 2;
        if (u >= 0x400 && u <= 0x4FF) return 3;
        return 0;
    };
    for (const Language& language : languages())
        for (int id = 0; id < text_count; ++id)
            for (const std::string& line : hk::texts::lines_of(language.texts[id])) {
                int word = 0;
                for (char32_t c : decode(line)) {
                    int s = script(c);
                    if (s == 0 && c != U'-' && c != U'\'') {
                        word = 0;
                    } else if (s != 0) {
                        EXPECT_TRUE(word == 0 || word == s)
                            << language.name << " text " << id << ": " << line;
                        word = s;
                    }
                }
            }
}

// Two of the six heroes are women: where these languages would speak to the player in a past tense
// that shows the sex of the one spoken to, they say it another way ("ZNALEZIONO" for "ZNALAZŁEŚ").
TEST(Texts, NoMasculinePastTenseSpeaksToThePlayer) {
    auto ends_with = [](const std::u32string& word, std::u32string_view end) {
        return word.size() >= end.size() && word.compare(word.size() - end.size(), end.size(), end) == 0;
    };
    auto is_any = [](const std::u32string& word, std::initializer_list<std::u32string_view> of) {
        return std::find(of.begin(), of.end(), word) != of.end();
    };
    using Words = std::vector<std::u32string>;
    // Each rule looks at a word and the few around it.
    const std::vector<std::pair<std::string, std::function<bool(const Words&, std::size_t)>>> rules = {
        // "PRZEGRAŁEŚ", "ZNALAZŁEŚ".
        {"Polski", [&](const Words& w, std::size_t i) { return ends_with(w[i], U"ŁEŚ"); }},
        // "PROHRÁL JSI", "NAŠEL JSI", "ABY SES MOHL", "TYS SE NIKDY NEZEPTAL".
        {"Česky",
         [&](const Words& w, std::size_t i) {
             if (!is_any(w[i], {U"JSI", U"SES", U"SIS", U"TYS"})) return false;
             for (std::size_t j = i > 0 ? i - 1 : 0; j < std::min(w.size(), i + 4); ++j)
                 if (j != i && ends_with(w[j], U"L")) return true;
             return false;
         }},
        // "ТЫ ПРОИГРАЛ", "ТЫ НЕ СПРОСИЛ".
        {"Русский",
         [&](const Words& w, std::size_t i) {
             if (w[i] != U"ТЫ" || i + 1 >= w.size()) return false;
             const std::u32string& verb = w[i + 1] == U"НЕ" && i + 2 < w.size() ? w[i + 2] : w[i + 1];
             return ends_with(verb, U"Л") || ends_with(verb, U"ЛСЯ");
         }},
        // "ТИ ПРОГРАВ", "ТИ НЕ СПИТАВ".
        {"Українська",
         [&](const Words& w, std::size_t i) {
             if (w[i] != U"ТИ" || i + 1 >= w.size()) return false;
             const std::u32string& verb = w[i + 1] == U"НЕ" && i + 2 < w.size() ? w[i + 2] : w[i + 1];
             return ends_with(verb, U"В") || ends_with(verb, U"ВСЯ");
         }},
    };
    for (const auto& [name, rule] : rules) {
        const Language& language = language_named(name);
        for (int id = 0; id < text_count; ++id) {
            Words words(1);
            for (const std::string& line : hk::texts::lines_of(language.texts[id])) {
                for (char32_t c : upper(decode(line))) {
                    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
                    if (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO)
                        words.back() += c;
                    else if (!words.back().empty())
                        words.emplace_back();
                }
                if (!words.back().empty()) words.emplace_back();
            }
            for (std::size_t i = 0; i < words.size(); ++i)
                EXPECT_FALSE(!words[i].empty() && rule(words, i))
                    << name << " text " << id << ": " << language.texts[id];
        }
    }
}

TEST(Texts, EveryCharacterHasAGlyphOrABaseLetterInTheSpriteFont) {
    for (const Language& language : languages()) {
        if (font_of(language.name) != Font::sprite) continue;
        std::set<std::string> lacking;
        for (int id = 0; id < text_count; ++id)
            for (char32_t c : decode(hk::string_upper_fix(language.texts[id])))
                if (!drawn_as(c) || misread_stand_ins.contains(c))
                    lacking.insert(fmt::format("{} (U+{:04X}) in text {}", encode(c), unsigned(c), id));
        std::string list;
        for (const auto& l : lacking) list += "\n  " + l;
        EXPECT_TRUE(lacking.empty()) << language.name << ":" << list;
    }
    // The fallbacks themselves.
    EXPECT_EQ(drawn_as(U'Ř'), U'R');
    EXPECT_EQ(drawn_as(U'Ğ'), U'G');
    EXPECT_EQ(drawn_as(U'Ϊ'), U'Ι');
    EXPECT_EQ(drawn_as(U'Đ'), std::nullopt);
    EXPECT_EQ(drawn_as(U'Ḱ'), U'K');
    EXPECT_EQ(drawn_as(U' '), U' ');
    EXPECT_EQ(drawn_as(U'Ó'), U'Ó');
    EXPECT_EQ(drawn_as(U'«'), std::nullopt);
    EXPECT_EQ(drawn_as(U'—'), std::nullopt);
}

TEST(Texts, EveryPlaceOfTheTableIsKnownOnce) {
    std::map<int, int> seen;
    for (const Place& place : places())
        for (int id : place.ids) ++seen[id];
    for (int id = 0; id < text_count; ++id) {
        bool number = std::find(own_numbers.begin(), own_numbers.end(), id) != own_numbers.end();
        EXPECT_EQ(seen[id], number ? 0 : 1) << "text " << id;
    }
}

TEST(Texts, EveryTextFitsWhereItIsDrawn) {
    // The measuring itself, on texts whose size is known.
    EXPECT_EQ(width_of(Font::sprite, U"SKILL"), 40);
    EXPECT_EQ(wrap(Font::sprite, U"AB CD EF", 40).size(), 2u);
    EXPECT_EQ(wrap(Font::chinese, U"一二三四五", 32).size(), 3u);
    // The shipped faces are the ones measured: full-width glyphs of their size, shaped Devanagari.
    EXPECT_EQ(width_of(Font::chinese, U"一二"), 32);
    EXPECT_EQ(width_of(Font::japanese, U"一二"), 24);
    EXPECT_GT(width_of(Font::hindi, U"कि"), width_of(Font::hindi, U"क"));
    EXPECT_EQ(width_of(Font::hindi, U"के"), width_of(Font::hindi, U"क"));  // the sign े sits above it

    for (const Language& language : languages()) {
        Font font = font_of(language.name);
        bool first_sheet = language.name == "English" || language.name == "Русский";
        std::vector<std::string> faults;
        for (const Place& place : places()) {
            if (place.floor_label && !first_sheet) continue;
            for (int id : place.ids) {
                std::vector<std::u32string> lines;
                for (const std::string& l : hk::texts::lines_of(language.texts[id])) {
                    std::u32string line = upper(decode(l));
                    if (!place.wrapped) {
                        lines.push_back(line);
                        continue;
                    }
                    for (auto& w : wrap(font, line, place.width)) lines.push_back(w);
                }
                // A trailing empty line (the orb's text, whose numbers follow) takes no room of its own here.
                std::size_t count = lines.size();
                if (count > 1 && lines.back().empty()) --count;
                double widest = 0;
                for (const auto& line : lines) widest = std::max(widest, width_of(font, line));
                int height = static_cast<int>(count) * line_spacing(font);
                std::string text = language.texts[id];
                if (widest > place.width)
                    faults.push_back(fmt::format("{} {}: {} px wide, {} allowed: {}", place.where, id, widest,
                                                 place.width, text));
                if (static_cast<int>(count) > place.max_lines)
                    faults.push_back(fmt::format("{} {}: {} lines, {} allowed: {}", place.where, id, count,
                                                 place.max_lines, text));
                if (place.max_height > 0 && height > place.max_height)
                    faults.push_back(fmt::format("{} {}: {} px high, {} allowed: {}", place.where, id, height,
                                                 place.max_height, text));
                if (place.spelled) {
                    // Letters fall into the room (x 0..191) centred on 96; wide ones in the large fonts.
                    bool curse = id >= 163;
                    double letter = font == Font::sprite ? 8 : font == Font::japanese ? 12 : curse ? 24 : 16;
                    std::u32string name = upper(decode(text));
                    const std::size_t n = hk::letters_of(rt::utf8_encode(name)).size();
                    if (static_cast<double>(n) * letter > 192)
                        faults.push_back(
                            fmt::format("spelled ability {}: {} letters of {} px: {}", id, n, letter, text));
                    // Only Devanagari joins characters into one spelled letter; elsewhere each stays alone.
                    if (font != Font::hindi && n != name.size())
                        faults.push_back(fmt::format("spelled ability {}: {} letters of {} characters: {}",
                                                     id, n, name.size(), text));
                }
            }
        }
        std::string list;
        for (const auto& f : faults) list += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << language.name << " (" << faults.size() << "):" << list;
    }
}

// Every text is shown in capitals, and Greek written in capitals carries no accents; only the
// disjunctive Ή ("or") keeps its own, to tell it from the article Η.
TEST(Texts, GreekCapitalsCarryNoAccents) {
    const std::u32string accented = U"ΆΈΉΌΏΊΎ";
    std::vector<std::string> faults;
    for (const Language& language : languages())
        for (int id = 0; id < text_count; ++id) {
            std::u32string text;
            for (const std::string& line : hk::texts::lines_of(language.texts[id]))
                text += upper(decode(line)) + U' ';
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (accented.find(text[i]) == std::u32string::npos) continue;
                auto letter = [&](std::size_t k) {
                    return k < text.size() &&
                           utf8proc_category(static_cast<utf8proc_int32_t>(text[k])) == UTF8PROC_CATEGORY_LU;
                };
                const bool alone = (i == 0 || !letter(i - 1)) && !letter(i + 1);
                if (text[i] == U'Ή' && alone) continue;
                faults.push_back(fmt::format("{} {}: {}", language.name, id, language.texts[id]));
                break;
            }
        }
    std::string list;
    for (const auto& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts:" << list;
}

// A message on the status line stands on the bottom edge and grows upward over the strip; a line
// that rises beside the HUD's pips (the hearts from y 160 to the first row of mana) must end
// before them, or the two draw over each other.
TEST(Texts, StatusTextsEndBeforeTheHudPips) {
    namespace sl = hk::status_layout;
    const Place& status = *std::find_if(places().begin(), places().end(),
                                        [](const Place& p) { return p.where == "status line"; });
    // The messages that come with more than their text: the gold's amount and the orb's numbers on a
    // line under it, the jewel's name under "found the gem".
    const std::set<int> with_extra_line = {5, 15};
    const int found_gem = 12, first_jewel = 21, last_jewel = 25;
    const int pips_top = sl::hearts_y, pips_bottom = sl::mana_y + sl::pip_size;
    for (const Language& language : languages()) {
        const Font font = font_of(language.name);
        const int spacing = line_spacing(font);
        const int lift = font == Font::sprite || font == Font::japanese ? 0 : sl::big_font_lift;
        const int japanese = font == Font::japanese ? sl::japanese_lift : 0;
        auto drawn_lines = [&](int id) {
            std::vector<std::u32string> lines;
            for (const std::string& l : hk::texts::lines_of(language.texts[id]))
                for (auto& w : wrap(font, upper(decode(l)), sl::wrap_width)) lines.push_back(w);
            while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
            return lines;
        };
        auto counted = [&](int id) {
            return static_cast<int>(hk::texts::lines_of(language.texts[id]).size()) *
                   line_spacing(Font::sprite);
        };
        std::vector<std::string> faults;
        auto judge = [&](int id, int top) {
            int y = top;
            for (const std::u32string& line : drawn_lines(id)) {
                const double end = sl::left + width_of(font, line);
                if (y < pips_bottom && y + spacing > pips_top && end > sl::pips_x)
                    faults.push_back(fmt::format("{}: a line at y {} ends at x {}, {} characters: {}", id, y,
                                                 end, line.size(), language.texts[id]));
                y += spacing;
            }
        };
        for (int id : status.ids) {
            if (id >= first_jewel && id <= last_jewel) continue;  // judged under "found the gem"
            sl::Parts parts;
            parts.counted = counted(id);
            parts.drawn = static_cast<int>(drawn_lines(id).size()) * spacing;
            if (with_extra_line.count(id)) parts.extra = line_spacing(Font::sprite);
            if (id != found_gem) {
                judge(id, sl::tops(parts, lift, japanese).first);
                continue;
            }
            parts.second = true;
            for (int jewel = first_jewel; jewel <= last_jewel; ++jewel) {
                parts.counted2 = counted(jewel);
                parts.drawn2 = static_cast<int>(drawn_lines(jewel).size()) * spacing;
                const sl::Tops at = sl::tops(parts, lift, japanese);
                judge(id, at.first);
                judge(jewel, at.second);
            }
        }
        std::set<std::string> once(faults.begin(), faults.end());
        std::string list;
        for (const auto& f : once) list += "\n  " + f;
        EXPECT_TRUE(once.empty()) << language.name << " (" << once.size() << "):" << list;
    }
}

}  // namespace
