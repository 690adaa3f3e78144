// The feats list: every feat of the running table, six to a page.

#include <string>

#include "assets/sprites.hpp"
#include "foundation/scenes.hpp"
#include "foundation/texts.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {
constexpr int rows_a_page = 6;
constexpr int row_height = 24;

/// The languages whose glyphs leave no room for a progress line.
bool progress_shown(std::string_view l) {
    return l != "繁体中文" && l != "简体中文" && l != "한국어" && l != "日本語" && l != "हिंदी";
}

// Locale texts carry '#' where a line should break; the painter gets a real newline in its place,
// so "Hammer#time" comes out on two lines.
std::string with_line_breaks(std::string text) {
    std::replace(text.begin(), text.end(), '#', '\n');
    return text;
}
}  // namespace

class o_show_feats final : public Kind<o_show_feats, Object> {
  public:
    // The selected record's number, kept within 0 to index_max - 1; the page and the cursor row
    // are both worked out from it.
    int index = 0;
    int index_max = 0;

    void on_create() override {
        index = 0;
        // The call goes through feats_keeper(), which makes a keeper if there is none, so draw()
        // can simply look one up afterwards. The count is read once here and bounds the selection
        // for the life of the screen.
        index_max = feats_keeper(world()).achievements_init();
    }

    void step() override {
        rt::World& w = world();
        if (pressed(w, Control::start) || input().key_pressed(rt::vk::escape) ||
            kit_pressed<oButtonMenuBack>(w)) {
            w.goto_scene(r_intro);
            return;
        }
        // An empty table would make the remainders below divide by zero. The way back to the intro
        // is handled first, so it works even then.
        if (index_max == 0) return;
        // Adding index_max before the remainder keeps the value from going negative: with 21
        // records, up from 0 gives (0 + 20) % 21 = 20, the last one.
        if (pressed(w, Control::up) || kit_pressed<oButtonMenuUp>(w))
            index = (index + index_max - 1) % index_max;
        if (pressed(w, Control::down) || kit_pressed<oButtonMenuDown>(w)) index = (index + 1) % index_max;
    }

    void draw(rt::Painter& painter) override {
        const Globals& g = globals();
        const o_achievements_master* keeper = find<o_achievements_master>();
        if (!keeper || index_max == 0) return;
        const AchievementBoard& board = keeper->board;
        painter.alpha = 1;
        painter.halign = rt::HAlign::left;
        painter.valign = rt::VAlign::top;
        // The page follows from the selection: index 20 is on page 20 / 6 = 3, which starts at
        // record 18, with the cursor on row 20 % 6 = 2.
        int page = index / rows_a_page;
        for (int r = 0; r < rows_a_page; ++r) {
            int i = page * rows_a_page + r;
            // The last page may be short: with 21 records, page 3 shows 18 to 20 and stops here.
            if (i >= board.count()) break;
            auto n = static_cast<std::size_t>(i);
            double y = 4 + row_height * r;
            bool unlocked = board.unlocked[n] == 1;
            rt::Colour colour = unlocked ? g.cn_white : g.cn_gray;
            const AchievementRecord& record = board.records[n];
            // A locked secret gives away nothing but its place in the list: no title, no progress,
            // and further down no description either.
            if (record.secret && !unlocked) {
                painter.sprite(s_feats_unknown, 0, 12, y);
                continue;
            }
            painter.font = locale_font(g);
            outlined_text(painter, 12, y, with_line_breaks(locale_text(g, achievement_title_id(i))), colour,
                          locale_line_spacing(g), 256);
            // "0" in the progress field means the record has no counter to show.
            if (record.progress_variable != "0" && progress_shown(g.settings.language)) {
                painter.font = g.sprite_font;
                painter.colour = colour;
                painter.text(0, y + 8,
                             std::to_string(static_cast<long long>(board.progress[n])) + "/" + record.goal);
            }
        }
        painter.font = g.sprite_font;
        painter.colour = rt::white;
        painter.text(0, 4 + row_height * (index % rows_a_page), ">");
        auto selected = static_cast<std::size_t>(index);
        // The description belongs to the selected record only, and stays hidden under the same
        // condition that hides its title.
        if (!(board.records[selected].secret && board.unlocked[selected] != 1)) {
            painter.font = locale_font(g);
            outlined_text(painter, 0, 152, with_line_breaks(locale_text(g, achievement_text_id(index))),
                          g.cn_gray, locale_line_spacing(g), 256);
        }
        painter.colour = rt::white;
    }
};

void place_r_feats(rt::World& world) {
    world.create<o_show_feats>(0, 0);
    world.create<oButtonMenuUp>(64, 150);
    world.create<oButtonMenuDown>(64, 310);
    world.create<oButtonMenuBack>(64, 440);
}

}  // namespace hk
