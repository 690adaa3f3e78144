/*
 * Turns a tab-separated booklet source into a Booklet, one line at a time, and stops at the first
 * mistake with a SourceError. Words about the whole booklet may stand on any line, while block
 * words attach to the page opened last, so the order of lines decides what belongs where. Checks
 * that need the whole text, such as the one for missing pages, run after the last line.
 */
#include "manual.hpp"

#include <set>
#include <sstream>

namespace manual {

namespace {

// Empty fields are kept, so N tabs give N + 1 parts and even an empty line gives one;
// parse_booklet relies on this when it reads parts[0].
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return parts;
}

// "name:frame name:frame ..."
std::vector<Picture> parse_pictures(const std::string& text, const std::string& file, int line) {
    std::vector<Picture> pictures;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::size_t colon = word.find(':');
        // Without a colon, substr(0, npos) takes the whole word and the frame stays 0.
        Picture picture{word.substr(0, colon), 0};
        if (colon != std::string::npos) {
            try {
                std::size_t used = 0;
                picture.frame = std::stoi(word.substr(colon + 1), &used);
                // stoi stops quietly at the first character it can't use, so the used count must
                // reach the end of the word: "cat:12" uses 2 = 6 - 3 - 1, while "cat:1x" uses 1 of
                // 2. The throw lands in the catch below, so each kind of bad frame gets the same
                // message.
                if (used != word.size() - colon - 1 || picture.frame < 0) throw std::invalid_argument(word);
            } catch (const std::exception&) {
                throw SourceError(file, line, "\"" + word + "\" is no sprite:frame");
            }
        }
        if (picture.sprite.empty()) throw SourceError(file, line, "\"" + word + "\" names no sprite");
        pictures.push_back(picture);
    }
    if (pictures.empty()) throw SourceError(file, line, "no pictures");
    return pictures;
}

}  // namespace

Booklet parse_booklet(const std::string& text, const std::string& file) {
    Booklet booklet;
    booklet.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::set<std::string> numbers;
    while (std::getline(in, line)) {
        // Counted before blank and # lines are skipped, so that errors name the true line of the
        // source.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> parts = split_tabs(line);
        const std::string& word = parts[0];
        // The count includes the leading word itself, hence the count - 1 in the message.
        const auto want = [&](std::size_t count) {
            if (parts.size() != count)
                throw SourceError(
                    file, number,
                    "\"" + word + "\" takes " + std::to_string(count - 1) + " tab-separated fields");
        };
        if (word == "booklet") {
            want(2);
            booklet.code = parts[1];
        } else if (word == "font") {
            want(2);
            booklet.font = parts[1];
        } else if (word == "footer") {
            want(2);
            booklet.footer = parts[1];
        } else if (word == "viewer") {
            want(1);
            booklet.viewer = true;
        } else if (word == "page") {
            want(3);
            // insert reports false in second when the number is already in the set.
            if (!numbers.insert(parts[1]).second)
                throw SourceError(file, number, "page " + parts[1] + " again");
            booklet.pages.push_back(Page{parts[1], parts[2], number, {}});
        } else {
            // An unknown word ahead of the first page ends here too, not at the "unknown word"
            // error below.
            if (booklet.pages.empty())
                throw SourceError(file, number, "\"" + word + "\" before the first page");
            Block block;
            block.line = number;
            if (word == "heading" || word == "text") {
                want(2);
                block.kind = word == "heading" ? Block::Kind::heading : Block::Kind::text;
                block.text = parts[1];
            } else if (word == "pictures") {
                want(2);
                block.kind = Block::Kind::pictures;
                block.pictures = parse_pictures(parts[1], file, number);
            } else if (word == "item") {
                want(3);
                block.kind = Block::Kind::item;
                block.pictures = parse_pictures(parts[1], file, number);
                block.text = parts[2];
            } else if (word == "key") {
                want(3);
                block.kind = Block::Kind::key;
                block.label = parts[1];
                block.text = parts[2];
            } else {
                throw SourceError(file, number, "unknown word \"" + word + "\"");
            }
            booklet.pages.back().blocks.push_back(std::move(block));
        }
    }
    if (booklet.code.empty()) throw SourceError(file, 1, "no \"booklet\" line");
    if (booklet.font.empty()) throw SourceError(file, 1, "no \"font\" line");
    for (int page = 1; page <= 8; ++page)
        if (!numbers.count(std::to_string(page)))
            throw SourceError(file, number, "missing page " + std::to_string(page));
    // The size test turns away "10" and "01x", whose first character alone would pass.
    for (const std::string& n : numbers)
        if (n != "7xbox" && (n.size() != 1 || n[0] < '1' || n[0] > '8'))
            throw SourceError(file, 1, "\"" + n + "\" is no page number (1 to 8, or 7xbox)");
    if (booklet.viewer && !numbers.count("7xbox"))
        throw SourceError(file, number, "the viewer's booklet needs page 7xbox");
    return booklet;
}

}  // namespace manual
