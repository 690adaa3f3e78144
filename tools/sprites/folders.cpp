/*
 * Builds the sprite library from disk. The palette comes first, since the library is constructed
 * from it and the pictures are read against it; the .spr sources follow, and then the listed
 * pictures.
 */
#include "folders.hpp"

#include <algorithm>
#include <vector>

#include "common/files.hpp"
#include "picture.hpp"

namespace fs = std::filesystem;

namespace sprites {

using tool::read_file;

Library read_library(const fs::path& palette_file, const fs::path& sources, const fs::path& pictures) {
    Library library(parse_palette(read_file(palette_file), palette_file.string()));
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(sources))
        if (item.path().extension() == ".spr") files.push_back(item.path());
    // Directory iteration has no set order, so sorting keeps the order of sources the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) library.add_source(read_file(file), file.string());
    const fs::path list = pictures / "pictures.txt";
    if (fs::exists(list))
        for (Sprite& picture :
             read_pictures(read_file(list), list.string(), pictures.string(), library.palette()))
            library.add_sprite(std::move(picture));
    return library;
}

}  // namespace sprites
