#pragma once
// Turns a frame's draw list into pixels through an SDL_Renderer: the world layer into the
// 256×224 view, which is enlarged by a whole factor and then filtered into its 540×540 port,
// and the overlay straight into the 960×540 frame.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fonts.hpp"
#include "runtime/draw.hpp"
#include "runtime/painter.hpp"

namespace platform {

inline constexpr int frame_width = 960, frame_height = 540;
inline constexpr int view_width = 256, view_height = 224;
inline constexpr SDL_Rect view_port{210, 0, 540, 540};
inline constexpr int view_enlargement = 3;

/// The largest 16:9 rectangle centred in an output of the given size.
SDL_Rect letterbox(int output_width, int output_height);

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, const rt::SpriteTable& sprites, std::filesystem::path game_folder,
             const FontFiles& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Which commands of a list to draw: all of them, only those into surfaces (to keep the
    /// surfaces up to date without drawing the frame), or only the frame's (after the surfaces).
    enum class Part { all, surfaces, screen };
    /// Draws the list into the frame texture; the renderer's target is the default one after.
    void render(const rt::DrawList& list, const rt::Painter& painter, Part part = Part::all);
    SDL_Texture* frame() const { return frame_; }
    SDL_Renderer* sdl() const { return renderer_; }

  private:
    enum class Target { view, frame, surface };
    SDL_Texture* page(std::size_t index);
    SDL_Texture* surface_texture(rt::Surface s) const;
    void use_target(const rt::DrawCommand& c);
    void compose_view();
    void make_surfaces(const rt::DrawList& list);
    void draw(const rt::DrawCommand& c, const rt::Painter& painter);
    void set_blend(SDL_Texture* texture, rt::Blend blend);
    void draw_sprite(const rt::DrawSprite& s, rt::Blend blend);
    void draw_glyph(rt::Sprite sheet, int frame, double x, double y, double scale, rt::Colour colour,
                    double alpha, rt::Blend blend);
    void draw_text(const rt::DrawText& t, const rt::Painter& painter, rt::Blend blend);
    void draw_rect(const rt::DrawRect& r, rt::Blend blend);
    void draw_line(const rt::DrawLine& l, rt::Blend blend);
    void draw_surface(const rt::DrawSurface& s, rt::Blend blend);
    void draw_image(const rt::DrawImage& i, rt::Blend blend);
    /// A picture file's texture, loaded once; null when it could not be read.
    SDL_Texture* image(const std::string& file);
    void clear_target(const rt::ClearSurface& c);

    SDL_Renderer* renderer_;
    const rt::SpriteTable& sprites_;
    std::filesystem::path game_folder_;
    std::map<std::string, SDL_Texture*> images_;
    const FontFiles& fonts_;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* view_ = nullptr;
    SDL_Texture* enlarged_ = nullptr;
    std::vector<SDL_Texture*> pages_;
    std::vector<bool> page_tried_;
    std::vector<std::uint64_t> page_used_;  // the frame each page was last drawn in
    std::vector<SDL_Texture*> surfaces_;
    SDL_BlendMode subtract_ = SDL_BLENDMODE_INVALID;
    struct CachedText {
        SDL_Texture* texture;
        int width, height;
        std::uint64_t used;
    };
    std::map<std::tuple<int, int, std::string>, CachedText> texts_;
    std::uint64_t frames_drawn_ = 0;
    bool view_composed_ = false;
    SDL_Texture* current_ = nullptr;
};

}  // namespace platform
