#pragma once
// Runs a program headless, as fast as it can, driven by one command a line on standard input.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/launch.hpp"
#include "platform/headless/headless.hpp"

namespace hk {

/// A command the driver cannot run; its message says why.
struct BadCommand {
    std::string message;
};

/// One program, headless, and the commands that drive it. The soak tests use it in-process, so
/// that the commands they print repeat exactly what they ran.
class Driver {
  public:
    Driver(const rt::SpriteTable& sprites, const platform::Setup& setup, const ProgramFactory& make,
           const LaunchOptions& options);

    /// Finishes what must be saved, as the end of input does.
    void finish();
    bool ended();

    /// Runs one command; the line it answers with (empty for a comment or a blank line). Throws
    /// BadCommand.
    std::string run(const std::string& line);

    rt::World& world() { return world_; }
    Program& program() { return *program_; }
    platform::HeadlessPlatform& headless() { return headless_; }

  private:
    rt::Gamepad& pad();
    void frame();
    std::string state();

    platform::HeadlessPlatform headless_;
    rt::World world_;
    std::unique_ptr<Program> program_;
    rt::InputSnapshot input_;
    std::vector<std::string> sounds_, dialogs_;
};

/// The driver's whole life: options, commands until the end of input, the program's end.
/// The process's exit status.
int run_drive(int argc, char** argv, const ProgramFactory& make, const rt::SpriteTable& sprites);

}  // namespace hk
