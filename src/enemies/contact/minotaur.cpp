#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "enemies/contact/contact.hpp"

namespace hk {

namespace {
constexpr ByRank<double> chase_speed{.plain = 0.35, .perfect = 0.5};
}

/// A heavy chaser that follows the hero from room to room; knock-back moves it half as far.
void o_e_minotaur::on_create() {
    o_enemy::on_create();
    hp = 5;
    money = 23;
    flinch_immunity = 1;
    animated = 1;
    sprite = s_e_minotaur;
}

void o_e_minotaur::step() {
    o_enemy::step();
    if (hp <= 0)
        if (o_game* g = game(); g && g->minotaurs > 0) --g->minotaurs;
    sprite = perfect ? s_e_minotaur2 : s_e_minotaur;
    turn_to_player();
    refresh_facing();
    set_speed(chase_speed[perfect]);
    animate_20();
}

}  // namespace hk
