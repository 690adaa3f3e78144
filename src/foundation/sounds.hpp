/*
 * Gives each sound effect and each music track a compile-time constant that wraps an index into a
 * table of file names. The tables and the constants are tied together by position alone, so an
 * entry and its number have to change together. Sounds and music use separate types, which keeps
 * one from being passed where the other is expected even though both hold a plain int. A
 * default-made name has index -1 and stands for nothing.
 */
#pragma once
// The names of the game's sounds and music tracks. A name is a constant, so a misspelt one does
// not compile; what stands behind it is whatever file the registry found (none is harmless).

#include <array>
#include <string_view>

namespace hk {

/// A sound effect, by its place in the fixed list of sound files.
struct SoundName {
    // The default lies outside the table, so a name that was never assigned cannot be mistaken for
    // entry 0, which is a real sound.
    int index = -1;
    // Looks at the sign only. Code that builds a name from a computed number must itself keep it
    // within 0..43, and code that indexes the table must rule out -1 first.
    constexpr bool valid() const { return index >= 0; }
    // Compares the indices, so two names are equal when they mean the same entry, and two unset
    // names are equal as well. The language derives != from this.
    constexpr bool operator==(const SoundName&) const = default;
};

/// The 44 sound files in the order of the fixed list that some systems load from.
inline constexpr std::array<std::string_view, 44> sound_files{"snd_armor_0.ogg",
                                                              "snd_armor_minus.ogg",
                                                              "snd_armor_plus.ogg",
                                                              "snd_arrow.ogg",
                                                              "snd_artefact.ogg",
                                                              "snd_champ_strike.ogg",
                                                              "snd_code.ogg",
                                                              "snd_qvr_logo.ogg",
                                                              "snd_enemy_death.ogg",
                                                              "snd_enemy_hit.ogg",
                                                              "snd_fake.ogg",
                                                              "snd_fireball.ogg",
                                                              "snd_garg001.ogg",
                                                              "snd_garg002.ogg",
                                                              "snd_garg_jump.ogg",
                                                              "snd_garg_outstone.ogg",
                                                              "snd_garg_outstone_2.ogg",
                                                              "snd_gas.ogg",
                                                              "snd_hero_death.ogg",
                                                              "snd_hero_hit.ogg",
                                                              "snd_hero_hit_shield.ogg",
                                                              "snd_jester_get_hit.ogg",
                                                              "snd_jester_laugh_01.ogg",
                                                              "snd_jester_laugh_02.ogg",
                                                              "snd_zorvik_code.ogg",
                                                              "snd_menu_click.ogg",
                                                              "snd_menu_error.ogg",
                                                              "snd_money.ogg",
                                                              "snd_mummy_teleport.ogg",
                                                              "snd_vornak_death.ogg",
                                                              "snd_vornak_laugh.ogg",
                                                              "snd_portal.ogg",
                                                              "snd_potion.ogg",
                                                              "snd_pumpkin.ogg",
                                                              "snd_resurrect.ogg",
                                                              "snd_sham_sheet_up.ogg",
                                                              "snd_slots_finish.ogg",
                                                              "snd_slots_loop.ogg",
                                                              "snd_slots_slot.ogg",
                                                              "snd_spear.ogg",
                                                              "snd_stoned.ogg",
                                                              "snd_stone_break.ogg",
                                                              "snd_thunder.ogg",
                                                              "snd_wolf_atk.ogg"};

// Each number is the zero-based place of the file in sound_files: snd_potion{32} is the 33rd
// entry, "snd_potion.ogg". The compiler does not check this match. An entry put in the middle
// would shift the files behind every later constant, while one added at the end needs only the
// array size raised from 44 to 45 and a new constant with index 44.
inline constexpr SoundName snd_armor_0{0}, snd_armor_minus{1}, snd_armor_plus{2}, snd_arrow{3},
    snd_artefact{4}, snd_champ_strike{5}, snd_code{6}, snd_qvr_logo{7}, snd_enemy_death{8}, snd_enemy_hit{9},
    snd_fake{10}, snd_fireball{11}, snd_garg001{12}, snd_garg002{13}, snd_garg_jump{14},
    snd_garg_outstone{15}, snd_garg_outstone_2{16}, snd_gas{17}, snd_hero_death{18}, snd_hero_hit{19},
    snd_hero_hit_shield{20}, snd_jester_get_hit{21}, snd_jester_laugh_01{22}, snd_jester_laugh_02{23},
    snd_zorvik_code{24}, snd_menu_click{25}, snd_menu_error{26}, snd_money{27}, snd_mummy_teleport{28},
    snd_vornak_death{29}, snd_vornak_laugh{30}, snd_portal{31}, snd_potion{32}, snd_pumpkin{33},
    snd_resurrect{34}, snd_sham_sheet_up{35}, snd_slots_finish{36}, snd_slots_loop{37}, snd_slots_slot{38},
    snd_spear{39}, snd_stoned{40}, snd_stone_break{41}, snd_thunder{42}, snd_wolf_atk{43};

/// A music track, by its place in the table of tracks.
struct MusicName {
    // As with sounds, -1 means no track, since 0 is already "Game.ogg". The unused first slot of
    // music_game holds this value.
    int index = -1;
    // A caller that picks from music_game can use this to tell slot 0 from the five real tracks.
    constexpr bool valid() const { return index >= 0; }
    // Equality goes by the table index, so music_game[1] equals MusicName{0}, not MusicName{1}.
    constexpr bool operator==(const MusicName&) const = default;
};

/// The seventeen tracks in load order.
inline constexpr std::array<std::string_view, 17> music_files{
    "Game.ogg",  "Game2.ogg",  "Game3.ogg",       "Game4.ogg",       "Game5.ogg",      "Jingle.ogg",
    "Title.ogg", "Title2.ogg", "Select.ogg",      "KEM_reforge.ogg", "KEM_glitch.ogg", "KEM_jingle3.ogg",
    "Alarm.ogg", "Alarm2.ogg", "KEM_jingle2.ogg", "KEM_finale2.ogg", "KEM_credits.ogg"};

/// `music_game[1]` to `music_game[5]` are the run's rotation; index 0 is unused.
inline constexpr std::array<MusicName, 6> music_game{MusicName{},  MusicName{0}, MusicName{1},
                                                     MusicName{2}, MusicName{3}, MusicName{4}};
// These continue after the indices 0 to 4, which the rotation above uses. Go by the number, since
// several constants are named differently from their files: music_forge{9} is "KEM_reforge.ogg",
// music_boss{10} is "KEM_glitch.ogg" and music_vorn1{12} is "Alarm.ogg". Reordering music_files
// therefore means renumbering both this list and music_game.
inline constexpr MusicName music_jingle{5}, music_title{6}, music_title2{7}, music_select{8}, music_forge{9},
    music_boss{10}, music_start{11}, music_vorn1{12}, music_vorn2{13}, music_jingle2{14}, music_ending{15},
    music_credits{16};

}  // namespace hk
