/*
 * Opens a face on the first request for a file and size, keeps it in faces_ and hands out the same
 * pointer until the object is destroyed, so callers must not close it; width measures through the
 * same faces.
 */
#include "platform/fonts.hpp"

#include <SDL_ttf.h>

#include <string>

namespace platform {

namespace {
struct FaceFile {
    const char* name;
    const char* system_path;
    int face_index;
    const char* script;  // HarfBuzz script for shaping, or null
};
// The position in this table is the font file number that callers pass, so the order must stay.
constexpr FaceFile face_files[FontFiles::file_count] = {
    {"wqy-zenhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 2, nullptr},
    {"Lohit-Devanagari.ttf", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", 0, "Deva"},
};
}  // namespace

FontFiles::FontFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (!TTF_WasInit()) TTF_Init();
}

FontFiles::~FontFiles() {
    for (auto& [key, font] : faces_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontFiles::face(int file, int size) const {
    if (file < 0 || file >= file_count || size <= 0) return nullptr;
    // The null entry goes in before the open, so a face that could not be opened is remembered and
    // not tried again.
    auto [it, fresh] = faces_.try_emplace({file, size}, nullptr);
    if (!fresh) return it->second;
    const FaceFile& f = face_files[file];
    std::string shipped = (folder_ / f.name).string();
    TTF_Font* font = TTF_OpenFontIndex(shipped.c_str(), size, f.face_index);
    if (!font) font = TTF_OpenFontIndex(f.system_path, size, f.face_index);
    if (font && f.script) TTF_SetFontScriptName(font, f.script);
    it->second = font;
    return font;
}

int FontFiles::width(int file, int size, std::string_view utf8) const {
    TTF_Font* font = face(file, size);
    if (!font || utf8.empty()) return 0;
    // A string_view need not end in a null character, which SDL_ttf relies on.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

}  // namespace platform
