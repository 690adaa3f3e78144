#include "platform/renderer.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "runtime/utf8.hpp"

namespace platform {

namespace {
constexpr std::uint64_t text_cache_frames = 120;  // a text unused this long is let go
// A picture page loaded when first drawn (a scene's own pictures) is let go when unused this
// long, and loaded again should it be drawn again.
constexpr std::uint64_t page_cache_frames = 120;
constexpr std::uint32_t opaque_black = 0xff000000;

std::uint8_t to_byte(double alpha) {
    return static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
}

Tint tint_of(rt::Colour c, double alpha) {
    return {c.r, c.g, c.b, to_byte(alpha)};
}

Mix mix_of(rt::Blend blend) {
    switch (blend) {
        case rt::Blend::add:
            return Mix::add;
        case rt::Blend::subtract:
            return Mix::subtract;
        case rt::Blend::normal:
            break;
    }
    return Mix::blend;
}

/// A surface's pixels copied into a canvas; empty when it cannot be converted.
Canvas canvas_of(SDL_Surface* surface) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return {};
    Canvas canvas(converted->w, converted->h);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(canvas.row(y), static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch,
                    static_cast<std::size_t>(converted->w) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return canvas;
}

/// A PNG decoded row by row straight into a canvas, so that a large picture is never held
/// twice. Empty for an interlaced PNG, which cannot be read by rows, and for anything that is
/// not a PNG.
Canvas load_png(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Canvas canvas;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
            // Every kind of PNG becomes 8-bit blue, green, red, alpha: 0xAARRGGBB in memory.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_bgr(png);
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
            png_read_update_info(png, info);
            canvas = Canvas(static_cast<int>(png_get_image_width(png, info)),
                            static_cast<int>(png_get_image_height(png, info)));
            for (int y = 0; y < canvas.height(); ++y)
                png_read_row(png, reinterpret_cast<png_bytep>(canvas.row(y)), nullptr);
        }
    } else {  // a damaged file
        canvas = {};
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return canvas;
}

/// A picture file's pixels; empty, with SDL_image's reason, when it cannot be read.
Canvas load_picture(const std::string& path) {
    Canvas canvas = load_png(path.c_str());
    if (canvas.width() > 0) return canvas;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    canvas = canvas_of(loaded);
    SDL_FreeSurface(loaded);
    return canvas;
}

std::string game_path(const std::filesystem::path& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return (folder / name).string();
}

PixelRows rows_of(Canvas* c) {
    return c ? c->rows() : PixelRows{};
}
}  // namespace

SDL_Rect letterbox(int output_width, int output_height) {
    int w = output_width, h = output_width * frame_height / frame_width;
    if (h > output_height) h = output_height, w = output_height * frame_width / frame_height;
    return {(output_width - w) / 2, (output_height - h) / 2, w, h};
}

SDL_ScaleMode frame_scale_mode(const SDL_Rect& shown) {
    const bool whole =
        shown.w > 0 && shown.w % frame_width == 0 && shown.h == shown.w / frame_width * frame_height;
    return whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

Renderer::Renderer(SDL_Renderer* renderer, const rt::SpriteTable& sprites, std::filesystem::path game_folder,
                   const FontFiles& fonts, bool keep_frame)
    : renderer_(renderer),
      sprites_(sprites),
      game_folder_(std::move(game_folder)),
      fonts_(fonts),
      view_(view_width, view_height),
      keep_view_(keep_frame),
      port_filter_(view_width, view_height, view_enlargement,
                   {view_port.x, view_port.y, view_port.w, view_port.h}) {
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame_width,
                               frame_height);
    if (!frame_) std::fprintf(stderr, "no frame to draw into: %s\n", SDL_GetError());
    // SDL's software and OpenGL renderers give back at each lock the pixels left at the last
    // one; with any other the frame is cleared whole every time.
    SDL_RendererInfo info{};
    if (keep_frame && SDL_GetRendererInfo(renderer_, &info) == 0) {
        std::string_view name = info.name ? info.name : "";
        frame_kept_ = name == "software" || name == "opengl" || name == "opengles2";
    }
    pages_.resize(sprites_.pages.size());
    page_used_.assign(sprites_.pages.size(), 0);
    for (std::size_t n = 0; n < pages_.size(); ++n)
        if (!on_demand(n)) page(n);
}

Renderer::~Renderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

Canvas* Renderer::page(std::size_t index) {
    if (index >= pages_.size()) return nullptr;
    page_used_[index] = frames_drawn_;
    Loaded& p = pages_[index];
    if (!p.tried) {
        // A scene's large pictures come one after another: those no longer drawn are let go
        // before the next is read, so that two are never held at once for long.
        if (on_demand(index))
            for (std::size_t n = 0; n < pages_.size(); ++n)
                if (n != index && on_demand(n) && pages_[n].tried && page_used_[n] < frames_drawn_)
                    pages_[n] = {};
        p.tried = true;
        std::string path = game_path(game_folder_, std::string(sprites_.pages[index]));
        p.picture = load_picture(path);
        if (p.picture.width() == 0)
            std::fprintf(stderr, "cannot load the picture %s: %s\n", path.c_str(), IMG_GetError());
    }
    return p.picture.width() > 0 ? &p.picture : nullptr;
}

Canvas* Renderer::surface(rt::Surface s) {
    if (!s.valid() || static_cast<std::size_t>(s.id) >= surfaces_.size()) return nullptr;
    Canvas& c = surfaces_[static_cast<std::size_t>(s.id)];
    return c.width() > 0 ? &c : nullptr;
}

namespace {
constexpr Area port_area{view_port.x, view_port.y, view_port.w, view_port.h};

bool overlaps(Area a, Area b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool within(Area a, Area b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}

/// A row's pixels boiled down to 64 bits, to tell whether it changed since the last frame: two
/// pixels at a time into four sums of their own, so that the multiplications need not wait for
/// one another.
std::uint64_t row_hash(const std::uint32_t* row, int count) {
    // Each sum is a 64-bit FNV-1a over its words, from a start of its own.
    constexpr std::uint64_t prime = 0x100000001b3u, join = 31;
    std::uint64_t h[4] = {0xcbf29ce484222325u, 0x84222325cbf29ce4u, 0x9e3779b97f4a7c15u, 0x7f4a7c159e3779b9u};
    constexpr int per_round = 2 * std::size(h);  // pixels taken in by the four sums together
    int x = 0;
    for (; x + per_round <= count; x += per_round)
        for (std::size_t k = 0; k < std::size(h); ++k) {
            std::uint64_t pair;
            std::memcpy(&pair, row + x + 2 * k, sizeof pair);
            h[k] = (h[k] ^ pair) * prime;
        }
    for (; x < count; ++x) h[0] = (h[0] ^ row[x]) * prime;
    return ((h[0] * join + h[1]) * join + h[2]) * join + h[3];
}
}  // namespace

void Renderer::compose_view() {
    view_composed_this_frame_ = true;
    if (frame_rows_.empty()) {
        port_composed_once_ = false;  // what the port shows is no longer known
        return;
    }
    // Only the port's rows whose view rows changed are filtered again; the rest still show
    // what they showed. Over the same kept view, only rows drawn in this or the last frame can
    // have changed.
    PixelRows view = view_.rows();
    for (int y = 0; y < view_height; ++y) {
        const auto row = static_cast<std::size_t>(y);
        if (rows_known_ && !rows_drawn_[row] && !rows_drawn_last_[row]) {
            view_row_changed_[row] = false;
            continue;
        }
        std::uint64_t h = row_hash(view.row(y), view_width);
        view_row_changed_[static_cast<std::size_t>(y)] = h != view_row_hashes_[static_cast<std::size_t>(y)];
        view_row_hashes_[static_cast<std::size_t>(y)] = h;
    }
    port_filter_.apply(view, frame_rows_, view_row_changed_, port_stale_);
    port_composed_once_ = true;
}

PixelRows Renderer::target_for(const rt::DrawCommand& c) {
    if (c.target.valid())
        if (Canvas* s = surface(c.target)) return s->rows();
    if (c.layer == rt::Layer::world) return view_.rows();
    if (!view_composed_this_frame_) compose_view();
    return frame_rows_;
}

bool Renderer::goes_on_frame(const rt::DrawCommand& c) {
    if (c.target.valid() && surface(c.target)) return false;
    return c.layer == rt::Layer::overlay;
}

bool Renderer::goes_into_view(const rt::DrawCommand& c) {
    if (c.target.valid() && surface(c.target)) return false;
    return c.layer == rt::Layer::world;
}

namespace {
/// Whether a command draws the same pixels whenever it is the same: not a surface, whose pixels
/// change under it, nor a text or a picture file, whose fonts and files may change.
bool steady(const rt::DrawCommand& c) {
    return c.kind == rt::DrawKind::sprite || c.kind == rt::DrawKind::rect || c.kind == rt::DrawKind::line ||
           c.kind == rt::DrawKind::clear;
}
}  // namespace

std::size_t Renderer::same_view_head(const rt::DrawList& list) {
    std::size_t n = 0;
    for (const rt::DrawCommand& c : list.commands) {
        if (!goes_into_view(c)) continue;
        if (n == view_head_.size() || !steady(c) || !(c == view_head_[n])) break;
        ++n;
    }
    return n;
}

void Renderer::keep_view_head(const rt::DrawList& list, std::size_t same) {
    view_head_.resize(same);
    std::size_t n = 0;
    for (const rt::DrawCommand& c : list.commands) {
        if (!goes_into_view(c)) continue;
        if (!steady(c)) break;
        if (n++ >= same) view_head_.push_back(c);
    }
}

bool Renderer::frame_as_last_time(const rt::DrawList& list, Part part) {
    if (!frame_kept_ || !beside_port_black_) return false;
    std::size_t n = 0;
    for (const rt::DrawCommand& c : list.commands) {
        if ((part == Part::screen && c.target.valid() && surface(c.target)) || !goes_on_frame(c)) continue;
        // A surface's pixels may have changed under the same command.
        if (n >= drawn_on_frame_.size() || c.kind == rt::DrawKind::surface ||
            !(c == drawn_on_frame_[n].command))
            return false;
        const Area box = drawn_on_frame_[n++].box;
        if (overlaps(box, port_area) && !within(box, port_area)) return false;
    }
    return n == drawn_on_frame_.size();
}

void Renderer::render(const rt::DrawList& list, const rt::Painter& painter, Part part) {
    ++frames_drawn_;
    if (part != Part::screen) make_surfaces(list);
    if (part == Part::surfaces) {
        for (const rt::DrawCommand& c : list.commands) {
            if (!c.target.valid() || !surface(c.target)) continue;
            draw(c, painter, target_for(c));
        }
        return;
    }

    void* pixels = nullptr;
    int pitch = 0;
    frame_rows_ = {};
    if (frame_ && SDL_LockTexture(frame_, nullptr, &pixels, &pitch) == 0)
        frame_rows_ = {static_cast<std::uint32_t*>(pixels), frame_width, frame_height, pitch / 4};
    // When the frame's commands are those of the last frame, what they drew beside the port is
    // still there and only what they draw over the port is drawn again.
    const bool same_frame = !frame_rows_.empty() && frame_as_last_time(list, part);
    mark_stale_port_rows();
    if (!frame_rows_.empty() && !same_frame) clear_beside_port();
    // The view as it was kept after the head that this frame's commands share with the last
    // frame's, or cleared where there is none; it is kept again where this frame's shared head
    // ends elsewhere.
    const std::size_t same_head = keep_view_ ? same_view_head(list) : 0;
    std::size_t into_view = 0;
    rows_known_ = false;
    if (kept_view_length_ > 0 && same_head >= kept_view_length_) {
        // Where the view is the kept view but for the rows the last frame drew, only those rows
        // are copied back.
        for (int y = 0; y < view_height; ++y)
            if (!view_over_kept_ || rows_drawn_last_[static_cast<std::size_t>(y)])
                std::copy_n(kept_view_.row(y), view_width, view_.row(y));
        rows_known_ = view_over_kept_;
        into_view = kept_view_length_;
    } else {
        clear(view_.rows(), opaque_black);
        kept_view_length_ = 0;
    }
    rows_drawn_.fill(false);
    auto keep_view_at = [&](std::size_t drawn) {
        if (drawn != same_head || drawn == kept_view_length_) return;
        if (kept_view_.width() == 0) kept_view_ = Canvas(view_width, view_height);
        std::copy_n(view_.row(0), view_width * view_height, kept_view_.row(0));
        kept_view_length_ = drawn;
        rows_known_ = false;
        rows_drawn_.fill(false);
    };
    view_composed_this_frame_ = false;

    if (same_frame) keep_in_use(painter);
    std::size_t on_frame = 0, view_commands = 0;
    for (const rt::DrawCommand& c : list.commands) {
        if (part == Part::screen && c.target.valid() && surface(c.target)) continue;
        const bool view_command = goes_into_view(c);
        if (view_command && view_commands++ < into_view) {
            mark_in_use(c, painter);
            continue;
        }
        PixelRows target = target_for(c);
        if (target.empty()) continue;
        if (view_command) {
            const Area drawn = draw(c, painter, target);
            const int top = std::max(drawn.y, 0), bottom = std::min(drawn.y + drawn.height, view_height);
            if (top < bottom) std::fill(rows_drawn_.begin() + top, rows_drawn_.begin() + bottom, true);
            keep_view_at(view_commands);
        } else if (!goes_on_frame(c)) {
            draw(c, painter, target);
        } else if (same_frame) {
            if (overlaps(drawn_on_frame_[on_frame++].box, port_area)) draw(c, painter, target);
        } else {
            Area touched = draw(c, painter, target);
            if (frame_kept_) drawn_on_frame_.push_back({c, touched});
        }
    }
    if (!view_composed_this_frame_) compose_view();
    if (keep_view_) keep_view_head(list, same_head);
    view_over_kept_ = kept_view_length_ > 0;
    rows_drawn_last_ = rows_drawn_;
    if (!frame_rows_.empty()) SDL_UnlockTexture(frame_);
    frame_rows_ = {};
    let_go_of_unused();
}

void Renderer::keep_in_use(const rt::Painter& painter) {
    // The pictures and texts of commands kept from the last frame are still on screen: they
    // count as drawn, so that they are neither let go nor read again on the next change.
    for (const Drawn& d : drawn_on_frame_) mark_in_use(d.command, painter);
}

void Renderer::mark_in_use(const rt::DrawCommand& c, const rt::Painter& painter) {
    if (c.kind == rt::DrawKind::sprite) {
        if (const rt::Frame* f = frame_of(c.sprite.sprite, c.sprite.frame))
            page_used_[f->page] = frames_drawn_;
    } else if (c.kind == rt::DrawKind::text) {
        if (const rt::SpriteFont* sf = painter.sprite_font(c.text.font)) {
            if (const rt::Frame* f = frame_of(sf->sheet, 0)) page_used_[f->page] = frames_drawn_;
        } else if (auto it = texts_.find(text_key(c.text, painter)); it != texts_.end()) {
            it->second.used = frames_drawn_;
        }
    }
}

void Renderer::mark_stale_port_rows() {
    // The port's rows that the last frame drew over, or all of them when the frame's pixels
    // do not last, are composed again whether or not the view changed under them.
    const bool all = !frame_kept_ || !port_composed_once_;
    std::fill(port_stale_.begin(), port_stale_.end(), all);
    if (all) return;
    for (const Drawn& d : drawn_on_frame_) {
        if (!overlaps(d.box, port_area)) continue;
        int from = std::max(d.box.y, port_area.y) - port_area.y;
        int to = std::min(d.box.y + d.box.height, port_area.y + port_area.height) - port_area.y;
        std::fill(port_stale_.begin() + from, port_stale_.begin() + to, true);
    }
}

void Renderer::clear_beside_port() {
    // The port is covered whole when the view is composed into it, before anything is drawn
    // over the frame. Beside it the frame is black but where the last frame drew.
    const Area left{0, 0, view_port.x, frame_height};
    const Area right{view_port.x + view_port.w, 0, frame_width - view_port.x - view_port.w, frame_height};
    auto clear_part = [&](Area box, Area side) {
        int x0 = std::max(box.x, side.x), x1 = std::min(box.x + box.width, side.x + side.width);
        if (x0 < x1) fill_box(frame_rows_, {x0, box.y, x1 - x0, box.height}, {0, 0, 0, 255}, Mix::copy);
    };
    if (!frame_kept_ || !beside_port_black_) {
        clear_part(left, left);
        clear_part(right, right);
        beside_port_black_ = true;
    } else {
        for (const Drawn& d : drawn_on_frame_) {
            clear_part(d.box, left);
            clear_part(d.box, right);
        }
    }
    drawn_on_frame_.clear();
}

void Renderer::let_go_of_unused() {
    std::erase_if(texts_,
                  [this](auto& entry) { return frames_drawn_ - entry.second.used > text_cache_frames; });
    for (std::size_t n = 0; n < pages_.size(); ++n)
        if (on_demand(n) && pages_[n].tried && frames_drawn_ - page_used_[n] > page_cache_frames)
            pages_[n] = {};
}

Area Renderer::draw(const rt::DrawCommand& c, const rt::Painter& painter, PixelRows target) {
    const Mix mix = mix_of(c.blend_mode);
    switch (c.kind) {
        case rt::DrawKind::sprite:
            return draw_sprite(target, c.sprite, mix);
        case rt::DrawKind::rect: {
            const rt::DrawRect& r = c.rect;
            // Corners snap down and sizes toward zero; a box is at least one pixel each way.
            Area box{whole_pixels(std::floor(r.box.left)), whole_pixels(std::floor(r.box.top)),
                     std::max(1, whole_pixels(r.box.width())), std::max(1, whole_pixels(r.box.height()))};
            if (r.outline) return outline_box(target, box, tint_of(r.colour, r.alpha), mix);
            return fill_box(target, box, tint_of(r.colour, r.alpha), mix);
        }
        case rt::DrawKind::line: {
            const rt::DrawLine& l = c.line;
            if (l.width <= 1) {
                return draw_line(target, l.from.x, l.from.y, l.to.x, l.to.y, tint_of(l.colour, l.alpha), mix);
            }
            // A thick line is a quad across the segment.
            double dx = l.to.x - l.from.x, dy = l.to.y - l.from.y, length = std::hypot(dx, dy);
            if (length == 0) return {};
            double nx = -dy / length * l.width / 2, ny = dx / length * l.width / 2;
            const double corners[4][2] = {{l.from.x + nx, l.from.y + ny},
                                          {l.to.x + nx, l.to.y + ny},
                                          {l.to.x - nx, l.to.y - ny},
                                          {l.from.x - nx, l.from.y - ny}};
            return fill_quad(target, corners, tint_of(l.colour, l.alpha), mix);
        }
        case rt::DrawKind::text:
            return draw_text(target, c.text, painter, mix);
        case rt::DrawKind::surface:
            return draw_surface(target, c.surface, mix);
        case rt::DrawKind::clear:
            return clear(target,
                         argb(to_byte(c.clear.alpha), c.clear.colour.r, c.clear.colour.g, c.clear.colour.b));
        case rt::DrawKind::image:
            return draw_image(target, c.image, mix);
    }
    return {};
}

void Renderer::make_surfaces(const rt::DrawList& list) {
    for (rt::Surface s : list.freed_surfaces)
        if (s.valid() && static_cast<std::size_t>(s.id) < surfaces_.size())
            surfaces_[static_cast<std::size_t>(s.id)] = {};
    for (auto& [s, size] : list.new_surfaces) {
        auto index = static_cast<std::size_t>(s.id);
        if (surfaces_.size() <= index) surfaces_.resize(index + 1);
        surfaces_[index] = Canvas(std::max(1, size.first), std::max(1, size.second));
    }
}

const rt::Frame* Renderer::frame_of(rt::Sprite sprite, int frame) const {
    if (!sprite.valid() || static_cast<std::size_t>(sprite.id) >= sprites_.sprites.size()) return nullptr;
    const rt::SpriteDef& def = sprites_.sprites[static_cast<std::size_t>(sprite.id)];
    auto index = static_cast<std::size_t>(def.first_frame + frame);
    if (frame < 0 || frame >= def.frame_count || index >= sprites_.frames.size()) return nullptr;
    const rt::Frame& f = sprites_.frames[index];
    return f.page < pages_.size() ? &f : nullptr;
}

std::tuple<int, int, std::string> Renderer::text_key(const rt::DrawText& t, const rt::Painter& painter) {
    const rt::TrueTypeFont* tf = painter.truetype_font(t.font);
    return {tf ? tf->file : 0, tf ? tf->size : 16, t.text};
}

Area Renderer::draw_sprite(PixelRows target, const rt::DrawSprite& s, Mix mix) {
    const rt::Frame* frame = frame_of(s.sprite, s.frame);
    if (!frame) return {};
    const rt::Frame& f = *frame;
    const rt::SpriteDef& def = sprites_.sprites[static_cast<std::size_t>(s.sprite.id)];
    PixelRows picture = rows_of(page(f.page));
    if (picture.empty()) return {};
    const Tint tint = tint_of(s.blend, s.alpha);

    if (s.part_width > 0) {
        int w = std::min<int>(s.part_width, def.width - s.part_left);
        int h = std::min<int>(s.part_height, def.height - s.part_top);
        if (w <= 0 || h <= 0 || s.part_left < 0 || s.part_top < 0) return {};
        return draw_picture(target, picture, {f.x + s.part_left, f.y + s.part_top, w, h},
                            {.x = s.position.x, .y = s.position.y, .width = double(w), .height = double(h)},
                            tint, mix);
    }
    double ax = std::abs(s.xscale), ay = std::abs(s.yscale);
    // The sprite turns and mirrors about its origin.
    double ox = (s.xscale < 0 ? def.width - def.xorigin : def.xorigin) * ax;
    double oy = (s.yscale < 0 ? def.height - def.yorigin : def.yorigin) * ay;
    return draw_picture(target, picture, {f.x, f.y, def.width, def.height},
                        {.x = s.position.x - ox,
                         .y = s.position.y - oy,
                         .width = def.width * ax,
                         .height = def.height * ay,
                         .mirror_x = s.xscale < 0,
                         .mirror_y = s.yscale < 0,
                         .angle = -s.angle,
                         .pivot_x = ox,
                         .pivot_y = oy},
                        tint, mix);
}

Area Renderer::draw_glyph(PixelRows target, rt::Sprite sheet, int frame, double x, double y, double scale,
                          Tint tint, Mix mix) {
    const rt::Frame* glyph = frame_of(sheet, frame);
    if (!glyph) return {};
    const rt::Frame& f = *glyph;
    const rt::SpriteDef& def = sprites_.sprites[static_cast<std::size_t>(sheet.id)];
    PixelRows picture = rows_of(page(f.page));
    if (picture.empty()) return {};
    return draw_picture(target, picture, {f.x, f.y, def.width, def.height},
                        {.x = x, .y = y, .width = def.width * scale, .height = def.height * scale}, tint,
                        mix);
}

Area Renderer::draw_text(PixelRows target, const rt::DrawText& t, const rt::Painter& painter, Mix mix) {
    const Tint tint = tint_of(t.colour, t.alpha);
    if (const rt::SpriteFont* sf = painter.sprite_font(t.font)) {
        if (!sf->sheet.valid() || static_cast<std::size_t>(sf->sheet.id) >= sprites_.sprites.size())
            return {};
        double x = t.position.x;
        Area touched;
        std::size_t pos = 0;
        while (pos < t.text.size()) {
            char32_t c = rt::utf8_next(t.text, pos);
            auto found = sf->frames.find(c);
            int frame = found != sf->frames.end() ? found->second : sf->fallback_frame;
            if (frame >= 0)
                touched = joined(touched,
                                 draw_glyph(target, sf->sheet, frame, x, t.position.y, t.scale, tint, mix));
            x += sf->cell_width * t.scale;
        }
        return touched;
    }
    auto key = text_key(t, painter);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* face = fonts_.face(std::get<0>(key), std::get<1>(key));
        if (!face) return {};
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(face, t.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) return {};
        Canvas picture = canvas_of(drawn);
        SDL_FreeSurface(drawn);
        if (picture.width() == 0) return {};
        it = texts_.emplace(key, CachedText{std::move(picture), frames_drawn_}).first;
    }
    it->second.used = frames_drawn_;
    Canvas& picture = it->second.picture;
    return draw_picture(target, picture.rows(), {0, 0, picture.width(), picture.height()},
                        {.x = t.position.x,
                         .y = t.position.y,
                         .width = picture.width() * t.scale,
                         .height = picture.height() * t.scale},
                        tint, mix);
}

Canvas* Renderer::image(const std::string& file) {
    auto [at, fresh] = images_.try_emplace(file);
    if (fresh) at->second = load_picture(game_path(game_folder_, file));
    return at->second.width() > 0 ? &at->second : nullptr;
}

Area Renderer::draw_image(PixelRows target, const rt::DrawImage& i, Mix mix) {
    Canvas* picture = image(i.path);
    if (!picture) return {};
    return draw_picture(target, rows_of(picture), {0, 0, picture->width(), picture->height()},
                        {.x = i.position.x,
                         .y = i.position.y,
                         .width = picture->width() * i.xscale,
                         .height = picture->height() * i.yscale},
                        {255, 255, 255, to_byte(i.alpha)}, mix);
}

Area Renderer::draw_surface(PixelRows target, const rt::DrawSurface& s, Mix mix) {
    Canvas* picture = surface(s.surface);
    // A surface is never drawn into itself.
    if (!picture || picture->rows().pixels == target.pixels) return {};
    return draw_picture(target, picture->rows(), {0, 0, picture->width(), picture->height()},
                        {.x = s.position.x,
                         .y = s.position.y,
                         .width = picture->width() * s.xscale,
                         .height = picture->height() * s.yscale},
                        tint_of(s.blend, s.alpha), mix);
}

}  // namespace platform
