#pragma once
// Pixels drawn by the processor. The game's pictures, the view, the frame and the surfaces are
// rows of 0xAARRGGBB words with straight (not premultiplied) alpha, and each draw command is a
// loop over some of their rows. A frame is hundreds of small pieces of pixel art, so a plain
// loop costs less than a general renderer's call for each, and the view goes into its port in
// one filtering pass.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

/// How a drawn pixel meets the pixel under it.
enum class Mix : std::uint8_t {
    blend,     // over it, by the drawn pixel's alpha
    add,       // its colour, times its alpha, added; the alpha under it stays
    subtract,  // its colour, times its alpha, taken away; the alpha under it stays
    copy,      // in its place, alpha included
};

/// What a drawn picture's pixels are multiplied by: a colour and an opacity.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool plain() const { return (r & g & b & a) == 255; }
};

/// Rows of pixels owned elsewhere; `pitch` counts pixels from one row to the next.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;

    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
    bool empty() const { return !pixels || width <= 0 || height <= 0; }
};

/// Pixels of its own, cleared to transparent black when made.
class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    PixelRows rows() { return {pixels_.data(), width_, height_, width_}; }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

/// A rectangle of pixels: a part of a source picture, or a box on a target.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Where a source area lands on the target. The area is stretched over the box whose corner is
/// (x, y), mirrored inside it, and then turned by `angle` degrees clockwise on the screen about
/// the point `pivot` (measured from the box's corner).
struct Placement {
    double x = 0, y = 0, width = 0, height = 0;
    bool mirror_x = false, mirror_y = false;
    double angle = 0;
    double pivot_x = 0, pivot_y = 0;
};

/// A coordinate or size in whole pixels (toward zero), kept within a billion so that a corner and
/// a size add up without overflow; not a number counts as 0.
inline int whole_pixels(double v) {
    return v == v ? static_cast<int>(v < -1e9 ? -1e9 : v > 1e9 ? 1e9 : v) : 0;
}

constexpr std::uint32_t argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// Each drawing function gives back the box of target pixels it may have changed.

/// Every pixel of the target set to one value, alpha included.
Area clear(PixelRows target, std::uint32_t pixel);
/// A filled box of one colour (the tint's), mixed in.
Area fill_box(PixelRows target, Area box, Tint colour, Mix mix);
/// The outline of a box, one pixel wide, inside the box.
Area outline_box(PixelRows target, Area box, Tint colour, Mix mix);
/// A one-pixel line through the pixels of both end points.
Area draw_line(PixelRows target, double from_x, double from_y, double to_x, double to_y, Tint colour,
               Mix mix);
/// A filled convex quadrilateral; corners in order around it. A pixel is inside when its centre is.
Area fill_quad(PixelRows target, const double (&corners)[4][2], Tint colour, Mix mix);
/// A source area drawn through a placement, each target pixel taking the nearest source pixel.
Area draw_picture(PixelRows target, PixelRows source, Area area, const Placement& placement, Tint tint,
                  Mix mix);
/// The smallest box holding both.
Area joined(Area a, Area b);

/// Shows a small picture in a larger box of the target: enlarged `factor` times with each pixel a
/// sharp block, and that filtered linearly into the box, so that the blocks come out even in size
/// with soft one-pixel seams between them. The box lies inside the target.
class PortFilter {
  public:
    PortFilter(int source_width, int source_height, int factor, Area box);
    /// Filters the box's rows that show a changed source row or are stale (one flag for each
    /// source row, and for each box row); all of them where the flags are left out.
    void apply(PixelRows source, PixelRows target, std::span<const std::uint8_t> source_changed = {},
               std::span<const std::uint8_t> box_stale = {});

  private:
    /// For one target column (or row): the two source pixels it mixes, and the second's
    /// weight out of 256 (0 where both are the same pixel).
    struct Tap {
        std::uint16_t first, second, weight;
    };
    static std::vector<Tap> taps(int source_size, int factor, int box_size);
    /// One source row filtered across into `out`, the box's width long.
    void filter_row(const std::uint32_t* source, std::uint32_t* out) const;
    /// The filtered source row, from the two rows kept or filtered now.
    const std::uint32_t* filtered(PixelRows source, int row);

    Area box_;
    std::vector<Tap> columns_, rows_;
    /// Eight 16-bit weights: one for each channel of two pixels.
    struct alignas(16) Lanes {
        std::uint16_t weight[8];
    };
    std::vector<Lanes> column_weights_;         // the columns' weights laid out for four pixels at a time
    std::vector<std::uint32_t> upper_, lower_;  // the last two source rows, filtered across
    int upper_row_ = -1, lower_row_ = -1;
};

}  // namespace platform
