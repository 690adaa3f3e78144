// The title's menu over its picture, with the game's own data: in every language and both layouts
// each entry stands on the dark stone of the keep, clear of the lit window round the "2", the gate's
// glow, the lit windows and the sky; and the "2", where it is drawn, stands inside its window.

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "assets/sprites.hpp"
#include "foundation/scenes.hpp"
#include "headless_game.hpp"
#include "runtime/utf8.hpp"

namespace fs = std::filesystem;

namespace {

/// The 32 names of the language screen, and the name "Chinese" that a settings file may hold.
constexpr std::array<const char*, 33> languages{
    "English",          "Deutsch",       "French",     "Italiano", "Español",    "Valencia",
    "Portuguese",       "Portug-Brazil", "Nederlands", "Norsk",    "Romana",     "Česky",
    "Polski",           "Slovenski",     "Srpski",     "Hrvatski", "Makedonski", "Русский",
    "Українська",       "Беларуская",    "Български",  "Suomi",    "Magyar",     "Türkçe",
    "Bahasa Indonesia", "ΕΛΛΗΝΙΚΆ",      "BOOTLEG",    "繁体中文", "简体中文",   "日本語",
    "한국어",           "हिंदी",          "Chinese"};

/// Dark enough for the menu's white and grey letters: the keep's stone and the night, not the lit
/// stone, the glow, the windows, the mist or the stars.
bool dark(std::uint32_t argb) {
    const double r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    return 0.299 * r + 0.587 * g + 0.114 * b <= 50;
}

class TitlePicture : public ::testing::TestWithParam<const char*>, protected hk::testing::HeadlessGame {
  protected:
    TitlePicture()
        : HeadlessGame("hk_title_picture", {.date = rt::Date{2026, 6, 15}}, [](const fs::path& save) {
              fs::create_directories(save / "asyncsavegroup");
              std::ofstream(save / "asyncsavegroup" / "settings.ini")
                  << "[Game]\nRuns=3\nLanguage=" << GetParam() << "\n";
          }) {}

    /// The title's menu opened in a layout; what is wrong with it, one line a fault.
    std::string faults(bool touch_layout) {
        globals().touch_layout = touch_layout;
        world->goto_scene(hk::r_title);
        frames(2);
        input.keys.press(rt::vk::enter);
        frames(1);
        input.keys.release(rt::vk::enter);
        frames(1);

        const rt::DrawList& list = world->draw_list();
        const rt::DrawSprite* picture = nullptr;
        for (const rt::DrawCommand& c : list.commands)
            if (c.kind == rt::DrawKind::sprite && c.sprite.sprite == hk::s_title) picture = &c.sprite;
        if (!picture) return "no title picture\n";
        const rt::SpriteTable& table = hk::game_sprites();
        const rt::SpriteDef& def = table.sprites[static_cast<std::size_t>(hk::s_title.id)];
        const rt::Frame& frame = table.frames[static_cast<std::size_t>(def.first_frame + picture->frame)];
        auto page = platform::read_picture(fs::path(HK_GAME_FOLDER) / table.pages[frame.page]);
        if (!page) return "the title picture cannot be read\n";
        auto under = [&](int x, int y) { return page->at(frame.x + x, frame.y + y); };

        std::string out;
        // The "2", the first sheet's glyph doubled, but for the two Chinese whose painted name has its own.
        const std::string_view language = GetParam();
        const bool own_two = language == "繁体中文" || language == "简体中文";
        int twos = 0;
        for (const rt::DrawCommand& c : list.commands) {
            if (c.kind != rt::DrawKind::sprite || c.sprite.sprite != hk::s_font) continue;
            ++twos;
            const rt::SpriteDef& font = table.sprites[static_cast<std::size_t>(hk::s_font.id)];
            const rt::Frame& glyph =
                table.frames[static_cast<std::size_t>(font.first_frame + c.sprite.frame)];
            auto sheet = platform::read_picture(fs::path(HK_GAME_FOLDER) / table.pages[glyph.page]);
            if (!sheet) return "the font cannot be read\n";
            int lit = 0;
            for (int j = 0; j < font.height; ++j)
                for (int i = 0; i < font.width; ++i) {
                    if ((sheet->at(glyph.x + i, glyph.y + j) >> 24) == 0) continue;
                    const int x = static_cast<int>(c.sprite.position.x + i * c.sprite.xscale);
                    const int y = static_cast<int>(c.sprite.position.y + j * c.sprite.yscale);
                    for (int dy = 0; dy < c.sprite.yscale; ++dy)
                        for (int dx = 0; dx < c.sprite.xscale; ++dx) lit += !dark(under(x + dx, y + dy));
                }
            if (lit)
                out += fmt::format("the \"2\" stands on {} lit pixels of frame {}\n", lit, picture->frame);
        }
        if (twos != (own_two ? 0 : 1)) out += fmt::format("{} glyphs of the font drawn as the \"2\"\n", twos);
        rt::Painter& painter = world->painter();
        int entries = 0;
        for (const rt::DrawCommand& c : list.commands) {
            // The menu's entries: the texts at their own size below the game's name.
            if (c.kind != rt::DrawKind::text || c.layer != rt::Layer::world || c.text.scale != 1 ||
                c.text.position.y < 40 || c.text.position.y >= 224)
                continue;
            ++entries;
            const rt::Font before = painter.font;
            painter.font = c.text.font;
            const int left = static_cast<int>(c.text.position.x), top = static_cast<int>(c.text.position.y);
            const int right = left + painter.text_width(c.text.text), bottom = top + painter.line_height();
            painter.font = before;
            int lit = 0;
            for (int y = top; y < std::min(bottom, 224); ++y)
                for (int x = std::max(left, 0); x < std::min(right, 256); ++x) lit += !dark(under(x, y));
            if (lit)
                out += fmt::format("{} ({}..{}, {}..{}) stands on {} lit pixels of frame {}\n", c.text.text,
                                   left, right, top, bottom, lit, picture->frame);
        }
        if (entries < (touch_layout ? 4 : 7)) out += fmt::format("only {} entries drawn\n", entries);
        return out;
    }
};

TEST_P(TitlePicture, EveryEntryStandsOnDarkStoneInBothLayouts) {
    EXPECT_EQ(faults(true), "") << "with the touch layout";
    EXPECT_EQ(faults(false), "") << "without the touch layout";
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TitlePicture, ::testing::ValuesIn(languages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return fmt::format("language_{:02}", info.index);
                         });

}  // namespace
