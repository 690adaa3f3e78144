/*
 * Reads the run's progress out of the game, turns it into rune digits and draws them as animated
 * runes on the floor. The digits are taken once, when the display is made, so later changes to the
 * run do not reach a display that already stands.
 */
#include "castle/password_show.hpp"

#include "assets/sprites.hpp"
#include "castle/model/progress_code.hpp"
#include "castle/run.hpp"
#include "hero/features/features.hpp"
#include "hero/hero.hpp"

namespace hk {

std::array<rt::Sprite, 8> password_define_sprites() {
    return {s_rune_0, s_rune_1, s_rune_2, s_rune_3, s_rune_4, s_rune_5, s_rune_6, s_rune_7};
}

std::string run_progress_digits(const o_game& game) {
    RunProgress run;
    for (std::size_t i = 0; i < sword_slots; ++i) {
        run.blade[i] = static_cast<Blade>(game.blade[i]);
        run.jewels[i] = game.artefact[i] == 1;
    }
    run.blue_fire = game.artefact_bluefire;
    run.golden_sign = game.artefact_goldsign;
    const o_hero* hero = game.hero.get();
    // Without a hero instance, the class kept by the game itself is used.
    run.hero_class = hero ? hero->hero_class : game.hero_class;
    run.seed = game.globals().seed;
    if (std::optional<ArmourPoints> worn = game.worn_armour()) run.worn_armour_max = worn->max_armor;
    return progress_digits(run);
}

void o_password_show::on_create() {
    o_justobjects::on_create();
    // The runes are cut into the floor: whoever stands on them is drawn over them.
    depth = flat_on_the_floor;
    sprite = password_define_sprites();
    if (const o_game* game = find<o_game>()) runes = password_from_binary(run_progress_digits(*game));
    counter = 0;
}

void o_password_show::draw(rt::Painter& painter) {
    painter.colour = rt::white;
    painter.alpha = 1;
    // If no o_game was found at creation, runes is still empty and nothing is drawn.
    for (std::size_t i = 0; i < ritual.size() && i < runes.size(); ++i) {
        const int rune = runes[i] - '0';
        // Integer division holds each frame for 50 draws: counter 49 still gives frame 0, and 50
        // gives frame 1.
        painter.sprite(sprite[static_cast<std::size_t>(rune)], counter / rune_frame_time, ritual[i].x,
                       ritual[i].y);
    }
    ++counter;
}

}  // namespace hk
