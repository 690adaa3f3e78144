#pragma once
// The parts of the game window, with SDL inside; the rest of the program sees window.hpp.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio.hpp"
#include "platform/desktop/dialogs.hpp"
#include "platform/files.hpp"
#include "platform/fonts.hpp"
#include "platform/input.hpp"
#include "platform/machine.hpp"
#include "platform/pacing.hpp"
#include "platform/save_groups.hpp"
#include "platform/setup.hpp"
#include "runtime/world.hpp"

namespace platform {

class Renderer;

class DesktopParts {
  public:
    /// Throws std::runtime_error when there is no display to open a window on.
    DesktopParts(const rt::SpriteTable& sprites, const Setup& setup);
    ~DesktopParts();
    DesktopParts(const DesktopParts&) = delete;
    DesktopParts& operator=(const DesktopParts&) = delete;

    rt::Devices devices();
    /// Takes the events since the last frame into the snapshot (nothing reaches the game while
    /// a dialog is shown); false once the window has been closed.
    bool poll(rt::InputSnapshot& input);
    /// Before each frame: the answers that arrived go to the world.
    void before_frame(rt::World& world);
    /// Shows the frame the world drew, and any dialog over it.
    void present(rt::World& world);
    /// Waits until the next frame is due at `frame_rate` frames a second.
    void pace(int frame_rate);
    int measured_rate() const { return pacer_.measured_rate(); }
    void set_vsync(bool on);
    void toggle_fullscreen();

    /// Called when the player asks for a screenshot (F12).
    std::function<void()> on_screenshot;
    bool quitting() const { return machine_.quitting(); }
    ThreadedSaveGroups& save_groups() { return save_groups_; }

  private:
    void place_frame();

    DiskFiles files_;
    ThreadedSaveGroups save_groups_;
    std::unique_ptr<rt::Audio> audio_;
    FontFiles fonts_;
    InputMapper input_;
    WindowDialogs dialogs_;
    SystemMachine machine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    FramePlacement placement_;
    bool covering_ = false;  // full screen made by covering the display with the window
    SDL_Rect windowed_{};    // the window's place before that
    bool dialog_was_open_ = false;
    std::uint64_t rendered_frame_ = ~std::uint64_t{0};
    FramePacer pacer_;
};

}  // namespace platform
