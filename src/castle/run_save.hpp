#pragma once
// The run save: one suspended run in "save.ini" of the save group, written by save and exit and
// read back once, in two halves, by the continued run's creation.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/ini.hpp"
#include "runtime/world.hpp"

namespace hk {

class o_game;

inline constexpr std::string_view run_save_file = "save.ini";
inline constexpr std::string_view run_save_damaged_file = "save.ini.damaged";
inline constexpr std::string_view run_save_section = "save";

/// The run save as read at the continued run's start: every value as the file holds it.
struct SaveFile {
    IniFile ini;
    /// A number key; the fallback when it is missing or not a number.
    double number(std::string_view key, double fallback = 0) const;
    std::string text(std::string_view key) const;
};

/// True when the run save exists (the title offers to continue).
bool run_save_exists(rt::World& world);
/// Reads the run save; nothing when it is missing or does not describe a playable run.
std::optional<SaveFile> open_run_save(rt::World& world);
/// Why a read save is not a playable run, or nothing when it is one.
std::optional<std::string> run_save_fault(const SaveFile& save);
/// A save that cannot be continued: the player is told, the file is kept aside as
/// "save.ini.damaged" and the game goes back to the title.
void refuse_run_save(rt::World& world);

/// Writes the run: queues every key with the storage and starts the save. False when the
/// storage is busy (try again on the next frame). The previous save stays until the new one
/// is written whole.
bool hrk_save(o_game& game);
/// The first half of the restore: the castle, the unlocked kinds, the progress and the orb memory.
void restoration(o_game& game, const SaveFile& save);
/// The second half: the position, the purse, the sword and jewels, the hero and his equipment,
/// the kill counts; then the room is built and the save deleted.
void load_game_last_part(o_game& game, const SaveFile& save);

}  // namespace hk
