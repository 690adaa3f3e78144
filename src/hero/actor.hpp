#pragma once
// What the hero, the enemies and some room objects share: the knock-back, the direction of the
// last move and the clamps that keep a thing inside the room but let it through open doorways.

#include "foundation/object.hpp"

namespace hk {

class o_game;

/// Knock-back state of an actor.
struct Flinch {
    double flinch_direction = 0;
    double flinch_speed = 0;
    int flinch_immunity = 0;  // halves every push when set

    void flinch_init() { *this = Flinch{}; }
    /// One frame of the push; no wall or obstacle stops it.
    void flinch_step(rt::Instance& self);
    /// A push of speed s away from the thing touched.
    void flinch_collide(const rt::Instance& self, const rt::Instance& partner, double s);
};

/// The 8-way direction of the last move, 0 when it did not move.
double direction_from_previous(const rt::Instance& self);

/// The doorways of the room the hero is in.
struct Doorways {
    bool down = true, left = true, right = true, up = true;
};
Doorways current_doorways(rt::World& world);

/// Keeps a 16×16 object inside the room, leaving open doorways passable.
void stay_in_room(rt::Instance& self);
/// Keeps an object inside the room's interior whatever the doorways; one parked outside the view
/// (x or y 0 or less) is left alone.
void stay_in_room_square(rt::Instance& self);
/// `stay_in_room` for an object of the size of its current sprite.
void stay_in_room_adaptive(rt::Instance& self);

}  // namespace hk
