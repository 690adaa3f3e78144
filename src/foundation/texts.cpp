/*
 * Turns the language named in the settings file into a table of upper-cased texts and a matching
 * set of fonts, then draws texts by their id. locale_load picks the language and fills g.locale
 * through locale_load_texts; init_font comes after it, because it chooses the sprite sheet by that
 * language. All state lies in Globals, reached through world.context(): settings.language, locale,
 * fonts and sprite_font. A line break is kept as # in the table and becomes a real newline only at
 * drawing.
 */
#include "foundation/texts.hpp"

#include <utf8proc.h>

#include <algorithm>

#include "assets/default_texts.hpp"
#include "foundation/ini.hpp"
#include "foundation/storage.hpp"
#include "foundation/utilities.hpp"
#include "runtime/utf8.hpp"

namespace hk {

// A glyph's position is its frame on the sheet, so inserting or moving one shifts all later
// letters: the arrows are 0 to 3, the space 4 (sprite_font_blank), ! is 5 and A is 37. Ó stands
// here twice, at 112 and 132.
const std::u32string_view sprite_font_glyphs =
    U"→↑←↓ "
    U"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"ÄÖÜß"
    U"ЎҐЁЄЇІ"
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    U"¡ÚÓÑÉÁ¿ÍÇÃČŮŽĚŠÝĄŁŚĆĘŻÓŹŐŰİÅØÆ"
    U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
    U"ΆΈΉΌΏΊΎ"
    U"ĂÂȘȚÎŞŢÀÈÔ";

namespace {

// Compared byte for byte with settings.language, so these must be spelled as the settings file
// spells them; a name that matches none of the large-glyph languages falls to the sprite font.
constexpr std::string_view english = "English";
constexpr std::string_view russian = "Русский";
constexpr std::string_view chinese_traditional = "繁体中文";
constexpr std::string_view chinese_simplified = "简体中文";
constexpr std::string_view japanese = "日本語";
constexpr std::string_view korean = "한국어";
constexpr std::string_view hindi = "हिंदी";

// The large-glyph fonts: file 0 is Zen Hei, whose bitmaps are crisp at 16 and 12 pixels, file 1
// Lohit Devanagari.
struct BigFont {
    // A pointer to a member: the constants below can name their slot in Fonts before any Fonts
    // object exists.
    rt::Font Fonts::*font;
    int file, size, line_spacing;
};
constexpr BigFont chinese_font{&Fonts::chinese, 0, 16, 20};
constexpr BigFont korean_font{&Fonts::korean, 0, 16, 18};
constexpr BigFont japanese_font{&Fonts::japanese, 0, 12, 14};
constexpr BigFont hindi_font{&Fonts::hindi, 1, 13, 14};

// Null means that the language is drawn with the sprite font.
const BigFont* big_font(std::string_view language) {
    if (language == chinese_traditional || language == chinese_simplified) return &chinese_font;
    if (language == korean) return &korean_font;
    if (language == japanese) return &japanese_font;
    if (language == hindi) return &hindi_font;
    return nullptr;
}

// The small Cyrillic letters that the game upper-cases by itself.
char32_t cyrillic_capital(char32_t c) {
    // Capitals lie 32 code points below the small letters: я (U+044F) gives Я (U+042F). The
    // letters in the switch lie outside that run; 0 tells string_upper_fix to use the general
    // upper-casing.
    if (c >= U'а' && c <= U'я') return c - (U'а' - U'А');
    switch (c) {
        case U'ё':
            return U'Ё';
        case U'і':
            return U'І';
        case U'ї':
            return U'Ї';
        case U'є':
            return U'Є';
        case U'ґ':
            return U'Ґ';
        case U'ў':
            return U'Ў';
        default:
            return 0;
    }
}

// Letters that some systems' upper-casing leaves small or makes into what the font lacks.
constexpr std::pair<char32_t, char32_t> console_replacements[] = {
    {U'ä', U'Ä'}, {U'ö', U'Ö'}, {U'ü', U'Ü'}, {U'ẞ', U'ß'}, {U'ў', U'Ў'}, {U'ґ', U'Ґ'}, {U'ё', U'Ё'},
    {U'є', U'Є'}, {U'ї', U'Ї'}, {U'і', U'І'}, {U'ú', U'Ú'}, {U'ó', U'Ó'}, {U'ñ', U'Ñ'}, {U'é', U'É'},
    {U'á', U'Á'}, {U'í', U'Í'}, {U'ç', U'Ç'}, {U'ã', U'Ã'}, {U'č', U'Č'}, {U'ů', U'Ů'}, {U'ž', U'Ž'},
    {U'ě', U'Ě'}, {U'š', U'Š'}, {U'ý', U'Ý'}, {U'ą', U'Ą'}, {U'ł', U'Ł'}, {U'ś', U'Ś'}, {U'ć', U'Ć'},
    {U'ę', U'Ę'}, {U'ż', U'Ż'}, {U'ź', U'Ź'}, {U'ő', U'Ő'}, {U'ű', U'Ű'}, {U'ı', U'I'}, {U'å', U'Å'},
    {U'ø', U'Ø'}, {U'æ', U'Æ'}, {U'à', U'À'},
};
// Used on the PS4 only. ς needs an entry because the slot 32 below it in Unicode holds no letter.
// Unicode has no single capital for ὐ either, so it becomes Ὑ, which the sprite font draws as a
// plain Υ.
constexpr std::pair<char32_t, char32_t> greek_replacements[] = {
    {U'ς', U'Σ'}, {U'ἀ', U'Ἀ'}, {U'ἐ', U'Ἐ'}, {U'ἠ', U'Ἠ'},
    {U'ἰ', U'Ἰ'}, {U'ὀ', U'Ὀ'}, {U'ὐ', U'Ὑ'}, {U'ὠ', U'Ὠ'},
};

// Runs on text that string_upper_fix has already treated, so it changes only what that left
// behind. No replacement is itself a key of a table, so one pass per letter is enough.
std::u32string console_fix(std::u32string text, System system) {
    for (char32_t& c : text) {
        for (auto [from, to] : console_replacements)
            if (c == from) c = to;
        if (system != System::ps4) continue;
        if (c >= U'α' && c <= U'ω' && c != U'ς') c -= U'α' - U'Α';
        for (auto [from, to] : greek_replacements)
            if (c == from) c = to;
    }
    return text;
}

// The PS4 confirms with O only when the system has reported its button setting and that setting is
// 0; without a report it is X.
std::string confirm_letter(const Globals& g) {
    if (g.system != System::ps4) return "A";
    return g.has_button_to_use && g.buttonToUse == 0 ? "O" : "X";
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty: it would be found at every position and the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

char32_t upper(char32_t c) {
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

char32_t base_letter(char32_t c) {
    utf8proc_int32_t parts[8];
    int boundclass = 0;
    utf8proc_ssize_t n =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), parts, 8, UTF8PROC_DECOMPOSE, &boundclass);
    // The first code point of a canonical decomposition is the bare letter: Ř gives R and a caron.
    // An error is negative and a result too long for the buffer reports more than 8; both return
    // the character itself.
    return n >= 1 && n <= 8 ? static_cast<char32_t>(parts[0]) : c;
}

}  // namespace

rt::SpriteFont sprite_font_over(rt::Sprite sheet) {
    rt::SpriteFont font;
    font.sheet = sheet;
    font.fallback_frame = sprite_font_blank;
    for (std::size_t i = 0; i < sprite_font_glyphs.size(); ++i)
        font.frames.emplace(sprite_font_glyphs[i], static_cast<int>(i));  // the first of a double stays
    // A letter the font lacks is drawn as its base letter (Ř as R), found through its
    // decomposition and the upper case of either.
    auto stand_in = [&](char32_t c) -> int {
        // For ř the capital Ř has no glyph and neither has r, but R has, so ř gets frame 54. An
        // exact capital wins over the bare letter, so č keeps its caron through Č.
        for (char32_t tried : {upper(c), base_letter(c), upper(base_letter(c))})
            if (auto it = font.frames.find(tried); it != font.frames.end()) return it->second;
        return -1;
    };
    std::vector<std::pair<char32_t, int>> more;
    for (auto [first, last] :
         {std::pair<char32_t, char32_t>{U'a', U'z'}, {0x00A0, 0x052F}, {0x1E00, 0x1FFF}}) {
        for (char32_t c = first; c <= last; ++c)
            if (!font.frames.contains(c))
                if (int frame = stand_in(c); frame >= 0) more.emplace_back(c, frame);
    }
    font.frames.insert(more.begin(), more.end());
    // ẞ has no decomposition and is its own capital, so the loop above finds nothing for it; it
    // shares the frame of ß.
    font.frames.emplace(U'ẞ', font.frames.at(U'ß'));
    return font;
}

std::string string_upper_fix(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = rt::utf8_next(text, pos);
        char32_t capital = cyrillic_capital(c);
        rt::utf8_append(out, capital ? capital : upper(c));
    }
    return out;
}

std::vector<std::string> explode_string_list(std::string_view separator, std::string_view text) {
    return explode_string(separator, text);
}

std::vector<std::string> letters_of(std::string_view text) {
    std::vector<std::string> letters;
    utf8proc_int32_t previous = 0;
    utf8proc_int32_t state = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto c = static_cast<utf8proc_int32_t>(rt::utf8_next(text, pos));
        // The state is carried from one call to the next because some clusters depend on more than
        // two neighbours. हिंदी has five code points but gives two letters, हिं and दी. The first
        // character opens a letter without asking for a break.
        if (letters.empty() || utf8proc_grapheme_break_stateful(previous, c, &state)) letters.emplace_back();
        rt::utf8_append(letters.back(), static_cast<char32_t>(c));
        previous = c;
    }
    return letters;
}

void locale_load_texts(Globals& g, std::string_view stored) {
    // This must come before the upper-casing, which would turn the stored \n into \N and hide it
    // from the search.
    std::string text = replace_all(std::string(stored), "\\n", "#");
    text = string_upper_fix(text);
    if (g.system == System::uwp || g.system == System::ps4)
        text = rt::utf8_encode(console_fix(rt::utf8_decode(text), g.system));
    std::vector<std::string> texts = explode_string_list("^", text);
    // The table only grows. An empty `stored` still splits into one empty text, so entry 0 is
    // overwritten even then.
    if (g.locale.size() < texts.size()) g.locale.resize(texts.size());
    std::string letter = confirm_letter(g);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string& t = texts[i];
        // Only the first @A of a text is replaced. Since the text is already in capitals, a stored
        // @a matches too: "press @a" becomes "PRESS A", or "PRESS X" on a PS4 that reports no
        // button setting.
        if (std::size_t at = t.find("@A"); at != std::string::npos) t.replace(at, 2, letter);
        g.locale[i] = std::move(t);
    }
}

void locale_load(rt::World& world) {
    Globals& g = *static_cast<Globals*>(world.context());
    rt::Files& files = world.files();
    std::string language(english);
    if (auto settings = files.read(save_group_path("settings.ini")))
        language = IniFile::parse(*settings).read("Game", "Language", english);
    if (language == "Brazilian") language = "PORTUGUESE-BRAZIL";
    // Stored before the table is searched, and kept when the language is not found: the fonts then
    // still follow the chosen language while the texts are the defaults.
    g.settings.language = language;

    std::optional<std::string> locale = files.read(locale_file);
    if (!locale)
        world.dialogs().message("\"" + std::string(locale_file) + "\" not found, reinstall the game!");
    // Without the file the table is empty, so the lookup fails, a second message follows and the
    // defaults are loaded.
    IniFile table = locale ? IniFile::parse(*locale) : IniFile();
    if (const std::string* stored = table.find("Texts", language)) {
        locale_load_texts(g, *stored);
    } else {
        world.dialogs().message("[Texts] " + language + " not found, loaded defaults!");
        locale_load_texts(g, default_texts);
    }
}

void init_font(rt::World& world) {
    Globals& g = *static_cast<Globals*>(world.context());
    rt::Painter& painter = world.painter();
    Fonts& fonts = g.fonts;
    std::size_t sheet = g.settings.language == english || g.settings.language == russian ? 0 : 1;
    // Each font is added to the painter once and kept, so this can run again after a change of
    // language and only switches sprite_font.
    if (!fonts.sheet_fonts[sheet].valid())
        fonts.sheet_fonts[sheet] = painter.add_font(sprite_font_over(fonts.sheets[sheet]));
    g.sprite_font = fonts.sheet_fonts[sheet];
    for (const BigFont* big : {&chinese_font, &korean_font, &japanese_font, &hindi_font})
        if (!(fonts.*big->font).valid())
            fonts.*big->font = painter.add_font(rt::TrueTypeFont{big->file, big->size, big->line_spacing});
}

// The reference points into the table, so it must not be kept across a reload, which overwrites or
// moves the strings.
const std::string& locale_text(const Globals& g, int id) {
    static const std::string none;
    if (id < 0 || static_cast<std::size_t>(id) >= g.locale.size()) return none;
    return g.locale[static_cast<std::size_t>(id)];
}

rt::Font locale_font(const Globals& g) {
    const BigFont* big = big_font(g.settings.language);
    return big ? g.fonts.*big->font : g.sprite_font;
}

double locale_line_spacing(const Globals& g) {
    const BigFont* big = big_font(g.settings.language);
    return big ? big->line_spacing : 0;
}

// Japanese is left out although it has a large font: its glyphs are narrower, and callers ask
// is_japanese for it.
bool locale_is_big(const Globals& g) {
    std::string_view l = g.settings.language;
    return l == hindi || l == chinese_traditional || l == chinese_simplified || l == korean;
}

bool is_japanese(const Globals& g) {
    return g.settings.language == japanese;
}

namespace {
std::string with_line_breaks(std::string text) {
    // Every # becomes a break, so these drawing functions cannot show the sign itself.
    std::replace(text.begin(), text.end(), '#', '\n');
    return text;
}
}  // namespace

void locale_draw(rt::World& world, double x, double y, int id) {
    const Globals& g = *static_cast<const Globals*>(world.context());
    rt::Painter& painter = world.painter();
    // The font and the alpha stay set afterwards; colour and alignment are those the caller left
    // in the painter.
    painter.font = locale_font(g);
    painter.alpha = 1;
    painter.text(x, y, with_line_breaks(locale_text(g, id)));
}

void locale_draw_width(rt::World& world, double x, double y, int id, double width) {
    const Globals& g = *static_cast<const Globals*>(world.context());
    rt::Painter& painter = world.painter();
    painter.font = locale_font(g);
    std::string text = with_line_breaks(locale_text(g, id));
    double spacing = locale_line_spacing(g);
    painter.colour = rt::black;
    // The black copies go first so that the white text covers their overlap. The colour is white
    // afterwards, whatever it was before.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        painter.text_ext(x + dx, y + dy, text, spacing, width);
    painter.colour = rt::white;
    painter.text_ext(x, y, text, spacing, width);
}

void locale_render(rt::World& world, int id, double x, double y) {
    locale_draw(world, x, y, id);
}

void locale_render_centered(rt::World& world, int id, double x, double y) {
    // The alignment is not put back, so it also holds for text drawn later.
    world.painter().halign = rt::HAlign::centre;
    locale_draw(world, x, y, id);
}

void locale_render_width(rt::World& world, int id, double x, double y, double width) {
    locale_draw_width(world, x, y, id, width);
}

void text_outlined(rt::Painter& painter, double x, double y, std::string_view text, rt::Colour colour) {
    // Only the colour is set and restored; font, alpha and alignment must be right before the
    // call.
    const rt::Colour before = painter.colour;
    painter.colour = rt::black;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}}) painter.text(x + dx, y + dy, text);
    painter.colour = colour;
    painter.text(x, y, text);
    painter.colour = before;
}

}  // namespace hk
