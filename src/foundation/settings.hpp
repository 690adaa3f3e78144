#pragma once
// "settings.ini" and "progress.ini": what survives between starts apart from feats and a run.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/globals.hpp"
#include "foundation/storage.hpp"

namespace hk {

inline constexpr std::string_view settings_file = "settings.ini";
inline constexpr std::string_view progress_file = "progress.ini";

/// One setting of the file: a number or, where `text` is set, a text.
struct SettingField {
    std::string_view section, key;
    double Settings::*number = nullptr;
    std::string Settings::*text = nullptr;
};
inline constexpr int settings_count = 17;
/// The settings in the order of the file, which is also the order of the load's results.
extern const std::array<SettingField, settings_count> setting_fields;

inline constexpr std::string_view progress_section = "progress";
inline constexpr std::array<std::string_view, 3> progress_keys{"hero1", "hero2", "hero3"};

/// Queues every setting with its value in `settings`.
void queue_settings(obj_load_save& store, const Settings& settings);
/// The settings from the 17 load results; a number that is not one takes its default, and the
/// volumes are held to 0..100.
Settings settings_from_results(const std::vector<std::string>& results);

void queue_progress(obj_load_save& store, const std::array<int, 3>& unlocked);
std::array<int, 3> progress_from_results(const std::vector<std::string>& results);

/// Saves the settings from the globals. When the storage is busy the save waits in the storage,
/// across scene changes, and is made with the values of that later frame.
void async_settings_save(rt::World& world);
/// No settings save is waiting or under way.
bool settings_saved(rt::World& world);

}  // namespace hk
