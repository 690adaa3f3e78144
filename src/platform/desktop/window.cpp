/*
 * Runs the game's window on SDL: it opens window, renderer and sound, feeds events to the game and
 * puts finished frames on the screen. `DesktopPlatform` is a thin front that forwards to
 * `DesktopParts`, which owns the devices. Events go first to the window's own shortcuts, then to
 * an open dialog, and what that declines reaches the input snapshot; dialog replies are handed to
 * the world before a frame. Mouse positions, dialogs and the frame share one placement, which has
 * to be recomputed whenever the window changes size.
 */
#include "platform/desktop/window.hpp"
#include "platform/desktop/window_parts.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/renderer.hpp"

// Last: X's headers define names such as None and Success as macros.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform {

namespace {
std::filesystem::path data_folder(const Setup& setup) {
    return setup.data_dir.empty() ? program_folder() : setup.data_dir;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's default handler ends the program on a protocol error; this one lets the request simply
// fail. Xlib ignores the returned value.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

/// The 32-bit values (windows, atoms) of a property of an X window, or none where it has none.
std::vector<unsigned long> x_property(Display* display, Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    // Only looks the name up and does not create it: None means nobody on this display has used
    // the name, so no window can have the property.
    Atom property = XInternAtom(display, name, True);
    if (property == None) return values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 1024 values. Xlib delivers format 32 items as longs even where a long has 64
    // bits, hence the element type; another type or format is treated as no values.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        actual == type && format == 32 && data)
        values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data) XFree(data);
    return values;
}
#endif

/// Whether the system puts a window in full screen when asked. On X it is the window manager
/// that does, and not every X display has one: one that does names its own window in the root
/// window's _NET_SUPPORTING_WM_CHECK, that window names itself again, and the root window's
/// _NET_SUPPORTED lists _NET_WM_STATE_FULLSCREEN.
bool system_does_full_screen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it has to be filled in before
    // the call.
    SDL_VERSION(&info.version);
    // Where the window is not on X, or SDL cannot tell, the system is taken to handle full screen.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Window root = DefaultRootWindow(display);
    std::vector<unsigned long> manager = x_property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (manager.size() != 1) return false;
    // A manager that has gone may have left the root's property behind, naming a window that is
    // no more: asking about that one is an X error, which must not end the game.
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignore_x_error);
    std::vector<unsigned long> itself =
        x_property(display, manager[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // X reports errors asynchronously, so those of the query must arrive before the previous
    // handler is put back. The handler is shared by the whole process and may be replaced only for
    // this short stretch.
    XSync(display, False);
    XSetErrorHandler(previous);
    // If the named window is gone, the query gives an empty list, which differs from the one entry
    // in `manager`.
    if (itself != manager) return false;
    Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    std::vector<unsigned long> supported = x_property(display, root, "_NET_SUPPORTED", XA_ATOM);
    return full != None && std::find(supported.begin(), supported.end(), full) != supported.end();
#else
    (void)window;
    return true;
#endif
}

// Never returns null: without a sound device the game gets a silent one and runs on.
std::unique_ptr<rt::Audio> open_audio(const rt::Files& files) {
    if (auto device = OpenAlAudio::open_device(files)) return device;
    std::fprintf(stderr, "no sound device: the game plays silently\n");
    return std::make_unique<NullAudio>(files);
}
}  // namespace

// Builds the devices, then the window and its renderer, and throws std::runtime_error if SDL, the
// window or both kinds of renderer fail. `dialogs_` keeps references to `fonts_` and `files_`, and
// the callbacks capture `this`, so the object must stay where it was built.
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
                  // A document that cannot be found gives an empty path.
                  auto found = files_.locate(p);
                  return found ? std::filesystem::absolute(*found).string() : std::string();
              },
          .date = setup.date,
          .clock_seed = setup.clock_seed}) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Stops SDL from also reporting mouse clicks as touches, which would press a dialog's button
    // twice per click.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Harrowkeep 2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame_width,
                               frame_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, frame_width / 2, frame_height / 2);
    // Render targets are required because the game's frame is drawn into a texture first and
    // copied to the window in `present()`.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (setup.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | flags);
    // Software drawing is the fallback where no accelerated renderer can be had, with the same
    // flags.
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | flags);
    if (!sdl_renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_renderer_, &info);
    std::fprintf(stderr, "drawing with %s%s\n", info.name,
                 info.flags & SDL_RENDERER_PRESENTVSYNC ? ", vertical sync" : "");
    renderer_ = std::make_unique<Renderer>(sdl_renderer_, sprites, data_folder(setup), fonts_);
    // SDL may begin with text input switched on, while the dialogs assume it is off until a prompt
    // is shown.
    SDL_StopTextInput();
    // Has to come after `renderer_` is made, as it sets the scaling of that renderer's frame
    // texture.
    place_frame();
}

// Order matters: saves are flushed first, then `renderer_` goes while the SDL renderer its
// textures belong to still exists, then the window, and SDL itself last.
DesktopParts::~DesktopParts() {
    save_groups_.flush();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

rt::Devices DesktopParts::devices() {
    // The pointers stay owned by this object and are valid only as long as it lives.
    return {audio_.get(), &files_, &save_groups_, &dialogs_, &machine_, &fonts_};
}

// Recomputes where the frame sits in the output and how many pixels make a point. An output 1920
// pixels wide for a window of 960 points gives 2; a window of zero width gives 1 instead of a
// division by zero.
void DesktopParts::place_frame() {
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &out_w, &out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    placement_.frame = letterbox(out_w, out_h);
    placement_.pixels_per_point = win_w > 0 ? static_cast<double>(out_w) / win_w : 1;
    SDL_SetTextureScaleMode(renderer_->frame(), frame_scale_mode(placement_.frame));
}

void DesktopParts::toggle_fullscreen() {
    // Tested first, because SDL knows nothing of this state: to it, a covering window is an
    // ordinary one without the full-screen flag.
    if (covering_) {
        // Back to the window as it was.
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        covering_ = false;
    } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (system_does_full_screen(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Nothing would do it (SDL would take the window for a full-screen one all the same): the
        // window itself is made to cover its display, without borders.
        SDL_Rect bounds{};
        // SDL returns -1 for a window whose display it cannot tell, which is taken as display 0.
        // If the bounds are unknown, the window is left untouched.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
        // The old place and size must be read before the lines below change them, as they are the
        // only record for the way back.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        covering_ = true;
    }
    place_frame();
}

void DesktopParts::set_vsync(bool on) {
    SDL_RenderSetVSync(sdl_renderer_, on ? 1 : 0);
}

// Drains SDL's queue into the snapshot. It returns false once the window is closed or the machine
// is quitting, but still works through the remaining events first.
bool DesktopParts::poll(rt::InputSnapshot& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            place_frame();
        // Key repeats are left out, so holding Alt+Enter switches once and holding F12 takes one
        // screenshot.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                toggle_fullscreen();
                // Keeps this Enter from also confirming an open dialog or reaching the game.
                continue;
            }
            if (e.key.keysym.scancode == SDL_SCANCODE_F12 && on_screenshot) on_screenshot();
        }
        if (dialogs_.open()) {
            // Lets go of whatever the game saw as held when the dialog came up. The dialog
            // swallows the matching key-up events, so a key would otherwise stay down after it
            // closes.
            if (!dialog_was_open_) input.release_all();
            dialog_was_open_ = true;
            // Gamepads coming and going and focus still count while a dialog is up.
            if (dialogs_.handle(e, placement_)) continue;
        } else {
            dialog_was_open_ = false;
        }
        input_.handle(e, input, placement_);
    }
    // Does the same for a dialog that opened without any event arriving to trigger the check in
    // the loop.
    if (dialogs_.open() && !dialog_was_open_) {
        input.release_all();
        dialog_was_open_ = true;
    }
    return open && !machine_.quitting();
}

void DesktopParts::before_frame(rt::World& world) {
    // Taking the replies empties the dialogs' list, so each one is posted once.
    for (rt::Reply& r : dialogs_.take_replies()) world.post_reply(std::move(r));
    save_groups_.deliver(world);
}

void DesktopParts::present(rt::World& world) {
    // Under a modal message box no frame runs: the last one is shown again as it was drawn.
    if (world.frame() != rendered_frame_) renderer_->render(world.draw_list(), world.painter());
    rendered_frame_ = world.frame();
    // Null means the window itself; everything from here on is meant for the screen and not for
    // the frame texture.
    SDL_SetRenderTarget(sdl_renderer_, nullptr);
    // The frame covers the output but for the letterbox's bars, which alone are cleared.
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &out_w, &out_h);
    const SDL_Rect& f = placement_.frame;
    // Top and bottom span the full width, the sides only the frame's height, so no bar overlaps
    // another. A 1280×720 frame at y 152 in a 1280×1024 output leaves two bars of 152 rows and two
    // of no width, which are skipped.
    const SDL_Rect bars[] = {{0, 0, out_w, f.y},
                             {0, f.y + f.h, out_w, out_h - f.y - f.h},
                             {0, f.y, f.x, f.h},
                             {f.x + f.w, f.y, out_w - f.x - f.w, f.h}};
    SDL_SetRenderDrawColor(sdl_renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(sdl_renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(sdl_renderer_, &bar);
    // Copies the frame without regard to its alpha, so that nothing left in the window from before
    // shows through it.
    SDL_SetTextureBlendMode(renderer_->frame(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_renderer_, renderer_->frame(), nullptr, &placement_.frame);
    // Comes after the frame so that the dialog lies on top. It also runs for a repeated frame,
    // which keeps a modal box responsive and its caret blinking.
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
// Defined here because the header only declares `DesktopParts`, and deleting it through the
// unique_ptr needs the complete type.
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
int DesktopPlatform::measured_rate() const {
    return parts_->measured_rate();
}
// Replaces any earlier hook; with an empty one, `poll()` ignores F12.
void DesktopPlatform::on_screenshot(std::function<void()> hook) {
    parts_->on_screenshot = std::move(hook);
}

}  // namespace platform
