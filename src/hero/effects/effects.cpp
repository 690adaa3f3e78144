#include "hero/effects/effects.hpp"

#include "assets/sprites.hpp"
#include "foundation/texts.hpp"

namespace hk {

namespace {
constexpr double puff_rate = 0.1;
constexpr int stone_chip_frames = 60;
constexpr int spark_frames = 50;
constexpr double room_edge = 192;  // the room's picture; the HUD column and the text strip begin here
constexpr double fall_pull = 0.1;
constexpr double fire_out_rate = 0.4;
constexpr double blood_rate = 0.5;
constexpr double star_rate = 0.5;
constexpr double teleport_flash_rate = 0.5;
constexpr double bubble_pop_rate = 0.1;
constexpr int fragment_frames = 10;
constexpr double fragment_speed = 4;
constexpr double text_pull = 0.2;
constexpr double text_arrives = 16;
}  // namespace

void o_puff::on_create() {
    sprite = s_puff;
    image_speed = puff_rate;
}

void o_puff::step() {
    // It blinks: shown every other frame.
    visible = world().frame() % 2 == 0;
}

void o_stone_fx::on_create() {
    sprite = s_stone_fx;
    image_speed = 0;
    image_index = dice().between(0, 3);
    // The direction is drawn first; a call's arguments are evaluated in no set order.
    const double direction = dice().real_between(-45, 225);
    set_motion(direction, 1 + dice().real(1));
    gravity = fall_pull;
    gravity_direction = 270;
    ends.start(stone_chip_frames);
}

void o_spark::on_create() {
    sprite = s_spark;
    const double direction = dice().real(180);
    set_motion(direction, dice().real(4));
    gravity = fall_pull;
    gravity_direction = 270;
    ends.start(spark_frames);
}

void o_spark::draw(rt::Painter& painter) {
    if (x >= 0 && y >= 0 && x < room_edge && y < room_edge) Object::draw(painter);
}

void o_fire_out::on_create() {
    sprite = s_fire_out;
    image_speed = fire_out_rate;
}

void o_fire_out::step() {
    image_angle = facing + 90;
}

void o_blood::on_create() {
    sprite = s_blood;
    image_speed = blood_rate;
    image_blend = rt::red;
    double angle = 45 + 90 * dice().between(0, 3);
    image_angle = angle;
    set_motion(angle, dice().real(1));
}

void o_fx_star::on_create() {
    sprite = s_fx_star;
    image_speed = star_rate;
}

void o_fx_teleport::on_create() {
    sprite = s_fx_star;
    image_speed = teleport_flash_rate;
    depth = -y - 16;  // over the one arriving
}

void o_bubble_pop::on_create() {
    sprite = s_bubble_pop;
    image_speed = bubble_pop_rate;
}

void o_block_fragment::on_create() {
    sprite = s_block_fragment;
    image_speed = 0;
    ends.start(fragment_frames);
}

void shatter_block(rt::World& world, double x, double y) {
    // The four quarters take four frames and the four diagonals, whatever the count so far.
    for (int k = 0; k < 4; ++k) {
        o_block_fragment& piece = world.create<o_block_fragment>(x, y);
        piece.image_index = k;
        piece.set_motion(45 + 90 * k, fragment_speed);
    }
}

void o_move_text::step() {
    rt::Instance* to = destination_id.get();
    if (!to) {
        // Its destination has gone (the phantom left): the text has nowhere to go.
        destroy();
        return;
    }
    if (rt::point_distance(position(), to->position()) < text_arrives) {
        destroy();
        return;
    }
    add_motion(rt::point_direction(position(), to->position()), text_pull);
}

void o_move_text::draw(rt::Painter& painter) {
    std::string shown = text;
    for (char& c : shown)
        if (c == '#') c = '\n';
    text_outlined(painter, x, y, shown, globals().cn_white);
}

void o_move_text::on_destroy() {
    create<o_puff>(x, y);
}

}  // namespace hk
