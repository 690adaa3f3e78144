#include "platform/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

/// x / 255, rounded, for x up to 255 × 255.
constexpr std::uint32_t div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// a × b / 255, rounded, for bytes a and b.
constexpr std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    return div255(a * b);
}

constexpr std::uint32_t red_of(std::uint32_t p) {
    return p >> 16 & 0xff;
}
constexpr std::uint32_t green_of(std::uint32_t p) {
    return p >> 8 & 0xff;
}
constexpr std::uint32_t blue_of(std::uint32_t p) {
    return p & 0xff;
}

#if defined(__SSE2__)
/// `div255` in each 16-bit lane.
inline __m128i div255_lanes(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#endif

/// A pixel's colour over another with alpha a (1 to 254): colour p × a + under × (1 − a), alpha
/// a + under's × (1 − a). The colour is weighed so whatever the alpha under it, as SDL's blend
/// does, so that a picture drawn over a clear surface comes out as it always did (darker where
/// it is see-through).
inline std::uint32_t over(std::uint32_t under, std::uint32_t p, std::uint32_t a) {
#if defined(__SSE2__)
    // All four channels at once in 16-bit lanes: the drawn pixel's alpha counts as 255, so that
    // the alpha channel comes out of the same sum as the colours.
    const __m128i zero = _mm_setzero_si128();
    __m128i drawn = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p | 0xff000000)), zero);
    __m128i below = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(under)), zero);
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(drawn, _mm_set1_epi16(static_cast<short>(a))),
                                _mm_mullo_epi16(below, _mm_set1_epi16(static_cast<short>(255 - a))));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(div255_lanes(sum), zero)));
#else
    std::uint32_t keep = 255 - a;
    return argb(static_cast<std::uint8_t>(a + mul255(under >> 24, keep)),
                static_cast<std::uint8_t>(div255(red_of(p) * a + red_of(under) * keep)),
                static_cast<std::uint8_t>(div255(green_of(p) * a + green_of(under) * keep)),
                static_cast<std::uint8_t>(div255(blue_of(p) * a + blue_of(under) * keep)));
#endif
}

/// A pixel's four channels each multiplied by the tint's.
inline std::uint32_t tinted(std::uint32_t p, Tint tint) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i product = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero),
                                      _mm_set_epi16(0, 0, 0, 0, tint.a, tint.r, tint.g, tint.b));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(div255_lanes(product), zero)));
#else
    return argb(static_cast<std::uint8_t>(mul255(p >> 24, tint.a)),
                static_cast<std::uint8_t>(mul255(red_of(p), tint.r)),
                static_cast<std::uint8_t>(mul255(green_of(p), tint.g)),
                static_cast<std::uint8_t>(mul255(blue_of(p), tint.b)));
#endif
}

/// A colour of alpha a (at least 1) mixed into the pixel under it.
inline std::uint32_t mixed(std::uint32_t under, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                           std::uint32_t a, Mix mix) {
    switch (mix) {
        case Mix::blend:
            if (a == 255)
                return argb(255, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(b));
            return over(under,
                        argb(0, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(b)),
                        a);
        case Mix::add:
            return (under & 0xff000000) | std::min<std::uint32_t>(255, red_of(under) + mul255(r, a)) << 16 |
                   std::min<std::uint32_t>(255, green_of(under) + mul255(g, a)) << 8 |
                   std::min<std::uint32_t>(255, blue_of(under) + mul255(b, a));
        case Mix::subtract: {
            auto less = [](std::uint32_t from, std::uint32_t taken) {
                return from > taken ? from - taken : 0;
            };
            return (under & 0xff000000) | less(red_of(under), mul255(r, a)) << 16 |
                   less(green_of(under), mul255(g, a)) << 8 | less(blue_of(under), mul255(b, a));
        }
        case Mix::copy:
            break;
    }
    return argb(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                static_cast<std::uint8_t>(b));
}

/// A source pixel, tinted, mixed into the pixel under it.
inline void put(std::uint32_t& under, std::uint32_t p, Tint tint, Mix mix) {
    p = tinted(p, tint);
    if (p >> 24 == 0 && mix != Mix::copy) return;
    under = mixed(under, red_of(p), green_of(p), blue_of(p), p >> 24, mix);
}

/// An untinted pixel blended in by its own alpha.
inline void blend_in(std::uint32_t& under, std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255)
        under = p;
    else if (a != 0)
        under = over(under, p, a);
}

/// `count` untinted pixels blended into a row, taken from `from` onwards, or backwards where
/// `mirrored`. Pixel art is nearly all fully opaque or fully clear pixels, so four at a time that
/// are only those go in at once, and only a group with a see-through pixel is mixed one by one.
void blend_span(std::uint32_t* out, const std::uint32_t* from, int count, bool mirrored) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u)), zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        __m128i p = mirrored
                        ? _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from - i - 3)),
                                            _MM_SHUFFLE(0, 1, 2, 3))
                        : _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i a = _mm_and_si128(p, alpha);
        const __m128i opaque = _mm_cmpeq_epi32(a, alpha);
        if (_mm_movemask_epi8(_mm_or_si128(opaque, _mm_cmpeq_epi32(a, zero))) != 0xffff) {
            for (int k = i; k < i + 4; ++k) blend_in(out[k], mirrored ? from[-k] : from[k]);
            continue;
        }
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(
            o, _mm_or_si128(_mm_and_si128(opaque, p), _mm_andnot_si128(opaque, _mm_loadu_si128(o))));
    }
#endif
    for (; i < count; ++i) blend_in(out[i], mirrored ? from[-i] : from[i]);
}

/// Mixes `count` source pixels into a target row, from left to right: each target pixel takes
/// source[next()].
template <typename Next>
void mix_span(std::uint32_t* out, const std::uint32_t* source, int count, Next next, Tint tint, Mix mix) {
    if (tint.plain() && mix == Mix::blend) {
        // Pixel art is nearly all fully opaque or fully clear pixels.
        for (int i = 0; i < count; ++i) blend_in(out[i], source[next()]);
        return;
    }
    if (mix == Mix::blend && (tint.r & tint.g & tint.b) == 255) {
        // Only faded, as a button or a fading picture is.
        for (int i = 0; i < count; ++i) {
            std::uint32_t p = source[next()];
            if (p >> 24 == 0) continue;
            std::uint32_t a = mul255(p >> 24, tint.a);
            if (a != 0) out[i] = over(out[i], p, a);
        }
        return;
    }
    if (mix == Mix::blend) {
        // Coloured, as a button's back or a text is: the colour and alpha products first.
        for (int i = 0; i < count; ++i) {
            std::uint32_t p = source[next()];
            if (p >> 24 != 0) blend_in(out[i], tinted(p, tint));
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::uint32_t p = source[next()];
        if (p >> 24 != 0 || mix == Mix::copy) put(out[i], p, tint, mix);
    }
}

/// One colour mixed into `count` pixels of a row.
void mix_run(std::uint32_t* out, int count, Tint colour, Mix mix) {
    if (count <= 0) return;
    if (mix == Mix::copy || (mix == Mix::blend && colour.a == 255)) {
        std::fill(out, out + count, argb(colour.a, colour.r, colour.g, colour.b));
        return;
    }
    if (colour.a == 0) return;
    for (int i = 0; i < count; ++i) out[i] = mixed(out[i], colour.r, colour.g, colour.b, colour.a, mix);
}

void mix_point(PixelRows target, int x, int y, Tint colour, Mix mix) {
    if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
    mix_run(target.row(y) + x, 1, colour, mix);
}

/// The source columns of a stretched row, exactly: box column k samples the source at
/// (k + 1/2) × source width / box width, walked in whole numbers from the first column drawn.
class StretchedColumns {
  public:
    StretchedColumns(int source_width, int box_width, int first) : divisor_(2LL * box_width) {
        const long long at = (2LL * first + 1) * source_width, step = 2LL * source_width;
        quotient_ = at / divisor_, remainder_ = at % divisor_;
        step_quotient_ = step / divisor_, step_remainder_ = step % divisor_;
    }
    int next() {
        const auto at = static_cast<int>(quotient_);
        quotient_ += step_quotient_;
        remainder_ += step_remainder_;
        if (remainder_ >= divisor_) remainder_ -= divisor_, ++quotient_;
        return at;
    }

  private:
    long long divisor_, quotient_, remainder_, step_quotient_, step_remainder_;
};

/// The area's part that lies inside the picture.
Area inside(Area a, int width, int height) {
    int left = std::max(a.x, 0), top = std::max(a.y, 0);
    int right = std::min(a.x + a.width, width), bottom = std::min(a.y + a.height, height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

/// Which side of the edge from one corner to the next a point lies on: the sign tells.
double edge(const double (&from)[2], const double (&to)[2], double x, double y) {
    return (to[0] - from[0]) * (y - from[1]) - (to[1] - from[1]) * (x - from[0]);
}

}  // namespace

Area joined(Area a, Area b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

Area clear(PixelRows target, std::uint32_t pixel) {
    for (int y = 0; y < target.height; ++y) std::fill(target.row(y), target.row(y) + target.width, pixel);
    return {0, 0, target.width, target.height};
}

Area fill_box(PixelRows target, Area box, Tint colour, Mix mix) {
    Area a = inside(box, target.width, target.height);
    for (int y = a.y; y < a.y + a.height; ++y) mix_run(target.row(y) + a.x, a.width, colour, mix);
    return a;
}

Area outline_box(PixelRows target, Area box, Tint colour, Mix mix) {
    if (box.width <= 0 || box.height <= 0) return {};
    // Each pixel of the outline is drawn once, so that a see-through outline has even corners.
    fill_box(target, {box.x, box.y, box.width, 1}, colour, mix);
    if (box.height > 1) fill_box(target, {box.x, box.y + box.height - 1, box.width, 1}, colour, mix);
    if (box.height > 2) {
        fill_box(target, {box.x, box.y + 1, 1, box.height - 2}, colour, mix);
        if (box.width > 1)
            fill_box(target, {box.x + box.width - 1, box.y + 1, 1, box.height - 2}, colour, mix);
    }
    return inside(box, target.width, target.height);
}

Area draw_line(PixelRows target, double from_x, double from_y, double to_x, double to_y, Tint colour,
               Mix mix) {
    // Only the part of the line over the target (and a pixel around it) is walked.
    double begin = 0, end = 1;
    const double dx = to_x - from_x, dy = to_y - from_y;
    auto keep_within = [&](double towards, double room) {  // where along the line room runs out
        if (towards == 0) return room >= 0;
        double t = room / towards;
        if (towards < 0)
            begin = std::max(begin, t);
        else
            end = std::min(end, t);
        return true;
    };
    if (!keep_within(-dx, from_x + 1) || !keep_within(dx, target.width - from_x) ||
        !keep_within(-dy, from_y + 1) || !keep_within(dy, target.height - from_y) || begin > end)
        return {};
    int x0 = whole_pixels(std::floor(from_x + begin * dx)),
        y0 = whole_pixels(std::floor(from_y + begin * dy));
    int x1 = whole_pixels(std::floor(from_x + end * dx)), y1 = whole_pixels(std::floor(from_y + end * dy));
    const Area touched =
        inside({std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1},
               target.width, target.height);
    int step_x = x0 < x1 ? 1 : -1, step_y = y0 < y1 ? 1 : -1;
    int across = std::abs(x1 - x0), down = -std::abs(y1 - y0);
    int error = across + down;
    for (;;) {
        mix_point(target, x0, y0, colour, mix);
        if (x0 == x1 && y0 == y1) return touched;
        int twice = 2 * error;
        if (twice >= down) error += down, x0 += step_x;
        if (twice <= across) error += across, y0 += step_y;
    }
}

Area fill_quad(PixelRows target, const double (&corners)[4][2], Tint colour, Mix mix) {
    double left = corners[0][0], right = left, top = corners[0][1], bottom = top;
    for (const auto& c : corners) {
        left = std::min(left, c[0]), right = std::max(right, c[0]);
        top = std::min(top, c[1]), bottom = std::max(bottom, c[1]);
    }
    int x_begin = std::max(0, whole_pixels(std::floor(left))),
        x_end = std::min(target.width, whole_pixels(std::ceil(right)));
    int y_begin = std::max(0, whole_pixels(std::floor(top))),
        y_end = std::min(target.height, whole_pixels(std::ceil(bottom)));
    for (int y = y_begin; y < y_end; ++y)
        for (int x = x_begin; x < x_end; ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            bool all_left = true, all_right = true;
            for (int n = 0; n < 4; ++n) {
                double side = edge(corners[n], corners[(n + 1) % 4], cx, cy);
                all_left = all_left && side >= 0;
                all_right = all_right && side <= 0;
            }
            if (all_left || all_right) mix_run(target.row(y) + x, 1, colour, mix);
        }
    return {x_begin, y_begin, std::max(0, x_end - x_begin), std::max(0, y_end - y_begin)};
}

Area draw_picture(PixelRows target, PixelRows source, Area area, const Placement& placement, Tint tint,
                  Mix mix) {
    // An area reaching out of its picture is a fault of the sprite table: nothing is drawn.
    const Area a = area;
    if (a.x < 0 || a.y < 0 || a.x + a.width > source.width || a.y + a.height > source.height) return {};
    // The box snaps to whole pixels: its corner down, its size toward zero.
    int x0 = whole_pixels(std::floor(placement.x)), y0 = whole_pixels(std::floor(placement.y));
    int w = whole_pixels(placement.width), h = whole_pixels(placement.height);
    if (a.width <= 0 || a.height <= 0 || w <= 0 || h <= 0 || target.empty()) return {};
    if (!tint.plain() && tint.a == 0 && mix != Mix::copy) return {};

    if (placement.angle == 0) {
        int x_begin = std::max(0, x0), x_end = std::min(target.width, x0 + w);
        int y_begin = std::max(0, y0), y_end = std::min(target.height, y0 + h);
        if (x_begin >= x_end || y_begin >= y_end) return {};
        const int skipped = x_begin - x0;
        for (int y = y_begin; y < y_end; ++y) {
            // A mirrored picture is the plain one reflected: its row j is the plain row h − 1 − j.
            const int j = placement.mirror_y ? h - 1 - (y - y0) : y - y0;
            const int v = h == a.height ? j : static_cast<int>((2LL * j + 1) * a.height / (2LL * h));
            const std::uint32_t* from = source.row(a.y + v) + a.x;
            std::uint32_t* out = target.row(y) + x_begin;
            const int count = x_end - x_begin;
            if (w == a.width && tint.plain() && mix == Mix::blend)
                blend_span(out, from + (placement.mirror_x ? a.width - 1 - skipped : skipped), count,
                           placement.mirror_x);
            else if (w == a.width && !placement.mirror_x)
                mix_span(
                    out, from, count, [u = skipped]() mutable { return u++; }, tint, mix);
            else if (w == a.width)
                mix_span(
                    out, from, count, [u = a.width - 1 - skipped]() mutable { return u--; }, tint, mix);
            else if (!placement.mirror_x)
                mix_span(
                    out, from, count,
                    [columns = StretchedColumns(a.width, w, skipped)]() mutable { return columns.next(); },
                    tint, mix);
            else
                mix_span(
                    out, from, count,
                    [&, k = w - 1 - skipped]() mutable {
                        return static_cast<int>((2LL * k-- + 1) * a.width / (2LL * w));
                    },
                    tint, mix);
        }
        return {x_begin, y_begin, x_end - x_begin, y_end - y_begin};
    }

    // Turned: each target pixel near the box is taken back through the turn into the box.
    auto source_column = [&](int u) { return placement.mirror_x ? a.width - 1 - u : u; };
    auto source_row = [&](int v) { return placement.mirror_y ? a.height - 1 - v : v; };
    const double turn = placement.angle * std::numbers::pi / 180;
    // Quarter turns, the common ones, are exact.
    auto exact = [](double v) { return std::abs(v - std::round(v)) < 1e-9 ? std::round(v) : v; };
    const double c = exact(std::cos(turn)), s = exact(std::sin(turn));
    const double pivot_x = x0 + placement.pivot_x, pivot_y = y0 + placement.pivot_y;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (double bx : {0.0, double(w)})
        for (double by : {0.0, double(h)}) {
            double px = bx - placement.pivot_x, py = by - placement.pivot_y;
            double tx = pivot_x + px * c - py * s, ty = pivot_y + px * s + py * c;
            left = std::min(left, tx), right = std::max(right, tx);
            top = std::min(top, ty), bottom = std::max(bottom, ty);
        }
    int x_begin = std::max(0, whole_pixels(std::floor(left + 1e-9))),
        x_end = std::min(target.width, whole_pixels(std::ceil(right - 1e-9)));
    int y_begin = std::max(0, whole_pixels(std::floor(top + 1e-9))),
        y_end = std::min(target.height, whole_pixels(std::ceil(bottom - 1e-9)));
    if (x_begin >= x_end || y_begin >= y_end) return {};

    // The source position walks in 16.16 steps along a target row: (u, v) in source pixels.
    constexpr double one = 65536;
    const double across = double(a.width) / w, down = double(a.height) / h;
    const auto du_dx = std::llround(c * across * one), dv_dx = std::llround(-s * down * one);
    const std::int64_t width_limit = std::int64_t{a.width} << 16, height_limit = std::int64_t{a.height} << 16;
    const bool plain = tint.plain() && mix == Mix::blend;
    for (int y = y_begin; y < y_end; ++y) {
        std::uint32_t* out = target.row(y);
        double px = x_begin + 0.5 - pivot_x, py = y + 0.5 - pivot_y;
        auto u = std::llround((px * c + py * s + placement.pivot_x) * across * one);
        auto v = std::llround((-px * s + py * c + placement.pivot_y) * down * one);
        for (int x = x_begin; x < x_end; ++x, u += du_dx, v += dv_dx) {
            if (u < 0 || v < 0 || u >= width_limit || v >= height_limit) continue;
            std::uint32_t p = source.row(
                a.y + source_row(static_cast<int>(v >> 16)))[a.x + source_column(static_cast<int>(u >> 16))];
            if (plain)
                blend_in(out[x], p);
            else
                put(out[x], p, tint, mix);
        }
    }
    return {x_begin, y_begin, x_end - x_begin, y_end - y_begin};
}

namespace {
/// The mix of two pixels, channel by channel, with b weighing `weight` of 256.
inline std::uint32_t between(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    std::uint32_t keep = 256 - weight;
    std::uint32_t red_blue = (((a & 0xff00ff) * keep + (b & 0xff00ff) * weight) >> 8) & 0xff00ff;
    std::uint32_t alpha_green = ((a >> 8 & 0xff00ff) * keep + (b >> 8 & 0xff00ff) * weight) & 0xff00ff00;
    return alpha_green | red_blue;
}

/// `count` pixels of two rows mixed, the second weighing `weight` of 256.
void mix_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int count,
              std::uint32_t weight) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in its own 16-bit lane; the same sums as `between`.
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight)),
                  keep = _mm_set1_epi16(static_cast<short>(256 - weight));
    for (; x + 4 <= count; x += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), keep),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), w));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), keep),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), w));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
#endif
    for (; x < count; ++x) out[x] = between(a[x], b[x], weight);
}
}  // namespace

PortFilter::PortFilter(int source_width, int source_height, int factor, Area box)
    : box_(box),
      columns_(taps(source_width, factor, box.width)),
      rows_(taps(source_height, factor, box.height)),
      upper_(static_cast<std::size_t>(box.width)),
      lower_(static_cast<std::size_t>(box.width)) {
#if defined(__SSE2__)
    // For each four columns: the second pixels' weights for the first two and the last two
    // columns, then the first pixels' weights likewise, each repeated over a pixel's four lanes.
    for (std::size_t n = 0; n + 4 <= columns_.size(); n += 4) {
        auto lanes = [&](std::size_t c, bool second) {
            Lanes l;
            for (int k = 0; k < 8; ++k) {
                std::uint16_t w = columns_[c + static_cast<std::size_t>(k / 4)].weight;
                l.weight[k] = second ? w : static_cast<std::uint16_t>(256 - w);
            }
            return l;
        };
        column_weights_.push_back(lanes(n, true));
        column_weights_.push_back(lanes(n + 2, true));
        column_weights_.push_back(lanes(n, false));
        column_weights_.push_back(lanes(n + 2, false));
    }
#endif
}

std::vector<PortFilter::Tap> PortFilter::taps(int source_size, int factor, int box_size) {
    // A target pixel's centre falls between two pixels of the enlarged picture; it mixes them by
    // its distance to each, and they are the same source pixel unless it lies on a seam.
    const int enlarged = source_size * factor;
    std::vector<Tap> taps(static_cast<std::size_t>(box_size));
    for (int n = 0; n < box_size; ++n) {
        double at = std::clamp((n + 0.5) * enlarged / box_size - 0.5, 0.0, enlarged - 1.0);
        int near = static_cast<int>(at), far = std::min(near + 1, enlarged - 1);
        auto first = static_cast<std::uint16_t>(near / factor),
             second = static_cast<std::uint16_t>(far / factor);
        auto weight = static_cast<std::uint16_t>(first == second ? 0 : std::lround((at - near) * 256));
        taps[static_cast<std::size_t>(n)] = {first, second, weight};
    }
    return taps;
}

void PortFilter::filter_row(const std::uint32_t* source, std::uint32_t* out) const {
    std::size_t n = 0;
#if defined(__SSE2__)
    // Four target pixels at a time, their source pixels gathered one by one; a tap of weight 0
    // mixes its pixel with itself, which gives it back unchanged.
    const __m128i zero = _mm_setzero_si128();
    for (; n + 4 <= columns_.size(); n += 4) {
        const Tap* t = &columns_[n];
        __m128i a = _mm_set_epi32(static_cast<int>(source[t[3].first]), static_cast<int>(source[t[2].first]),
                                  static_cast<int>(source[t[1].first]), static_cast<int>(source[t[0].first]));
        __m128i b =
            _mm_set_epi32(static_cast<int>(source[t[3].second]), static_cast<int>(source[t[2].second]),
                          static_cast<int>(source[t[1].second]), static_cast<int>(source[t[0].second]));
        const Lanes* w = &column_weights_[n];  // four for each four columns
        auto weights = [&](int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(w[k].weight)); };
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), weights(2)),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weights(0)));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), weights(3)),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weights(1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n),
                         _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
#endif
    for (; n < columns_.size(); ++n) {
        const Tap& t = columns_[n];
        out[n] = t.weight == 0 ? source[t.first] : between(source[t.first], source[t.second], t.weight);
    }
}

const std::uint32_t* PortFilter::filtered(PixelRows source, int row) {
    if (row == upper_row_) return upper_.data();
    if (row == lower_row_) return lower_.data();
    // Source rows are asked for in order, so of the two kept the one further up is done with.
    bool replace_upper = upper_row_ < lower_row_;
    std::vector<std::uint32_t>& into = replace_upper ? upper_ : lower_;
    (replace_upper ? upper_row_ : lower_row_) = row;
    filter_row(source.row(row), into.data());
    return into.data();
}

void PortFilter::apply(PixelRows source, PixelRows target, std::span<const std::uint8_t> source_changed,
                       std::span<const std::uint8_t> box_stale) {
    upper_row_ = lower_row_ = -1;
    const bool every_row =
        source_changed.size() < static_cast<std::size_t>(source.height) || box_stale.size() < rows_.size();
    for (std::size_t n = 0; n < rows_.size(); ++n) {
        const Tap& t = rows_[n];
        if (!every_row && !box_stale[n] && !source_changed[t.first] &&
            !(t.weight && source_changed[t.second]))
            continue;
        std::uint32_t* out = target.row(box_.y + static_cast<int>(n)) + box_.x;
        const std::uint32_t* first = filtered(source, t.first);
        if (t.weight == 0) {
            std::copy(first, first + box_.width, out);
            continue;
        }
        mix_rows(first, filtered(source, t.second), out, box_.width, t.weight);
    }
}

}  // namespace platform
