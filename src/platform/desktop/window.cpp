#include "platform/desktop/window.hpp"
#include "platform/desktop/window_parts.hpp"

#include <SDL_image.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/renderer.hpp"

namespace platform {

namespace {
std::filesystem::path data_folder(const Setup& setup) {
    return setup.data_dir.empty() ? program_folder() : setup.data_dir;
}

std::unique_ptr<rt::Audio> open_audio(const rt::Files& files) {
    if (auto device = OpenAlAudio::open_device(files)) return device;
    std::fprintf(stderr, "no sound device: the game plays silently\n");
    return std::make_unique<NullAudio>(files);
}
}  // namespace

DesktopParts::DesktopParts(const rt::SpriteTable& sprites, const Setup& setup)
    : files_(setup.save_dir.empty() ? default_save_area() : setup.save_dir, data_folder(setup)),
      save_groups_(files_.save_area()),
      audio_(open_audio(files_)),
      fonts_(data_folder(setup) / "Fonts"),
      dialogs_(fonts_, files_),
      machine_(SystemMachine::Setup{
          .vibrate = [this](int slot, double l, double r) { input_.vibrate(slot, l, r); },
          .vsync = [this](bool on) { set_vsync(on); },
          .document_path =
              [this](std::string_view p) {
                  auto found = files_.locate(p);
                  return found ? std::filesystem::absolute(*found).string() : std::string();
              },
          .date = setup.date,
          .clock_seed = setup.clock_seed}) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Harrowkeep 2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame_width,
                               frame_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, frame_width / 2, frame_height / 2);
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (setup.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | flags);
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | flags);
    if (!sdl_renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_renderer_, &info);
    std::fprintf(stderr, "drawing with %s%s\n", info.name,
                 info.flags & SDL_RENDERER_PRESENTVSYNC ? ", vertical sync" : "");
    renderer_ = std::make_unique<Renderer>(sdl_renderer_, sprites, data_folder(setup), fonts_);
    SDL_SetTextureScaleMode(renderer_->frame(), SDL_ScaleModeLinear);
    SDL_StopTextInput();
    place_frame();
}

DesktopParts::~DesktopParts() {
    save_groups_.flush();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

rt::Devices DesktopParts::devices() {
    return {audio_.get(), &files_, &save_groups_, &dialogs_, &machine_, &fonts_};
}

void DesktopParts::place_frame() {
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &out_w, &out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    placement_.frame = letterbox(out_w, out_h);
    placement_.pixels_per_point = win_w > 0 ? static_cast<double>(out_w) / win_w : 1;
}

void DesktopParts::toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    place_frame();
}

void DesktopParts::set_vsync(bool on) {
    SDL_RenderSetVSync(sdl_renderer_, on ? 1 : 0);
}

bool DesktopParts::poll(rt::InputSnapshot& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            place_frame();
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                toggle_fullscreen();
                continue;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F12 && on_screenshot) on_screenshot();
        }
        if (dialogs_.open()) {
            if (!dialog_was_open_) input.release_all();
            dialog_was_open_ = true;
            // Gamepads coming and going and focus still count while a dialog is up.
            if (dialogs_.handle(e, placement_)) continue;
        } else {
            dialog_was_open_ = false;
        }
        input_.handle(e, input, placement_);
    }
    if (dialogs_.open() && !dialog_was_open_) {
        input.release_all();
        dialog_was_open_ = true;
    }
    return open && !machine_.quitting();
}

void DesktopParts::before_frame(rt::World& world) {
    for (rt::Reply& r : dialogs_.take_replies()) world.post_reply(std::move(r));
    save_groups_.deliver(world);
}

void DesktopParts::present(rt::World& world) {
    // Under a modal message box no frame runs: the last one is shown again as it was drawn.
    if (world.frame() != rendered_frame_) renderer_->render(world.draw_list(), world.painter());
    rendered_frame_ = world.frame();
    SDL_SetRenderTarget(sdl_renderer_, nullptr);
    // The frame covers the output but for the letterbox's bars, which alone are cleared.
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &out_w, &out_h);
    const SDL_Rect& f = placement_.frame;
    const SDL_Rect bars[] = {{0, 0, out_w, f.y},
                             {0, f.y + f.h, out_w, out_h - f.y - f.h},
                             {0, f.y, f.x, f.h},
                             {f.x + f.w, f.y, out_w - f.x - f.w, f.h}};
    SDL_SetRenderDrawColor(sdl_renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(sdl_renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(sdl_renderer_, &bar);
    SDL_SetTextureBlendMode(renderer_->frame(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_renderer_, renderer_->frame(), nullptr, &placement_.frame);
    dialogs_.draw(sdl_renderer_, placement_);
    SDL_RenderPresent(sdl_renderer_);
}

void DesktopParts::pace(int frame_rate) {
    pacer_.wait(frame_rate);
}

}  // namespace platform

namespace platform {

DesktopPlatform::DesktopPlatform(const rt::SpriteTable& sprites, const Setup& setup)
    : parts_(std::make_unique<DesktopParts>(sprites, setup)) {}
DesktopPlatform::~DesktopPlatform() = default;
rt::Devices DesktopPlatform::devices() {
    return parts_->devices();
}
bool DesktopPlatform::poll(rt::InputSnapshot& input) {
    return parts_->poll(input);
}
void DesktopPlatform::before_frame(rt::World& world) {
    parts_->before_frame(world);
}
void DesktopPlatform::present(rt::World& world) {
    parts_->present(world);
}
void DesktopPlatform::pace(int frame_rate) {
    parts_->pace(frame_rate);
}
void DesktopPlatform::on_screenshot(std::function<void()> hook) {
    parts_->on_screenshot = std::move(hook);
}

}  // namespace platform
