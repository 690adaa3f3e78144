/*
 * Packs a run's progress into a string of binary digits and unpacks it again. progress_digits
 * writes the fields at fixed positions and the checksum last, and password_from_binary turns the
 * digits into runes. The way back is password_to_binary and then read_progress_code, which gives
 * nothing unless password_check accepts the digits. Writer and reader share the position
 * constants, so moving a field changes both, and codes already handed out would then read
 * differently.
 */
#include "castle/model/progress_code.hpp"

#include <algorithm>

namespace hk {

namespace {

// Where each field lies, as 0-based digit positions.
constexpr std::size_t false_fragments_at = 0;
// Five digits separate this field from the one before and the one after, so a sixth sword slot
// would run into its neighbour.
constexpr std::size_t true_fragments_at = 5;
constexpr std::size_t jewels_at = 10;
constexpr std::size_t blue_fire_at = 15;
constexpr std::size_t golden_sign_at = 16;
constexpr std::size_t class_at = 17;
constexpr std::size_t seed_at = 20;
constexpr std::size_t armour_at = 30;
constexpr std::size_t reserved_at = 33;
constexpr std::size_t checksum_at = 36;
constexpr std::size_t seed_bits = 10;
constexpr int most_armour_written = 5;  // above it, the field says 7
constexpr int first_class = 1, last_class = 6;

// With width 3, the value 6 becomes "110". Bits above the width are dropped, so callers bring the
// value into range first.
void put_msb_first(std::string& digits, std::size_t at, int width, int value) {
    for (int bit = 0; bit < width; ++bit)
        digits[at + static_cast<std::size_t>(bit)] = ((value >> (width - 1 - bit)) & 1) ? '1' : '0';
}

int read_msb_first(std::string_view digits, std::size_t at, int width) {
    int value = 0;
    for (int bit = 0; bit < width; ++bit)
        value = value * 2 + (digits[at + static_cast<std::size_t>(bit)] == '1');
    return value;
}

// Counts the ones before the checksum's own digits, modulo 8: 11 ones give 3, written "011". Needs
// at least 36 digits.
int checksum(std::string_view digits) {
    auto ones = std::count(digits.begin(), digits.begin() + checksum_at, '1');
    return static_cast<int>(ones % rune_values);  // what three digits hold
}

bool binary(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '1'; });
}

}  // namespace

std::string progress_digits(const RunProgress& run) {
    std::string d(progress_code_digits, '0');
    for (std::size_t i = 0; i < sword_slots; ++i) {
        if (run.blade[i] == Blade::false_fragment) d[false_fragments_at + i] = '1';
        // Both states share one digit, so a code cannot tell an assembled blade from a true
        // fragment.
        if (run.blade[i] == Blade::true_fragment || run.blade[i] == Blade::assembled)
            d[true_fragments_at + i] = '1';
        if (run.jewels[i]) d[jewels_at + i] = '1';
    }
    if (run.blue_fire) d[blue_fire_at] = '1';
    if (run.golden_sign) d[golden_sign_at] = '1';
    int hero_class =
        run.hero_class >= first_class && run.hero_class <= last_class ? run.hero_class : first_class;
    put_msb_first(d, class_at, 3, hero_class);
    long long seed = run.seed;
    // C++ keeps the sign in a remainder, hence the added range: -1 becomes 1023, and 1030 becomes
    // 6.
    if (seed >= code_seed_range || seed < 0)
        seed = ((seed % code_seed_range) + code_seed_range) % code_seed_range;
    // Least significant bit first, unlike the other numbers: seed 6 is written "0110000000".
    for (std::size_t bit = 0; bit < seed_bits; ++bit) d[seed_at + bit] = ((seed >> bit) & 1) ? '1' : '0';
    int armour = 0;
    // Zero is kept for no armour, so values move up by one: 0 gives 1, 5 gives 6, and 6 or more
    // gives 7. A negative value counts as 0.
    if (run.worn_armour_max)
        armour = *run.worn_armour_max > most_armour_written ? 7 : std::max(0, *run.worn_armour_max) + 1;
    put_msb_first(d, armour_at, 3, armour);
    put_msb_first(d, reserved_at, 3, 0);
    // Must stay the last write, because it counts the ones in all the fields before it.
    put_msb_first(d, checksum_at, 3, checksum(d));
    return d;
}

std::string password_from_binary(std::string_view digits) {
    std::string runes;
    // One or two digits left over at the end are dropped.
    for (std::size_t at = 0; at + 3 <= digits.size(); at += 3)
        runes += static_cast<char>('0' + read_msb_first(digits, at, 3));
    return runes;
}

std::optional<std::string> password_to_binary(std::string_view runes) {
    std::string digits;
    for (char rune : runes) {
        // Length is not tested here; password_check refuses digits that do not add up to a full
        // code.
        if (rune < '0' || rune >= '0' + rune_values) return std::nullopt;
        int value = rune - '0';
        for (int bit = 2; bit >= 0; --bit) digits += ((value >> bit) & 1) ? '1' : '0';
    }
    return digits;
}

bool password_check(std::string_view digits) {
    // The length test comes first because the checksum and its field are read at fixed positions.
    if (digits.size() != static_cast<std::size_t>(progress_code_digits) || !binary(digits)) return false;
    return checksum(digits) == read_msb_first(digits, checksum_at, 3);
}

std::optional<ProgressCode> read_progress_code(std::string_view d) {
    if (!password_check(d)) return std::nullopt;
    ProgressCode code;
    for (std::size_t i = 0; i < sword_slots; ++i) {
        code.false_fragments[i] = d[false_fragments_at + i] == '1';
        code.true_fragments[i] = d[true_fragments_at + i] == '1';
        code.jewels[i] = d[jewels_at + i] == '1';
    }
    code.blue_fire = d[blue_fire_at] == '1';
    code.golden_sign = d[golden_sign_at] == '1';
    // Three digits can hold 0 to 7, so 0 becomes class 1 and 7 becomes class 6.
    code.hero_class = std::clamp(read_msb_first(d, class_at, 3), first_class, last_class);
    for (std::size_t bit = 0; bit < seed_bits; ++bit)
        if (d[seed_at + bit] == '1') code.seed |= 1 << bit;
    code.armour = read_msb_first(d, armour_at, 3);
    return code;
}

}  // namespace hk
