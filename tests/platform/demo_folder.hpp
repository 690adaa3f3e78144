#pragma once
// A game folder for the demo program: its atlas, the game's fonts and a short beep.

#include <filesystem>
#include <string>

#include "ogg_writer.hpp"

inline std::filesystem::path make_demo_folder(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / name;
    fs::remove_all(root);
    fs::create_directories(root / "Graphics");
    fs::create_directories(root / "Audio");
    fs::copy_file(HK_DEMO_ATLAS, root / "Graphics/atlas.png");
    fs::copy(HK_GAME_FONTS, root / "Fonts", fs::copy_options::recursive);
    testing_ogg::write_ogg(root / "Audio/beep.ogg", testing_ogg::sine(880, 0.25, 44100), 44100);
    return root;
}
