#pragma once
// The game as the platforms see it: made with its launch options over a world, started once,
// and asked by the driver to place a kind by name.

#include <memory>
#include <string>
#include <string_view>

#include "runtime/world.hpp"

namespace hk {

/// The launch options that change what the game does (the platform's own options, such as the
/// save folder, are not among them).
struct LaunchOptions {
    std::string system = "windows";  // windows, ps4, vita, uwp or other
    std::string config;              // the build configuration, for instance "Ads"
    bool touch_layout = true;        // false with --no-touch-layout
    bool with_parameters = false;    // at least one command-line parameter was given
};

class Program {
  public:
    virtual ~Program() = default;
    /// Places the first scene.
    virtual void start() = 0;
    /// Makes an instance of the kind with this name; false when there is no such kind.
    virtual bool spawn(std::string_view kind, double x, double y) = 0;
    /// Called once before the program ends: finish what must be saved.
    virtual void shut_down() = 0;
    /// The name of the current scene ("r_title"), for the headless driver.
    virtual std::string scene_name() const { return {}; }
    /// The player asked the achievement service for a screenshot (F12).
    virtual void screenshot_requested() {}
};

/// The one game, over a world whose devices are set up.
std::unique_ptr<Program> make_program(rt::World& world, const LaunchOptions& options);

/// The sprites the game was built with.
const rt::SpriteTable& game_sprites();

}  // namespace hk
