/*
 * Shows the hero's arrival in two stages and then hands over to play. The forming object counts t
 * down while its two images close in, and its end creates the present pose; the end of that pose
 * calls start_play. Either stage can be skipped, which breaks the chain at that point.
 */
#include "hero/effects/arrival.hpp"

#include <cmath>

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "foundation/controls.hpp"
#include "hero/hero.hpp"

namespace hk {

namespace {
constexpr int first_walking_frame_down = 12;
constexpr double present_speed = 0.1;

rt::Sprite present_pose(int hero_class) {
    static constexpr std::array<rt::Sprite, 6> poses{s_hero_warrior_present, s_hero_archer_present,
                                                     s_hero_mage_present,    s_hero_champion_present,
                                                     s_hero_rogue_present,   s_hero_shamanesse_present};
    // The clamp keeps the index inside the table: class 0 shows the first pose, class 7 the last.
    return poses[static_cast<std::size_t>(std::clamp(hero_class, 1, 6) - 1)];
}
}  // namespace

void o_player_forming::on_create() {
    image_index = first_walking_frame_down;
    image_speed = 0;
    t = 60;
}

void o_player_forming::step() {
    // Chosen anew each frame, because the maker sets hero_class on an object that already exists.
    sprite = hero_sprite(hero_class, false);
    t -= 1;
    if (t < 1) destroy();
}

void o_player_forming::draw(rt::Painter& painter) {
    // Blinks with a period of about nine frames, hidden for half of it. The images stand t / 3 to
    // either side: 20 at the start, 10 at t = 30.
    if (std::sin(t / 1.4) > 0) return;
    painter.sprite(sprite, image_index, x + t / 3, y);
    painter.sprite(sprite, image_index, x - t / 3, y);
}

void o_player_forming::on_destroy() {
    if (skipped) return;
    create<o_player_happy>(x, y).of_class(hero_class);
}

void o_player_happy::on_create() {
    image_speed = present_speed;
    sprite = present_pose(hero_class);
}

o_player_happy& o_player_happy::of_class(int c) {
    hero_class = c;
    sprite = present_pose(c);
    return *this;
}

void o_player_happy::step() {
    sprite = present_pose(hero_class);
    if (get_control_pressed(world(), Control::c)) destroy();
}

void o_player_happy::on_destroy() {
    // However the pose ends, play starts: the hero shows himself and takes the controls.
    // A hero who died meanwhile (a boss can fall after him) stays dead.
    if (skipped) return;
    o_game* game = find<o_game>();
    if (game && game->gameover == 0) game->start_play();
}

}  // namespace hk
