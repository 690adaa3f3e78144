#pragma once
// What the platforms are told at launch, apart from the game's own options.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "runtime/devices.hpp"

namespace platform {

struct Setup {
    std::filesystem::path save_dir;  // empty: the user's usual data folder
    std::filesystem::path data_dir;  // empty: the folder of the program
    std::optional<rt::Date> date;    // the headless driver's stand-in for the clock
    std::optional<std::uint64_t> clock_seed;
    bool vsync = true;
};

}  // namespace platform
