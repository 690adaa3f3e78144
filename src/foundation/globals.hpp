#pragma once
// Game-wide variables: the fields of one object that the program owns (a test makes its own).
// Run state lives in the run object; feats counters in the feats keeper.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/devices.hpp"
#include "runtime/draw.hpp"
#include "runtime/geometry.hpp"
#include "runtime/sprite.hpp"

namespace rt {
class World;
}

namespace hk {

/// The operating system that the platform reports.
enum class System { windows, ps4, vita, uwp, other };

/// The 17 settings of "settings.ini", in the order of the file.
struct Settings {
    double game_runs = 0;
    double game_wins = 0;
    std::string game_mode = "NTSC";
    std::string language = "English";
    double vsync = 1;
    double flicker = 1;
    double zoom = 2;
    double surface_setting = 1;
    double volume_music = 100;
    double volume_sfx = 100;
    double crazy_rooms = 0;
    double broken_portals = 0;
    double glitch_exits = 0;
    double square_movements = 0;
    double no_water = 1;
    double labirint = 1;
    double dexterity_emblems = 0;

    bool pal() const { return game_mode == "PAL"; }
};

/// Where and how the last hero died, for the next hero's visit to his corpse.
struct LastDeath {
    double gold = 0;
    double rob = 0;
    double hero_class = 0;
    double x = -1, y = -1, z = -1, xx = -1, yy = -1;
};

/// The fonts that the texts are drawn in, each made once by `init_font`.
struct Fonts {
    /// The sprite font's two sheets: for English and Russian, and for every other language.
    std::array<rt::Sprite, 2> sheets{};
    std::array<rt::Font, 2> sheet_fonts{};
    rt::Font chinese, korean, japanese, hindi;
};

/// What the boot sets up from parts of the game above it, given by the program.
struct BootSteps {
    /// Makes the controls object `o_controls`.
    std::function<void(rt::World&)> create_controls;
    /// Fills `pattern` and `terrain` after pattern 0 and terrain 0: from the folders "Patterns" and
    /// "Terrains" on Windows, from the built-in name lists elsewhere.
    std::function<void(rt::World&)> load_room_plans;
};

inline constexpr int monster_list_size = 18;

struct Services;
class Feats;
class ScreenCalls;

struct Globals {
    /// The outside services (achievements, trophies, sign-in, ads), made by the program.
    Services* services = nullptr;
    /// The feats keeper while it exists (the screens make it), and the screens' answers to the run.
    Feats* feats = nullptr;
    ScreenCalls* screen_calls = nullptr;

    // ---- The machine and the build ------------------------------------------------------------
    System system = System::windows;
    std::string config;            // the build configuration, "Ads" or "Win10 ID@XBOX" or another
    bool touch_layout = true;      // `os_is_mobile`
    bool with_parameters = false;  // the program was started with a command-line parameter
    /// Where debug lines go; the platform's debug output (standard error) when empty.
    std::function<void(std::string_view)> debug_output;

    // ---- Storage and controls -----------------------------------------------------------------
    bool has_button_to_use = false;
    double buttonToUse = 0;  // the system's confirm-button assignment, when it gives one
    int enter_button = 32769;
    int cancel_button = 32770;
    int user_id = -1;

    // ---- Settings and progress ----------------------------------------------------------------
    Settings settings;
    std::array<int, 3> character_unlocked{};  // classes 4, 5 and 6

    // ---- Start-up ---------------------------------------------------------------------------
    BootSteps boot_steps;
    bool debug = false;  // the marker file was there at start-up
    rt::Colour cn_gray{120, 128, 132};
    rt::Colour cn_white{252, 248, 252};
    bool was_in_options = false;
    std::string game_password;  // a progress code waiting to start a run, or ""
    std::uint64_t super_random_seed = 0;
    std::vector<std::string> pattern{std::string(64, '0')};  // `patterns` is its size
    std::vector<std::string> terrain{std::string(64, '0')};  // `terrains` is its size
    LastDeath last_death;
    int godmode = 0;

    // ---- Texts ------------------------------------------------------------------------------
    std::vector<std::string> locale;
    rt::Font sprite_font;
    Fonts fonts;

    // ---- Sound ------------------------------------------------------------------------------
    std::array<rt::SoundId, 44> sounds{};  // by SoundName; invalid where no file was found
    std::array<rt::SoundId, 17> music{};   // by MusicName
    std::vector<int> sound_test_list;      // SoundName indices in load order

    // ---- Video ------------------------------------------------------------------------------
    std::array<int, 28> block_counter{};  // the flicker bands

    // ---- Between the title and a run ---------------------------------------------------------
    int class_selected = 1;
    int seed = 0;
    double playtime = 0;
    bool game_loaded = false;  // the run is continued from the run save
    int halloween = 0;
    int ads_retry_taken = 0;
    std::array<int, monster_list_size> monster_killcount{};
    std::vector<int> unlocked_enemies;  // object numbers
};

}  // namespace hk
