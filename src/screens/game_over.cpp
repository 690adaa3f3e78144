// Game over: the revive offer in the run's scene, and the epitaph screen after it.

#include "screens/game_over.hpp"

#include <string>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "castle/start_thunder.hpp"
#include "foundation/audio.hpp"
#include "foundation/scenes.hpp"
#include "foundation/texts.hpp"
#include "hero/corpses/corpses.hpp"
#include "hero/hero.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {
constexpr int epitaphs = 9;
// The epitaphs are consecutive text ids: with nine of them, a draw of 4 shows text 114.
constexpr int first_epitaph = 110;
constexpr int input_lock = 60;
}  // namespace

// ---- The revive offer ---------------------------------------------------------------------------

pButtonRetry::pButtonRetry() {
    icon = s_touch_offer;
    release_only = true;
    back_rectangle = true;
    back_color = rt::black;
    back_alpha = 0.8;
    // The revive takes the action key or button too, for a player without a touch screen.
    keyboard_keys = {'C'};
    gamepad_keys = {rt::gp::face3};
}

void pButtonRetry::press() {
    // This button hides itself before the heart is shown, as both stand at the same place. The
    // heart derives from this class but overrides press(), so pressing it revives instead of
    // showing itself again.
    visible = false;
    show_buttons<oButtonRetryHeart>(world(), true);
}

oButtonRetryAds::oButtonRetryAds() {
    icon = s_touch_offer;
}

void oButtonRetryAds::offer() {
    const Globals& g = globals();
    // The offer button never stays up here: it hides and passes a yes or no straight on to the
    // heart. With a limit of 3, a count of 0, 1 or 2 shows the heart in the "Ads" configuration,
    // and 3 keeps it hidden.
    visible = false;
    show_buttons<oButtonRetryHeart>(world(), g.config == "Ads" && g.ads_retry_taken < revives_between_titles);
}

oButtonRetryHeart::oButtonRetryHeart() {
    // The base constructor has already run, so the heart keeps its black back and the action key
    // and button; only the icon is replaced.
    icon = s_touch_revive;
}

void oButtonRetryHeart::press() {
    Globals& g = globals();
    // The hero, the corpses and the run are each handled only if present, while hiding the button
    // and counting the revive happen in any case.
    if (o_hero* hero = find<o_hero>()) {
        hero->hp = hero->hp_max;
        sound_vplay(world(), snd_thunder);
        create<o_start_thunder>(hero->x + 8, hero->y + 8).image_speed = o_start_thunder::other_speed;
        hero->visible = true;
    }
    // The corpse stands in for the dead hero; once he is visible again it has to go, or both would
    // be on screen.
    for (o_hero_corpse& corpse : each<o_hero_corpse>()) corpse.destroy();
    if (o_game* game = find<o_game>()) game->gameover = 0;
    visible = false;
    // This is the count that offer() compares with revives_between_titles. It lives in the
    // globals, so it outlasts the scene.
    ++g.ads_retry_taken;
}

void Screens::announce_death(rt::World& world) {
    // In a scene without an offer button the loop has nothing to do, so a death there passes
    // without an offer.
    for (oButtonRetryAds& offer : world.each<oButtonRetryAds>()) offer.offer();
}

// ---- The epitaph --------------------------------------------------------------------------------

class o_gameover final : public Kind<o_gameover, Object> {
  public:
    int random_question = 0;
    bool timeout = true;

    void on_create() override {
        world().audio().stop_all();
        // Drawn once on creation, so the same epitaph stays up for as long as the screen does.
        random_question = world().cosmetic_dice().below(epitaphs);
        io_clear(world());
        timeout = true;
        lock.start(input_lock);
    }

    void step() override {
        // Until the lock of 60 ticks runs out no input counts, not even escape, so a key hit in
        // the last moments of the run does not dismiss the epitaph unread.
        if (timeout) return;
        rt::World& w = world();
        if (pressed(w, Control::start) || pressed(w, Control::a) || kit_pressed<oButtonGameOverRetry>(w))
            w.goto_scene(r_title);
        else if (input().key_pressed(rt::vk::escape))
            w.end_program();
    }

    void draw(rt::Painter& painter) override {
        const Globals& g = globals();
        painter.alpha = 1;
        painter.colour = g.cn_white;
        painter.font = g.sprite_font;
        painter.halign = rt::HAlign::centre;
        painter.valign = rt::VAlign::top;
        painter.text(128, 192, play_time_text(g));
        painter.text(128, 200, std::to_string(g.seed));
        painter.font = locale_font(g);
        std::string text = locale_text(g, first_epitaph + random_question);
        // As in the other locale texts, '#' marks a line break.
        std::replace(text.begin(), text.end(), '#', '\n');
        painter.text_ext(128, 24, text, locale_line_spacing(g), 256);
        painter.halign = rt::HAlign::left;
    }

  private:
    Timer lock{this, 0, &o_gameover::unlock};
    void unlock() { timeout = false; }
};

void place_r_gameover(rt::World& world) {
    world.create<o_gameover>(0, 0);
    world.create<oButtonGameOverRetry>(816, 420);
}

void place_run_screens(rt::World& world) {
    // Resume at the top left; save and exit in the gap of the pause's sentence.
    world.create<oButtonPauseBack>(64, 40).visible = false;
    // The run's buttons are created hidden and only wait in the scene; what shows them later
    // relies on their being there already.
    world.create<oButtonPauseSaveAndExit>(427, 269).visible = false;
    // The revive offer and its heart, right of the room.
    world.create<oButtonRetryAds>(816, 230).visible = false;
    // The heart shares the offer's position, so it appears exactly where the offer was.
    world.create<oButtonRetryHeart>(816, 230).visible = false;
}

}  // namespace hk
