/*
 * Steers a flyer away from the hero while it faces him, and sends out a ring of feathers each time
 * its timer is due.
 */
#include "assets/sprites.hpp"
#include "enemies/ranged/ranged.hpp"

namespace hk {

namespace {
constexpr int volley_interval = 75;
constexpr double feather_speed = 1.5;
constexpr ByRank<double> flee_speed{.plain = 0.4, .perfect = 0.6};
constexpr std::array<double, 4> diagonals{45, 135, 225, 315};
// The position in the list is also the feather's picture number, so the order has to match the
// sprite: picture 0 flies at 45 degrees and picture 7 at 0.
constexpr std::array<double, 8> all_ways{45, 90, 135, 180, 225, 270, 315, 0};
}  // namespace

/// Keeps away from the hero and sheds feathers around itself.
void o_e_harpy::on_create() {
    o_enemy::on_create();
    hp = 3;
    money = 14;
    flying = 1;
    animated = 1;
    sprite = s_e_harpy;
    next_volley.start(volley_interval);
}

void o_e_harpy::shed_feathers() {
    auto shed = [&](double direction, int frame, rt::Sprite picture) {
        o_e_at_feather& f = create<o_e_at_feather>(x + 8, y + 8);
        f.sprite = picture;
        f.image_index = frame;
        f.set_motion(direction, feather_speed);
    };
    if (perfect)
        for (std::size_t i = 0; i < all_ways.size(); ++i)
            shed(all_ways[i], static_cast<int>(i), s_e_at_feather2);
    else
        for (std::size_t i = 0; i < diagonals.size(); ++i)
            shed(diagonals[i], static_cast<int>(i), s_e_at_feather);
    // Restarting the timer here keeps the volleys coming.
    next_volley.start(volley_interval);
}

void o_e_harpy::step() {
    sprite = perfect ? s_e_harpy2 : s_e_harpy;
    double to_hero = angle_to_hero();
    // Opposite to the hero, rounded to an eighth turn: a hero at 100 degrees gives 280, which
    // becomes 270.
    set_direction(std::round((to_hero + 180) / 45.0) * 45.0);
    refresh_facing_to(to_hero);
    set_speed(flee_speed[perfect]);
    o_enemy::step();
}

}  // namespace hk
