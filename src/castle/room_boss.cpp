// The boss of a boss room: the fallen hero's statue or the villain's portal.

#include "castle/run.hpp"
#include "enemies/bosses/bosses.hpp"
#include "enemies/enemy.hpp"
#include "enemies/villain/villain.hpp"

namespace hk {

void o_game::wake_boss() {
    const auto mark = static_cast<BossMark>(castle.level_boss[cell()]);
    if (mark == BossMark::none) return;
    for (o_enemy& e : each<o_enemy>()) e.destroy();
    unmade_enemies = 0;
    for (o_enemy_death& d : each<o_enemy_death>()) d.destroy();
    if (mark == BossMark::fallen_hero)
        create<o_boss1>(88, 88);
    else if (mark == BossMark::final_boss)
        create<o_fb_portal>(96, 96);
}

}  // namespace hk
