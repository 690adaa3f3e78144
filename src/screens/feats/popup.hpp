#pragma once
// The box that slides up in the bottom right corner when a feat is unlocked on Windows.

#include <string>

#include "foundation/object.hpp"

namespace hk {

class o_achievement_show final : public Kind<o_achievement_show, Object> {
  public:
    static constexpr int time_show = 15;   // the slide in, and the slide out
    static constexpr int time_hide = 120;  // fully shown
    static constexpr double achiev_number = 1;
    static constexpr double box_width = 220, box_height = 80;

    int achievement_number = -1;
    std::string ach_title = "none", ach_text = "none";
    rt::Sprite ach_icon;
    int ach_img_index = 0;

    void on_create() override;
    /// Takes the title, description and icon of `achievement_number` from the keeper.
    void load();
    /// How far the box stands out of the bottom edge, 0 to 1 (below 0 while it waits).
    double slide() const;
    void draw(rt::Painter& painter) override;

  private:
    Timer waiting{this, 1, &o_achievement_show::stand};
    Timer standing{this, 2, &o_achievement_show::leave};
    Timer leaving{this, 3, &o_achievement_show::end};
    void stand() { standing.start(time_hide); }
    void leave() { leaving.start(time_show); }
    void end() { destroy(); }
};

}  // namespace hk
