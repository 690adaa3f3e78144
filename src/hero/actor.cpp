/*
 * Pushes objects and keeps them within the room. A push is held as a direction and a speed that
 * fades with each step, and walls do not stop it, so a caller has to apply a clamp afterwards to
 * keep the object inside. Two of the clamps read the door flags of o_game afresh on each call.
 */
#include "hero/actor.hpp"

#include <algorithm>

#include "castle/run.hpp"

namespace hk {

namespace {
constexpr double flinch_fade = 0.05;
constexpr double room_low = 32, room_high = 144;
constexpr double doorway_low = 80;
}  // namespace

void Flinch::flinch_step(rt::Instance& self) {
    if (flinch_speed <= 0) return;
    rt::Vec2 push = rt::lengthdir(flinch_speed, flinch_direction);
    self.x += push.x;
    self.y += push.y;
    // A push of speed 1 moves 1, then 0.95, then 0.9 pixels and so on, about 10.5 pixels over some
    // 20 frames.
    flinch_speed -= flinch_fade;
}

void Flinch::flinch_collide(const rt::Instance& self, const rt::Instance& partner, double s) {
    // Adding 8 measures between the middles of two 16×16 objects. A new push replaces one still
    // running.
    flinch_direction = rt::point_direction({partner.x + 8, partner.y + 8}, {self.x + 8, self.y + 8});
    flinch_speed = flinch_immunity != 0 ? s / 2 : s;
}

double direction_from_previous(const rt::Instance& self) {
    double dx = self.x - self.xprevious, dy = self.y - self.yprevious;
    int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    // Indexed by (sx + 1) and (sy + 1); y grows downward, so a move up is 90.
    static constexpr double directions[3][3] = {{135, 180, 225}, {90, 0, 270}, {45, 0, 315}};
    return directions[sx + 1][sy + 1];
}

Doorways current_doorways(rt::World& world) {
    o_game* game = world.find<o_game>();
    // With no game object the struct's defaults apply: four open doorways.
    if (!game) return {};
    return {game->current_door_down == 1, game->current_door_left == 1, game->current_door_right == 1,
            game->current_door_up == 1};
}

namespace {
void clamp_to_room(rt::Instance& self, double width, double height) {
    Doorways doors = current_doorways(self.world());
    double x_high = 160 - width, y_high = 160 - height;
    // A 16×16 object with y from 80 to 96 is level with the side doorways, so x stays free here;
    // the door checks below still stop it at a closed side.
    if (!(self.y >= doorway_low && self.y <= 112 - height)) self.x = std::clamp(self.x, room_low, x_high);
    if (!(self.x >= doorway_low && self.x <= 112 - width)) self.y = std::clamp(self.y, room_low, y_high);
    if (!doors.left) self.x = std::max(self.x, room_low);
    if (!doors.right) self.x = std::min(self.x, x_high);
    if (!doors.up) self.y = std::max(self.y, room_low);
    if (!doors.down) self.y = std::min(self.y, y_high);
}
}  // namespace

void stay_in_room(rt::Instance& self) {
    clamp_to_room(self, 16, 16);
}

void stay_in_room_square(rt::Instance& self) {
    if (self.x <= 0 || self.y <= 0) return;
    self.x = std::clamp(self.x, room_low, room_high);
    self.y = std::clamp(self.y, room_low, room_high);
}

void stay_in_room_adaptive(rt::Instance& self) {
    clamp_to_room(self, self.sprite_width(), self.sprite_height());
}

}  // namespace hk
