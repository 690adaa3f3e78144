#pragma once
// The TrueType faces the game draws large text with, opened once per size, and the text
// measurement that the painter lays text out with. Font file 0 is Zen Hei (Chinese, Japanese,
// Korean and Latin), 1 is Lohit Devanagari (Hindi).

#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

#include "runtime/devices.hpp"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontFiles final : public rt::TextMetrics {
  public:
    /// Looks for the faces in `folder` (the game's "Fonts" folder), then where Debian keeps them.
    explicit FontFiles(std::filesystem::path folder);
    ~FontFiles() override;
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;

    /// The face for a font file index at a pixel size; null when it cannot be opened.
    TTF_Font* face(int file, int size) const;
    int width(int file, int size, std::string_view utf8) const override;

    static constexpr int file_count = 2;

  private:
    std::filesystem::path folder_;
    mutable std::map<std::pair<int, int>, TTF_Font*> faces_;
};

}  // namespace platform
