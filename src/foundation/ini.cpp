/*
 * Turns INI text into ordered lists of sections and entries, and back into text. Parsing cuts the
 * text into lines and hands every key it accepts to the same write that callers use, so duplicates
 * and letter case are treated alike either way. Lookups walk the lists from the front. Reader and
 * writer must agree on quotes: the writer adds one pair where needed and the reader takes off
 * exactly one.
 */
#include "foundation/ini.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hk {

namespace {

// Only A to Z are folded, so bytes of UTF-8 letters must match exactly. The sizes are compared
// first because std::equal is given no end for b.
bool same_ascii(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    return t;
}

bool quoted(std::string_view t) {
    // With fewer than two characters, a lone quote would count as both the opening and the closing
    // one.
    return t.size() >= 2 && t.front() == '"' && t.back() == '"';
}

}  // namespace

std::string IniValue::as_text() const {
    if (!is_number) return text;
    if (!std::isfinite(number)) return "0";
    // Whole numbers as whole numbers; anything else in the shortest form that reads back the same.
    if (number == std::floor(number) && std::fabs(number) < 1e15) return fmt::format("{:.0f}", number);
    return fmt::format("{}", number);
}

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    std::string current;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(start, end - start));
        // At the last line end is the text's size, so start passes it and the loop stops. CR LF
        // yields an empty line between its two characters, skipped below.
        start = end + 1;
        // A byte-order mark is never part of a name: at the file's start or wherever an editor
        // joined two files.
        while (line.starts_with("\xEF\xBB\xBF")) line = trimmed(line.substr(3));
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            // The section is only remembered here; write makes it with its first key, so a header
            // without keys leaves nothing behind.
            current = std::string(trimmed(line.substr(1, close - 1)));
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives the key "a" and the value "b=c".
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view key = trimmed(line.substr(0, equals));
        if (key.empty()) continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        // One pair of quotes around a whole value only guards it; the writer adds them where needed.
        if (quoted(value)) value = value.substr(1, value.size() - 2);
        ini.write(current, key, IniValue(value));
    }
    return ini;
}

IniFile::Section* IniFile::section(std::string_view name) {
    for (Section& s : sections_)
        if (same_ascii(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::section(std::string_view name) const {
    for (const Section& s : sections_)
        if (same_ascii(s.name, name)) return &s;
    return nullptr;
}

// The pointer leads into the stored entry, so a later write may change the text behind it or leave
// it dangling.
const std::string* IniFile::find(std::string_view section_name, std::string_view key) const {
    const Section* s = section(section_name);
    if (!s) return nullptr;
    for (const Entry& e : s->entries)
        if (same_ascii(e.key, key)) return &e.value;
    return nullptr;
}

std::string IniFile::read(std::string_view section_name, std::string_view key,
                          std::string_view fallback) const {
    const std::string* found = find(section_name, key);
    return found ? *found : std::string(fallback);
}

void IniFile::write(std::string_view section_name, std::string_view key, const IniValue& value) {
    Section* s = section(section_name);
    if (!s) s = &sections_.emplace_back(Section{std::string(section_name), {}});
    std::string text = value.as_text();
    // A line ends a value: a text that holds line ends keeps them as blanks.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    for (Entry& e : s->entries)
        if (same_ascii(e.key, key)) {
            // The entry keeps its place and the key's first spelling; only the value changes.
            e.value = std::move(text);
            return;
        }
    s->entries.push_back({std::string(key), std::move(text)});
}

std::string IniFile::text() const {
    std::string out;
    for (const Section& s : sections_) {
        // The nameless section needs no header when it comes first. Further down it gets "[]", or
        // its keys would be read into the section above.
        if (!s.name.empty() || !out.empty()) out += "[" + s.name + "]\n";
        for (const Entry& e : s.entries) {
            std::string_view v = e.value;
            // Without the guard the reader would strip these ends: "a" with its own quotes is
            // written as ""a"" and comes back as "a".
            bool guard = quoted(v) || (!v.empty() && (v.front() == ' ' || v.front() == '\t' ||
                                                      v.back() == ' ' || v.back() == '\t'));
            out += e.key + "=" + (guard ? "\"" + e.value + "\"" : e.value) + "\n";
        }
    }
    return out;
}

}  // namespace hk
