#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hk::texts {

/// Every language holds exactly this many texts, ids 0 to 245.
inline constexpr int text_count = 246;

/// A mistake in a language source, already worded as "file:line: what".
class SourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One language as its source file gives it. The texts are in their stored form: a line break is the two
/// characters backslash and n, exactly as Locale.ini keeps it.
struct Language {
    std::filesystem::path file;
    std::string name;                  // the key of its texts in Locale.ini
    std::vector<std::string> aliases;  // further keys that carry the same texts
    std::vector<std::string> texts;    // indexed by text id, text_count of them
};

/// Reads one source file (format in assets/texts/README.md). Throws SourceError naming the file and line.
Language read_language(const std::filesystem::path& file);

/// Parses source text; `file` only names it in error messages.
Language parse_language(std::string_view source, const std::filesystem::path& file);

/// Every *.txt of the folder, English first and then by file name. Throws SourceError when two files
/// claim the same key.
std::vector<Language> read_languages(const std::filesystem::path& folder);

/// The stored value of a language: its texts joined by "^".
std::string joined(const Language& language);

/// The texts of a text id as the game splits them: at each "\n" pair.
std::vector<std::string> lines_of(std::string_view stored);

}  // namespace hk::texts
