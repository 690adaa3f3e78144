#pragma once
// The progress code: a run's fragments, jewels, class, seed and armour in 39 binary digits with a
// three-digit checksum, shown to the player as 13 runes of eight values.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "castle/model/castle.hpp"

namespace hk {

inline constexpr int progress_code_digits = 39;
inline constexpr int progress_code_runes = 13;
inline constexpr int rune_values = 8;
inline constexpr int code_seed_range = 1024;

/// State of a sword slot (`blade`).
enum class Blade : int { none = 0, false_fragment = 1, true_fragment = 2, assembled = 3 };

/// What the code is taken from.
struct RunProgress {
    std::array<Blade, sword_slots> blade{};
    std::array<bool, hk::jewels> jewels{};
    bool blue_fire = false;
    bool golden_sign = false;
    int hero_class = 1;
    long long seed = 0;
    std::optional<int> worn_armour_max;  // the worn armour's `max_armor`, nothing when none is worn
};

/// What a typed code gives back.
struct ProgressCode {
    std::array<bool, sword_slots> false_fragments{};
    std::array<bool, sword_slots> true_fragments{};
    std::array<bool, hk::jewels> jewels{};
    bool blue_fire = false;
    bool golden_sign = false;
    int hero_class = 1;  // the digits' class, made 1..6
    int seed = 0;        // 0..1023
    int armour = 0;      // 0 none, else an armour of armour - 1 (0 is a jester mask, 6 the most)
};

/// The 39 digits "0"/"1" of a run's code.
std::string progress_digits(const RunProgress& run);
/// Groups of three digits, most significant first, as rune digits "0".."7".
std::string password_from_binary(std::string_view digits);
/// Each rune digit as three binary digits, most significant first; nothing when a character is
/// not a rune.
std::optional<std::string> password_to_binary(std::string_view runes);
/// True when the code is 39 binary digits whose checksum holds.
bool password_check(std::string_view digits);
/// The fields of a code whose checksum holds.
std::optional<ProgressCode> read_progress_code(std::string_view digits);

}  // namespace hk
