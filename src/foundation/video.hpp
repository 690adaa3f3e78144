#pragma once
// The view and the imitation of the old consoles' sprite flicker: eight sprites on a scanline
// were all such a console could show.

#include "foundation/object.hpp"

namespace hk {

/// The game's picture, shown stretched into a square in the middle of the frame.
inline constexpr int view_width = 256, view_height = 224;
inline constexpr int frame_width = 960, frame_height = 540;
inline constexpr int view_port_left = 210, view_port_size = 540;

/// Bands of 8 rows of the view.
inline constexpr int band_height = 8;
inline constexpr int flicker_band_count = view_height / band_height;
/// A band holding this many counted sprites flickers.
inline constexpr int flicker_crowd = 8;

void flicker_reset(Globals& globals);
void flicker_add_block(Globals& globals, int band);
void flicker_subtract_block(Globals& globals, int band);
/// Adds 1 (or -1) to every band that the sprite of each member of the family covers.
void flicker_count(rt::World& world, const rt::KindInfo& family, int by = 1);
template <std::derived_from<rt::Instance> T>
void flicker_count(rt::World& world) {
    flicker_count(world, T::kind_info(), 1);
}
template <std::derived_from<rt::Instance> T>
void flicker_uncount(rt::World& world) {
    flicker_count(world, T::kind_info(), -1);
}

/// Draws the instance whole, or in 8×8 cells that crowded bands drop one time in two.
void flicker_draw(Object& self, rt::Painter& painter);

}  // namespace hk
