// The frame as the renderer keeps it from one frame to the next, drawing again only what
// changed, against the same frames drawn whole: from the first start through the menus into a
// run, walking through rooms, and the pause.

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/program.hpp"
#include "platform/fonts.hpp"
#include "platform/headless/headless.hpp"
#include "platform/renderer.hpp"

namespace fs = std::filesystem;

namespace {

/// A renderer drawing into memory of its own.
struct Drawing {
    explicit Drawing(const platform::FontFiles& fonts, bool keep_frame)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, platform::frame_width, platform::frame_height, 32,
                                                 SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)),
          renderer(sdl, hk::game_sprites(), HK_GAME_FOLDER, fonts, keep_frame) {}
    ~Drawing() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    /// The frame's pixels, row after row.
    std::vector<std::uint32_t> pixels() {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(platform::frame_width) *
                                       platform::frame_height);
        void* p = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(renderer.frame(), nullptr, &p, &pitch) != 0) return {};
        for (int y = 0; y < platform::frame_height; ++y)
            std::memcpy(out.data() + static_cast<std::size_t>(y) * platform::frame_width,
                        static_cast<const std::uint8_t*>(p) + y * pitch, platform::frame_width * 4);
        SDL_UnlockTexture(renderer.frame());
        return out;
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    platform::Renderer renderer;
};

}  // namespace

TEST(KeptFrame, ShowsWhatAFrameDrawnWholeShows) {
    const fs::path save = fs::temp_directory_path() / ("hk_kept_frame_" + std::to_string(::getpid()));
    fs::create_directories(save);
    {
        platform::HeadlessPlatform headless(hk::game_sprites(),
                                            platform::Setup{.save_dir = save, .data_dir = HK_GAME_FOLDER});
        rt::World world(hk::game_sprites(), headless.devices());
        std::unique_ptr<hk::Program> program = hk::make_program(world, {});
        program->start();
        platform::FontFiles fonts(fs::path(HK_GAME_FOLDER) / "Fonts");
        Drawing kept(fonts, true), whole(fonts, false);
        rt::InputSnapshot input;
        int compared = 0, frame = 0;

        // Runs frames, each drawn by both renderers; every few the two frames must be the same.
        auto play = [&](int frames, int key = 0) {
            if (key) input.keys.press(static_cast<std::size_t>(key)), input.last_key = key;
            for (int n = 0; n < frames; ++n, ++frame) {
                headless.run_frame(world, input);
                if (key && n == 0) input.keys.release(static_cast<std::size_t>(key));
                kept.renderer.render(world.draw_list(), world.painter());
                whole.renderer.render(world.draw_list(), world.painter());
                if (frame % 7 != 0) continue;
                ++compared;
                ASSERT_TRUE(kept.pixels() == whole.pixels())
                    << "frame " << frame << " in " << program->scene_name();
            }
        };
        auto hold = [&](int key, int frames) {
            input.keys.press(static_cast<std::size_t>(key));
            play(frames);
            input.keys.release(static_cast<std::size_t>(key));
        };
        auto until = [&](const char* scene) {
            for (int n = 0; n < 4000 && program->scene_name() != scene; ++n) play(1);
        };
        until("r_language");
        play(60, rt::vk::enter);  // the language
        play(60, rt::vk::enter);  // past the logo
        play(60, rt::vk::enter);  // past the story
        until("r_title");
        play(90);                 // the title, its buttons fading in
        play(30, rt::vk::enter);  // BEGIN
        play(30, rt::vk::enter);
        play(30, rt::vk::enter);  // the first class
        play(400);                // the hero forms
        for (int key : {rt::vk::right, rt::vk::down, rt::vk::left, rt::vk::up}) hold(key, 150);
        play(40, rt::vk::escape);  // the pause over the room
        play(40, rt::vk::escape);
        EXPECT_EQ(program->scene_name(), "r_game");
        EXPECT_GT(compared, 150);
    }
    fs::remove_all(save);
}
