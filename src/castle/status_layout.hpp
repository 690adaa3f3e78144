#pragma once
// Where the status line puts a message under the room, and the HUD pips that stand beside it.

#include <algorithm>

namespace hk::status_layout {

inline constexpr int bottom = 224;  // a message grows upward from the screen's bottom edge
inline constexpr int left = 1;
inline constexpr int wrap_width = 256;
inline constexpr int big_font_lift = 42;
inline constexpr int japanese_lift = 4;

/// The pips: the heart, armour and shield block from (197, 160) and the mana block from (197, 192),
/// seven 8-pixel slots to a row.
inline constexpr int pips_x = 197;
inline constexpr int hearts_y = 160;
inline constexpr int mana_y = 192;
inline constexpr int pip_size = 8;

/// A message's parts, each with its height as the sprite font counts its line breaks and, for the
/// texts by id, as their own font and wrapping draw them: the first text, the extra text under it
/// (0: none) and, when `second`, the second text under that.
struct Parts {
    int counted = 0, drawn = 0;
    int extra = 0;
    bool second = false;
    int counted2 = 0, drawn2 = 0;
};

/// Where the parts' tops stand.
struct Tops {
    int first = 0, extra = 0, second = 0;
};

/// The message stands on the bottom edge, its first text raised by `lift` in a language of large
/// glyphs and, unless it has three parts, by `japanese` more. A text that its font or its wrapping
/// makes taller than counted is raised by the difference, and what stands above it with it.
constexpr Tops tops(const Parts& m, int lift, int japanese) {
    if (m.second) {
        const int raise2 = std::max(0, m.drawn2 - m.counted2);
        const int raise1 = std::max(0, m.drawn - m.counted - lift);
        return {bottom - m.counted - m.extra - m.counted2 - lift - raise2 - raise1,
                bottom - m.extra - m.counted2 - raise2, bottom - m.counted2 - raise2};
    }
    if (m.extra > 0) {
        const int raise1 = std::max(0, m.drawn - m.counted - lift);
        return {bottom - japanese - m.extra - m.counted - lift - raise1, bottom - m.extra + 1 - japanese, 0};
    }
    return {bottom - m.counted - lift - japanese - std::max(0, m.drawn - m.counted - lift - japanese), 0, 0};
}

}  // namespace hk::status_layout
