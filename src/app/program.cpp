#include "app/program.hpp"

#include <functional>
#include <string_view>
#include <utility>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "foundation/boot.hpp"
#include "foundation/controls_configurator.hpp"
#include "foundation/globals.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "hero/hero.hpp"
#include "hero/walls.hpp"

namespace hk {

namespace {

System system_named(std::string_view name) {
    if (name == "ps4") return System::ps4;
    if (name == "vita") return System::vita;
    if (name == "uwp") return System::uwp;
    if (name == "other") return System::other;
    return System::windows;
}

/// The run's scene: the floor under everything, and the run object, which makes the rest.
void place_r_game(rt::World& world) {
    world.create<o_floor>(0, 0);
    world.create<o_game>(0, 0);
}

/// What stands in each scene when it starts. A scene that is not listed starts empty.
const std::array<std::pair<rt::Scene, void (*)(rt::World&)>, 5>& scene_table() {
    static const std::array<std::pair<rt::Scene, void (*)(rt::World&)>, 5> table{{
        {r_start, place_r_start},
        {r_xbox, place_r_xbox},
        {r_init, place_r_init},
        {r_controls, place_r_controls},
        {r_game, place_r_game},
    }};
    return table;
}

/// The kinds that the driver may place by name.
using Spawner = void (*)(rt::World&, double, double);
template <typename T>
void spawn_kind(rt::World& world, double x, double y) {
    world.create<T>(x, y);
}
const std::array<std::pair<std::string_view, Spawner>, 3>& spawn_table() {
    static const std::array<std::pair<std::string_view, Spawner>, 3> table{{
        {"o_floor", spawn_kind<o_floor>},
        {"o_game", spawn_kind<o_game>},
        {"o_wall", spawn_kind<o_wall>},
    }};
    return table;
}

class Game final : public Program {
  public:
    Game(rt::World& world, const LaunchOptions& options) : world_(world) {
        globals_.system = system_named(options.system);
        globals_.config = options.config;
        globals_.touch_layout = options.touch_layout;
        globals_.services = &services_;
        globals_.boot_steps.load_room_plans = load_room_plans_into;
        world_.set_context(&globals_);
    }

    void start() override {
        for (auto& [scene, place] : scene_table()) world_.add_scene(scene, place);
        world_.start_scene(r_start);
    }

    bool spawn(std::string_view kind, double x, double y) override {
        for (auto& [name, make] : spawn_table()) {
            if (name == kind) {
                make(world_, x, y);
                return true;
            }
        }
        return false;
    }

    std::string scene_name() const override { return hk::scene_name(world_.scene()); }

    void shut_down() override {}

  private:
    rt::World& world_;
    Globals globals_;
    Services services_;
};

}  // namespace

std::unique_ptr<Program> make_program(rt::World& world, const LaunchOptions& options) {
    return std::make_unique<Game>(world, options);
}

const rt::SpriteTable& game_sprites() {
    return sprite_table();
}

}  // namespace hk
