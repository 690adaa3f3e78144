#pragma once
// Drawing as the handlers see it: a current colour, alpha, alignment, font and target, and
// calls that add commands to the frame's draw list. The state stays from one call to the next
// and from one frame to the next, so a handler that sets the alignment sets it for later ones.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/devices.hpp"
#include "runtime/draw.hpp"

namespace rt {

class Painter {
  public:
    Painter(DrawList& list, const SpriteTable& sprites) : list_(list), sprites_(&sprites) {}

    // ---- State ------------------------------------------------------------------------------
    Colour colour = white;
    double alpha = 1;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    Font font;
    Blend blend_mode = Blend::normal;

    void set_layer(Layer layer) { layer_ = layer; }
    Layer layer() const { return layer_; }

    // ---- Sprites ----------------------------------------------------------------------------
    void sprite(Sprite s, double frame, double x, double y);
    void sprite_ext(Sprite s, double frame, double x, double y, double xscale, double yscale, double angle,
                    Colour blend, double alpha);
    /// A part of a frame, unscaled: (left, top) and size in the frame's pixels.
    void sprite_part(Sprite s, double frame, int left, int top, int width, int height, double x, double y,
                     Colour blend, double alpha);
    const SpriteDef& sprite_def(Sprite s) const;
    const SpriteTable& sprites() const { return *sprites_; }

    // ---- Shapes -----------------------------------------------------------------------------
    void rect(double x1, double y1, double x2, double y2, bool outline = false);
    void line(double x1, double y1, double x2, double y2, double width = 1);
    /// The outline of a circle around (x, y), as a ring of short lines.
    void circle(double x, double y, double radius);

    // ---- Text -------------------------------------------------------------------------------
    Font add_font(SpriteFont f);
    Font add_font(TrueTypeFont f);
    /// What a font id stands for, for the platform's renderer; null when it is the other kind.
    const SpriteFont* sprite_font(Font f) const;
    const TrueTypeFont* truetype_font(Font f) const;
    void set_text_metrics(const TextMetrics* metrics) {
        metrics_ = metrics;
        wrapped_.clear();
    }
    /// Draws UTF-8 text with "\n" breaking lines, aligned by `halign` and `valign`.
    void text(double x, double y, std::string_view utf8);
    /// The same, wrapping at `width` pixels (any width ≤ 0 does not wrap) with lines `separation`
    /// pixels apart (≤ 0 takes the font's own line height).
    void text_ext(double x, double y, std::string_view utf8, double separation, double width);
    void text_transformed(double x, double y, std::string_view utf8, double scale);
    int text_width(std::string_view utf8) const;  // of the widest line
    int line_height() const;
    /// The lines a text breaks into at a width, as text_ext draws them.
    std::vector<std::string> wrap(std::string_view utf8, double width) const;

    // ---- Surfaces ---------------------------------------------------------------------------
    Surface surface_create(int width, int height);
    void surface_free(Surface s);
    bool surface_exists(Surface s) const;
    void surface_set_target(Surface s) { target_ = s; }
    void surface_reset_target() { target_ = Surface{}; }
    void clear(Colour c, double alpha);
    void surface(Surface s, double x, double y, double xscale = 1, double yscale = 1);

    // ---- Picture files ----------------------------------------------------------------------
    /// Draws a picture file of the game's folder, scaled; nothing where it cannot be read.
    void image(std::string_view path, double x, double y, double xscale = 1, double yscale = 1);

  private:
    DrawCommand& add(DrawKind kind);
    int line_width(std::u32string_view line) const;
    /// The lines of `wrap`, kept: a text is measured a character at a time as it is wrapped, and
    /// most texts are drawn unchanged frame after frame in the same font and width.
    const std::vector<std::string>& wrapped(std::string_view utf8, double width) const;
    std::vector<std::string> wrap_anew(std::string_view utf8, double width) const;
    void text_lines(double x, double y, const std::vector<std::string>& lines, double separation,
                    double scale);

    DrawList& list_;
    const SpriteTable* sprites_;
    const TextMetrics* metrics_ = nullptr;
    Layer layer_ = Layer::world;
    Surface target_;
    std::vector<SpriteFont> sprite_fonts_;
    std::vector<TrueTypeFont> truetype_fonts_;
    std::vector<std::pair<bool, int>> fonts_;  // per font id: sprite font?, index
    std::vector<bool> surfaces_;
    struct Wrapped {
        Font font;
        double width;
        std::string text;
        std::vector<std::string> lines;
    };
    static constexpr std::size_t wraps_kept = 16;
    mutable std::vector<Wrapped> wrapped_;  // the last texts wrapped, the oldest made again first
    mutable std::size_t next_wrap_ = 0;
};

}  // namespace rt
