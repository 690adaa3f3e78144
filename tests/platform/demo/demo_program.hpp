#pragma once
// A very small program over the runtime that exercises the platform: sprites, both kinds of
// text, a surface, sound, a dialog, a save, keys, the mouse and a gamepad.

#include <memory>

#include "app/program.hpp"

namespace demo {

const rt::SpriteTable& sprites();
std::unique_ptr<hk::Program> make(rt::World& world, const hk::LaunchOptions& options);

}  // namespace demo
