/*
 * Keeps the villain shut in until the living hero touches the portal and presses c with five
 * artefact entries equal to 1. Three timers then carry the release: flash_on raises the thunder
 * flag, release_villain swaps the lightning for o_fb_phase1, and end_flash lowers the flag again.
 * on_create reads vornak_unleashed back from o_game, so a portal created once it is 1 starts open.
 * image_index 1 means open and also turns on the pillars.
 */
#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "castle/start_thunder.hpp"
#include "enemies/status.hpp"
#include "enemies/villain/villain.hpp"
#include "foundation/audio.hpp"
#include "foundation/controls.hpp"

namespace hk {

namespace {
constexpr int all_jewels = 5;
constexpr int missing_text = 64;
constexpr rt::Vec2 lightning_at{96, 88};
constexpr int flash_frames = 5;
constexpr double hero_y = 128;
constexpr rt::Vec2 villain_at{80, 64};
constexpr double pillar_speed = 0.25;
constexpr int pillar_frames = 16;
constexpr std::array<double, 2> pillar_x{80, 112};
struct Pillar {
    double foot;
    std::array<double, 4> sections;
};
// Both stacks are drawn at each pillar x. Together their sections fall on every 16 pixels from -32
// to 80, with the feet at 96 and 112.
constexpr std::array<Pillar, 2> pillars{{{96, {64, 32, 0, -32}}, {112, {80, 48, 16, -16}}}};
}  // namespace

/// The villain's prison in the final room; five jewels open it.
void o_fb_portal::on_create() {
    o_justobjects::on_create();
    sprite = s_fb_portal;
    image_speed = 0;
    image_index = 0;
    if (o_game* g = find<o_game>(); g && g->vornak_unleashed == 1) {
        image_index = 1;
        create<o_fb_phase1>(x - 16, y - 32);
    }
}

void o_fb_portal::step() {
    if (image_index != 1) return;
    stolb_index += pillar_speed;
    if (stolb_index >= pillar_frames) stolb_index = 0;
}

void o_fb_portal::on_hero(o_hero& hero) {
    if (!hero.dead() && get_control_pressed(world(), Control::c)) use();
}

void o_fb_portal::use() {
    o_game* g = find<o_game>();
    if (!g) return;
    int held = 0;
    for (int j : g->artefact) held += j == 1 ? 1 : 0;
    if (held < all_jewels) {
        show_status(*g, missing_text);
        return;
    }
    // The flag is set on the first successful use, before the timers have run, so further presses
    // during the flash neither create a second lightning nor restart the release.
    if (g->vornak_unleashed) return;
    lightning = create<o_start_thunder>(lightning_at);
    g->vornak_unleashed = 1;
    sound_vplay(world(), snd_thunder);
    flash.start(flash_frames);
}

void o_fb_portal::flash_on() {
    if (o_game* g = find<o_game>()) g->thunder = 1;
    start_chained(release, flash_frames);
}

void o_fb_portal::release_villain() {
    if (o_hero* h = find<o_hero>()) {
        h->y = hero_y;
        h->dir = facing_up;
    }
    image_index = 1;
    if (o_start_thunder* l = lightning.get()) l->destroy();
    create<o_fb_phase1>(villain_at);
    start_chained(flash_off, flash_frames);
}

void o_fb_portal::end_flash() {
    if (o_game* g = find<o_game>()) g->thunder = 0;
}

void o_fb_portal::draw(rt::Painter& painter) {
    Object::draw(painter);
    if (image_index != 1) return;
    for (double px : pillar_x)
        for (const Pillar& p : pillars) {
            painter.sprite(s_start_stolb_b, stolb_index, px, p.foot);
            for (double py : p.sections) painter.sprite(s_start_stolb_loop, stolb_index, px, py);
        }
}

}  // namespace hk
