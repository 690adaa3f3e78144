#pragma once
// The sprite sources: letter grids and derivations, resolved into frames of palette letters.

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sprites {

/// A mistake in a source, with where it is.
struct SourceError : std::runtime_error {
    std::string file;
    int line;
    SourceError(std::string file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what),
          file(std::move(file)),
          line(line) {}
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

/// One letter a colour; '.' is transparent and has no entry.
struct Palette {
    std::map<char, Colour> colours;
    std::vector<char> order;  // letters as the palette file lists them
    bool has(char letter) const { return letter == '.' || colours.count(letter) != 0; }
};

Palette parse_palette(const std::string& text, const std::string& file);

/// A frame as a grid of palette letters, row by row.
struct Grid {
    int width = 0, height = 0;
    std::string cells;
    Grid() = default;
    Grid(int w, int h) : width(w), height(h), cells(static_cast<std::size_t>(w * h), '.') {}
    char at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
    char& at(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Grid&) const = default;
};

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Sprite {
    std::string name;
    std::string file;  // the source that defines it
    int line = 0;
    int width = 0, height = 0;
    int xorigin = 0, yorigin = 0;
    Box box;
    bool on_own_page = false;  // a large picture, kept on a page of its own
    std::vector<Grid> frames;
};

/// Reads any number of sources and resolves every derivation. Sprites come out in the order
/// in which the sources define them.
class Library {
  public:
    explicit Library(Palette palette) : palette_(std::move(palette)) {}

    void add_source(const std::string& text, const std::string& file);
    /// A sprite whose frames are already known (a rasterised picture).
    void add_sprite(Sprite sprite);
    /// Resolves all derivations; throws SourceError on the first mistake.
    std::vector<Sprite> resolve();

    const Palette& palette() const { return palette_; }

  private:
    struct Statement {
        int line = 0;
        std::vector<std::string> words;  // a derivation; empty for drawn frames
        std::vector<Grid> drawn;
    };
    struct Entry {
        Sprite sprite;
        int expected_frames = -1;
        std::vector<Statement> statements;
        enum class State { waiting, resolving, done } state = State::waiting;
        std::size_t resolved_statements = 0;
    };

    Entry& find(const std::string& name, const std::string& file, int line);
    void resolve(Entry& entry);
    void run_statement(Entry& entry, const Statement& statement);

    Palette palette_;
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> by_name_;
};

}  // namespace sprites
