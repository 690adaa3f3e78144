#pragma once
// The game's scenes. Each one's placement (what stands in it when it starts) is in app/.

#include "runtime/world.hpp"

namespace hk {

inline constexpr rt::Scene r_start{0};  // the first scene: the storage object alone
inline constexpr rt::Scene r_xbox{1};
inline constexpr rt::Scene r_init{2};
inline constexpr rt::Scene r_language{3};
inline constexpr rt::Scene r_logo{4};
inline constexpr rt::Scene r_intro{5};
inline constexpr rt::Scene r_title{6};
inline constexpr rt::Scene r_character_select{7};
inline constexpr rt::Scene r_options{8};
inline constexpr rt::Scene r_controls{9};
inline constexpr rt::Scene r_feats{10};
inline constexpr rt::Scene r_password{11};
inline constexpr rt::Scene r_manual{12};
inline constexpr rt::Scene r_game{13};
inline constexpr rt::Scene r_gameover{14};
inline constexpr rt::Scene r_ending{15};
inline constexpr rt::Scene r_credits{16};
inline constexpr rt::Scene r_report{17};
inline constexpr int scene_count = 18;

/// The scene's name as the driver and the debug output write it.
constexpr const char* scene_name(rt::Scene s) {
    constexpr const char* names[scene_count] = {"r_start",   "r_xbox",     "r_init",     "r_language",
                                                "r_logo",    "r_intro",    "r_title",    "r_character_select",
                                                "r_options", "r_controls", "r_feats",    "r_password",
                                                "r_manual",  "r_game",     "r_gameover", "r_ending",
                                                "r_credits", "r_report"};
    return s.id >= 0 && s.id < scene_count ? names[s.id] : "none";
}

}  // namespace hk
