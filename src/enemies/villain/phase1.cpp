/*
 * Runs the villain's first form, which alternates 150 frames of walking at the hero with a
 * 60-frame dash, and provides the walking, approaching and dash-drawing helpers that the second
 * form uses too. The variable phased selects the movement in step and the picture in draw. Hits
 * count only against a hero with all artefacts and a complete blade. A death clears the scene and
 * creates the object that leads to the next phase.
 */
#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/status.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/audio.hpp"
#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr double villain_hp = 50;
constexpr int walk_frames = 150, dash_frames = 60;
constexpr double walk_speed = 0.35, dash_speed = 3;
constexpr int first_immunity = 9, hit_blink = 30;
constexpr double min_damage = 0.5;
constexpr int laugh_text = 16;
constexpr long counter_wrap = 10'000'000;
}  // namespace

/// Heads toward a point at a speed without overshooting it.
void villain_approach(rt::Instance& self, rt::Vec2 target, double spd) {
    double d = rt::point_distance(self.position(), target);
    if (d <= 0)
        self.set_speed(0);
    else
        self.set_motion(rt::point_direction(self.position(), target), std::min(spd, d));
}

/// Walks the villain at the hero: his centre at (x + 16, y + 16), 45-degree steps.
void villain_walk(o_enemy& self, double spd) {
    if (o_hero* h = self.hero_here())
        self.set_direction(std::round(rt::point_direction({self.x + 16, self.y + 16}, h->centre()) / 45.0) *
                           45.0);
    self.set_speed(spd);
    self.dir = self.facing_of_direction();
    self.image_index = self.dir;
}

/// The two shadows of a dash, which part and close as it ends.
void villain_draw_dash(o_enemy& self, rt::Painter& painter, long t, int frames_left) {
    // The swing is at most 10 pixels to each side and shrinks with the frames left: 5 at 30
    // frames, 0 at the end.
    double spread = 10 * std::sin(t / 10.0) * frames_left / 60.0;
    for (double side : {-spread, spread})
        painter.sprite_ext(self.sprite, self.image_index, self.x + side, self.y, 1, 1, 0, self.image_blend,
                           self.image_alpha);
}

/// The villain as he leaves his portal: only the whole sword hurts him.
void o_fb_phase1::on_create() {
    sound_vplay(world(), snd_vornak_laugh);
    o_enemy::on_create();
    set_speed(0);
    hp = hp_max = villain_hp;
    money = 500;
    // Hits are refused while this is not 0, so he cannot be hurt in the moment he appears.
    hit = first_immunity;
    shadow = false;
    sprite = s_boss2;
    image_speed = 0;
    dash_start.start(walk_frames);
}

void o_fb_phase1::dash() {
    phased = VillainMove::dashing;
    // The target is fixed as the dash begins, so the hero can step out of its way. His centre is
    // 16 from his corner, so the offset of -8 brings it to the hero's corner plus 8.
    if (o_hero* h = hero_here()) target_x = h->x - 8, target_y = h->y - 8;
    start_chained(dash_end, dash_frames);
}

void o_fb_phase1::walk() {
    phased = VillainMove::walking;
    dash_start.start(walk_frames);
}

void o_fb_phase1::step() {
    o_enemy::step();
    if (phased == VillainMove::walking) {
        sprite = s_boss2;
        villain_walk(*this, walk_speed);
    } else {
        sprite = s_vornak_shadow;
        villain_approach(*this, {target_x, target_y}, dash_speed);
    }
    if (++t > counter_wrap) t = 0;
}

void o_fb_phase1::draw(rt::Painter& painter) {
    if (phased == VillainMove::dashing)
        villain_draw_dash(*this, painter, t, dash_end.left());
    else
        flicker_draw(*this, painter);
}

void o_fb_phase1::struck(double attack_dmg) {
    o_game* g = game();
    if (!g) return;
    // Both conditions must hold: every artefact found and the blade complete.
    bool jewels = std::all_of(g->artefact.begin(), g->artefact.end(), [](int a) { return a == 1; });
    if (jewels && g->blade_complite) {
        if (hit != 0) return;
        double damage = attack_dmg;
        for (double bonus : g->blade_stat) damage += bonus;
        // Blade bonuses may lower the damage, but a hit that counts takes at least 0.5.
        hp -= std::max(damage, min_damage);
        hit = hit_blink;
        sound_vplay(world(), snd_enemy_hit);
        return;
    }
    // Without the whole sword the blow costs him nothing; he laughs and a hint appears.
    sound_vplay_unless_playing(world(), snd_vornak_laugh);
    show_status(*g, laugh_text);
}

void o_fb_phase1::on_destroy() {
    o_game* g = game();
    // Only a death starts the next phase. Being removed with hit points left skips all of this.
    if (hp <= 0 && g) {
        // Cleared before all sound is stopped.
        g->bgm_check_if_playing = 0;
        world().audio().stop_all();
        g->vornak_bossfight = 1;
        create<o_fb_before_phase2>(0, 0);
        for (o_fb_portal& p : each<o_fb_portal>()) p.destroy();
        for (o_justobjects& j : each<o_justobjects>()) j.destroy();
    }
    o_enemy::on_destroy();
}

}  // namespace hk
