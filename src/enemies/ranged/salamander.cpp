/*
 * Runs an enemy that alternates between wandering and standing still to breathe fire, with the
 * variable flame as the switch. The phase timer sets flame, the step then starts the warning,
 * breathe lays the chain, and end_flame removes it and starts the phase timer again. One round
 * takes about 250 + 48 + 180 frames. The chain is held through a reference to its first segment.
 */
#include "assets/sprites.hpp"
#include "enemies/ranged/ranged.hpp"
#include "foundation/video.hpp"

namespace hk {

namespace {
constexpr int wander_interval = 60;
constexpr int flame_interval = 250;
constexpr int warning_frames = 48;
constexpr int flame_frames = 180;
constexpr ByRank<double> walk_speed{.plain = 0.35, .perfect = 0.5};
constexpr long counter_wrap = 10'000'000;

/// Where the flame leaves its mouth, by facing.
struct Mouth {
    double offset_x, offset_y;
    int offset_depth;
};
constexpr std::array<Mouth, 4> mouths{{{17, 9, 0}, {9, 3, 16}, {-1, 9, 0}, {7, 12, 0}}};
}  // namespace

/// Wanders, then stands and breathes a chain of flame up to the first wall.
void o_e_salamander::on_create() {
    o_enemy::on_create();
    hp = 5;
    money = 23;
    animated = 1;
    sprite = s_e_salamander;
    wander.start(wander_interval);
    flame_phase.start(flame_interval);
    flame = 0;
}

rt::Vec2 o_e_salamander::mouth() const {
    const Mouth& m = mouths[static_cast<std::size_t>(dir % 4)];
    return {x + m.offset_x, y + m.offset_y};
}

void o_e_salamander::pick_way() {
    if (!flame) {
        // Rounds down to one of eight ways: a draw of 100 gives 2.2, then 2, then 90 degrees.
        direction_f = std::floor(dice().between(0, 360) / 45.0) * 45.0;
        set_direction(direction_f);
        dir = facing_of_direction();
    }
    // Restarts during the flame too, or the wandering would never resume after it.
    wander.start(wander_interval);
}

void o_e_salamander::begin_flame_phase() {
    flame = 1;
    dir_fixed = dir;
}

void o_e_salamander::breathe() {
    if (o_e_at_salamander* f = flame_instance.get()) {
        f->dir = dir;
    } else {
        o_e_at_salamander& first = create<o_e_at_salamander>(mouth());
        first.dir = dir;
        // Replaces the depth set on creation. Facing 1 adds 16, which puts the first segment
        // behind the salamander.
        first.depth = depth + mouths[static_cast<std::size_t>(dir % 4)].offset_depth;
        flame_instance = first;
        first.build();
    }
    if (!flame_end.running()) flame_end.start(flame_frames);
}

void o_e_salamander::end_flame() {
    flame = 0;
    if (o_e_at_salamander* f = flame_instance.get()) f->destroy();
    flame_instance.reset();
    flame_phase.start(flame_interval);
}

void o_e_salamander::step() {
    o_enemy::step();
    sprite = perfect ? s_e_salamander2 : s_e_salamander;
    if (flame) {
        dir = dir_fixed % 4;
        set_direction(direction_f);
        set_speed(0);
        x = std::round(x);
        y = std::round(y);
        // Both timers must be idle, otherwise the warning would start over during the warning
        // itself or the flame.
        if (!flame_start.running() && !flame_end.running()) flame_start.start(warning_frames);
        // Moving the first segment is enough, as the others follow it.
        if (o_e_at_salamander* f = flame_instance.get()) f->move_to(mouth());
    } else {
        set_speed(walk_speed[perfect]);
    }
    animate_20();
    if (++t > counter_wrap) t = 0;
}

void o_e_salamander::draw(rt::Painter& painter) {
    o_enemy::draw(painter);
    // Flashes white for 8 of every 16 frames while the flame phase lasts.
    if (flame && t % 16 > 7 && visible)
        painter.sprite(perfect ? s_e_salamander2_white : s_e_salamander_white, image_index, x, y);
}

void o_e_salamander::on_destroy() {
    o_enemy::on_destroy();
    // The chain is made of separate objects and would outlive the salamander without this.
    if (o_e_at_salamander* f = flame_instance.get()) f->destroy();
}

}  // namespace hk
