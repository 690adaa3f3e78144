// The sprite compiler: reads assets/sprites/*.spr and assets/pictures/pictures.txt, and writes the atlas
// pages, the picture pages, the sprite table's C++ and enlarged contact sheets.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "output.hpp"
#include "picture.hpp"
#include "source.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int run(const std::map<std::string, std::string>& options) {
    const auto option = [&](const std::string& name) {
        const auto it = options.find(name);
        if (it == options.end()) throw std::runtime_error("missing --" + name);
        return it->second;
    };
    const fs::path palette_file = option("palette"), sources = option("sources"),
                   pictures = option("pictures");
    const fs::path game = option("game"), gen = option("gen"), sheets = option("sheets");

    sprites::Library library(sprites::parse_palette(read_file(palette_file), palette_file.string()));
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(sources))
        if (item.path().extension() == ".spr") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) library.add_source(read_file(file), file.string());
    const fs::path list = pictures / "pictures.txt";
    if (fs::exists(list))
        for (sprites::Sprite& picture :
             sprites::read_pictures(read_file(list), list.string(), pictures.string(), library.palette()))
            library.add_sprite(std::move(picture));

    const std::vector<sprites::Sprite> all = library.resolve();
    const sprites::Layout layout = sprites::pack(all);

    fs::create_directories(game / "Graphics");
    fs::create_directories(gen / "assets");
    fs::create_directories(sheets);
    sprites::write_pages(all, layout, library.palette(), game.string());
    sprites::write_if_changed((gen / "assets" / "sprites.hpp").string(), sprites::generated_header(all));
    sprites::write_if_changed((gen / "assets" / "sprites.cpp").string(),
                              sprites::generated_source(all, layout));

    // One sheet for each source file; pictures at a smaller scale, for they are large.
    std::map<std::string, std::vector<const sprites::Sprite*>> by_file;
    for (const sprites::Sprite& s : all) by_file[s.file].push_back(&s);
    for (const auto& [file, members] : by_file) {
        const bool large = members.front()->on_own_page;
        sprites::write_png((sheets / (fs::path(file).stem().string() + ".png")).string(),
                           sprites::contact_sheet(members, library.palette(), large ? 2 : 4));
    }
    if (options.count("stamp")) std::ofstream(option("stamp")) << all.size() << " sprites\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0) {
            std::cerr << "usage: hk_sprites --palette FILE --sources DIR --pictures DIR --game DIR --gen DIR "
                         "--sheets DIR [--stamp FILE]\n";
            return 2;
        }
        options[key.substr(2)] = argv[i + 1];
    }
    try {
        return run(options);
    } catch (const sprites::SourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "sprites: " << error.what() << "\n";
        return 1;
    }
}
