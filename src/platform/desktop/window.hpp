#pragma once
// The game in a window: a resizable, high-DPI-aware window showing the 960×540 frame
// letterboxed, sound through the system's device (silence without one), keyboard, mouse, touch
// and gamepads, dialogs drawn over the frame, and frame pacing at the game's rate.

#include <functional>
#include <memory>

#include "platform/setup.hpp"
#include "runtime/world.hpp"

namespace platform {

class DesktopParts;
class ThreadedSaveGroups;

class DesktopPlatform {
  public:
    /// Throws std::runtime_error when there is no display to open a window on.
    DesktopPlatform(const rt::SpriteTable& sprites, const Setup& setup);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    rt::Devices devices();
    /// Takes the events since the last frame into the snapshot (nothing reaches the game while
    /// a dialog is shown); false once the window has been closed or the game asked to quit.
    bool poll(rt::InputSnapshot& input);
    /// Before each frame: the answers that arrived go to the world.
    void before_frame(rt::World& world);
    /// Shows the frame the world drew, and any dialog over it.
    void present(rt::World& world);
    /// Waits until the next frame is due at `frame_rate` frames a second.
    void pace(int frame_rate);
    /// The frames shown a second, as the pacing measured them.
    int measured_rate() const;
    /// Called when the player asks for a screenshot (F12).
    void on_screenshot(std::function<void()> hook);

  private:
    std::unique_ptr<DesktopParts> parts_;
};

}  // namespace platform
