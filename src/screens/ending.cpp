// After the final fight: the ending's pictures, the credits and the kill report.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "assets/sprites.hpp"
#include "foundation/audio.hpp"
#include "foundation/scenes.hpp"
#include "foundation/texts.hpp"
#include "foundation/video.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {

constexpr std::array<double, 9> stage_seconds{2.66, 10.8, 40, 20.9, 21.33, 5, 8, 3, 3};
// Must stay the index of the last entry in stage_seconds, since it bounds the reads of
// ending_delay.
constexpr int last_stage = 8;
constexpr int first_caption = 119, captions = 5;
constexpr int rain_every = 5;
constexpr double parallax_frame_seconds = 3;

}  // namespace

// A raindrop made by o_ending in stages 1 and 2. It moves on its own and deletes itself once it is
// out of sight.
class o_ending_rain final : public Kind<o_ending_rain, Object> {
  public:
    void on_create() override {
        sprite = s_ending_rain;
        image_speed = 0;
        image_index = world().cosmetic_dice().between(0, 5);
        set_motion(225, 3);
        depth = -10;
    }
    void step() override {
        // Motion at 225 degrees lowers x and raises y, so only the left and lower limits are
        // tested. A drop starts beyond the right edge and above the top, where a similar test
        // would delete it at birth.
        if (x < -50 || y > 300) destroy();
    }
};

// Plays the ending as a clock and a picture: step counts ending_alarm down and moves from stage to
// stage, and draw turns the elapsed part of the stage into positions and frames.
class o_ending final : public Kind<o_ending, Object> {
  public:
    int ending_stage = 0;
    int ending_alarm = 0;
    std::array<int, 9> ending_delay{};
    int tick = 0;
    int caption = 1;
    int caption_interval = 1;
    int hero_class = 1;
    double shift_x = 0, shift_y = 0;
    int parallax_frame = 0;

    void on_create() override {
        const Globals& g = globals();
        depth = 10;
        // The ending sets the game's pace, which then holds for the rest of the program.
        world().frame_rate = g.settings.pal() ? 50 : 60;
        // frame_rate has to be set before this loop, or the stages would be timed at the pace of
        // the scene before.
        for (std::size_t s = 0; s < ending_delay.size(); ++s)
            ending_delay[s] = static_cast<int>(stage_seconds[s] * world().frame_rate);
        ending_stage = 0;
        ending_alarm = ending_delay[0];
        tick = 0;
        caption = 1;
        // Stage 2 is shared out evenly: 40 seconds at 60 frames are 2400 steps, so 480 for each of
        // the five captions.
        caption_interval = ending_delay[2] / captions;
        // Keeps the door frames that draw works out from the class within 0 to 11.
        hero_class = std::clamp(g.class_selected, 1, 6);
        music_play(world(), music_ending);
    }

    void step() override {
        // The alarm runs through zero to -1 before this branch is taken, so a delay of 159 makes a
        // stage of 161 steps, the changing step included.
        if (ending_alarm < 0) {
            ending_alarm = -1;
            // The stage is still 7 here, so the sound falls together with the door frame that draw
            // switches to in stage 8.
            if (ending_stage == 7) sound_vplay(world(), snd_menu_error);
            ++ending_stage;
            shift_x = shift_y = 0;
            // The rain, caption and parallax intervals count from the start of their stage. The
            // increment below already makes this 1 in the same step.
            tick = 0;
            if (ending_stage <= last_stage)
                ending_alarm = ending_delay[static_cast<std::size_t>(ending_stage)];
        } else {
            --ending_alarm;
        }
        ++tick;
        // Stage 9 has no delay of its own, so the alarm is not restarted and the step ends with
        // the change of scene.
        if (ending_stage > last_stage) {
            world().goto_scene(r_credits);
            return;
        }
        if ((ending_stage == 1 || ending_stage == 2) && tick % rain_every == 0) {
            rt::Dice& dice = world().cosmetic_dice();
            const int across = dice.between(0, 256);
            create<o_ending_rain>(256 + across, -224 + dice.between(0, 224));
        }
        // With an interval of 480 the caption moves on at ticks 479, 959, 1439 and 1919. The test
        // holds once more at 2399, where the min keeps it at 5.
        if (ending_stage == 2 && tick % caption_interval == caption_interval - 1)
            caption = std::min(captions, caption + 1);
        if (ending_stage == 3)
            for (o_ending_rain& drop : each<o_ending_rain>()) drop.destroy();
        // Every 180 ticks at 60 frames a second, or 150 at 50. The count has no limit here; draw
        // caps it to the frames the sprite has.
        if (ending_stage == 4 && tick % static_cast<int>(parallax_frame_seconds * world().frame_rate) == 0)
            ++parallax_frame;
    }

    /// How far the stage has gone, 0 to 1.
    double stage_progress() const {
        // A draw after the last stage would otherwise index past ending_delay.
        if (ending_stage > last_stage) return 1;
        // Because the alarm ends at -1, the result can go slightly above 1, to 1 + 1/159 in stage
        // 0. Code that picks a frame from it has to clamp.
        return 1 - static_cast<double>(ending_alarm) / ending_delay[static_cast<std::size_t>(ending_stage)];
    }

    void draw(rt::Painter& painter) override;
};

void o_ending::draw(rt::Painter& painter) {
    double p = stage_progress();
    // Each class has two neighbouring frames: class 3 uses frame 4, and frame 5 in stage 8.
    int door_frame = 2 * (hero_class - 1);
    painter.alpha = 1;
    // Stage 0 has no case, so nothing is painted until its delay is over.
    switch (ending_stage) {
        case 1: {
            // One frame for each quarter of the stage: p of 0.3 gives frame 1, and p of 1 would
            // give 4 without the clamp. The last quarter shows no title.
            int k = std::clamp(static_cast<int>(std::floor(4 * p)), 0, 3);
            painter.sprite(s_ending_bgcol, k, 0, 0);
            if (k < 3) painter.sprite(s_ending_title, k, 128, 112);
            break;
        }
        case 2: {
            // Three pictures stacked 224 apart move up together. The factor 1.7 brings them to
            // -448 at a p of about 0.59, and the max holds them there for the rest of the stage.
            double s = std::max(-448.0, -448 * 1.7 * p);
            painter.sprite(s_ending_397, 0, 0, s + 448);
            painter.sprite(s_ending_395, 0, 0, s + 224);
            painter.sprite(s_ending_bgcol, 3, 0, s);
            painter.halign = rt::HAlign::centre;
            painter.valign = rt::VAlign::top;
            locale_render_width(world(), first_caption - 1 + caption, 128, 152, 256);
            painter.halign = rt::HAlign::left;
            break;
        }
        case 3: {
            int height = painter.sprite_def(s_ending_396).height;
            // Rises by the picture's height less 244: one 724 high would go from 0 to -480.
            painter.sprite(s_ending_396, 0, 0, -p * (height - 244));
            break;
        }
        case 4: {
            const rt::SpriteDef& def = painter.sprite_def(s_ending_paralax);
            // Pans from the picture's right end to its left: at a width of 512, shift_x goes from
            // -256 to 0.
            shift_x = -(1 - p) * (def.width - 256);
            painter.sprite(s_ending_paralax, std::min(parallax_frame, def.frame_count - 1), shift_x, 0);
            break;
        }
        case 5: {
            int n = painter.sprite_def(s_ending_paralax).frame_count;
            // Runs the frames backwards. With 8 frames, p of 0 gives 8, clamped to 7; p of 0.5
            // gives 4; p just above 1 gives -1, clamped to 0.
            painter.sprite(s_ending_paralax, std::clamp(static_cast<int>(std::floor(n * (1 - p))), 0, n - 1),
                           0, 0);
            break;
        }
        case 6:
            // The picture and the hero share this shift, so they slide in as one.
            shift_x = -256 * (1 - p);
            painter.sprite(s_ending_398, 0, shift_x, 0);
            painter.sprite(s_ending_door_hero, door_frame, shift_x + 128, 112);
            break;
        case 7:
        case 8:
            painter.sprite(s_ending_398, 0, 0, 0);
            painter.sprite(s_ending_door_hero, door_frame + (ending_stage == 8 ? 1 : 0), 128, 112);
            break;
        default:
            break;
    }
}

void place_r_ending(rt::World& world) {
    world.create<o_ending>(0, 0);
}

// ---- Credits ------------------------------------------------------------------------------------

namespace {

// The credits name the castle's own figures, in lines that fit the picture at eight pixels a
// letter. The red text completes the title on its third line.
constexpr std::string_view credits_text =
    "\n"
    "\n"
    "    HARROW\n"
    "\n"
    "\n"
    "         222\n"
    "        2   2\n"
    "           2\n"
    "          2\n"
    "         2\n"
    "        22222\n"
    "\n"
    "        CREDITS\n"
    "\n"
    "THE HOUSE OF QVR\n"
    "  DESIGN      THE OLD CARDINAL\n"
    "  CODE        THE LICH\n"
    "  PICTURES    THE HARPY\n"
    "  MUSIC       THE JESTER\n"
    "  SOUNDS      THE GOLEM\n"
    "  ROOMS       THE MINOTAUR\n"
    "  STORY       THE PHANTOM\n"
    "\n"
    "THE KEEP'S STAFF\n"
    "  GATES       THE GARGOYLES\n"
    "  SHOP        THE SHOPKEEPER\n"
    "  FORGE       THE ANVIL\n"
    "  ORBS        THE SPIDER\n"
    "\n"
    "TRANSLATIONS\n"
    "  ES THE CENTAUR  DE THE GHOST\n"
    "  NL THE SKELETON FR THE LAMIA\n"
    "  PL THE REANIM.  IT THE MUMMY\n"
    "  PT THE GOBLIN   RU THE OXMAN\n"
    "  UK THE SALAM.   BE THE POLYM.\n"
    "  EL THE STATUE   JA THE BOOK\n"
    "  HI THE PORTAL   KO THE CHEST\n"
    "  ZH THE LADDER   TR THE LAVA\n"
    "\n"
    "PLAYTESTERS\n"
    "  THE GUARDSMAN\n"
    "  THE HUNTRESS\n"
    "  THE CARDINAL\n"
    "  THE CHAMPION\n"
    "  THE BANDIT\n"
    "  THE SHAMANESS\n"
    "\n"
    "SPECIAL THANKS\n"
    "  EVERY HERO WHO FELL\n"
    "  THE ONES WHO WILL\n"
    "  THE DOPPELGANGER, TWICE\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "   QVR 2025-2026";
// Painted from the same top as credits_text. Three line breaks put KEEP on the fourth line, which
// the white text leaves blank under HARROW.
constexpr std::string_view credits_red = "\n\n\n    KEEP";
// The first is added by each draw, the second by each step with a control held. Unaided, offset
// passes 900 after about 2250 draws.
constexpr double scroll = 0.4, held_scroll = 2;
constexpr double the_end_at = 900, the_end_asked_at = 960;

}  // namespace

// offset drives the whole scene: the text's height, the closing words, the laugh and the moment
// from which the player can leave all follow from it, without a timer.
class o_credits final : public Kind<o_credits, Object> {
  public:
    double offset = 0;
    bool laugh_played = false;

    void on_create() override {
        world().audio().stop_all();
        music_play(world(), music_credits);
        offset = 0;
    }

    void step() override {
        rt::World& w = world();
        bool any_held = input().keys.held.any() || held(w, Control::a) || held(w, Control::b) ||
                        held(w, Control::c) || held(w, Control::start);
        bool tapped = kit_pressed<oButtonFullscreen>(w);
        if (any_held || tapped) offset += held_scroll;
        if (offset > the_end_at) {
            if (offset >= the_end_asked_at && !laugh_played) {
                laugh_played = true;
                sound_vplay(w, snd_vornak_laugh);
            }
            // The controls are tested as held, so one kept down to hurry the scroll leaves in the
            // first step past the_end_at.
            if (input().any_key_pressed() || held(w, Control::a) || held(w, Control::b) ||
                held(w, Control::c) || held(w, Control::start) || tapped)
                w.goto_scene(r_report);
        }
    }

    void draw(rt::Painter& painter) override {
        const Globals& g = globals();
        painter.alpha = 1;
        painter.font = g.sprite_font;
        painter.halign = rt::HAlign::left;
        painter.valign = rt::VAlign::top;
        // At offset 0 the first line starts at the bottom edge, just out of view. Rounding keeps
        // the letters on whole pixels while offset grows by fractions.
        double top = view_height - std::round(offset);
        painter.colour = rt::red;
        painter.text(8, top, credits_red);
        painter.colour = g.cn_white;
        painter.text(8, top, credits_text);
        offset += scroll;
        if (offset > the_end_at) {
            bool asked = offset >= the_end_asked_at;
            painter.colour = asked ? rt::red : rt::white;
            painter.text(96, 112, asked ? "THE END?" : "THE END");
            painter.text(96, 160, play_time_text(g));
        }
        painter.colour = rt::white;
    }
};

void place_r_credits(rt::World& world) {
    world.create<o_credits>(0, 0);
    // Held, not tapped: the scroll goes faster for as long as a finger stays down.
    world.create<oButtonFullscreen>(0, 0).release_only = false;
}

// ---- Kill report --------------------------------------------------------------------------------

namespace {
constexpr int report_lock = 50;
constexpr int report_rows = 16;
constexpr int fallen_row = 15, final_boss = 16;
}  // namespace

class o_report final : public Kind<o_report, Object> {
  public:
    std::array<rt::Sprite, monster_list_size> monster_list{};
    bool can_exit = false;

    void on_create() override {
        // The kinds in report order: the monster list's order.
        monster_list = {s_e_goblin,     s_e_ghost,      s_e_lich,      s_e_mummy,    s_e_harpy,
                        s_e_centaur,    s_e_spider,     s_e_lamia,     s_e_golem,    s_e_minotaur,
                        s_e_salamander, s_e_reanimator, s_e_polymorph, s_e_gargoyle, s_e_doppelganger,
                        s_boss1a,       s_boss2,        s_e_skeleton};
        // step ignores input until unlock runs, so the presses that ended the credits do not close
        // the report at once.
        lock.start(report_lock);
    }

    void step() override {
        if (!can_exit) return;
        rt::World& w = world();
        if (input().any_key_pressed() || pressed(w, Control::a) || pressed(w, Control::b) ||
            pressed(w, Control::c) || pressed(w, Control::start) || kit_pressed<oButtonFullscreen>(w))
            w.goto_scene(r_intro);
    }

    void draw(rt::Painter& painter) override {
        const Globals& g = globals();
        painter.alpha = 1;
        painter.font = g.sprite_font;
        painter.colour = g.cn_white;
        painter.halign = rt::HAlign::left;
        painter.valign = rt::VAlign::top;
        for (int i = 0; i < report_rows; ++i) {
            // Rows 0 to 8 go down the left, from y 8 to 200. Row 9 opens the right column at 24 *
            // 9 - 208 = 8, and row 15 ends it at 152.
            double x = i < 9 ? 8 : 128, y = i < 9 ? 8 + 24 * i : 24 * i - 208;
            // Three sprites share this row and its single count, so they are spread by 8 pixels
            // around the usual place.
            if (i == fallen_row) {
                painter.sprite(s_boss1b, 0, x - 8, y - 8);
                painter.sprite(s_boss1c, 0, x - 8, y + 8);
                painter.sprite(monster_list[static_cast<std::size_t>(i)], 0, x + 8, y);
            } else {
                painter.sprite(monster_list[static_cast<std::size_t>(i)], 0, x, y);
            }
            // The counts use the same index as monster_list, so a change of order in one has to be
            // made in the other.
            painter.text(x + 24, y + 8, std::to_string(g.monster_killcount[static_cast<std::size_t>(i)]));
        }
        painter.sprite(monster_list[final_boss], 0, 120, 176);
    }

  private:
    Timer lock{this, 0, &o_report::unlock};
    void unlock() { can_exit = true; }
};

void place_r_report(rt::World& world) {
    world.create<o_report>(0, 0);
    world.create<oButtonFullscreen>(0, 0);
}

}  // namespace hk
