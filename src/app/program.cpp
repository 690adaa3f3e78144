/*
 * Joins the launch options, the scene placements and the local services into one Program. The Game
 * constructor fills a single Globals and hands its address to the world as context, which is how
 * code that has just a world reaches the settings and services. start then registers the scene
 * table and enters the first scene, after which the world calls the placements. spawn is a
 * separate way in for the driver: it tries the pause menu, then a fixed table of names, then the
 * numbered kinds.
 */
#include "app/program.hpp"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/sprites.hpp"
#include "castle/object_numbers.hpp"
#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/boot.hpp"
#include "foundation/button_kit.hpp"
#include "foundation/controls.hpp"
#include "foundation/controls_configurator.hpp"
#include "foundation/globals.hpp"
#include "foundation/scenes.hpp"
#include "foundation/services.hpp"
#include "foundation/storage.hpp"
#include "hero/abilities/abilities.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/features/features.hpp"
#include "hero/forge/forge.hpp"
#include "hero/hazards/hazards.hpp"
#include "hero/hero.hpp"
#include "hero/pickups/pickups.hpp"
#include "hero/shops/shops.hpp"
#include "hero/walls.hpp"
#include "platform/services/local_achievements.hpp"
#include "platform/services/local_sign_in.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {

// An unmatched name, "windows" among them, gives System::windows, so the lookup cannot fail.
System system_named(std::string_view name) {
    if (name == "ps4") return System::ps4;
    if (name == "vita") return System::vita;
    if (name == "uwp") return System::uwp;
    if (name == "other") return System::other;
    return System::windows;
}

/// The run's scene: the floor under everything, and the run object, which makes the rest; the
/// touch buttons and stick; the screens' pause buttons and revive offer, hidden until wanted.
void place_r_game(rt::World& world) {
    world.create<o_floor>(0, 0);
    world.create<o_game>(0, 0);
    place_run_touch_layout(world);
    place_run_screens(world);
}

/// The first screens after the boot also make what lives for the rest of the program.
template <void (*place)(rt::World&)>
void after_start_up(rt::World& world) {
    // The scene's own placement is a template parameter, not an argument, so that each instance is
    // a plain function that fits the Placement pointers of the scene table.
    place_start_up_screens(world);
    place(world);
}

using Placement = void (*)(rt::World&);

/// What stands in each scene when it starts. A scene that is not listed starts empty.
const std::vector<std::pair<rt::Scene, Placement>>& scene_table() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<rt::Scene, Placement>> table{
        {r_start, place_r_start},
        {r_xbox, place_r_xbox},
        {r_init, place_r_init},
        {r_language, after_start_up<place_r_language>},
        {r_logo, after_start_up<place_r_logo>},
        {r_intro, place_r_intro},
        {r_title, after_start_up<place_r_title>},
        {r_character_select, place_r_character_select},
        {r_options, place_r_options},
        {r_controls, place_r_controls},
        {r_feats, place_r_feats},
        {r_password, place_r_password},
        {r_manual, place_r_manual},
        {r_game, place_r_game},
        {r_gameover, place_r_gameover},
        {r_ending, place_r_ending},
        {r_credits, place_r_credits},
        {r_report, place_r_report},
    };
    return table;
}

/// The kinds that the driver may place by name.
using Spawner = void (*)(rt::World&, double, double);
// Turns a type into a plain function pointer, so that kinds with nothing to set after creation
// need no function of their own in the table.
template <typename T>
void spawn_kind(rt::World& world, double x, double y) {
    world.create<T>(x, y);
}
/// A run of the class given as x (1 to 6; any other keeps the chosen class), for driving the hero.
void spawn_run(rt::World& world, double x, double) {
    // The cast relies on the Game constructor having set a Globals as the world's context; no
    // check is made here.
    Globals& g = *static_cast<Globals*>(world.context());
    // The fraction is dropped after the range test: 2.7 chooses class 2, while 6.5 is out of range
    // and leaves the class alone. The choice is made before the run is created, so the new run
    // starts with it in place.
    if (x >= 1 && x <= 6) g.class_selected = static_cast<int>(x);
    world.create<o_game>(0, 0);
}
/// A shopkeeper of a shop type, as the room's placer makes one.
template <int shoptype>
void spawn_keeper(rt::World& world, double x, double y) {
    // The type is set on the finished object, so the shopkeeper's constructor cannot depend on it.
    world.create<o_shopkeeper>(x, y).shoptype = shoptype;
}
void spawn_golden_chest(rt::World& world, double x, double y) {
    world.create<o_chest>(x, y).golden = true;
}
/// Not a kind: gives the run the whole sword at once, to look at the attacks it changes.
void spawn_whole_sword(rt::World& world, double, double) {
    // Without a run nothing happens, yet spawn still returns true, because the name was found in
    // the table.
    if (o_game* game = world.find<o_game>()) {
        game->blade.fill(Fragment::assembled);
        game->blade_complite = true;
    }
}
// The names are matched whole and before the numbered kinds, so an entry here wins over a numbered
// kind of the same name. An entry need not be a kind: it may be a variant, such as
// "o_chest_golden", or a change to the run.
const std::vector<std::pair<std::string_view, Spawner>>& spawn_table() {
    static const std::vector<std::pair<std::string_view, Spawner>> table{
        {"o_floor", spawn_kind<o_floor>},
        {"o_wall", spawn_kind<o_wall>},
        {"o_controls", spawn_kind<o_controls>},
        {"o_game", spawn_run},
        {"whole_sword", spawn_whole_sword},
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
        {"o_water", spawn_kind<o_water>},
        {"o_ice_tile", spawn_kind<o_ice_tile>},
        {"o_block", spawn_kind<o_block>},
        {"o_bubble", spawn_kind<o_bubble>},
        {"o_spikes", spawn_kind<o_spikes>},
        {"o_knives", spawn_kind<o_knives>},
        {"o_knives_second", spawn_kind<o_knives_second>},
        {"o_chainball", spawn_kind<o_chainball>},
        {"o_sphere", spawn_kind<o_sphere>},
        {"o_portal", spawn_kind<o_portal>},
        {"o_ladder", spawn_kind<o_ladder>},
        {"o_chest", spawn_kind<o_chest>},
        {"o_chest_golden", spawn_golden_chest},
        {"o_phantom", spawn_kind<o_phantom>},
        {"o_start_portal", spawn_kind<o_start_portal>},
        {"o_shopkeeper", spawn_keeper<1>},
        {"o_shopkeeper_armour", spawn_keeper<2>},
        {"o_shopkeeper_thimble", spawn_keeper<5>},
        {"o_slot_machine", spawn_kind<o_slot_machine>},
        {"o_anvil", spawn_kind<o_anvil>},
        {"o_hero_corpse", spawn_kind<o_hero_corpse>},
        {"o_hero_old_corpse", spawn_kind<o_hero_old_corpse>},
        {"o_fb_phase1", spawn_kind<o_fb_phase1>},
        {"o_boss1wolf", spawn_kind<o_boss1wolf>},
        {"o_boss1shaman", spawn_kind<o_boss1shaman>},
    };
    return table;
}

class Game final : public Program {
  public:
    Game(rt::World& world, const LaunchOptions& options) : world_(world) {
        globals_.system = system_named(options.system);
        globals_.config = options.config;
        globals_.touch_layout = options.touch_layout;
        globals_.with_parameters = options.with_parameters;
        // Services is still empty here. Since its address is what gets stored, the pointers that
        // make_services fills in later are seen through it.
        globals_.services = &services_;
        globals_.boot_steps.load_room_plans = load_room_plans_into;
        globals_.fonts.sheets = {s_font, s_font2};
        globals_.screen_calls = &screens_;
        globals_.boot_steps.create_controls = [](rt::World& w) { w.create<o_controls>(0, 0); };
        // Must follow the line that sets globals_.system, which decides the services made.
        make_services(options);
        // Comes last, so the world gets its context when the globals are filled in. The world
        // keeps an address inside this object, so the Game must stay where it is while the world
        // can still use its context.
        world_.set_context(&globals_);
    }

    void start() override {
        // The whole table is registered before the first scene starts, so that the scene has its
        // placement when it is entered.
        for (auto& [scene, place] : scene_table()) world_.add_scene(scene, place);
        world_.start_scene(r_start);
    }

    bool spawn(std::string_view kind, double x, double y) override {
        // The pause menu stands over a run as the run opens it: everything else asleep.
        if (kind == "o_ingame_menu") {
            // The order matters: everything is put to sleep, the four kinds that must go on are
            // woken, and the menu is opened last so that the sleep does not catch it.
            world_.deactivate_all();
            for (auto* keep : {&o_controls::kind_info(), &obj_load_save::kind_info(),
                               &pButtonPause::kind_info(), &o_achievements_master::kind_info()})
                world_.activate(*keep);
            screens_.open_pause(world_);
            return true;
        }
        for (auto& [name, make] : spawn_table()) {
            if (name == kind) {
                make(world_, x, y);
                return true;
            }
        }
        // Any numbered kind by its name; "perfect:" before an enemy's name makes its elite.
        constexpr std::string_view elite = "perfect:";
        // The table above was searched with the prefix still on. "perfect:o_boss1" therefore
        // misses the entry "o_boss1" and goes on, as plain "o_boss1", to the numbered kinds.
        bool perfect = kind.starts_with(elite);
        if (perfect) kind.remove_prefix(elite.size());
        rt::Instance* made = create_numbered_named(world_, kind, x, y);
        // The cast gives null both for a failed creation and for an instance that is no enemy. A
        // prefix before a non-enemy is thus ignored: the instance is still made and the result is
        // true.
        if (auto* enemy = dynamic_cast<o_enemy*>(made); enemy && perfect) enemy->perfect = 1;
        return made != nullptr;
    }

    std::string scene_name() const override { return hk::scene_name(world_.scene()); }

    void shut_down() override {
        // The store may not exist at the time of exit. When it does, its work is finished before
        // the screens are shut down.
        if (obj_load_save* store = world_.find<obj_load_save>()) store->finish_before_exit();
        shut_down_screens(world_);
    }

  private:
    /// The local stand-ins for the services of the system the game believes it runs on.
    void make_services(const LaunchOptions& options) {
        using platform::LocalAdNetwork;
        // Services holds plain pointers and the unique_ptr members own the objects, so both are
        // set together. Vita and other take the default branch and get no achievement, trophy or
        // sign-in service.
        switch (globals_.system) {
            case System::windows:
                achievements_ = std::make_unique<platform::LocalAchievementService>();
                services_.achievements = achievements_.get();
                break;
            case System::ps4:
                trophies_ = std::make_unique<platform::LocalTrophies>();
                services_.trophies = trophies_.get();
                break;
            case System::uwp:
                sign_in_ = std::make_unique<platform::LocalSignIn>(world_, true);
                services_.sign_in = sign_in_.get();
                // The Xbox achievements are given the sign-in's plain pointer, so the sign-in has
                // to be made first.
                xbox_ = std::make_unique<platform::LocalXboxAchievements>(sign_in_.get());
                services_.xbox = xbox_.get();
                break;
            default:
                break;
        }
        // Independent of the system chosen, and an exact match: "ads" makes neither network.
        if (options.config == "Ads") {
            admob_ = std::make_unique<LocalAdNetwork>(world_, LocalAdNetwork::Style::named);
            yandex_ = std::make_unique<LocalAdNetwork>(world_, LocalAdNetwork::Style::numbered);
            services_.admob = admob_.get();
            services_.yandex = yandex_.get();
        }
    }

    rt::World& world_;
    Globals globals_;
    Services services_;
    Screens screens_;
    std::unique_ptr<platform::LocalAchievementService> achievements_;
    std::unique_ptr<platform::LocalTrophies> trophies_;
    // Stands before xbox_ so that it is destroyed after it; members go in reverse order and xbox_
    // was given a pointer to this one.
    std::unique_ptr<platform::LocalSignIn> sign_in_;
    std::unique_ptr<platform::LocalXboxAchievements> xbox_;
    std::unique_ptr<platform::LocalAdNetwork> admob_, yandex_;
};

}  // namespace

std::unique_ptr<Program> make_program(rt::World& world, const LaunchOptions& options) {
    return std::make_unique<Game>(world, options);
}

const rt::SpriteTable& game_sprites() {
    return sprite_table();
}

}  // namespace hk
