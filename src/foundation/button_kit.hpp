#pragma once
// The on-screen button kit: touch buttons on the screen overlay, placed by the scenes. Each one turns
// touches (and, for a few, keys) into one-frame flags that screens read through its kind.

#include <optional>
#include <vector>

#include "foundation/object.hpp"

namespace hk {

/// The overlay that the buttons and the virtual stick live on.
inline constexpr double overlay_width = 960, overlay_height = 540;

/// A box with its corner at (x, y); both right and bottom edges belong to it.
struct Rectangle {
    double x = 0, y = 0, w = 0, h = 0;
    double x2() const { return x + w; }
    double y2() const { return y + h; }
};

enum class InputSource { keyboard, gamepad };
enum class InputState { pressed, held, released };

/// Any code of the list in that state; the gamepad is slot 0.
bool input_check_keys(const rt::InputSnapshot& input, InputSource source, const std::vector<int>& codes,
                      InputState state);
/// The first pointer of 0 to 3 inside the rectangle whose button is in that state; -1 when none.
int mouse_check_state_in_rect(const rt::InputSnapshot& input, const Rectangle& r, InputState state);
rt::Vec2 mouse_vector(const rt::InputSnapshot& input, int device);
bool vector_in_rect(rt::Vec2 v, const Rectangle& r);
/// The components of the unit vector along (x, y); both 0 for (0, 0).
double norm_x(double x, double y);
double norm_y(double x, double y);
void draw_rect(rt::Painter& painter, const Rectangle& r, rt::Colour colour, double opacity);

/// While one of these exists no kit button detects anything.
class Blocker final : public Kind<Blocker, Object> {};

/// The root of every kit button. Its settings are the defaults that bases and presets override.
class pButton : public Kind<pButton, Object> {
  public:
    pButton();

    // ---- Settings -------------------------------------------------------------------------------
    std::vector<int> keyboard_keys;  // keys that work the button like a touch
    std::vector<int> gamepad_keys;   // gamepad constants that do, on slot 0
    rt::Sprite icon;
    rt::Colour color{192, 192, 192};  // tint of the icon
    bool release_only = false;        // fires when the press ends instead of when it starts
    bool cooldown_on = false;         // hold repeat with a pause; off fires every frame of a hold
    double cooldown_time = 0.14;      // seconds
    bool back_on = true;
    bool back_rectangle = false;  // a square back instead of a round one
    rt::Colour back_color{64, 64, 64};
    double back_alpha = 0.6;

    // ---- State ----------------------------------------------------------------------------------
    std::optional<Rectangle> button_bounds;  // takes the touches
    std::optional<Rectangle> icon_border;    // where the back and the icon are drawn
    bool setup_completed = false;
    bool pressed = false;        // the button fires this frame
    bool first_pressed = false;  // a press began on it this frame
    bool released = false;       // a press that began on it ended this frame
    bool previously_clicked = false;
    double block_counter = 0;  // frames before the next hold repeat
    double alpha = 0;

    /// Starts the pause of the hold repeat.
    void cooldown();
    /// What the button does when it fires.
    virtual void press() {}

    void on_create() override;
    void step_begin() override;
    void step() override;
    void draw(rt::Painter&) override {}  // its sprite only gives its size; it is drawn on the overlay
    void draw_overlay(rt::Painter& painter) override;

  protected:
    Timer setup{this, 0, &pButton::set_up};
    virtual void set_up();

  private:
    void detect();
    bool lists_in_state(InputState state) const;
};

// ---- Bases ------------------------------------------------------------------------------------

class pButtonGameArrow : public Kind<pButtonGameArrow, pButton> {
  public:
    pButtonGameArrow();
};
class pButtonGameArrowDiag : public Kind<pButtonGameArrowDiag, pButton> {
  public:
    pButtonGameArrowDiag();
};
class pButtonGameLetter : public Kind<pButtonGameLetter, pButton> {
  public:
    pButtonGameLetter();
};
class pButtonMenu : public Kind<pButtonMenu, pButton> {
  public:
    pButtonMenu();
};
class pButtonPause : public Kind<pButtonPause, pButton> {
  public:
    pButtonPause();
};

// ---- Presets ----------------------------------------------------------------------------------

/// Declares a preset whose settings its constructor gives.
#define HK_KIT_PRESET(Name, Base)                \
    class Name final : public Kind<Name, Base> { \
      public:                                    \
        Name();                                  \
    }

HK_KIT_PRESET(oButtonGameA, pButtonGameLetter);
HK_KIT_PRESET(oButtonGameB, pButtonGameLetter);
HK_KIT_PRESET(oButtonGameC, pButtonGameLetter);
HK_KIT_PRESET(oButtonGameUp, pButtonGameArrow);
HK_KIT_PRESET(oButtonGameDown, pButtonGameArrow);
HK_KIT_PRESET(oButtonGameLeft, pButtonGameArrow);
HK_KIT_PRESET(oButtonGameRight, pButtonGameArrow);
HK_KIT_PRESET(oButtonGameUpLeft, pButtonGameArrowDiag);
HK_KIT_PRESET(oButtonGameUpRight, pButtonGameArrowDiag);
HK_KIT_PRESET(oButtonGameDownLeft, pButtonGameArrowDiag);
HK_KIT_PRESET(oButtonGameDownRight, pButtonGameArrowDiag);
HK_KIT_PRESET(oButtonGameMenu, pButton);
HK_KIT_PRESET(oButtonGameOverRetry, pButton);
HK_KIT_PRESET(oButtonMenuConfirm, pButtonMenu);
HK_KIT_PRESET(oButtonMenuBack, pButtonMenu);
HK_KIT_PRESET(oButtonMenuBackBig, pButtonMenu);
HK_KIT_PRESET(oButtonMenuUp, pButtonMenu);
HK_KIT_PRESET(oButtonMenuDown, pButtonMenu);
HK_KIT_PRESET(oButtonMenuLeft, pButtonMenu);
HK_KIT_PRESET(oButtonMenuRight, pButtonMenu);
HK_KIT_PRESET(oButtonMenuA, pButtonMenu);
HK_KIT_PRESET(oButtonMenuB, pButtonMenu);
HK_KIT_PRESET(oButtonMenuC, pButtonMenu);
HK_KIT_PRESET(oButtonMenuD, pButtonMenu);
HK_KIT_PRESET(oButtonMenuSandclock, pButtonMenu);
HK_KIT_PRESET(oButtonSeedUp, pButton);
HK_KIT_PRESET(oButtonSeedDown, pButton);
HK_KIT_PRESET(oButtonSeedNext, pButton);
HK_KIT_PRESET(oButtonPauseBack, pButtonPause);
HK_KIT_PRESET(oButtonPauseSaveAndExit, pButtonPause);

#undef HK_KIT_PRESET

/// The run's touch layout: the virtual stick and the eight arrows in the left margin, the three
/// action buttons and the pause in the right one, the room between them left free.
void place_run_touch_layout(rt::World& world);

/// Takes a touch anywhere on the overlay and draws nothing.
class oButtonFullscreen final : public Kind<oButtonFullscreen, pButton> {
  public:
    oButtonFullscreen();

  protected:
    void set_up() override;
};

}  // namespace hk
