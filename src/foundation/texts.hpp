#pragma once
// The texts of the current language and the fonts that draw them.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/object.hpp"

namespace hk {

inline constexpr std::string_view locale_file = "Locale.ini";

/// The characters of the sprite font's 181 glyphs, frame by frame.
extern const std::u32string_view sprite_font_glyphs;
inline constexpr int sprite_font_blank = 4;

/// Loads the text table of the language in the settings file, or the built-in English one.
void locale_load(rt::World& world);
/// Loads a language's texts from their stored form ("^" between texts, backslash-n a line break)
/// over the table; ids past the list keep what they held.
void locale_load_texts(Globals& globals, std::string_view stored);

/// The sprite font over one of its two sheets: the 181 glyphs, the base letter for a letter it
/// lacks, and a blank for any other character.
rt::SpriteFont sprite_font_over(rt::Sprite sheet);

/// Builds `sprite_font` (and the large-glyph fonts) for the current language.
void init_font(rt::World& world);

/// Upper case as the fonts need it: the Cyrillic small letters by the game's own table, every
/// other character by the platform's upper-casing.
std::string string_upper_fix(std::string_view text);

std::vector<std::string> explode_string_list(std::string_view separator, std::string_view text);

/// The text cut into the letters a reader sees (its grapheme clusters), so that a vowel sign, a
/// virama or an accent stays on the letter it belongs to. A text of precomposed letters gives one
/// letter per character.
std::vector<std::string> letters_of(std::string_view text);

/// A text of the table; "" for an id without one.
const std::string& locale_text(const Globals& globals, int id);

void locale_render(rt::World& world, int id, double x, double y);
void locale_render_centered(rt::World& world, int id, double x, double y);
void locale_render_width(rt::World& world, int id, double x, double y, double width);
void locale_draw(rt::World& world, double x, double y, int id);
void locale_draw_width(rt::World& world, double x, double y, int id, double width);

/// The font and the line spacing of wrapped text in the current language (0: the font's own).
rt::Font locale_font(const Globals& globals);
double locale_line_spacing(const Globals& globals);

/// A text in a colour with a black outline one pixel wide (black at the four neighbours first):
/// how a text stands out against the room behind it. Leaves the painter's colour as it was.
void text_outlined(rt::Painter& painter, double x, double y, std::string_view text, rt::Colour colour);

bool locale_is_big(const Globals& globals);
bool is_japanese(const Globals& globals);

}  // namespace hk
