#include "hero/hero.hpp"

#include "assets/sprites.hpp"
#include "castle/run.hpp"
#include "foundation/controls.hpp"
#include "hero/families.hpp"

namespace hk {

namespace {
constexpr double walk_rate = 0.1;
constexpr int attack_cooldown = 20;
}  // namespace

rt::Sprite hero_sprite(int hero_class, bool petrified) {
    static const std::array<std::array<rt::Sprite, 2>, 6> sheets{{
        {s_hero_warrior, s_hero_warrior_stone},
        {s_hero_archer, s_hero_archer_stone},
        {s_hero_mage, s_hero_mage_stone},
        {s_hero_champion, s_hero_champion_stone},
        {s_hero_rogue, s_hero_rogue_stone},
        {s_hero_shamanesse, s_hero_shamanesse_stone},
    }};
    return sheets[static_cast<std::size_t>(std::clamp(hero_class, 1, 6) - 1)][petrified ? 1 : 0];
}

void o_hero::on_create() {
    flinch_init();
    visible = false;
    sprite = s_hero_warrior;
    image_speed = 0;
    image_index = 16 + dir;
    walk_diagonal = globals().settings.square_movements == 1 ? 0 : 1;
    if (!globals().game_loaded) class_setup.start(1);
}

void o_hero::set_up_class() {
    const ClassFigures& f = figures_of(hero_class);
    hp = hp_max = hp_max_real = f.hp;
    mp = mp_max = mp_max_real = f.mp;
    spd = spd_real = f.spd;
    cd = cd_max = attack_cooldown;
}

bool o_hero::place_free(double at_x, double at_y) {
    rt::Box there = box_at(at_x, at_y);
    return !world().solid_meeting(there, this) && !world().meeting<o_unpassable>(there, this);
}

void o_hero::step() {
    sprite = hero_sprite(hero_class, stoned > 0);
    flinch_step(*this);
    stay_in_room(*this);
    depth = static_cast<int>(-y);
    if (no_controls == 1 || !visible) return;
    attack_class = hero_class;
    face_and_animate();
}

void o_hero::face_and_animate() {
    rt::World& w = world();
    auto held = [&](Control c) { return get_control_current(w, c); };
    auto pressed = [&](Control c) { return get_control_pressed(w, c); };
    bool right = held(Control::right), up = held(Control::up), left = held(Control::left),
         down = held(Control::down);

    if (right) dir = facing_right;
    if (up) dir = facing_up;
    if (left) dir = facing_left;
    if (down) dir = facing_down;

    auto stand = [&] {
        anim_frame_delta = 0;
        anim_frame = 0;
        walk_started = 0;
    };
    if ((left && right && !up && !down) || (up && down && !left && !right)) stand();
    if (walk_started == 0 || walk_diagonal == 0) {
        struct First {
            Control control;
            int facing;
        };
        for (First f : {First{Control::left, facing_left},
                        {Control::right, facing_right},
                        {Control::up, facing_up},
                        {Control::down, facing_down}}) {
            if (pressed(f.control)) {
                dir = f.facing;
                walk_started = 1;
                break;
            }
        }
    }
    bool facing_held = (dir == facing_right && right) || (dir == facing_up && up) ||
                       (dir == facing_left && left) || (dir == facing_down && down);
    if ((walk_diagonal == 0 && !facing_held) || !(right || up || left || down)) stand();

    anim_frame += anim_frame_delta;
    if (anim_frame >= 4) anim_frame = 0;
    image_index = anim_frame_delta == 0 ? 16 + dir : 4 * dir + std::floor(anim_frame);
    walk();
}

void o_hero::walk() {
    rt::World& w = world();
    auto held = [&](Control c) { return get_control_current(w, c); };
    const double f = (2.0 - slow) / 2.0;
    bool right = held(Control::right), up = held(Control::up), left = held(Control::left),
         down = held(Control::down);
    if (walk_diagonal == 1) {
        double dx = 0, dy = 0;
        if (left || right)
            dx = spd * ((right ? 1 : 0) - (left ? 1 : 0)) * f;
        else
            anim_frame_delta = 0;
        if (place_free(x + dx, y)) {
            x += dx;
            anim_frame_delta = walk_rate * f;
        }
        if (up || down)
            dy = spd * ((down ? 1 : 0) - (up ? 1 : 0)) * f;
        else
            anim_frame_delta = walk_rate * f;
        if (place_free(x, y + dy)) {
            y += dy;
            anim_frame_delta = walk_rate * f;
        }
        return;
    }
    if (!(right || up || left || down)) return;
    double dx = dir == facing_right ? spd * f : dir == facing_left ? -spd * f : 0;
    if (place_free(x + dx, y)) {
        x += dx;
        anim_frame_delta = walk_rate * f;
    }
    double dy = dir == facing_down ? spd * f : dir == facing_up ? -spd * f : 0;
    if (place_free(x, y + dy)) {
        y += dy;
        anim_frame_delta = walk_rate * f;
    }
}

}  // namespace hk
