#pragma once
// The game's launch options and the loop that runs it in a window. The program is passed in,
// so that the same loop runs the game and the small programs that test the platform.

#include <functional>
#include <memory>

#include "app/program.hpp"
#include "platform/setup.hpp"

namespace CLI {
class App;
}

namespace hk {

struct Launch {
    LaunchOptions game;
    platform::Setup platform;
};

/// The options every way of running the game takes: --system, --config, --no-touch-layout,
/// --save-dir.
void add_launch_options(CLI::App& cli, Launch& launch);

using ProgramFactory = std::function<std::unique_ptr<Program>(rt::World&, const LaunchOptions&)>;

/// Runs the program in a window until it ends; the process's exit status.
int run_desktop(int argc, char** argv, const ProgramFactory& make, const rt::SpriteTable& sprites);

}  // namespace hk
