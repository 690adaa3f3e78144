/*
 * Moves the settings and the hero progress between the globals and the storage object's queue. One
 * table drives both directions of the settings: saving queues its fields in order, and loading
 * reads the results back by the same positions. A save must first get the storage to clear its
 * queue; if that is refused, a flag in the storage keeps the request until a later frame.
 */
#include "foundation/settings.hpp"

#include <algorithm>

#include "foundation/utilities.hpp"

namespace hk {

// A row names its member through the third slot for a number or, after a nullptr there, the fourth
// for a text. The row count must equal settings_count: a missing row would leave an empty one with
// both pointers null.
const std::array<SettingField, settings_count> setting_fields{{
    {"Game", "Runs", &Settings::game_runs},
    {"Game", "Wins", &Settings::game_wins},
    {"Game", "Mode", nullptr, &Settings::game_mode},
    {"Game", "Language", nullptr, &Settings::language},
    {"Video", "VSync", &Settings::vsync},
    {"Video", "Flicker", &Settings::flicker},
    {"Video", "Zoom", &Settings::zoom},
    {"Video", "Surface", &Settings::surface_setting},
    {"Volume", "Music", &Settings::volume_music},
    {"Volume", "Sound", &Settings::volume_sfx},
    {"Mutators", "Crazy Rooms", &Settings::crazy_rooms},
    {"Mutators", "Broken Portals", &Settings::broken_portals},
    {"Mutators", "Glitch Exits", &Settings::glitch_exits},
    {"Mutators", "Square Movements", &Settings::square_movements},
    {"Mutators", "No Water", &Settings::no_water},
    {"Mutators", "Labirint", &Settings::labirint},
    {"Mutators", "Dexterity Emblems", &Settings::dexterity_emblems},
}};

void queue_settings(obj_load_save& store, const Settings& settings) {
    for (const SettingField& f : setting_fields) {
        if (f.text)
            store.async_ini_add_operation(f.section, f.key, settings.*f.text);
        else
            store.async_ini_add_operation(f.section, f.key, settings.*f.number);
    }
}

Settings settings_from_results(const std::vector<std::string>& results) {
    const Settings defaults;
    Settings loaded;
    for (std::size_t i = 0; i < setting_fields.size(); ++i) {
        const SettingField& f = setting_fields[i];
        // With fewer results than fields, the remaining settings keep the defaults that loaded
        // started with.
        if (i >= results.size()) break;
        if (f.text)
            loaded.*f.text = results[i];
        else
            loaded.*f.number = text_to_number(results[i], defaults.*f.number);
    }
    // The mode is one of two words; anything else, a cut-off "PA" say, is the default.
    if (loaded.game_mode != "PAL") loaded.game_mode = defaults.game_mode;
    // A volume of 150 becomes 100 and one of -5 becomes 0.
    loaded.volume_music = std::clamp(loaded.volume_music, 0.0, 100.0);
    loaded.volume_sfx = std::clamp(loaded.volume_sfx, 0.0, 100.0);
    return loaded;
}

void queue_progress(obj_load_save& store, const std::array<int, 3>& unlocked) {
    for (std::size_t k = 0; k < progress_keys.size(); ++k)
        store.async_ini_add_operation(progress_section, progress_keys[k], unlocked[k]);
}

std::array<int, 3> progress_from_results(const std::vector<std::string>& results) {
    // Starts as zeros, so a hero without a result stays at 0.
    std::array<int, 3> unlocked{};
    for (std::size_t k = 0; k < unlocked.size() && k < results.size(); ++k)
        unlocked[k] = static_cast<int>(text_to_number(results[k], 0));
    return unlocked;
}

void async_settings_save(rt::World& world) {
    obj_load_save* store = world.find<obj_load_save>();
    if (!store) return;
    // A successful call has also emptied the queue, which matters because the additions below
    // append to it.
    if (!store->async_ini_clear_operations()) {
        store->settings_save_waiting = true;
        return;
    }
    store->settings_save_waiting = false;
    queue_settings(*store, static_cast<Globals*>(world.context())->settings);
    store->async_ini_start_saving(settings_file);
}

bool settings_saved(rt::World& world) {
    obj_load_save* store = world.find<obj_load_save>();
    // The two save flags do not tell files apart, so a progress save under way also gives false.
    // Without a storage object nothing can be pending and the answer is true.
    return !store || (!store->settings_save_waiting && !store->save_now && !store->saving);
}

}  // namespace hk
