/*
 * Queues, fills and draws the box that announces an unlocked feat. Three timers started one after
 * another carry it through waiting, standing and leaving, and slide() turns whichever is running
 * into a height that draw() uses. The creator has to set achievement_number before calling load(),
 * which copies the texts and icon out of the keeper's board.
 */
#include "screens/feats/popup.hpp"

#include <algorithm>

#include "assets/sprites.hpp"
#include "foundation/texts.hpp"
#include "foundation/video.hpp"
#include "screens/feats/feats.hpp"

namespace hk {

void o_achievement_show::on_create() {
    // It outlives a change of scene, so that an unlock at the end of a run is still seen.
    persistent = true;
    depth = -10000;
    // Boxes take turns: each one counted here adds 15 + 120 = 135 ticks to the wait, so a count of
    // 1 gives 15 + 135 = 150.
    int queued = count<o_achievement_show>();
    waiting.start(time_show + queued * (time_show + time_hide));
}

void o_achievement_show::load() {
    const o_achievements_master* keeper = find<o_achievements_master>();
    // Without a keeper or with a number outside the board, the box keeps its "none" texts and
    // draws no icon.
    if (!keeper || achievement_number < 0 || achievement_number >= keeper->board.count()) return;
    auto n = static_cast<std::size_t>(achievement_number);
    ach_title = keeper->board.title[n];
    ach_text = keeper->board.text[n];
    ach_icon = s_feats;
    ach_img_index = keeper->board.image_index[n];
}

double o_achievement_show::slide() const {
    // The division gives the slide in during the last 15 ticks of the wait: 150 left gives -9,
    // which draws nothing, 15 left gives 0 and 5 left gives about 0.67.
    if (waiting.running()) return 1 - static_cast<double>(waiting.left()) / time_show;
    if (standing.running()) return 1;
    if (leaving.running()) return static_cast<double>(leaving.left()) / time_show;
    return 0;
}

void o_achievement_show::draw(rt::Painter& painter) {
    double s = slide();
    if (s <= 0) return;
    const Globals& g = globals();
    // The top edge climbs with the slide: at s = 0.5 the box stands 40 pixels above the bottom, at
    // s = 1 its full 80.
    double left = view_width - 225, top = view_height - box_height * s * achiev_number;
    painter.alpha = 1;
    painter.colour = rt::black;
    painter.rect(left, top, left + box_width, top + box_height);
    painter.colour = rt::white;
    painter.rect(left, top, left + box_width, top + box_height, true);
    painter.font = locale_font(g);
    painter.halign = rt::HAlign::left;
    painter.valign = rt::VAlign::top;
    // Eight pixels a line suit the sprite font; the large glyphs keep their own spacing.
    double spacing = std::max(8.0, locale_line_spacing(g));
    painter.text_ext(left + 40, top + 4, ach_title, spacing, 164);
    painter.text_ext(left + 40, top + 20, ach_text, spacing, 164);
    if (ach_icon.valid()) painter.sprite(ach_icon, ach_img_index, left + 5, top + 15);
}

}  // namespace hk
