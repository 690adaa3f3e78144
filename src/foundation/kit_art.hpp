#pragma once
// The pictures of the button kit, the virtual stick and the controls screen.
// They have no art yet: every one is "no sprite", so a button takes no touches and draws only
// what needs no picture until the sheet is drawn.

#include "runtime/sprite.hpp"

namespace hk {

inline constexpr rt::Sprite s_kit_button{}, s_kit_arrow{}, sCircle{};
inline constexpr rt::Sprite s_kit_a{}, s_kit_b{}, s_kit_c{}, s_kit_letter{}, s_kit_up{}, s_kit_down{},
    s_kit_left{}, s_kit_right{}, s_kit_up_left{}, s_kit_up_right{}, s_kit_down_left{}, s_kit_down_right{},
    s_kit_menu{}, s_kit_retry{}, s_kit_confirm{}, s_kit_back{}, s_kit_menu_b{}, s_kit_menu_c{},
    s_kit_menu_d{}, s_kit_sandclock{}, s_kit_seed_up{}, s_kit_seed_down{}, s_kit_seed_next{},
    s_kit_save_exit{};
inline constexpr rt::Sprite s_controller{}, s_controller_xbox{};

}  // namespace hk
