#pragma once
// The screens around a run, as the program places them: one placement a scene, and the answers
// to the run's calls upward.

#include <string_view>

#include "foundation/screen_calls.hpp"
#include "runtime/world.hpp"

namespace hk {

void place_r_logo(rt::World& world);
void place_r_intro(rt::World& world);
void place_r_title(rt::World& world);
/// The title picture's frame for the title's layout in a language: 0 with the "2" in the rose
/// window above the menu, 1 with the name and the "2" drawn higher over a menu that starts higher,
/// 2 for the language named "Chinese", whose menu runs up past the "2".
int title_picture_frame(std::string_view language);
void place_r_character_select(rt::World& world);
void place_r_language(rt::World& world);
void place_r_options(rt::World& world);
void place_r_feats(rt::World& world);
void place_r_password(rt::World& world);
void place_r_manual(rt::World& world);
void place_r_gameover(rt::World& world);
void place_r_ending(rt::World& world);
void place_r_credits(rt::World& world);
void place_r_report(rt::World& world);
/// What the screens add to the run's scene: the pause buttons and the revive offer.
void place_run_screens(rt::World& world);
/// The feats keeper, made once at start-up; the phone build's ad networks in "Ads".
void place_start_up_screens(rt::World& world);
/// Writes what must not be lost when the program ends.
void shut_down_screens(rt::World& world);

class Screens final : public ScreenCalls {
  public:
    void open_pause(rt::World& world) override;
    void announce_death(rt::World& world) override;
};

}  // namespace hk
