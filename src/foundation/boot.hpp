#pragma once
// The road from the program's start to its first screen: the storage's scene, the console
// sign-in, and the boot, which loads the settings and progress and sets the game up.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/object.hpp"

namespace hk {

inline constexpr std::string_view version_text = "Hrk2 1.954";
inline constexpr std::string_view window_caption = "Harrowkeep 2";
/// A file of this name beside the game switches debug mode on.
inline constexpr std::string_view debug_marker_file = "debug";

/// Sets the caller's `I_Am` to the version text and gives it.
template <typename Caller>
std::string VERSION_NUMBER(Caller& caller) {
    caller.I_Am = std::string(version_text);
    return caller.I_Am;
}

/// Lives for the whole program from before the settings are loaded; draws nothing.
class o_surface final : public Kind<o_surface, Object> {
  public:
    void on_create() override;
};

/// The boot: loads "progress.ini" and "settings.ini" (creating either with its defaults when it is
/// missing), sets the game up and chooses the first screen.
class o_init final : public Kind<o_init, Object> {
  public:
    int ini_phase = 0;

    void on_create() override;
    void on_scene_start() override;
    void draw_overlay(rt::Painter& painter) override;
    void init_start();

  private:
    Timer start_loading{this, 0, &o_init::begin_phases};
    Timer next_phase{this, 1, &o_init::run_phase};
    Timer after_save{this, 2, &o_init::saved_defaults};
    Timer after_load{this, 3, &o_init::loaded_file};
    std::uint64_t clock_seed = 0;

    void begin_phases();
    void run_phase();
    void saved_defaults();
    void loaded_file();
    void add_crazy_rooms();
    void choose_first_screen();
};

// What stands in the first scenes when they start.
void place_r_start(rt::World& world);
void place_r_xbox(rt::World& world);
void place_r_init(rt::World& world);

}  // namespace hk
