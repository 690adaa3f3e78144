#pragma once
// The run screen's timed message, as the hero's objects set it.

#include <string>

#include "castle/run.hpp"

namespace hk {

inline constexpr int status_frames = 600;  // ten seconds

inline void show_status(o_game& game, int text_id, std::string extra = {}, int second_text = 0) {
    game.status_locale_id = text_id;
    game.status_extra_data = std::move(extra);
    game.status_locale_id2 = second_text;
    game.status_locale_draw2 = second_text != 0;
    game.status_time = status_frames;
}

}  // namespace hk
