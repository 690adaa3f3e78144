// The sprite compiler: reads assets/sprites/*.spr and assets/pictures/pictures.txt, and writes the atlas
// pages, the picture pages, the sprite table's C++ and enlarged contact sheets.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "common/files.hpp"
#include "common/options.hpp"
#include "folders.hpp"
#include "output.hpp"
#include "picture.hpp"
#include "source.hpp"

namespace fs = std::filesystem;

namespace {

// Reads, resolves and packs everything before the first output is written, so a mistake in the
// sources or a sprite too large to pack leaves the old outputs untouched.
int run(const tool::Options& option) {
    const fs::path palette_file = option("palette"), sources = option("sources"),
                   pictures = option("pictures");
    const fs::path game = option("game"), gen = option("gen"), sheets = option("sheets");

    sprites::Library library = sprites::read_library(palette_file, sources, pictures);
    // The position of a sprite in this vector is its identity from here on: the layout, the
    // generated ids and the table rows all go by it, so it must not be reordered between the
    // calls.
    const std::vector<sprites::Sprite> all = library.resolve();
    const sprites::Layout layout = sprites::pack(all);

    // write_png opens its file with fopen, which makes no folders.
    fs::create_directories(game / "Graphics");
    fs::create_directories(gen / "assets");
    fs::create_directories(sheets);
    sprites::write_pages(all, layout, library.palette(), game.string());
    tool::write_if_changed((gen / "assets" / "sprites.hpp").string(), sprites::generated_header(all));
    tool::write_if_changed((gen / "assets" / "sprites.cpp").string(), sprites::generated_source(all, layout));

    // One sheet for each source file; pictures at a smaller scale, for they are large.
    std::map<std::string, std::vector<const sprites::Sprite*>> by_file;
    // The pointers refer into all, which is const and outlives the map.
    for (const sprites::Sprite& s : all) by_file[s.file].push_back(&s);
    for (const auto& [file, members] : by_file) {
        // The first member decides the scale for its whole sheet.
        const bool large = members.front()->on_own_page;
        sprites::write_png((sheets / (fs::path(file).stem().string() + ".png")).string(),
                           sprites::contact_sheet(members, library.palette(), large ? 2 : 4));
    }
    // Written last, so a run that ended in an exception leaves the stamp as it was.
    if (option.has("stamp")) std::ofstream(option("stamp")) << all.size() << " sprites\n";
    return 0;
}

}  // namespace

// A SourceError is printed as it stands, while other exceptions get the program's prefix. Both end
// with 1; wrong usage ends with 2.
int main(int argc, char** argv) {
    const std::optional<tool::Options> options = tool::Options::read(argc, argv);
    if (!options) {
        std::cerr << "usage: hk_sprites --palette FILE --sources DIR --pictures DIR --game DIR --gen DIR "
                     "--sheets DIR [--stamp FILE]\n";
        return 2;
    }
    try {
        return run(*options);
    } catch (const sprites::SourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "sprites: " << error.what() << "\n";
        return 1;
    }
}
