#pragma once
// Small helpers that several parts of the game share.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/globals.hpp"

namespace hk {

/// The touch layout is used on every system unless the program was started without it.
inline bool os_is_mobile(const Globals& g) {
    return g.touch_layout;
}
inline bool os_is_desktop(const Globals& g) {
    return !os_is_mobile(g);
}

/// The length of the vector (x, y).
double distance_sqrt(double x, double y);

/// 0..255 as two upper-case hexadecimal digits.
std::string string_hex(int n);

/// The next line of a text whose lines end in CR LF, from the 1-based cursor `i`, which is left
/// after the line's LF. Past the end every call gives "".
std::string string_nextline(std::string_view text, int& i);

/// The parts of a text between the delimiters, empty parts kept; an empty delimiter gives the
/// whole text as one part.
std::vector<std::string> explode_string(std::string_view delimiter, std::string_view text);

/// A number read from text the way the game's files hold them: blanks and quotes around it are
/// allowed; anything that is not a finite number gives the fallback.
double text_to_number(std::string_view text, double fallback);

}  // namespace hk
