#pragma once
// The sprite sources as they lie on disk: the palette file, the folder of .spr files and the
// folder of pictures with its list.

#include <filesystem>
#include <string>

#include "source.hpp"

namespace sprites {

/// A library holding every .spr file of `sources` (in name order) and, when `pictures` has a
/// pictures.txt, the pictures it lists; not yet resolved.
Library read_library(const std::filesystem::path& palette_file, const std::filesystem::path& sources,
                     const std::filesystem::path& pictures);

}  // namespace sprites
