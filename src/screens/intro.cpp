// The maker's logo and the story intro that lead to the title.

#include <array>
#include <cmath>
#include <optional>

#include "assets/sprites.hpp"
#include "foundation/audio.hpp"
#include "foundation/scenes.hpp"
#include "foundation/texts.hpp"
#include "foundation/video.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {

constexpr int logo_last_frame = 16;
constexpr int logo_hold = 200;
constexpr int ticks_a_second = 60;
constexpr double pal_clock = 0.8333;
constexpr int ps4_skip_after = 15;

// Turns seconds into the nearest tick. Adding a half before the cut matters for times that don't
// fall on a whole tick, and for products that land a hair below one: 48.23 * 60 = 2893.8 gives
// 2894, not 2893.
constexpr int tick(double seconds) {
    return static_cast<int>(seconds * ticks_a_second + 0.5);
}

/// One caption: it runs from its time until the next one's, the last until 35.5 seconds.
struct Caption {
    double from;
    int text_id;
    double y;
};
// The entries must stay in order of time, because draw() takes the last one whose start has
// passed. The first starts at 0, so there is a caption from the first frame on.
constexpr std::array<Caption, 9> captions{{{0, 30, 160},
                                           {4, 31, 160},
                                           {8, 32, 160},
                                           {12, 33, 160},
                                           {16, 34, 160},
                                           {20, 35, 160},
                                           {24, 36, 160},
                                           {28, 37, 160},
                                           {32, 38, 74}}};
constexpr double captions_end = 35.5;

struct Faller {
    rt::Vec2 at;
    double speed;
};
// The position in this array becomes the figure's type and so picks its pictures; reordering the
// entries swaps which figure falls where.
constexpr std::array<Faller, 9> fallers{{{{75, 151}, 1.5},
                                         {{122, 166}, 1},
                                         {{104, 70}, 2},
                                         {{89, 119}, 1.5},
                                         {{41, 134}, 1},
                                         {{56, 85}, 2},
                                         {{202, 87}, 1.5},
                                         {{168, 117}, 1},
                                         {{184, 165}, 2}}};

// Any of these leaves the logo. The intro does not use this: it takes fewer controls and may still
// be locked.
bool skip_pressed(rt::World& w) {
    return pressed(w, Control::a) || pressed(w, Control::b) || pressed(w, Control::c) ||
           pressed(w, Control::start) || kit_pressed<oButtonFullscreen>(w);
}

}  // namespace

// ---- The logo -------------------------------------------------------------------------------------

class o_qvr_logo final : public Kind<o_qvr_logo, Object> {
  public:
    void on_create() override {
        sprite = s_qvr_logo;
        image_speed = 0.25;
        sound_vplay(world(), snd_qvr_logo);
    }
    void on_animation_end() override {
        // The end of the animation may be reported again while the last picture is held;
        // restarting the timer then would stretch the hold.
        if (hold.running()) return;
        image_speed = 0;
        image_index = logo_last_frame;
        hold.start(logo_hold);
    }
    void step() override {
        if (skip_pressed(world())) {
            world().audio().stop_all();
            world().goto_scene(r_intro);
        }
    }

  private:
    Timer hold{this, 0, &o_qvr_logo::done};
    void done() {
        // When the hold runs out by itself only the logo's own sound is stopped, found by its
        // index in the globals and skipped if it isn't valid. Skipping by hand in step() stops all
        // sound instead.
        rt::SoundId jingle = globals().sounds[static_cast<std::size_t>(snd_qvr_logo.index)];
        if (jingle.valid()) world().audio().stop_sound(jingle);
        world().goto_scene(r_intro);
    }
};

void place_r_logo(rt::World& world) {
    world.create<o_qvr_logo>(0, 0);
    world.create<oButtonFullscreen>(0, 0);
}

// ---- The props ------------------------------------------------------------------------------------

class o_intro_arrow final : public Kind<o_intro_arrow, Object> {
  public:
    void on_create() override {
        sprite = s_intro_arrow;
        set_hspeed(6);
    }
    void step() override {
        // Past the right edge it can't be seen again, so it removes itself.
        if (x > view_width) destroy();
    }
};

class o_intro_flash final : public Kind<o_intro_flash, Object> {
  public:
    void on_create() override {
        sprite = s_intro_flash;
        image_speed = 0.25;
        depth = -50;
    }
    void on_animation_end() override { destroy(); }
};

class o_intro_chuvak final : public Kind<o_intro_chuvak, Object> {
  public:
    // Which of the falling figures this is, from 0; timed_steps() sets it right after creation.
    int type = 0;
    double frame = 0;
    void on_create() override {
        sprite = s_intro_chuvak;
        image_speed = 0;
        depth = -10;
    }
    void step() override {
        // Each figure owns four successive pictures, and a full round takes 40 steps at 0.1 a
        // step. Type 2 with frame 3.4 shows picture 4 * 2 + 3 = 11.
        frame = std::fmod(frame + 0.1, 4);
        image_index = 4 * type + std::floor(frame);
        if (y > view_height) destroy();
    }
};

/// The burning arrows over the siege: placed out of sight, they fly once shown.
class o_intro_flying_arrow : public Kind<o_intro_flying_arrow, Object> {
  public:
    // Pixels a step to the right. The derived arrows set it, along with their sprite, before
    // calling the on_create() of this class.
    double flight = 0;
    void on_create() override {
        visible = false;
        // Scene positions are where the arrow would stand on screen; this moves it out to the
        // left, so the big arrow placed at 128 waits at -256. It stays put until timed_steps()
        // makes it visible.
        x -= 384;
        depth = -5;
    }
    void step() override {
        if (visible) x += flight;
    }
};
class o_intro_bigarrow final : public Kind<o_intro_bigarrow, o_intro_flying_arrow> {
  public:
    void on_create() override {
        sprite = s_intro_bigarrow;
        flight = 4.8;
        o_intro_flying_arrow::on_create();
    }
};
class o_intro_smallarrow final : public Kind<o_intro_smallarrow, o_intro_flying_arrow> {
  public:
    void on_create() override {
        sprite = s_intro_smallarrow;
        flight = 2.5;
        o_intro_flying_arrow::on_create();
    }
};

// ---- The intro ------------------------------------------------------------------------------------

/// A background layer: a picture, where it stands and how it scrolls.
struct Layer {
    // A layer without a valid picture is skipped when drawing. The speeds are pixels a step, and a
    // horizontal speed other than 0 also makes the picture repeat sideways.
    rt::Sprite picture;
    double x = 0, y = 0, hspeed = 0, vspeed = 0;
};

class o_intro final : public Kind<o_intro, Object> {
  public:
    // The clock in whole ticks, which the timed steps compare with; tt below is the same clock
    // with its fractions.
    int t = 0;
    double tt = 0;
    // The phase of the first layer: 0 while the opening picture slides in with its two figures, 1
    // from 16 seconds on, and 2 from 42 seconds on, when a picture rises from below.
    int progress = 0;
    int lizard_frame = 0;
    bool can_skip = false;
    // Drawn from 0 to 3, so the bats in the last layer lie over the others. They start just below
    // the view and stay there until 41.7 seconds.
    std::array<Layer, 4> layers{};
    double kardinal_frame = 0;

    void on_create() override {
        depth = 10;
        Globals& g = globals();
        music_play_loop(world(), music_title, true);
        t = 0;
        tt = 0;
        lizard_frame = 0;
        progress = 0;
        layers[0] = {s_intro_1, -192, 0, 0, 0};
        layers[3] = {s_intro_bats, 0, view_height, 0, 0};
        if (g.system == System::ps4)
            skip_lock.start(ps4_skip_after);
        else
            can_skip = true;
    }

    void step() override;
    void draw(rt::Painter& painter) override;

  private:
    // No tick has this value, so tick 0 counts as new too.
    int last_stepped_ = -1;
    Timer skip_lock{this, 0, &o_intro::allow_skip};
    void allow_skip() { can_skip = true; }
    void timed_steps();
    void show(int layer, rt::Sprite picture) { layers[static_cast<std::size_t>(layer)].picture = picture; }
};

void o_intro::step() {
    rt::World& w = world();
    // Escape is tested before the skip lock and so works from the first step.
    if (input().key_pressed(rt::vk::escape)) {
        w.end_program();
        return;
    }
    if (can_skip &&
        (pressed(w, Control::start) || pressed(w, Control::a) || kit_pressed<oButtonFullscreen>(w))) {
        w.audio().stop_all();
        w.goto_scene(r_title);
        return;
    }
    Layer& back = layers[0];
    // From -192 at 0.32 a step the picture takes 600 steps to reach 0, where std::min holds it.
    if (progress == 0) back.x = std::min(0.0, back.x + 0.32);
    // The rise covers 224 pixels in 75 steps, and std::max stops it at the top edge.
    if (progress == 2) back.y = std::max(0.0, back.y - 224.0 / 75);
    for (Layer& l : layers) {
        l.x += l.hspeed;
        l.y += l.vspeed;
    }
    kardinal_frame += 0.2;
    // Runs before the clock moves on, so tick 0 gets its turn and a step is tested against the
    // same t that the last frame was drawn with.
    timed_steps();
    if (t >= tick(48.23)) {
        w.goto_scene(r_title);
        return;
    }
    // The PAL clock advances by less than a tick: tt goes 0.8333, 1.6666, 2.4999, 3.3332, 4.1665,
    // 4.9998, which rounds up to 1, 2, 3, 4, 5, 5. The tiny amount taken off below keeps rounding
    // noise just above a whole number from counting as a further tick.
    tt += globals().settings.pal() ? pal_clock : 1;
    t = static_cast<int>(std::ceil(tt - 1e-9));
}

void o_intro::timed_steps() {
    // In PAL mode the clock can stand on a tick for two frames; a step happens on the first.
    if (t == last_stepped_) return;
    last_stepped_ = t;
    // The test is for equality, so a step happens only if t really takes that value. That holds
    // because the clock advances by at most one tick a frame; a faster clock would jump over
    // steps.
    auto at = [&](double seconds) { return t == tick(seconds); };
    if (at(10)) ++lizard_frame;
    if (at(10.8)) {
        ++lizard_frame;
        create<o_intro_arrow>(141, 126);
    }
    if (at(16)) {
        progress = 1;
        show(0, s_intro_2);
    }
    if (at(20)) show(0, s_intro_3);
    if (at(24)) {
        // Assigning a whole layer also resets its place and speed, while show() changes the
        // picture and leaves the layer moving as before. The two layers in front scroll left at
        // different speeds, the nearer one faster.
        layers[0] = {s_intro_4, 0, 0, 0, 0};
        layers[1] = {s_intro_5, 0, 82, -1, 0};
        layers[2] = {s_intro_6, 0, 80, -2, 0};
    }
    if (at(32))
        for (int l = 0; l < 3; ++l) show(l, s_intro_7);
    if (at(35.5)) create<o_intro_flash>(0, 0);
    if (at(36)) layers[0] = {s_intro_8, -350, 0, 1.2, 0};
    // Both kinds of arrow are reached through their common base; becoming visible is also what
    // starts them flying.
    if (at(37))
        for (o_intro_flying_arrow& a : each<o_intro_flying_arrow>()) a.visible = true;
    if (at(41.7)) {
        layers[3].vspeed = -10;
        show(0, s_intro_7);
        // With no horizontal speed the layer is drawn once at its x instead of repeating, so x has
        // to go back to 0 as well.
        layers[0].hspeed = 0;
        layers[0].x = 0;
    }
    if (at(42)) {
        // Phase 2 lets step() raise the new picture, which starts just below the view.
        progress = 2;
        layers[0] = {s_intro_9, 0, view_height, 0, 0};
    }
    if (at(45.5)) {
        for (int type = 0; type < static_cast<int>(fallers.size()); ++type) {
            const Faller& f = fallers[static_cast<std::size_t>(type)];
            o_intro_chuvak& figure = create<o_intro_chuvak>(f.at);
            figure.type = type;
            // The figure's own step() sets this too, but only from its first step on; without it a
            // figure could show the first one's picture until then.
            figure.image_index = 4 * type;
            figure.set_vspeed(f.speed);
        }
        show(0, s_intro_7);
    }
}

void o_intro::draw(rt::Painter& painter) {
    const Globals& g = globals();
    painter.alpha = 1;
    for (const Layer& l : layers) {
        if (!l.picture.valid()) continue;
        if (l.hspeed == 0) {
            painter.sprite(l.picture, 0, l.x, l.y);
            continue;
        }
        // A scrolling layer repeats sideways.
        int width = painter.sprite_def(l.picture).width;
        // std::fmod keeps the sign of x, so a positive remainder is moved back by one width to
        // leave no gap at the left edge. For a picture 100 wide, x = 30 starts at -70 and x = -350
        // starts at -50.
        double first = std::fmod(l.x, width);
        if (first > 0) first -= width;
        for (double x = first; x < view_width; x += width) painter.sprite(l.picture, 0, x, l.y);
    }
    if (progress == 0) {
        // Both figures are placed relative to the first layer, so they slide in with it: the left
        // one goes from 60 - 192 = -132 to 60.
        painter.sprite(s_in_kardinal, kardinal_frame, 60 + layers[0].x, 40);
        painter.sprite(s_in_huntress, lizard_frame, 100 + layers[0].x, 100);
    }
    // A white flash over ticks 1199 to 1203, which hides the change of picture at 20 seconds, tick
    // 1200. It is drawn after the layers so that it covers them, and before the caption, which
    // stays readable.
    if (t > 19.97 * ticks_a_second && t < 20.06 * ticks_a_second) {
        painter.colour = rt::white;
        painter.rect(0, 0, view_width, view_height);
    }
    // The title comes down from above at 3 pixels a tick from tick 2820, which is 47 seconds: at
    // tick 2870 it stands at -224 + 150 = -74. std::min would stop it at 0.
    if (t >= tick(47))
        painter.sprite(s_title, title_picture_frame(g.settings.language), 0,
                       std::min(0.0, -224.0 + 3 * (t - 2820)));

    double seconds = static_cast<double>(t) / ticks_a_second;
    if (seconds < captions_end) {
        const Caption* now = nullptr;
        // Each caption already begun replaces the one before, so at 13 seconds the entry that
        // starts at 12 wins, text 33.
        for (const Caption& c : captions)
            if (seconds >= c.from) now = &c;
        if (now) {
            painter.halign = rt::HAlign::centre;
            painter.valign = rt::VAlign::top;
            locale_render_width(world(), now->text_id, 128, now->y, 256);
            painter.halign = rt::HAlign::left;
        }
    }
    (void)g;
}

void place_r_intro(rt::World& world) {
    world.create<o_intro>(0, 0);
    // The arrows have to be in the scene from the start, since timed_steps() only shows those that
    // exist at 37 seconds and creates none.
    world.create<o_intro_bigarrow>(128, 70);
    world.create<o_intro_smallarrow>(160, 40);
    world.create<oButtonFullscreen>(0, 0);
}

}  // namespace hk
