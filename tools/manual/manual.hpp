#pragma once
// The manual: eight booklet pages per language, laid out from assets/manual/*.txt with the game's
// own sprites, printed to one PDF per language and, for the viewer's language, to page images.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace manual {

/// A mistake in a manual source or a page that does not fit, with where it is.
struct SourceError : std::runtime_error {
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

/// One picture of a row: a sprite's frame.
struct Picture {
    std::string sprite;
    int frame = 0;
};

/// One block of a page, laid out top to bottom.
struct Block {
    enum class Kind { heading, text, pictures, item, key } kind = Kind::text;
    int line = 0;
    std::string text;               // Pango markup
    std::string label;              // the key's name (key)
    std::vector<Picture> pictures;  // a centred row (pictures) or the icons before the text (item)
};

struct Page {
    std::string number;  // "1" to "8", or "7xbox" for the gamepad page of the console viewer
    std::string title;
    int line = 0;
    std::vector<Block> blocks;
};

struct Booklet {
    std::string file;
    std::string code;     // the PDF is Manual_2_<code>.PDF
    std::string font;     // the Pango font family of the text
    bool viewer = false;  // this language gives the viewer's page images
    std::string footer;   // the title line at the foot of every page
    std::vector<Page> pages;
};

/// Reads one source; throws SourceError on the first mistake.
Booklet parse_booklet(const std::string& text, const std::string& file);

}  // namespace manual
