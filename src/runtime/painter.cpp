/*
 * Records drawing calls as commands in a DrawList instead of drawing at once. The painter's
 * current state is copied into a command as it is added, so a later change affects the commands
 * that follow and not those already listed. Text is split into lines, or its lines are found in a
 * small cache, then aligned and added as one command per non-empty line. Font and surface ids are
 * indexes into tables kept here.
 */
#include "runtime/painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/utf8.hpp"

namespace rt {

DrawCommand& Painter::add(DrawKind kind) {
    DrawCommand& c = list_.commands.add(kind);
    c.layer = layer_;
    c.target = target_;
    c.blend_mode = blend_mode;
    return c;
}

// Does no range check: the id must index the sprite table, which sprite_ext and sprite_part make
// sure of before the call.
const SpriteDef& Painter::sprite_def(Sprite s) const {
    return sprites_->sprites[static_cast<std::size_t>(s.id)];
}

namespace {
// Wraps a frame number into 0 to frame_count - 1. With 4 frames, 5.7 floors to 5 and gives 1,
// while -0.5 floors to -1, whose remainder stays -1, and gives 3.
int frame_of(const SpriteDef& def, double frame) {
    if (def.frame_count <= 0) return 0;
    int f = static_cast<int>(std::floor(frame)) % def.frame_count;
    return f < 0 ? f + def.frame_count : f;
}
}  // namespace

void Painter::sprite(Sprite s, double frame, double x, double y) {
    sprite_ext(s, frame, x, y, 1, 1, 0, white, alpha);
}

void Painter::sprite_ext(Sprite s, double frame, double x, double y, double xscale, double yscale,
                         double angle, Colour blend, double a) {
    // Checked before `add`, so an unknown sprite leaves no half-filled command in the list.
    if (!s.valid() || s.id >= static_cast<int>(sprites_->sprites.size())) return;
    DrawCommand& c = add(DrawKind::sprite);
    c.sprite = {s, frame_of(sprite_def(s), frame), {x, y}, xscale, yscale, angle, blend, a};
}

void Painter::sprite_part(Sprite s, double frame, int left, int top, int width, int height, double x,
                          double y, Colour blend, double a) {
    if (!s.valid() || s.id >= static_cast<int>(sprites_->sprites.size()) || width <= 0 || height <= 0) return;
    DrawCommand& c = add(DrawKind::sprite);
    c.sprite = {s, frame_of(sprite_def(s), frame), {x, y}, 1, 1, 0, blend, a};
    c.sprite.part_left = static_cast<std::int16_t>(left);
    c.sprite.part_top = static_cast<std::int16_t>(top);
    c.sprite.part_width = static_cast<std::int16_t>(width);
    c.sprite.part_height = static_cast<std::int16_t>(height);
}

void Painter::rect(double x1, double y1, double x2, double y2, bool outline) {
    DrawCommand& c = add(DrawKind::rect);
    // The corners may come in either order. The far edges count as inclusive, hence the + 1:
    // corners 10 and 12 cover three pixels and give the span 10 to 13.
    c.rect = {{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1},
              colour,
              alpha,
              outline};
}

void Painter::line(double x1, double y1, double x2, double y2, double width) {
    DrawCommand& c = add(DrawKind::line);
    c.line = {{x1, y1}, {x2, y2}, colour, alpha, width};
}

// Adds one line command per side, in the current colour and alpha. A radius of 20 gives 31.4, so
// 32 sides; a radius of 5 gives 8, raised to 12.
void Painter::circle(double x, double y, double radius) {
    // Sides of some four pixels: short enough that the ring reads round at any size.
    const int sides = std::max(12, static_cast<int>(std::ceil(2 * std::numbers::pi * radius / 4)));
    double from_x = x + radius, from_y = y;
    for (int k = 1; k <= sides; ++k) {
        const double a = 2 * std::numbers::pi * k / sides;
        const double to_x = x + radius * std::cos(a), to_y = y - radius * std::sin(a);
        line(from_x, from_y, to_x, to_y);
        from_x = to_x;
        from_y = to_y;
    }
}

// ---- Text -----------------------------------------------------------------------------------

Font Painter::add_font(SpriteFont f) {
    sprite_fonts_.push_back(std::move(f));
    // Ids count both kinds of font together, the index counts within one kind: a sprite font, a
    // TrueType font and another sprite font get ids 0, 1, 2 and indexes 0, 0, 1.
    fonts_.emplace_back(true, static_cast<int>(sprite_fonts_.size()) - 1);
    return Font{static_cast<std::int16_t>(fonts_.size() - 1)};
}

Font Painter::add_font(TrueTypeFont f) {
    truetype_fonts_.push_back(f);
    fonts_.emplace_back(false, static_cast<int>(truetype_fonts_.size()) - 1);
    return Font{static_cast<std::int16_t>(fonts_.size() - 1)};
}

const SpriteFont* Painter::sprite_font(Font f) const {
    if (!f.valid() || static_cast<std::size_t>(f.id) >= fonts_.size()) return nullptr;
    auto [is_sprite, index] = fonts_[static_cast<std::size_t>(f.id)];
    // The pointer goes into a vector, so it holds only until the next sprite font is added.
    return is_sprite ? &sprite_fonts_[static_cast<std::size_t>(index)] : nullptr;
}

const TrueTypeFont* Painter::truetype_font(Font f) const {
    if (!f.valid() || static_cast<std::size_t>(f.id) >= fonts_.size()) return nullptr;
    auto [is_sprite, index] = fonts_[static_cast<std::size_t>(f.id)];
    return is_sprite ? nullptr : &truetype_fonts_[static_cast<std::size_t>(index)];
}

int Painter::line_height() const {
    // With no font set, a line is 12 high and, in line_width, 8 wide per character. A font that is
    // set must come from add_font, as its id is used as an index.
    if (!font.valid()) return 12;
    auto [is_sprite, index] = fonts_[static_cast<std::size_t>(font.id)];
    return is_sprite ? sprite_fonts_[static_cast<std::size_t>(index)].line_height
                     : truetype_fonts_[static_cast<std::size_t>(index)].line_height;
}

int Painter::line_width(std::u32string_view line) const {
    if (!font.valid()) return static_cast<int>(line.size()) * 8;
    auto [is_sprite, index] = fonts_[static_cast<std::size_t>(font.id)];
    if (is_sprite)
        return static_cast<int>(line.size()) * sprite_fonts_[static_cast<std::size_t>(index)].cell_width;
    const TrueTypeFont& f = truetype_fonts_[static_cast<std::size_t>(index)];
    if (!metrics_) return static_cast<int>(line.size()) * f.size;
    return metrics_->width(f.file, f.size, utf8_encode(line));
}

int Painter::text_width(std::string_view utf8) const {
    int widest = 0;
    std::u32string all = utf8_decode(utf8);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = all.find(U'\n', start);
        std::u32string_view line(all.data() + start,
                                 (end == std::u32string::npos ? all.size() : end) - start);
        widest = std::max(widest, line_width(line));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return widest;
}

std::vector<std::string> Painter::wrap(std::string_view utf8, double width) const {
    return wrapped(utf8, width);
}

// The reference lasts until later misses overwrite the entry or set_text_metrics clears the cache.
// text_lines reads it while drawing and never wraps, so its lines stay in place meanwhile.
const std::vector<std::string>& Painter::wrapped(std::string_view utf8, double width) const {
    for (const Wrapped& w : wrapped_)
        if (w.font == font && w.width == width && w.text == utf8) return w.lines;
    Wrapped made{font, width, std::string(utf8), wrap_anew(utf8, width)};
    wrapped_.reserve(wraps_kept);  // so that no entry moves while its lines are being drawn
    if (wrapped_.size() < wraps_kept) {
        wrapped_.push_back(std::move(made));
        return wrapped_.back().lines;
    }
    Wrapped& replaced = wrapped_[next_wrap_];
    // Once 16 entries are held, misses overwrite them in turn, going from 15 back to 0. A hit does
    // not move the index, so a text in steady use is replaced too when its turn comes.
    next_wrap_ = (next_wrap_ + 1) % wraps_kept;
    replaced = std::move(made);
    return replaced.lines;
}

// Fills each line one character at a time, measuring the whole line again each time. With no font
// and a width of 40, five characters fit, so "abc def" becomes "abc" and "def".
std::vector<std::string> Painter::wrap_anew(std::string_view utf8, double width) const {
    std::vector<std::string> lines;
    std::u32string all = utf8_decode(utf8);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = all.find(U'\n', start);
        std::u32string paragraph =
            all.substr(start, (end == std::u32string::npos ? all.size() : end) - start);
        if (width <= 0) {
            lines.push_back(utf8_encode(paragraph));
        } else {
            // Break at the last space or the last breakable character that keeps the line in
            // the width; a word wider than the width is cut where it overflows.
            std::u32string line;
            // Index in `line` where the next line would begin, just past a space or breakable
            // character; npos while there is none.
            std::size_t last_break = std::u32string::npos;
            for (char32_t c : paragraph) {
                std::u32string tried = line + c;
                // A first character is taken even when it is wider than the width, so the loop
                // always moves on. A space never starts a new line; it may hang over the width and
                // is trimmed if the break falls there.
                if (!line.empty() && c != U' ' && line_width(tried) > width) {
                    if (last_break != std::u32string::npos) {
                        std::u32string rest = line.substr(last_break);
                        std::u32string kept = line.substr(0, last_break);
                        while (!kept.empty() && kept.back() == U' ') kept.pop_back();
                        lines.push_back(utf8_encode(kept));
                        while (!rest.empty() && rest.front() == U' ') rest.erase(rest.begin());
                        line = rest + c;
                    } else {
                        lines.push_back(utf8_encode(line));
                        line = std::u32string(1, c);
                    }
                    // The old index counted in the line just pushed and means nothing in the new
                    // one.
                    last_break = std::u32string::npos;
                    for (std::size_t k = 0; k < line.size(); ++k)
                        if (line[k] == U' ') last_break = k + 1;
                    continue;
                }
                line = tried;
                if (c == U' ')
                    last_break = line.size();
                else if (breaks_anywhere(c))
                    last_break = line.size();
            }
            // Runs for an empty paragraph as well, so a blank line in the text keeps its place.
            lines.push_back(utf8_encode(line));
        }
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

void Painter::text_lines(double x, double y, const std::vector<std::string>& lines, double separation,
                         double scale) {
    double step = (separation > 0 ? separation : line_height()) * scale;
    double total = step * static_cast<double>(lines.size());
    double top = valign == VAlign::top ? y : valign == VAlign::middle ? y - std::floor(total / 2) : y - total;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        double w = text_width(lines[n]) * scale;
        // Each line is aligned by its own width. The floor keeps a whole x whole: a width of 25
        // centred on 100 starts at 88.
        double left = halign == HAlign::left ? x : halign == HAlign::centre ? x - std::floor(w / 2) : x - w;
        // An empty line adds no command, but n still counts it, so the lines below keep their
        // distance.
        if (lines[n].empty()) continue;
        DrawCommand& c = add(DrawKind::text);
        c.text = {font, lines[n], {left, top + step * static_cast<double>(n)}, colour, alpha, scale};
    }
}

void Painter::text(double x, double y, std::string_view utf8) {
    text_lines(x, y, wrapped(utf8, 0), 0, 1);
}

void Painter::text_ext(double x, double y, std::string_view utf8, double separation, double width) {
    text_lines(x, y, wrapped(utf8, width), separation, 1);
}

void Painter::text_transformed(double x, double y, std::string_view utf8, double scale) {
    text_lines(x, y, wrapped(utf8, 0), 0, scale);
}

// ---- Surfaces -------------------------------------------------------------------------------

Surface Painter::surface_create(int width, int height) {
    auto free_one = std::find(surfaces_.begin(), surfaces_.end(), false);
    // Worked out before push_back, which would invalidate the iterator. With no free entry it
    // equals the old size, the id about to be added; with ids 0 and 2 in use and 1 freed, it is 1.
    std::size_t id = static_cast<std::size_t>(free_one - surfaces_.begin());
    if (free_one == surfaces_.end())
        surfaces_.push_back(true);
    else
        *free_one = true;
    Surface s{static_cast<std::int16_t>(id)};
    list_.new_surfaces.push_back({s, {width, height}});
    return s;
}

void Painter::surface_free(Surface s) {
    if (!surface_exists(s)) return;
    surfaces_[static_cast<std::size_t>(s.id)] = false;
    list_.freed_surfaces.push_back(s);
    if (target_ == s) target_ = Surface{};
}

// Tells only whether the id is in use. Ids are reused, so a handle kept after freeing names
// whichever surface takes the id next.
bool Painter::surface_exists(Surface s) const {
    return s.valid() && static_cast<std::size_t>(s.id) < surfaces_.size() &&
           surfaces_[static_cast<std::size_t>(s.id)];
}

void Painter::clear(Colour c, double a) {
    DrawCommand& cmd = add(DrawKind::clear);
    cmd.clear = {c, a};
}

void Painter::image(std::string_view path, double x, double y, double xscale, double yscale) {
    DrawCommand& c = add(DrawKind::image);
    c.image = {std::string(path), {x, y}, xscale, yscale, alpha};
}

void Painter::surface(Surface s, double x, double y, double xscale, double yscale) {
    if (!surface_exists(s)) return;
    DrawCommand& c = add(DrawKind::surface);
    c.surface = {s, {x, y}, xscale, yscale, white, alpha};
}

}  // namespace rt
