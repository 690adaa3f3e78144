/*
 * Reads the palette and the sprite sources, then builds each sprite's frames from drawn rows and
 * from derivations of other sprites. Library::add_source only checks the text and stores it as an
 * ordered list of statements per sprite; nothing is derived until resolve runs them. So all
 * sources and ready-made sprites must be added before resolve, and a sprite may then derive from
 * one defined later or in another file. The entries stay in the order they were added, and
 * by_name_ maps a name to its index there. Errors in the input are thrown as SourceError with a
 * file and line.
 */
#include "source.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace sprites {

namespace {

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Cuts at the first # wherever it stands, so "k 000000 # black" becomes "k 000000". This is why #
// cannot be a palette letter and colours are written without it.
std::string strip_comment(const std::string& line) {
    const auto hash = line.find('#');
    std::string text = hash == std::string::npos ? line : line.substr(0, hash);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Accepts an optional minus sign followed by digits only, so "-", "+5" and "3x" are refused. A
// number too large for int also returns false, and value is then left unchanged.
bool parse_int(const std::string& word, int& value) {
    if (word.empty()) return false;
    std::size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    for (std::size_t j = i; j < word.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(word[j]))) return false;
    try {
        value = std::stoi(word);
    } catch (const std::out_of_range&) {
        return false;
    }
    return true;
}

// Digits may come first, but an empty name or a capital letter is refused.
bool valid_name(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

/// Reads the words after a derivation keyword one at a time, failing with the statement's place.
struct Words {
    // Held by reference, as is file, so both must outlive this reader.
    const std::vector<std::string>& words;
    std::size_t next = 0;
    const std::string& file;
    int line;

    bool done() const { return next >= words.size(); }
    // Call only when done() is false, as the index is not checked here.
    const std::string& peek() const { return words[next]; }
    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file, line, what); }
    // The argument serves only the error message; the word taken is not compared with it. A caller
    // that needs a certain word must peek first.
    std::string take(const char* what) {
        if (done()) fail(std::string("expected ") + what + " at the end of the line");
        return words[next++];
    }
    int take_int(const char* what) {
        const std::string word = take(what);
        int value = 0;
        if (!parse_int(word, value)) fail(std::string("expected ") + what + ", found \"" + word + "\"");
        return value;
    }
    // Looks without consuming, so optional numbers can be told from the next keyword.
    bool next_is_int() const {
        int value = 0;
        return !done() && parse_int(peek(), value);
    }
};

// Column 0 lands in the last column; in a grid 16 wide, x = 3 goes to 12.
Grid mirrored(const Grid& g) {
    Grid out(g.width, g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) out.at(g.width - 1 - x, y) = g.at(x, y);
    return out;
}

Grid flipped(const Grid& g) {
    Grid out(g.width, g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) out.at(x, g.height - 1 - y) = g.at(x, y);
    return out;
}

// A quarter turn clockwise.
Grid turned(const Grid& g) {
    // Width and height change places. In a grid 3 wide and 2 high, the top left cell (0, 0) moves
    // to (1, 0), the top right of the result.
    Grid out(g.height, g.width);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) out.at(g.height - 1 - y, x) = g.at(x, y);
    return out;
}

// The size stays the same: cells pushed over an edge are lost, and cells left uncovered keep what
// a new Grid holds.
Grid shifted(const Grid& g, int dx, int dy) {
    Grid out(g.width, g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (tx >= 0 && ty >= 0 && tx < g.width && ty < g.height) out.at(tx, ty) = g.at(x, y);
        }
    return out;
}

// Cells of top that are '.' let g show through, and those falling outside g are dropped, so
// offsets may be negative or large.
void overlay_onto(Grid& g, const Grid& top, int dx, int dy) {
    for (int y = 0; y < top.height; ++y)
        for (int x = 0; x < top.width; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (top.at(x, y) != '.' && tx >= 0 && ty >= 0 && tx < g.width && ty < g.height)
                g.at(tx, ty) = top.at(x, y);
        }
}

// "*", "3", "0-3" or "0,2,5-7": the frames picked out of a sprite of `count` frames.
bool parse_selection(const std::string& word, int count, std::vector<int>& picked, Words& in,
                     const std::string& name) {
    if (word == "*") {
        for (int i = 0; i < count; ++i) picked.push_back(i);
        return true;
    }
    // Returning false means the word is no selection at all, such as "mirror", and the caller may
    // read it as something else. Once it starts with a digit, any mistake in it is an error.
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    std::istringstream parts(word);
    for (std::string part; std::getline(parts, part, ',');) {
        const auto dash = part.find('-');
        int first = 0, last = 0;
        if (!parse_int(part.substr(0, dash), first) ||
            (dash != std::string::npos && !parse_int(part.substr(dash + 1), last)))
            in.fail("bad frame list \"" + word + "\"");
        // A single number is a range of one frame, so "0,2,5-7" gives 0, 2, 5, 6, 7. Order and
        // repeats are kept: "1,0,1" yields three frames.
        if (dash == std::string::npos) last = first;
        if (first < 0 || last < first) in.fail("bad frame range \"" + part + "\"");
        if (last >= count)
            in.fail(name + " has " + std::to_string(count) + " frames, no frame " + std::to_string(last));
        for (int i = first; i <= last; ++i) picked.push_back(i);
    }
    return true;
}

}  // namespace

Palette parse_palette(const std::string& text, const std::string& file) {
    Palette palette;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const auto words = split_words(strip_comment(line));
        if (words.empty()) continue;
        const auto bad = [&](const std::string& what) { throw SourceError(file, number, what); };
        if (words.size() != 2 || words[0].size() != 1 || words[1].size() != 6)
            bad("expected a letter and a colour such as \"k 000000\"");
        const char letter = words[0][0];
        if (letter == '.' || letter == '#' || std::isspace(static_cast<unsigned char>(letter)))
            bad("\"" + words[0] + "\" cannot name a colour");
        if (palette.colours.count(letter)) bad(std::string("letter ") + letter + " is given twice");
        unsigned value = 0;
        for (char c : words[1]) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                bad("\"" + words[1] + "\" is not a hex colour");
            // Each digit shifts the earlier ones up by four bits, so "ff8000" builds 0xff8000. The
            // narrowing casts below then keep one byte each: 255, 128 and 0.
            value = value * 16 +
                    static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                              ? c - '0'
                                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        palette.colours[letter] =
            Colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value)};
        // Keeps the order of the file beside the lookup by letter; best_mix walks this list, and
        // its ties go to the earlier colours.
        palette.order.push_back(letter);
    }
    // No single line is at fault, so the first one is named. Colour matching needs at least one
    // colour to choose from.
    if (palette.order.empty()) throw SourceError(file, 1, "the palette is empty");
    return palette;
}

// Reads one source in a single pass. A line is blank, a "sprite" header, a "from" derivation or a
// row of letters, and the last two belong to the latest header in this text.
void Library::add_source(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    Entry* current = nullptr;
    std::vector<Grid> block;  // frames of the block of rows being read
    int block_rows = 0, block_line = 0;

    // Stores the block being read as one statement, if there is one, so calling it with no open
    // block does nothing. The error is placed on the line where the block ended, and its text
    // names where the block began.
    const auto finish_block = [&](int line) {
        if (block_rows == 0) return;
        if (block_rows != current->sprite.height)
            throw SourceError(file, line,
                              "the block of rows that starts on line " + std::to_string(block_line) +
                                  " has " + std::to_string(block_rows) + " rows, but " +
                                  current->sprite.name + " is " + std::to_string(current->sprite.height) +
                                  " high");
        // An empty word list marks the statement as drawn frames, which is how run_statement tells
        // it from a derivation. Moving leaves block unspecified, hence the clear.
        current->statements.push_back(Statement{block_line, {}, std::move(block)});
        block.clear();
        block_rows = 0;
    };

    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        const std::string text_line = strip_comment(raw);
        const auto words = split_words(text_line);
        if (words.empty()) {
            // A blank line or one with only a comment ends the block, so neither may stand between
            // the rows of one frame.
            if (current) finish_block(number);
            continue;
        }
        const auto bad = [&](const std::string& what) { throw SourceError(file, number, what); };
        if (words[0] == "sprite") {
            // The previous sprite's block must be closed while current still points to that
            // sprite.
            if (current) finish_block(number);
            Entry entry;
            Sprite& s = entry.sprite;
            s.file = file;
            s.line = number;
            if (words.size() < 3) bad("expected \"sprite NAME WxH\"");
            s.name = words[1];
            if (!valid_name(s.name)) bad("\"" + s.name + "\" is not a sprite name (a-z, 0-9 and _)");
            if (by_name_.count(s.name)) {
                const Sprite& first = entries_[by_name_[s.name]].sprite;
                bad(s.name + " is already defined at " + first.file + ":" + std::to_string(first.line));
            }
            const auto x = words[2].find('x');
            if (x == std::string::npos || !parse_int(words[2].substr(0, x), s.width) ||
                !parse_int(words[2].substr(x + 1), s.height) || s.width <= 0 || s.height <= 0 ||
                s.width > 1024 || s.height > 1024)
                bad("\"" + words[2] + "\" is not a size such as 16x16");
            // The edges are inclusive: a 16x16 sprite gets 0 to 15 both ways unless a box setting
            // replaces it.
            s.box = Box{0, 0, s.width - 1, s.height - 1};
            // Starts at word 3, after "sprite", the name and the size. The settings may come in
            // any order.
            Words rest{words, 3, file, number};
            while (!rest.done()) {
                const std::string key = rest.take("a setting");
                if (key == "origin") {
                    if (!rest.done() && rest.peek() == "centre") {
                        rest.take("centre");
                        // Halves round down, so a width of 16 gives 8 and a width of 15 gives 7.
                        s.xorigin = s.width / 2;
                        s.yorigin = s.height / 2;
                    } else {
                        s.xorigin = rest.take_int("the origin's x");
                        s.yorigin = rest.take_int("the origin's y");
                    }
                } else if (key == "box") {
                    s.box.left = rest.take_int("the box's left");
                    s.box.top = rest.take_int("the box's top");
                    s.box.right = rest.take_int("the box's right");
                    s.box.bottom = rest.take_int("the box's bottom");
                    if (s.box.left > s.box.right || s.box.top > s.box.bottom || s.box.left < 0 ||
                        s.box.top < 0 || s.box.right >= s.width || s.box.bottom >= s.height)
                        bad("the box must lie inside the sprite, left to right and top to bottom");
                } else if (key == "frames") {
                    // Only noted here; resolve compares it with the real count after all
                    // statements have run.
                    entry.expected_frames = rest.take_int("the number of frames");
                    if (entry.expected_frames <= 0) bad("a sprite needs at least one frame");
                } else {
                    bad("unknown setting \"" + key + "\" (origin, box, frames)");
                }
            }
            // The size before push_back is the index the new entry is about to get, so these two
            // lines must keep their order.
            by_name_[s.name] = entries_.size();
            entries_.push_back(std::move(entry));
            // Points at the stored entry, because the local one has been moved from; the rows and
            // derivations that follow are added to it.
            current = &entries_.back();
            continue;
        }
        if (!current) bad("a sprite's rows or derivations come after its \"sprite\" line");
        if (words[0] == "from") {
            // Closing the block first keeps the statements in written order, and that order
            // decides the frame numbers.
            finish_block(number);
            current->statements.push_back(Statement{number, words, {}});
            continue;
        }
        // A row of letters: one strip for each frame of the block, side by side.
        const Sprite& s = current->sprite;
        // The first row sets how many frames the block has: three words start three grids, and
        // each later row must bring three strips as well.
        if (block_rows == 0) {
            block_line = number;
            block.assign(words.size(), Grid(s.width, s.height));
        } else if (words.size() != block.size()) {
            bad("this row has " + std::to_string(words.size()) + " frames, the rows above have " +
                std::to_string(block.size()));
        }
        for (std::size_t f = 0; f < words.size(); ++f) {
            const std::string& strip = words[f];
            if (static_cast<int>(strip.size()) != s.width)
                bad("frame " + std::to_string(f) + " of this row is " + std::to_string(strip.size()) +
                    " wide, but " + s.name + " is " + std::to_string(s.width) + " wide");
            for (int x = 0; x < s.width; ++x) {
                // The hint about a keyword is added only for the first letter of the row, since a
                // misspelt keyword would be read as the first strip.
                if (!palette_.has(strip[static_cast<std::size_t>(x)]))
                    bad(std::string("\"") + strip[static_cast<std::size_t>(x)] +
                        "\" is not a palette letter" +
                        (std::isalpha(static_cast<unsigned char>(words[0][0])) && f == 0 && x == 0
                             ? " (or \"" + words[0] + "\" is not a keyword)"
                             : ""));
                block[f].at(x, block_rows) = strip[static_cast<std::size_t>(x)];
            }
        }
        // Closing a full block at once lets the next row start new frames without a blank line
        // between: for a sprite 16 high, the 17th row begins another block.
        if (++block_rows == s.height) finish_block(number);
    }
    // Closes a block that runs to the end of the text, so no trailing blank line is needed.
    if (current) finish_block(number + 1);
}

// Takes a sprite that already has its frames, such as one from read_pictures. The name is checked
// before the move, while the sprite can still supply the place for the error.
void Library::add_sprite(Sprite sprite) {
    if (by_name_.count(sprite.name)) {
        const Sprite& first = entries_[by_name_[sprite.name]].sprite;
        throw SourceError(
            sprite.file, sprite.line,
            sprite.name + " is already defined at " + first.file + ":" + std::to_string(first.line));
    }
    Entry entry;
    entry.sprite = std::move(sprite);
    // Marked done so that resolve leaves its frames alone, while other sprites can still derive
    // from it.
    entry.state = Entry::State::done;
    by_name_[entry.sprite.name] = entries_.size();
    entries_.push_back(std::move(entry));
}

// The file and line are those of the statement asking for the name, so the error points at the
// use.
Library::Entry& Library::find(const std::string& name, const std::string& file, int line) {
    const auto it = by_name_.find(name);
    if (it == by_name_.end()) throw SourceError(file, line, "no sprite is called \"" + name + "\"");
    return entries_[it->second];
}

// Entries already resolved as a source of an earlier one return at once. The result holds copies
// in the order the sprites were added.
std::vector<Sprite> Library::resolve() {
    for (Entry& entry : entries_) resolve(entry);
    std::vector<Sprite> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.push_back(entry.sprite);
    return out;
}

// Runs the entry's statements in order, and run_statement calls back here for each sprite they
// need. The state tells finished entries from those still in progress further up the call chain.
void Library::resolve(Entry& entry) {
    if (entry.state == Entry::State::done) return;
    Sprite& s = entry.sprite;
    // Reaching an entry still in progress means a cycle, such as a from b and b from a. The line
    // reported is that of the statement this entry was running when the chain came back to it.
    if (entry.state == Entry::State::resolving) {
        const int line = entry.statements[entry.resolved_statements].line;
        throw SourceError(s.file, line, s.name + " is derived from itself through other sprites");
    }
    entry.state = Entry::State::resolving;
    for (std::size_t i = 0; i < entry.statements.size(); ++i) {
        entry.resolved_statements = i;
        run_statement(entry, entry.statements[i]);
    }
    if (s.frames.empty()) throw SourceError(s.file, s.line, s.name + " has no frames");
    // A negative count means the header gave no frames setting.
    if (entry.expected_frames >= 0 && static_cast<int>(s.frames.size()) != entry.expected_frames)
        throw SourceError(s.file, s.line,
                          s.name + " should have " + std::to_string(entry.expected_frames) +
                              " frames but has " + std::to_string(s.frames.size()));
    entry.state = Entry::State::done;
}

// Appends the frames of one statement to its sprite. A derivation picks frames from a source,
// changes copies of them step by step and adds the results at the end.
void Library::run_statement(Entry& entry, const Statement& statement) {
    Sprite& s = entry.sprite;
    if (statement.words.empty()) {
        s.frames.insert(s.frames.end(), statement.drawn.begin(), statement.drawn.end());
        return;
    }
    Words in{statement.words, 1, s.file, statement.line};
    const auto frames_of = [&](const std::string& name) -> const std::vector<Grid>& {
        Entry& other = find(name, s.file, statement.line);
        // A sprite may derive from its own earlier frames, so it is not resolved again here, which
        // would be reported as a cycle. In that case only the frames of the statements before this
        // one exist.
        if (&other != &entry) resolve(other);
        return other.sprite.frames;
    };

    const std::string source_name = in.take("a sprite name");
    const std::vector<Grid>& source = frames_of(source_name);
    const int source_width = entries_[by_name_[source_name]].sprite.width;
    const int source_height = entries_[by_name_[source_name]].sprite.height;
    // All frames of a sprite must share its size, and the picked ones are appended to it. Overlay
    // has no such limit because it clips.
    if (source_width != s.width || source_height != s.height)
        in.fail(source_name + " is " + std::to_string(source_width) + "x" + std::to_string(source_height) +
                ", " + s.name + " is " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                "; use overlay to combine sprites of different sizes");
    std::vector<int> picked;
    // The selection is optional. In "from walk mirror" the word "mirror" is not a selection, so it
    // stays unread for the loop below and every frame is picked.
    if (in.done() || !parse_selection(in.peek(), static_cast<int>(source.size()), picked, in, source_name)) {
        for (int i = 0; i < static_cast<int>(source.size()); ++i) picked.push_back(i);
    } else {
        in.take("frames");
    }
    std::vector<Grid> made;
    // Works on copies, so the source sprite keeps its frames unchanged.
    for (int i : picked) made.push_back(source[static_cast<std::size_t>(i)]);

    // Derivations apply from left to right, each to the result of the one before. "shift 2 0
    // mirror" therefore ends with the picture moved left, and "mirror shift 2 0" with it moved
    // right.
    while (!in.done()) {
        const std::string op = in.take("a derivation");
        if (op == "mirror") {
            for (Grid& g : made) g = mirrored(g);
        } else if (op == "flip") {
            for (Grid& g : made) g = flipped(g);
        } else if (op == "turn") {
            // Turning swaps width and height, so any other shape would no longer fit the sprite's
            // size.
            if (s.width != s.height) in.fail("only a square sprite can be turned");
            for (Grid& g : made) g = turned(g);
        } else if (op == "shift") {
            const int dx = in.take_int("shift's dx"), dy = in.take_int("shift's dy");
            for (Grid& g : made) g = shifted(g, dx, dy);
        } else if (op == "recolour") {
            std::map<char, char> swap;
            // Pairs are told from the next derivation by length alone, which works because each
            // derivation keyword is longer than two characters. A new keyword must be too.
            while (!in.done() && in.peek().size() == 2) {
                const std::string pair = in.take("a letter pair");
                if (!palette_.has(pair[0]) || !palette_.has(pair[1]))
                    in.fail("\"" + pair + "\" is not a pair of palette letters");
                if (swap.count(pair[0])) in.fail(std::string("letter ") + pair[0] + " is recoloured twice");
                swap[pair[0]] = pair[1];
            }
            if (swap.empty()) in.fail("recolour needs letter pairs such as \"rU\" (r becomes U)");
            // Each cell is looked up once in the full table, so "rU Ur" exchanges the two letters
            // instead of turning both into one.
            for (Grid& g : made)
                for (char& c : g.cells)
                    if (const auto it = swap.find(c); it != swap.end()) c = it->second;
        } else if (op == "overlay") {
            const std::string top_name = in.take("the sprite to overlay");
            const std::vector<Grid>& top = frames_of(top_name);
            const std::string which = in.take("the frame to overlay, or *");
            int frame = 0;
            // With * the frames are matched by position among those picked: "from walk 2-3 overlay
            // hat *" puts hat 0 on walk 2 and hat 1 on walk 3. Spare overlay frames are ignored.
            const bool each = which == "*";
            if (!each && (!parse_int(which, frame) || frame < 0 || frame >= static_cast<int>(top.size())))
                in.fail(top_name + " has no frame \"" + which + "\"");
            if (each && top.size() < made.size())
                in.fail(top_name + " has " + std::to_string(top.size()) + " frames, fewer than the " +
                        std::to_string(made.size()) + " it should cover");
            int dx = 0, dy = 0;
            // The offset may be left out and is then 0, 0, but once dx is given dy must follow.
            if (in.next_is_int()) {
                dx = in.take_int("overlay's dx");
                dy = in.take_int("overlay's dy");
            }
            for (std::size_t i = 0; i < made.size(); ++i)
                overlay_onto(made[i], top[each ? i : static_cast<std::size_t>(frame)], dx, dy);
        } else {
            in.fail("unknown derivation \"" + op + "\" (mirror, flip, turn, shift, recolour, overlay)");
        }
    }
    // Added only after all derivations are done, since source or top may refer to this very list
    // when the sprite derives from itself.
    s.frames.insert(s.frames.end(), made.begin(), made.end());
}

}  // namespace sprites
