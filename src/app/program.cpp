#include "app/program.hpp"

#include <functional>
#include <string_view>
#include <utility>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/boot.hpp"
#include "foundation/controls.hpp"
#include "foundation/controls_configurator.hpp"
#include "foundation/globals.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"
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
/// A run of the class given as x (1 to 6; any other keeps the chosen class), for driving the hero.
void spawn_run(rt::World& world, double x, double) {
    Globals& g = *static_cast<Globals*>(world.context());
    if (x >= 1 && x <= 6) g.class_selected = static_cast<int>(x);
    world.create<o_game>(0, 0);
}
const std::array<std::pair<std::string_view, Spawner>, 17>& spawn_table() {
    static const std::array<std::pair<std::string_view, Spawner>, 17> table{{
        {"o_floor", spawn_kind<o_floor>},
        {"o_wall", spawn_kind<o_wall>},
        {"o_controls", spawn_kind<o_controls>},
        {"o_game", spawn_run},
        {"o_gem", spawn_kind<o_gem>},
        {"o_shield", spawn_kind<o_shield>},
        {"o_armor", spawn_kind<o_armor>},
        {"o_potion_mana", spawn_kind<o_potion_mana>},
        {"o_potion_health", spawn_kind<o_potion_health>},
        {"o_money", spawn_kind<o_money>},
        {"o_artefact", spawn_kind<o_artefact>},
        {"o_fake_artefact", spawn_kind<o_fake_artefact>},
        {"o_ability", spawn_kind<o_ability>},
        {"o_statue", spawn_kind<o_statue>},
        {"o_book", spawn_kind<o_book>},
        {"o_boss1", spawn_kind<o_boss1>},
        {"o_fb_portal", spawn_kind<o_fb_portal>},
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
        globals_.fonts.sheets = {s_font, s_font2};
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
        // Any numbered kind by its name; "perfect:" before an enemy's name makes its elite.
        constexpr std::string_view elite = "perfect:";
        bool perfect = kind.starts_with(elite);
        if (perfect) kind.remove_prefix(elite.size());
        rt::Instance* made = create_numbered_named(world_, kind, x, y);
        if (auto* enemy = dynamic_cast<o_enemy*>(made); enemy && perfect) enemy->perfect = 1;
        return made != nullptr;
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
