#pragma once
// Runs a program headless, as fast as it can, driven by one command a line on standard input.

#include "app/launch.hpp"

namespace hk {

/// The driver's whole life: options, commands until the end of input, the program's end.
/// The process's exit status.
int run_drive(int argc, char** argv, const ProgramFactory& make, const rt::SpriteTable& sprites);

}  // namespace hk
