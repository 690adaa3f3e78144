// The pause menu over a stopped run: resume, or save the run and leave for the intro.

#include <string>

#include "castle/run.hpp"
#include "castle/run_save.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/audio.hpp"
#include "foundation/boot.hpp"
#include "foundation/scenes.hpp"
#include "foundation/storage.hpp"
#include "foundation/texts.hpp"
#include "hero/forge/forge.hpp"
#include "screens/feats/feats.hpp"
#include "screens/screen_kit.hpp"
#include "screens/screens.hpp"

namespace hk {

namespace {
constexpr int unpause_lock = 30;
constexpr int pause_again_after = 30;
constexpr int taunts = 10;
constexpr int first_taunt = 90;
}  // namespace

class o_ingame_menu final : public Kind<o_ingame_menu, Object>, public BgmWatch {
  public:
    int random_question = 0;
    int can_unpause = 0;
    bool save_wanted = false;

    void on_create() override {
        world().machine().vibrate(0, 0, 0);
        world().audio().stop_all();
        random_question = world().cosmetic_dice().below(taunts);
        io_clear(world());
        can_unpause = 0;
        lock.start(unpause_lock);
        show_buttons<pButtonPause>(world(), true);
    }

    void step() override {
        if (can_unpause != 1) return;
        rt::World& w = world();
        if (!resuming.running() && !save_wanted &&
            (pressed(w, Control::start) || kit_pressed<oButtonPauseBack>(w))) {
            resume();
            return;
        }
        if (!resuming.running() && (pressed(w, Control::a) || kit_pressed<oButtonPauseSaveAndExit>(w)))
            save_wanted = true;
        if (save_wanted) save_and_exit();
    }

    void draw(rt::Painter& painter) override;

  private:
    Timer resuming{this, 0, &o_ingame_menu::resumed};
    Timer lock{this, 1, &o_ingame_menu::unlock};

    void unlock() { can_unpause = 1; }

    /// Everything but the menu and what a pause keeps awake goes back to sleep.
    void sleep_run() {
        rt::World& w = world();
        w.deactivate_all();
        for (const rt::KindInfo* keep :
             {&o_surface::kind_info(), &o_controls::kind_info(), &obj_load_save::kind_info(),
              &pButtonPause::kind_info(), &o_achievements_master::kind_info(), &o_ingame_menu::kind_info()})
            w.activate(*keep);
    }

    void resume() {
        world().activate_all();
        io_clear(world());
        if (o_game* game = find<o_game>()) {
            game->can_pause = 0;
            game->pause_rearm.start(pause_again_after);
        }
        show_buttons<pButtonPause>(world(), false);
        resuming.start(1);
    }

    /// The music of a special situation starts again (the last that applies plays); the run's
    /// own track comes back through its watchdog. Then the menu ends.
    void resumed() {
        if (world().exists<o_anvil_menu>()) music_loop(*this, music_forge);
        if (world().exists<o_boss_super>()) music_loop(*this, music_boss);
        if (const o_fb_phase2* villain = find<o_fb_phase2>())
            music_loop(*this, villain->stole_sword == 3 ? music_vorn2 : music_vorn1);
        destroy();
    }

    void save_and_exit() {
        obj_load_save* store = find<obj_load_save>();
        if (store && !store->free) return;  // another save is under way: the choice waits
        world().activate_all();
        o_game* game = find<o_game>();
        if (game && !hrk_save(*game)) {
            // Claimed in between: the run sleeps on, and the next frame tries again.
            sleep_run();
            return;
        }
        sound_vplay(world(), snd_menu_click);
        if (o_achievements_master* keeper = find<o_achievements_master>()) keeper->reset_timer.start(1);
        save_wanted = false;
        world().goto_scene(r_intro);
    }
};

void o_ingame_menu::draw(rt::Painter& painter) {
    const Globals& g = globals();
    rt::World& w = world();
    painter.alpha = 1;
    painter.valign = rt::VAlign::top;
    painter.halign = rt::HAlign::centre;
    painter.colour = g.cn_white;
    painter.font = locale_font(g);
    auto wrapped = [&](int id, double y) {
        painter.colour = g.cn_white;
        std::string text = locale_text(g, id);
        std::replace(text.begin(), text.end(), '#', '\n');
        painter.text_ext(128, y, text, locale_line_spacing(g), 256);
    };
    wrapped(first_taunt + random_question, 40);
    painter.colour = g.cn_white;
    locale_render_centered(w, 108, 128, 92);
    wrapped(109, 152);
    painter.colour = g.cn_white;
    locale_render_centered(w, 39, 128, 16);

    // The key that saves and leaves, beside its button in the sentence's gap.
    bool pad = find<o_controls>() && find<o_controls>()->gamepad;
    painter.font = g.sprite_font;
    painter.halign = rt::HAlign::left;
    painter.colour = g.cn_white;
    painter.text(145, 122, vk2char(g, control_get_hint(w, Control::a, pad ? 1 : 0)));

    painter.text(104, 174, play_time_text(g));
    painter.text(120, 192, std::to_string(g.seed));
    painter.colour = rt::white;
}

void Screens::open_pause(rt::World& world) {
    // The feats go on counting through the pause: the keeper stays awake with the menu.
    world.activate<o_achievements_master>();
    world.create<o_ingame_menu>(0, 0);
}

}  // namespace hk
