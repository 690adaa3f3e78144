#include "platform/renderer.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "runtime/utf8.hpp"

namespace platform {

namespace {
constexpr std::uint64_t text_cache_frames = 120;  // a text unused this long is let go
// A picture page loaded when first drawn (a scene's own pictures) is let go when unused this
// long, and loaded again should it be drawn again.
constexpr std::uint64_t page_cache_frames = 120;

Uint8 to_byte(double alpha) {
    return static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
}

SDL_Texture* make_target(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

/// A PNG decoded a few rows at a time straight into a texture, so that a large picture is
/// never held twice (once decoded, once as the texture). Null for an interlaced PNG, which
/// cannot be read by rows, and for anything that is not a PNG.
SDL_Texture* load_png(SDL_Renderer* r, const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    SDL_Texture* volatile texture = nullptr;
    std::vector<png_byte> strip;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
            // Every kind of PNG becomes 8-bit blue, green, red, alpha: ARGB8888 in memory.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_bgr(png);
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
            png_read_update_info(png, info);
            int w = static_cast<int>(png_get_image_width(png, info));
            int h = static_cast<int>(png_get_image_height(png, info));
            texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            if (texture) {
                constexpr int strip_rows = 32;
                std::size_t pitch = static_cast<std::size_t>(w) * 4;
                strip.resize(pitch * strip_rows);
                for (int y = 0; y < h; y += strip_rows) {
                    int rows = std::min(strip_rows, h - y);
                    for (int n = 0; n < rows; ++n) png_read_row(png, strip.data() + pitch * n, nullptr);
                    SDL_Rect band{0, y, w, rows};
                    SDL_UpdateTexture(texture, &band, strip.data(), static_cast<int>(pitch));
                }
            }
        }
    } else if (texture) {  // a damaged file
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return texture;
}

/// A picture file as a texture; null, with SDL_image's reason, when it cannot be read.
SDL_Texture* load_picture(SDL_Renderer* r, const std::string& path) {
    if (SDL_Texture* t = load_png(r, path.c_str())) return t;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, loaded);
    SDL_FreeSurface(loaded);
    return t;
}
}  // namespace

SDL_Rect letterbox(int output_width, int output_height) {
    int w = output_width, h = output_width * frame_height / frame_width;
    if (h > output_height) h = output_height, w = output_height * frame_width / frame_height;
    return {(output_width - w) / 2, (output_height - h) / 2, w, h};
}

Renderer::Renderer(SDL_Renderer* renderer, const rt::SpriteTable& sprites, std::filesystem::path game_folder,
                   const FontFiles& fonts)
    : renderer_(renderer), sprites_(sprites), game_folder_(std::move(game_folder)), fonts_(fonts) {
    frame_ = make_target(renderer_, frame_width, frame_height);
    view_ = make_target(renderer_, view_width, view_height);
    enlarged_ = make_target(renderer_, view_width * view_enlargement, view_height * view_enlargement);
    SDL_SetTextureScaleMode(view_, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(view_, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
    subtract_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                           SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                           SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    pages_.assign(sprites_.pages.size(), nullptr);
    page_tried_.assign(sprites_.pages.size(), false);
    page_used_.assign(sprites_.pages.size(), 0);
    for (std::size_t n = 0; n < pages_.size(); ++n) {
        bool on_demand = n < sprites_.page_on_demand.size() && sprites_.page_on_demand[n];
        if (!on_demand) page(n);
    }
}

Renderer::~Renderer() {
    for (SDL_Texture* t : pages_)
        if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : surfaces_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [file, t] : images_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, cached] : texts_) SDL_DestroyTexture(cached.texture);
    for (SDL_Texture* t : {frame_, view_, enlarged_})
        if (t) SDL_DestroyTexture(t);
}

SDL_Texture* Renderer::page(std::size_t index) {
    if (index >= pages_.size()) return nullptr;
    page_used_[index] = frames_drawn_;
    if (!page_tried_[index]) {
        page_tried_[index] = true;
        std::string name(sprites_.pages[index]);
        std::replace(name.begin(), name.end(), '\\', '/');
        std::string path = (game_folder_ / name).string();
        pages_[index] = load_picture(renderer_, path);
        if (!pages_[index]) {
            std::fprintf(stderr, "cannot load the picture %s: %s\n", path.c_str(), IMG_GetError());
        } else {
            SDL_SetTextureBlendMode(pages_[index], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(pages_[index], SDL_ScaleModeNearest);
        }
    }
    return pages_[index];
}

SDL_Texture* Renderer::surface_texture(rt::Surface s) const {
    if (!s.valid() || static_cast<std::size_t>(s.id) >= surfaces_.size()) return nullptr;
    return surfaces_[static_cast<std::size_t>(s.id)];
}

void Renderer::compose_view() {
    view_composed_ = true;
    SDL_SetRenderTarget(renderer_, enlarged_);
    SDL_RenderCopy(renderer_, view_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderCopy(renderer_, enlarged_, nullptr, &view_port);
    current_ = frame_;
}

void Renderer::use_target(const rt::DrawCommand& c) {
    SDL_Texture* wanted = nullptr;
    if (c.target.valid()) {
        wanted = surface_texture(c.target);
        if (!wanted) wanted = c.layer == rt::Layer::world ? view_ : frame_;
    } else if (c.layer == rt::Layer::overlay) {
        if (!view_composed_) compose_view();
        wanted = frame_;
    } else {
        wanted = view_;
    }
    if (wanted != current_) {
        SDL_SetRenderTarget(renderer_, wanted);
        current_ = wanted;
    }
}

void Renderer::set_blend(SDL_Texture* texture, rt::Blend blend) {
    SDL_BlendMode mode = blend == rt::Blend::add        ? SDL_BLENDMODE_ADD
                         : blend == rt::Blend::subtract ? subtract_
                                                        : SDL_BLENDMODE_BLEND;
    // The software renderer knows no subtraction; it draws such commands normally.
    if (texture) {
        if (SDL_SetTextureBlendMode(texture, mode) != 0)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void Renderer::render(const rt::DrawList& list, const rt::Painter& painter, Part part) {
    ++frames_drawn_;
    if (part != Part::screen) make_surfaces(list);
    if (part == Part::surfaces) {
        for (const rt::DrawCommand& c : list.commands) {
            if (!c.target.valid() || !surface_texture(c.target)) continue;
            use_target(c);
            draw(c, painter);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        current_ = nullptr;
        return;
    }

    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, view_);
    SDL_RenderClear(renderer_);
    current_ = view_;
    view_composed_ = false;

    for (const rt::DrawCommand& c : list.commands) {
        if (part == Part::screen && c.target.valid() && surface_texture(c.target)) continue;
        use_target(c);
        draw(c, painter);
    }
    if (!view_composed_) compose_view();
    SDL_SetRenderTarget(renderer_, nullptr);
    current_ = nullptr;

    std::erase_if(texts_, [this](auto& entry) {
        if (frames_drawn_ - entry.second.used <= text_cache_frames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
    for (std::size_t n = 0; n < pages_.size(); ++n) {
        bool on_demand = n < sprites_.page_on_demand.size() && sprites_.page_on_demand[n];
        if (!on_demand || !pages_[n] || frames_drawn_ - page_used_[n] <= page_cache_frames) continue;
        SDL_DestroyTexture(pages_[n]);
        pages_[n] = nullptr;
        page_tried_[n] = false;
    }
}

void Renderer::draw(const rt::DrawCommand& c, const rt::Painter& painter) {
    switch (c.kind) {
        case rt::DrawKind::sprite:
            draw_sprite(c.sprite, c.blend_mode);
            break;
        case rt::DrawKind::rect:
            draw_rect(c.rect, c.blend_mode);
            break;
        case rt::DrawKind::line:
            draw_line(c.line, c.blend_mode);
            break;
        case rt::DrawKind::text:
            draw_text(c.text, painter, c.blend_mode);
            break;
        case rt::DrawKind::surface:
            draw_surface(c.surface, c.blend_mode);
            break;
        case rt::DrawKind::clear:
            clear_target(c.clear);
            break;
        case rt::DrawKind::image:
            draw_image(c.image, c.blend_mode);
            break;
    }
}

void Renderer::make_surfaces(const rt::DrawList& list) {
    for (rt::Surface s : list.freed_surfaces) {
        if (SDL_Texture* t = surface_texture(s)) SDL_DestroyTexture(t);
        if (s.valid() && static_cast<std::size_t>(s.id) < surfaces_.size())
            surfaces_[static_cast<std::size_t>(s.id)] = nullptr;
    }
    for (auto& [s, size] : list.new_surfaces) {
        auto index = static_cast<std::size_t>(s.id);
        if (surfaces_.size() <= index) surfaces_.resize(index + 1, nullptr);
        if (surfaces_[index]) SDL_DestroyTexture(surfaces_[index]);
        surfaces_[index] = make_target(renderer_, std::max(1, size.first), std::max(1, size.second));
        if (surfaces_[index]) {
            SDL_SetRenderTarget(renderer_, surfaces_[index]);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
        }
    }
}

void Renderer::draw_sprite(const rt::DrawSprite& s, rt::Blend blend) {
    if (!s.sprite.valid() || static_cast<std::size_t>(s.sprite.id) >= sprites_.sprites.size()) return;
    const rt::SpriteDef& def = sprites_.sprites[static_cast<std::size_t>(s.sprite.id)];
    auto frame_index = static_cast<std::size_t>(def.first_frame + s.frame);
    if (frame_index >= sprites_.frames.size()) return;
    const rt::Frame& f = sprites_.frames[frame_index];
    SDL_Texture* texture = page(f.page);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, s.blend.r, s.blend.g, s.blend.b);
    SDL_SetTextureAlphaMod(texture, to_byte(s.alpha));
    set_blend(texture, blend);

    if (s.part_width > 0) {
        int w = std::min<int>(s.part_width, def.width - s.part_left);
        int h = std::min<int>(s.part_height, def.height - s.part_top);
        if (w <= 0 || h <= 0 || s.part_left < 0 || s.part_top < 0) return;
        SDL_Rect src{f.x + s.part_left, f.y + s.part_top, w, h};
        SDL_FRect dst{static_cast<float>(s.position.x), static_cast<float>(s.position.y),
                      static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    SDL_Rect src{f.x, f.y, def.width, def.height};
    double ax = std::abs(s.xscale), ay = std::abs(s.yscale);
    // The sprite turns and mirrors about its origin.
    double ox = (s.xscale < 0 ? def.width - def.xorigin : def.xorigin) * ax;
    double oy = (s.yscale < 0 ? def.height - def.yorigin : def.yorigin) * ay;
    SDL_FRect dst{static_cast<float>(s.position.x - ox), static_cast<float>(s.position.y - oy),
                  static_cast<float>(def.width * ax), static_cast<float>(def.height * ay)};
    SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
    int flip = (s.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (s.angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -s.angle, &centre,
                          static_cast<SDL_RendererFlip>(flip));
}

void Renderer::draw_glyph(rt::Sprite sheet, int frame, double x, double y, double scale, rt::Colour colour,
                          double alpha, rt::Blend blend) {
    const rt::SpriteDef& def = sprites_.sprites[static_cast<std::size_t>(sheet.id)];
    if (frame < 0 || frame >= def.frame_count) return;
    const rt::Frame& f = sprites_.frames[static_cast<std::size_t>(def.first_frame + frame)];
    SDL_Texture* texture = page(f.page);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, to_byte(alpha));
    set_blend(texture, blend);
    SDL_Rect src{f.x, f.y, def.width, def.height};
    SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(def.width * scale),
                  static_cast<float>(def.height * scale)};
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

void Renderer::draw_text(const rt::DrawText& t, const rt::Painter& painter, rt::Blend blend) {
    if (const rt::SpriteFont* sf = painter.sprite_font(t.font)) {
        if (!sf->sheet.valid() || static_cast<std::size_t>(sf->sheet.id) >= sprites_.sprites.size()) return;
        double x = t.position.x;
        std::size_t pos = 0;
        while (pos < t.text.size()) {
            char32_t c = rt::utf8_next(t.text, pos);
            auto found = sf->frames.find(c);
            int frame = found != sf->frames.end() ? found->second : sf->fallback_frame;
            if (frame >= 0) draw_glyph(sf->sheet, frame, x, t.position.y, t.scale, t.colour, t.alpha, blend);
            x += sf->cell_width * t.scale;
        }
        return;
    }
    const rt::TrueTypeFont* tf = painter.truetype_font(t.font);
    int file = tf ? tf->file : 0, size = tf ? tf->size : 16;
    auto key = std::make_tuple(file, size, t.text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* face = fonts_.face(file, size);
        if (!face) return;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(face, t.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, drawn);
        CachedText cached{texture, drawn->w, drawn->h, frames_drawn_};
        SDL_FreeSurface(drawn);
        if (!texture) return;
        it = texts_.emplace(key, cached).first;
    }
    it->second.used = frames_drawn_;
    SDL_Texture* texture = it->second.texture;
    SDL_SetTextureColorMod(texture, t.colour.r, t.colour.g, t.colour.b);
    SDL_SetTextureAlphaMod(texture, to_byte(t.alpha));
    set_blend(texture, blend);
    SDL_FRect dst{static_cast<float>(t.position.x), static_cast<float>(t.position.y),
                  static_cast<float>(it->second.width * t.scale),
                  static_cast<float>(it->second.height * t.scale)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Renderer::draw_rect(const rt::DrawRect& r, rt::Blend blend) {
    set_blend(nullptr, blend);
    SDL_SetRenderDrawColor(renderer_, r.colour.r, r.colour.g, r.colour.b, to_byte(r.alpha));
    SDL_FRect box{static_cast<float>(r.box.left), static_cast<float>(r.box.top),
                  static_cast<float>(r.box.width()), static_cast<float>(r.box.height())};
    if (r.outline)
        SDL_RenderDrawRectF(renderer_, &box);
    else
        SDL_RenderFillRectF(renderer_, &box);
}

void Renderer::draw_line(const rt::DrawLine& l, rt::Blend blend) {
    set_blend(nullptr, blend);
    SDL_SetRenderDrawColor(renderer_, l.colour.r, l.colour.g, l.colour.b, to_byte(l.alpha));
    if (l.width <= 1) {
        SDL_RenderDrawLineF(renderer_, static_cast<float>(l.from.x), static_cast<float>(l.from.y),
                            static_cast<float>(l.to.x), static_cast<float>(l.to.y));
        return;
    }
    // A thick line is a quad across the segment.
    double dx = l.to.x - l.from.x, dy = l.to.y - l.from.y, length = std::hypot(dx, dy);
    if (length == 0) return;
    double nx = -dy / length * l.width / 2, ny = dx / length * l.width / 2;
    SDL_Color c{l.colour.r, l.colour.g, l.colour.b, to_byte(l.alpha)};
    auto vertex = [&](double x, double y) {
        return SDL_Vertex{{static_cast<float>(x), static_cast<float>(y)}, c, {0, 0}};
    };
    SDL_Vertex v[4] = {vertex(l.from.x + nx, l.from.y + ny), vertex(l.to.x + nx, l.to.y + ny),
                       vertex(l.to.x - nx, l.to.y - ny), vertex(l.from.x - nx, l.from.y - ny)};
    int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

SDL_Texture* Renderer::image(const std::string& file) {
    auto [at, fresh] = images_.try_emplace(file, nullptr);
    if (!fresh) return at->second;
    std::string name = file;
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string path = (game_folder_ / name).string();
    at->second = load_picture(renderer_, path);
    if (at->second) SDL_SetTextureBlendMode(at->second, SDL_BLENDMODE_BLEND);
    return at->second;
}

void Renderer::draw_image(const rt::DrawImage& i, rt::Blend blend) {
    SDL_Texture* texture = image(i.path);
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureAlphaMod(texture, to_byte(i.alpha));
    set_blend(texture, blend);
    SDL_FRect dst{static_cast<float>(i.position.x), static_cast<float>(i.position.y),
                  static_cast<float>(w * i.xscale), static_cast<float>(h * i.yscale)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Renderer::draw_surface(const rt::DrawSurface& s, rt::Blend blend) {
    SDL_Texture* texture = surface_texture(s.surface);
    if (!texture || texture == current_) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureColorMod(texture, s.blend.r, s.blend.g, s.blend.b);
    SDL_SetTextureAlphaMod(texture, to_byte(s.alpha));
    set_blend(texture, blend);
    SDL_FRect dst{static_cast<float>(s.position.x), static_cast<float>(s.position.y),
                  static_cast<float>(w * s.xscale), static_cast<float>(h * s.yscale)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Renderer::clear_target(const rt::ClearSurface& c) {
    SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, to_byte(c.alpha));
    SDL_RenderClear(renderer_);
}

}  // namespace platform
