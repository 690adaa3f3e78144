#pragma once
// Turns a frame's draw list into pixels. The world layer is drawn into the 256×224 view, which
// is enlarged by a whole factor and filtered into its 540×540 port, and the overlay straight into
// the 960×540 frame. All of it is drawn by the processor (platform/canvas.hpp) into the pixels of
// one streaming texture, which the platform then shows through its SDL_Renderer. Where those
// pixels last from one frame to the next, only the port's rows whose view rows changed are
// filtered again, and what the overlay drew beside the port stays while its commands stay the
// same. The view is drawn again only from the first of its commands that differs from the last
// frame's.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/canvas.hpp"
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
/// How the frame is stretched over the rectangle it is shown in: pixel for pixel where that is a
/// whole multiple of the frame, so that it stays sharp; filtered where it cannot be.
SDL_ScaleMode frame_scale_mode(const SDL_Rect& shown);

class Renderer {
  public:
    /// With `keep_frame` off every frame is drawn whole, as where the frame's pixels do not last
    /// from one frame to the next, and so is the view; a test compares the two.
    Renderer(SDL_Renderer* renderer, const rt::SpriteTable& sprites, std::filesystem::path game_folder,
             const FontFiles& fonts, bool keep_frame = true);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Which commands of a list to draw: all of them, only those into surfaces (to keep the
    /// surfaces up to date without drawing the frame), or only the frame's (after the surfaces).
    enum class Part { all, surfaces, screen };
    /// Draws the list into the frame texture.
    void render(const rt::DrawList& list, const rt::Painter& painter, Part part = Part::all);
    SDL_Texture* frame() const { return frame_; }
    SDL_Renderer* sdl() const { return renderer_; }

  private:
    /// A picture that was tried: its pixels, or none when it could not be read.
    struct Loaded {
        bool tried = false;
        Canvas picture;
    };
    Canvas* page(std::size_t index);
    /// A page of one large picture, loaded when first drawn and let go when unused.
    bool on_demand(std::size_t page) const {
        return page < sprites_.page_on_demand.size() && sprites_.page_on_demand[page];
    }
    Canvas* surface(rt::Surface s);
    /// The pixels a command draws into: a surface's, the view's or the frame's (composing the
    /// view into the frame first); none when the frame could not be locked.
    PixelRows target_for(const rt::DrawCommand& c);
    void compose_view();
    void make_surfaces(const rt::DrawList& list);
    // Each drawing function gives back the box of target pixels it may have changed.
    Area draw(const rt::DrawCommand& c, const rt::Painter& painter, PixelRows target);
    /// A sprite's frame, on a page there is; null for a sprite or frame there is not.
    const rt::Frame* frame_of(rt::Sprite sprite, int frame) const;
    /// What a TrueType text is cached by: its font file, size and text.
    static std::tuple<int, int, std::string> text_key(const rt::DrawText& t, const rt::Painter& painter);
    Area draw_sprite(PixelRows target, const rt::DrawSprite& s, Mix mix);
    Area draw_glyph(PixelRows target, rt::Sprite sheet, int frame, double x, double y, double scale,
                    Tint tint, Mix mix);
    Area draw_text(PixelRows target, const rt::DrawText& t, const rt::Painter& painter, Mix mix);
    Area draw_surface(PixelRows target, const rt::DrawSurface& s, Mix mix);
    Area draw_image(PixelRows target, const rt::DrawImage& i, Mix mix);
    /// Whether a command draws on the frame (not into the view or a surface).
    bool goes_on_frame(const rt::DrawCommand& c);
    /// Whether this frame's commands on the frame are those of the last frame, none straddling
    /// the port's edge and none showing a surface.
    bool frame_as_last_time(const rt::DrawList& list, Part part);
    /// Marks the pictures and texts of the commands kept from the last frame as drawn now.
    void keep_in_use(const rt::Painter& painter);
    /// Marks a command's picture or text as drawn now.
    void mark_in_use(const rt::DrawCommand& c, const rt::Painter& painter);
    void mark_stale_port_rows();
    void clear_beside_port();
    /// Whether a command is drawn into the view.
    bool goes_into_view(const rt::DrawCommand& c);
    /// How many of this frame's first commands into the view draw what the last frame's first
    /// ones drew, and so leave the view as it was kept after them.
    std::size_t same_view_head(const rt::DrawList& list);
    /// Keeps this frame's first commands into the view that always draw the same pixels.
    void keep_view_head(const rt::DrawList& list, std::size_t same);
    /// A picture file, loaded once; null when it could not be read.
    Canvas* image(const std::string& file);
    void let_go_of_unused();

    SDL_Renderer* renderer_;
    const rt::SpriteTable& sprites_;
    std::filesystem::path game_folder_;
    const FontFiles& fonts_;
    SDL_Texture* frame_ = nullptr;
    PixelRows frame_rows_;             // the frame texture's pixels while it is locked for drawing
    bool frame_kept_ = false;          // the frame's pixels last from one lock to the next
    bool beside_port_black_ = false;   // the frame beside the port was cleared whole once
    bool port_composed_once_ = false;  // the port was composed whole once
    /// A command drawn on the frame, and the box it drew in.
    struct Drawn {
        rt::DrawCommand command;
        Area box;
    };
    std::vector<Drawn> drawn_on_frame_;  // in the last frame drawn, in order
    std::array<std::uint64_t, view_height> view_row_hashes_{};
    std::array<std::uint8_t, view_height> view_row_changed_{};
    std::array<std::uint8_t, view_port.h> port_stale_{};  // port rows to compose whatever the view
    Canvas view_;
    // The head of the last frame's commands into the view that draw the same pixels whenever they
    // are the same (sprites, boxes, lines and clears: a room's floor and walls, mostly), and the
    // view as it stood after the first `kept_view_length_` of them.
    bool keep_view_ = false;
    std::vector<rt::DrawCommand> view_head_;
    Canvas kept_view_;
    std::size_t kept_view_length_ = 0;
    // The view's rows drawn into after the kept head in the last frame and in this one: the view
    // differs from the kept view only there.
    std::array<std::uint8_t, view_height> rows_drawn_last_{}, rows_drawn_{};
    bool view_over_kept_ = false;  // the view is the kept view but for `rows_drawn_last_`
    bool rows_known_ = false;      // the view's other rows are as they were in the last frame
    PortFilter port_filter_;
    std::vector<Loaded> pages_;
    std::vector<std::uint64_t> page_used_;  // the frame each page was last drawn in
    std::map<std::string, Canvas> images_;  // empty where the file could not be read
    std::vector<Canvas> surfaces_;          // by surface id; an empty canvas where there is none
    struct CachedText {
        Canvas picture;
        std::uint64_t used;
    };
    std::map<std::tuple<int, int, std::string>, CachedText> texts_;
    std::uint64_t frames_drawn_ = 0;
    bool view_composed_this_frame_ = false;
};

}  // namespace platform
