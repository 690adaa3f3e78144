#pragma once
// The draw list: what a frame shows, as plain data. Handlers add commands through a Painter; the
// platform turns the list into pixels, and tests read it to see what is on screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/geometry.hpp"
#include "runtime/sprite.hpp"

namespace rt {

enum class Layer : std::uint8_t { world, overlay };
enum class HAlign : std::uint8_t { left, centre, right };
enum class VAlign : std::uint8_t { top, middle, bottom };
enum class Blend : std::uint8_t { normal, add, subtract };

/// An off-screen picture that keeps what was drawn into it across frames.
struct Surface {
    std::int16_t id = -1;
    constexpr bool valid() const { return id >= 0; }
    constexpr bool operator==(const Surface&) const = default;
};

/// A font: sprite glyphs (one frame a character) or a TrueType file the platform renders.
struct SpriteFont {
    Sprite sheet;
    std::unordered_map<char32_t, int> frames;  // character → glyph frame
    int fallback_frame = -1;                   // drawn for a character with no glyph; -1 leaves a gap
    int cell_width = 8, line_height = 12;
};
struct TrueTypeFont {
    int file = 0;  // index into the platform's font files
    int size = 16;
    int line_height = 16;
};

struct Font {
    std::int16_t id = -1;
    constexpr bool valid() const { return id >= 0; }
    constexpr bool operator==(const Font&) const = default;
};

struct DrawSprite {
    Sprite sprite;
    int frame = 0;
    Vec2 position;
    double xscale = 1, yscale = 1, angle = 0;
    Colour blend = white;
    double alpha = 1;
    // A part of the frame only (left, top, width, height in the frame's pixels); width 0 is all.
    std::int16_t part_left = 0, part_top = 0, part_width = 0, part_height = 0;
    bool operator==(const DrawSprite&) const = default;
};
struct DrawRect {
    Box box;
    Colour colour = white;
    double alpha = 1;
    bool outline = false;
    bool operator==(const DrawRect&) const = default;
};
struct DrawLine {
    Vec2 from, to;
    Colour colour = white;
    double alpha = 1;
    double width = 1;
    bool operator==(const DrawLine&) const = default;
};
struct DrawText {
    Font font;
    std::string text;  // one line, UTF-8
    Vec2 position;     // top-left corner of the line
    Colour colour = white;
    double alpha = 1;
    double scale = 1;
    bool operator==(const DrawText&) const = default;
};
struct DrawSurface {
    Surface surface;
    Vec2 position;
    double xscale = 1, yscale = 1;
    Colour blend = white;
    double alpha = 1;
    bool operator==(const DrawSurface&) const = default;
};
/// A picture file drawn whole, loaded by the platform the first time it is drawn (the manual's pages).
struct DrawImage {
    std::string path;  // relative to the game's folder
    Vec2 position;
    double xscale = 1, yscale = 1;
    double alpha = 1;
    bool operator==(const DrawImage&) const = default;
};
struct ClearSurface {
    Colour colour = black;
    double alpha = 0;
    bool operator==(const ClearSurface&) const = default;
};

enum class DrawKind : std::uint8_t { sprite, rect, line, text, surface, clear, image };

/// One command. Only the member that `kind` names is used, and the others hold their defaults;
/// commands are kept flat so that the list stays plain data that a test can read.
struct DrawCommand {
    DrawKind kind = DrawKind::sprite;
    Layer layer = Layer::world;
    Surface target;  // drawn into this surface instead of the layer when valid
    Blend blend_mode = Blend::normal;
    DrawSprite sprite;
    DrawRect rect;
    DrawLine line;
    DrawText text;
    DrawSurface surface;
    ClearSurface clear;
    DrawImage image;
    /// The same command: the same kind, layer, target and mode, and the same member of that
    /// kind (the others hold their defaults).
    bool operator==(const DrawCommand& o) const {
        if (kind != o.kind || layer != o.layer || target != o.target || blend_mode != o.blend_mode)
            return false;
        switch (kind) {
            case DrawKind::sprite:
                return sprite == o.sprite;
            case DrawKind::rect:
                return rect == o.rect;
            case DrawKind::line:
                return line == o.line;
            case DrawKind::text:
                return text == o.text;
            case DrawKind::surface:
                return surface == o.surface;
            case DrawKind::clear:
                return clear == o.clear;
            case DrawKind::image:
                return image == o.image;
        }
        return false;
    }
};

/// A frame's commands, read like a vector. A command is large, so clearing keeps them and the
/// next frame's commands are written over the old ones instead of being built anew.
class DrawCommands {
  public:
    using value_type = DrawCommand;
    using iterator = DrawCommand*;
    using const_iterator = const DrawCommand*;

    const DrawCommand* begin() const { return slots_.data(); }
    const DrawCommand* end() const { return slots_.data() + size_; }
    DrawCommand* begin() { return slots_.data(); }
    DrawCommand* end() { return slots_.data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const DrawCommand& operator[](std::size_t n) const { return slots_[n]; }
    DrawCommand& operator[](std::size_t n) { return slots_[n]; }
    const DrawCommand& back() const { return slots_[size_ - 1]; }
    operator std::vector<DrawCommand>() const { return {begin(), end()}; }

    /// A new command of a kind; the caller then sets that kind's member whole.
    DrawCommand& add(DrawKind kind) {
        if (size_ == slots_.size()) slots_.emplace_back();
        DrawCommand& c = slots_[size_++];
        if (c.kind != kind) reset_member(c);
        c.kind = kind;
        return c;
    }
    void clear() { size_ = 0; }

  private:
    /// Puts back the defaults of the member a reused command last used.
    static void reset_member(DrawCommand& c) {
        switch (c.kind) {
            case DrawKind::sprite:
                c.sprite = {};
                break;
            case DrawKind::rect:
                c.rect = {};
                break;
            case DrawKind::line:
                c.line = {};
                break;
            case DrawKind::text:
                c.text = {};
                break;
            case DrawKind::surface:
                c.surface = {};
                break;
            case DrawKind::clear:
                c.clear = {};
                break;
            case DrawKind::image:
                c.image = {};
                break;
        }
    }

    std::vector<DrawCommand> slots_;
    std::size_t size_ = 0;
};

struct DrawList {
    DrawCommands commands;
    std::vector<std::pair<Surface, std::pair<int, int>>> new_surfaces;  // made this frame, with sizes
    std::vector<Surface> freed_surfaces;
    void clear() {
        commands.clear();
        new_surfaces.clear();
        freed_surfaces.clear();
    }
};

}  // namespace rt
