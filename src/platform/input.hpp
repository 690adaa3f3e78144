#pragma once
// SDL's events turned into the game's input snapshot: keys as virtual-key codes (letters by their
// place on the keyboard, so they work on any layout), gamepads that come and go, the mouse as
// pointer 0 and fingers as pointers 0 to 4, all in overlay coordinates.

#include <SDL.h>

#include <array>
#include <cstdint>

#include "runtime/geometry.hpp"
#include "runtime/input.hpp"

namespace platform {

/// The virtual-key code of a key, 0 for a key the game does not know.
int virtual_key(const SDL_Keysym& key);

/// Where the 960×540 frame lies in the window, to bring pointers into overlay coordinates.
struct FramePlacement {
    SDL_Rect frame{0, 0, 960, 540};  // in output pixels
    double pixels_per_point = 1;     // output pixels per window unit (high-DPI screens)
    rt::Vec2 to_overlay(double window_x, double window_y) const;
};

class InputMapper {
  public:
    InputMapper() = default;
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// Applies one event to the snapshot.
    void handle(const SDL_Event& event, rt::InputSnapshot& input, const FramePlacement& placement);
    void vibrate(int slot, double left, double right);

  private:
    void press_pointer(rt::Pointer& p, rt::Vec2 at);
    void release_pointer(rt::Pointer& p, rt::Vec2 at);
    int pad_slot(SDL_JoystickID id) const;

    std::array<SDL_GameController*, rt::gamepad_slots> pads_{};
    std::array<SDL_JoystickID, rt::gamepad_slots> pad_ids_{-1, -1, -1, -1};
    std::array<SDL_FingerID, rt::pointer_count> fingers_{};
    std::array<bool, rt::pointer_count> finger_down_{};
    std::array<std::array<bool, 2>, rt::gamepad_slots> triggers_{};
};

}  // namespace platform
