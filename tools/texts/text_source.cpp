/*
 * Turns language source files into checked Language values and converts between single texts and
 * their stored, joined form. Reading a folder sorts its files, parses each one line by line and
 * then checks that no two names or aliases collide. Parsing stops at the first mistake by throwing
 * SourceError, so a returned Language has a name and every text id filled exactly once. Joining
 * relies on those checks, because the separator must not occur inside a text.
 */
#include "text_source.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include <utf8proc.h>

namespace hk::texts {
namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& what) {
    throw SourceError(file.string() + ":" + std::to_string(line) + ": " + what);
}

// Steps through the text one code point at a time. The length is passed along, so the view needs
// no terminating zero.
bool valid_utf8(std::string_view text) {
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t code = 0;
        utf8proc_ssize_t used = utf8proc_iterate(p, left, &code);
        // A negative result marks an invalid sequence; stopping on zero as well keeps the loop
        // from standing still.
        if (used <= 0) return false;
        p += used;
        left -= used;
    }
    return true;
}

// What a text may not hold: the separator of the stored list, the game's own line-break mark, and any
// backslash that is not the start of a line break.
void check_text(std::string_view text, const std::filesystem::path& file, int line) {
    // In valid UTF-8 the bytes of a multi-byte character are all 0x80 or above, so the byte
    // comparisons below cannot match inside one.
    if (!valid_utf8(text)) fail(file, line, "not valid UTF-8");
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '^') fail(file, line, "\"^\" separates the texts and cannot stand in one");
        if (c == '#') fail(file, line, "\"#\" would show as a line break; write \\n");
        // The parser splits a line at its first tab, so a second tab ends up here.
        if (c == '\t' || c == '\r') fail(file, line, "a tab or carriage return inside the text");
        if (c == '\\') {
            if (i + 1 < text.size() && text[i + 1] == 'n') {
                // Skips the n, so the pair counts as one unit. Two backslashes before an n fail at
                // the first, whose next character is not n.
                ++i;
            } else {
                fail(file, line, "a backslash that is not \\n");
            }
        }
    }
}

}  // namespace

Language parse_language(std::string_view source, const std::filesystem::path& file) {
    Language language;
    language.file = file;
    language.texts.assign(text_count, {});
    // Holds the line where each id was given; 0 means not seen yet, which works because line
    // numbers start at 1.
    std::vector<int> line_of_id(text_count, 0);
    int line_number = 0;
    int last_line = 0;
    std::size_t pos = 0;
    while (pos < source.size()) {
        std::size_t end = source.find('\n', pos);
        // A last line without a line end still counts; pos then passes the size and the loop ends.
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        last_line = line_number;
        if (!line.empty() && line.back() == '\r')
            fail(file, line_number, "carriage return; use plain line ends");
        // Blank lines are skipped after being counted, so reported line numbers match the file.
        if (line.empty()) continue;

        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) fail(file, line_number, "expected an id, a tab and the text");
        std::string_view head = line.substr(0, tab);
        std::string_view text = line.substr(tab + 1);

        if (head == "language" || head == "alias") {
            // Any nonzero entry means a text has already been stored.
            if (line_of_id != std::vector<int>(text_count, 0))
                fail(file, line_number, "\"" + std::string(head) + "\" must come before the texts");
            if (text.empty()) fail(file, line_number, "empty language name");
            if (!valid_utf8(text)) fail(file, line_number, "not valid UTF-8");
            if (head == "language") {
                if (!language.name.empty()) fail(file, line_number, "a second \"language\" line");
                language.name = text;
            } else {
                language.aliases.emplace_back(text);
            }
            continue;
        }
        if (language.name.empty())
            fail(file, line_number, "the first line must be \"language\", a tab and its name");

        int id = -1;
        auto [rest, error] = std::from_chars(head.data(), head.data() + head.size(), id);
        // from_chars stops at the first character that does not fit, so 12a leaves rest short of
        // the end and is refused. A number too large for int sets error, and -1 parses but fails
        // the range check. Past this point id is a valid index into both vectors.
        if (error != std::errc() || rest != head.data() + head.size() || head.empty() || id < 0 ||
            id >= text_count)
            fail(file, line_number,
                 "\"" + std::string(head) + "\" is no text id 0 to " + std::to_string(text_count - 1));
        if (line_of_id[id] != 0)
            fail(file, line_number,
                 "text id " + std::to_string(id) + " again (first at line " + std::to_string(line_of_id[id]) +
                     ")");
        check_text(text, file, line_number);
        line_of_id[id] = line_number;
        language.texts[id] = text;
    }
    if (language.name.empty()) fail(file, std::max(last_line, 1), "no \"language\" line");
    std::string missing;
    int missing_count = 0;
    for (int id = 0; id < text_count; ++id) {
        if (line_of_id[id] != 0) continue;
        // Names the first twelve ids and merely counts the others: with 15 missing, the message
        // ends in "and 3 more".
        if (missing_count < 12) missing += (missing.empty() ? "" : ", ") + std::to_string(id);
        ++missing_count;
    }
    if (missing_count > 0)
        fail(file, last_line,
             "missing text id" + std::string(missing_count > 1 ? "s " : " ") + missing +
                 (missing_count > 12 ? " and " + std::to_string(missing_count - 12) + " more" : ""));
    return language;
}

Language read_language(const std::filesystem::path& file) {
    // Binary mode keeps carriage returns in the data on Windows, so the parser can refuse them.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string() + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    return parse_language(content.str(), file);
}

std::vector<Language> read_languages(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Language> languages;
    std::map<std::string, std::filesystem::path> owner;
    for (const auto& file : files) {
        Language language = read_language(file);
        std::vector<std::string> keys = language.aliases;
        // The name joins its own aliases here, so an alias equal to the name, or given twice, is
        // refused too.
        keys.push_back(language.name);
        for (const auto& key : keys) {
            // emplace leaves an existing entry alone, so on a clash the iterator gives the file
            // that claimed the key first.
            auto [it, fresh] = owner.emplace(key, file);
            if (!fresh)
                throw SourceError(file.string() + ":1: \"" + key + "\" is also the key of " +
                                  it->second.string());
        }
        languages.push_back(std::move(language));
    }
    // Stable, so the languages after English keep their file order.
    std::stable_partition(languages.begin(), languages.end(),
                          [](const Language& language) { return language.name == "English"; });
    return languages;
}

// Position alone identifies a text, so an empty one still gets its separator: a, empty, b becomes
// a^^b.
std::string joined(const Language& language) {
    std::string value;
    for (std::size_t id = 0; id < language.texts.size(); ++id) {
        if (id > 0) value += '^';
        value += language.texts[id];
    }
    return value;
}

std::vector<std::string> lines_of(std::string_view stored) {
    // Starts with one line, so an empty text gives one empty line and a pair at the very end adds
    // an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += stored[i];
        }
    }
    return lines;
}

}  // namespace hk::texts
