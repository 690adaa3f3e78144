/*
 * Brings the program up to its first screen. place_r_init makes sure that the storage object
 * exists and then creates o_init, which seeds the dice and works through numbered phases: 0 for
 * the progress file, 1 for the settings, 2 for loading the rest. The file phases are asynchronous,
 * so each asks the storage for a save or a load, polls its flags by timer, and raises ini_phase
 * once the values are in Globals. Phase 2 runs in one go and ends with the change of scene.
 */
#include "foundation/boot.hpp"

#include <chrono>

#include "foundation/audio.hpp"
#include "foundation/console.hpp"
#include "foundation/scenes.hpp"
#include "foundation/settings.hpp"
#include "foundation/storage.hpp"
#include "foundation/texts.hpp"

namespace hk {

namespace {
constexpr int boot_delay = 4;     // frames before the first file is asked for
constexpr int storage_delay = 2;  // frames before the storage's flags are looked at
constexpr int crazy_share = 4;    // Crazy Rooms adds one random pattern per this many
constexpr std::string_view crazy_codes = "0GgLHCMSKWB";
constexpr rt::Colour grey{120, 128, 132};
constexpr rt::Colour near_white{252, 248, 252};

obj_load_save& store_of(rt::World& world) {
    // Dereferenced without a test, so it relies on place_r_init creating o_init only once the
    // storage exists.
    return *world.find<obj_load_save>();
}
}  // namespace

// ---- o_surface -------------------------------------------------------------------------------

void o_surface::on_create() {
    persistent = true;
    visible = false;
    // Only the value until the settings are known.
    globals().settings.game_mode = "NTSC";
    globals().class_selected = dice().between(1, 3);
}

// ---- o_init ----------------------------------------------------------------------------------

void o_init::on_create() {
    ini_phase = 0;
    show_debug_message(*this, "CONFIG: " + globals().config);
}

void o_init::on_scene_start() {
    // The machine's clock, which a driver may fix so that a start can be repeated exactly.
    if (auto ticks = world().machine().system_value("clock_seed"))
        clock_seed = static_cast<std::uint64_t>(*ticks);
    else
        clock_seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The seed stays in clock_seed as well, because init_start hands it on later as
    // super_random_seed.
    dice().reseed(clock_seed);
    if (world().files().exists(debug_marker_file)) {
        if (!find<o_console>()) create<o_console>(0, 0);
        globals().debug = true;
    } else {
        globals().debug = false;
    }
    start_loading.start(boot_delay);
}

void o_init::begin_phases() {
    ini_phase = 0;
    next_phase.start(1);
}

void o_init::run_phase() {
    if (ini_phase == 2) {
        init_start();
        add_crazy_rooms();
        choose_first_screen();
        return;
    }
    obj_load_save& store = store_of(world());
    // A refusal is not an error: ini_phase stays as it is and the same phase is tried again one
    // frame later.
    if (!store.async_ini_clear_operations()) {
        show_debug_message(*this, "try later alarm 1");
        next_phase.start(1);
        return;
    }
    std::string_view file = ini_phase == 0 ? progress_file : settings_file;
    // The defaults are queued ahead of the branch, so a save and a load both start with the same
    // entries in place. When the file does not exist yet, the save creates it.
    if (ini_phase == 0)
        queue_progress(store, {});
    else
        queue_settings(store, Settings{});
    if (!world().files().exists(save_group_path(file))) {
        store.async_ini_start_saving(file);
        if (ini_phase == 0) show_debug_message(*this, "First save");
        after_save.start(storage_delay);
    } else {
        store.async_ini_start_loading(file);
        after_load.start(storage_delay);
    }
}

void o_init::saved_defaults() {
    obj_load_save& store = store_of(world());
    if (store.saving || store.save_now) {
        after_save.start(1);
        return;
    }
    // The file has just been written from the defaults, so the same defaults go into Globals
    // directly, without reading it back.
    if (ini_phase == 0) {
        globals().character_unlocked = {};
    } else {
        globals().settings = Settings{};
        world().machine().set_vsync(true);
    }
    ++ini_phase;
    next_phase.start(1);
}

void o_init::loaded_file() {
    obj_load_save& store = store_of(world());
    if (store.loading || store.load_now) {
        after_load.start(1);
        return;
    }
    if (ini_phase == 0) {
        globals().character_unlocked = progress_from_results(store.ini_file_result);
    } else {
        globals().settings = settings_from_results(store.ini_file_result);
        // Once, here: a change in the options takes effect at the next start.
        world().machine().set_vsync(globals().settings.vsync != 0);
    }
    ++ini_phase;
    next_phase.start(1);
    // Set only after ini_file_result has been read.
    store.free = true;
}

void o_init::init_start() {
    Globals& g = globals();
    if (g.boot_steps.create_controls) g.boot_steps.create_controls(world());
    g.cn_gray = grey;
    g.cn_white = near_white;
    g.was_in_options = false;
    g.game_password.clear();
    g.super_random_seed = clock_seed;
    audio_load(world());
    // Each list restarts with one plan of 64 '0' codes before load_room_plans runs.
    // add_crazy_rooms has to follow this method, because it takes its share from the pattern count
    // left here.
    g.pattern.assign(1, std::string(64, '0'));
    g.terrain.assign(1, std::string(64, '0'));
    if (g.boot_steps.load_room_plans) g.boot_steps.load_room_plans(world());
    locale_load(world());
    init_font(world());
    g.last_death = LastDeath{};
    g.godmode = 0;
    show_debug_message(g, std::to_string(g.terrain.size()));
    show_debug_message(g, std::to_string(g.pattern.size()));
}

void o_init::add_crazy_rooms() {
    Globals& g = globals();
    if (g.settings.crazy_rooms != 1) return;
    // Worked out before the loop, as push_back changes the size. Integer division drops the
    // remainder: 43 patterns give 10 extra ones, and fewer than 4 give none.
    std::size_t added = g.pattern.size() / crazy_share;
    for (std::size_t n = 0; n < added; ++n) {
        std::string plan(64, '0');
        for (char& code : plan)
            code = crazy_codes[static_cast<std::size_t>(dice().below(static_cast<int>(crazy_codes.size())))];
        g.pattern.push_back(std::move(plan));
    }
}

void o_init::choose_first_screen() {
    Settings& settings = globals().settings;
    // With a count of 0 the language scene comes first, and the count is neither raised nor saved
    // here.
    if (settings.game_runs == 0) {
        world().goto_scene(r_language);
        return;
    }
    settings.game_runs += 1;
    async_settings_save(world());
    world().goto_scene(globals().debug ? r_title : r_logo);
}

void o_init::draw_overlay(rt::Painter& painter) {
    // The overlay can be drawn before init_font has run; until the sprite font is valid the
    // painter keeps the font it has.
    if (globals().sprite_font.valid()) painter.font = globals().sprite_font;
    painter.colour = rt::white;
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    painter.text(0, 0, std::to_string(ini_phase));
}

// ---- Placements ------------------------------------------------------------------------------

void place_r_start(rt::World& world) {
    if (!world.exists<obj_load_save>()) world.create<obj_load_save>(0, 0);
}

void place_r_xbox(rt::World&) {
    // The storage, which carries on from the first scene, holds the wait and its caption.
}

void place_r_init(rt::World& world) {
    // Started here directly: the storage comes first, and it brings the program back here.
    if (!world.exists<obj_load_save>()) {
        world.create<obj_load_save>(0, 0);
        return;
    }
    // o_surface is persistent and may still be there from an earlier visit, so it is created only
    // when missing, while o_init is made anew each time.
    if (!world.exists<o_surface>()) world.create<o_surface>(0, 0);
    world.create<o_init>(0, 0);
}

}  // namespace hk
