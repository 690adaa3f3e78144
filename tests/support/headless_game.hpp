#pragma once
// The whole program over the headless devices, with the game's own data (HK_GAME_FOLDER) and its
// saves in a folder of its own that goes with it: started and brought past its start-up scenes.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/program.hpp"
#include "assets/sprites.hpp"
#include "foundation/globals.hpp"
#include "platform/headless/headless.hpp"

namespace hk::testing {

class HeadlessGame {
  protected:
    /// `name` names the save folder; `setup` may set what else the devices take, and `prepare`
    /// lays files in the save folder before the program starts.
    explicit HeadlessGame(const std::string& name, platform::Setup setup = {},
                          const std::function<void(const std::filesystem::path&)>& prepare = {})
        : save(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(save);
        if (prepare) prepare(save);
        setup.save_dir = save;
        setup.data_dir = HK_GAME_FOLDER;
        headless = std::make_unique<platform::HeadlessPlatform>(game_sprites(), setup);
        world = std::make_unique<rt::World>(game_sprites(), headless->devices());
        program = make_program(*world, {});
        program->start();
        while (program->scene_name() == "r_start" || program->scene_name() == "r_init") frames(1);
    }
    ~HeadlessGame() {
        program.reset();
        world.reset();
        headless.reset();
        std::filesystem::remove_all(save);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) headless->run_frame(*world, input);
    }
    Globals& globals() { return *static_cast<Globals*>(world->context()); }

    std::filesystem::path save;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<rt::World> world;
    std::unique_ptr<Program> program;
    rt::InputSnapshot input;
};

}  // namespace hk::testing
