#pragma once
// The game's INI files: sections of plain key=value lines. The reader also takes files edited by
// hand (a byte-order mark, CR LF, blanks around "=", a value in quotes); a value runs to the end of
// its line, so quotes, ";" and "#" inside a text survive, and a line may be of any length.

#include <string>
#include <string_view>
#include <vector>

namespace hk {

/// A value to store: a number or a text.
struct IniValue {
    IniValue(double n) : is_number(true), number(n) {}
    IniValue(int n) : IniValue(static_cast<double>(n)) {}
    IniValue(std::string t) : text(std::move(t)) {}
    IniValue(std::string_view t) : text(t) {}
    IniValue(const char* t) : text(t) {}

    /// The value as the file holds it.
    std::string as_text() const;

    bool is_number = false;
    double number = 0;
    std::string text;
};

class IniFile {
  public:
    IniFile() = default;
    /// Reads INI text; lines that are neither a section, a key nor a comment are passed over.
    static IniFile parse(std::string_view text);

    /// The value under the section and key (both compared without regard to ASCII case), or
    /// nothing. When a key stands twice, the later one counts.
    const std::string* find(std::string_view section, std::string_view key) const;
    std::string read(std::string_view section, std::string_view key, std::string_view fallback) const;

    /// Sets a value, keeping the order in which sections and keys were first written.
    void write(std::string_view section, std::string_view key, const IniValue& value);

    /// The whole file as text, one "key=value" a line, LF line ends.
    std::string text() const;

  private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* section(std::string_view name);
    const Section* section(std::string_view name) const;
    std::vector<Section> sections_;
};

}  // namespace hk
