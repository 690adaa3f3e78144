/*
 * Stateless helpers that measure vectors, write hexadecimal, and cut or parse text, with a defined
 * result for empty or malformed text.
 */
#include "foundation/utilities.hpp"

#include <charconv>
#include <cmath>

namespace hk {

double distance_sqrt(double x, double y) {
    return std::sqrt(x * x + y * y);
}

std::string string_hex(int n) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Only the low byte counts, which keeps both indexes within the table: 300 gives "2C" and -1
    // gives "FF".
    n &= 0xFF;
    return {digits[n / 16], digits[n % 16]};
}

std::string string_nextline(std::string_view text, int& i) {
    auto start = static_cast<std::size_t>(std::max(i, 1) - 1);
    if (start >= text.size()) {
        i = static_cast<int>(text.size()) + 1;
        return "";
    }
    std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
        i = static_cast<int>(text.size()) + 1;
        return std::string(text.substr(start));
    }
    // A CR without LF ends a line too. For "AB\r\nC" the cursor goes from 1 to 5, then to 6, one
    // past the end.
    std::size_t next = cr + 1 < text.size() && text[cr + 1] == '\n' ? cr + 2 : cr + 1;
    i = static_cast<int>(next) + 1;
    return std::string(text.substr(start, cr - start));
}

std::vector<std::string> explode_string(std::string_view delimiter, std::string_view text) {
    // An empty delimiter would be found at `start` forever.
    if (delimiter.empty()) return {std::string(text)};
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
}

double text_to_number(std::string_view text, double fallback) {
    auto trim = [](std::string_view& t, std::string_view chars) {
        while (!t.empty() && chars.find(t.front()) != std::string_view::npos) t.remove_prefix(1);
        while (!t.empty() && chars.find(t.back()) != std::string_view::npos) t.remove_suffix(1);
    };
    trim(text, " \t\r\n");
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    trim(text, " \t");
    // from_chars accepts a minus but no plus sign. It also reads "inf" and "nan", hence the finite
    // test below. A quoted "+2.5" gives 2.5, while "12px" leaves characters over and gives the
    // fallback.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return fallback;
    return value;
}

}  // namespace hk
