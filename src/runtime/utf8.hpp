#pragma once
// UTF-8 decoding and encoding for text drawing and layout.

#include <string>
#include <string_view>

namespace rt {

/// Reads one character from `text` at `pos` and moves `pos` past it. A malformed byte reads
/// as U+FFFD and moves one byte.
char32_t utf8_next(std::string_view text, std::size_t& pos);
void utf8_append(std::string& out, char32_t c);
std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view text);

/// Characters between which a line may break without a space (Chinese, Japanese, Korean).
bool breaks_anywhere(char32_t c);

}  // namespace rt
