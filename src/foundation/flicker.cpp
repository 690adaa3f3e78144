/*
 * Imitates sprite flicker by cutting the screen into horizontal bands and leaving out random cells
 * of sprites in crowded ones. The tallies in `Globals::block_counter` last until `flicker_reset`,
 * so counting belongs after a reset and before the drawing that reads them.
 */
#include <algorithm>
#include <cmath>

#include "foundation/video.hpp"

namespace hk {

namespace {

// Anything beyond the first or last band is counted in that edge band and not dropped.
int clamp_band(int band) {
    return std::clamp(band, 0, flicker_band_count - 1);
}

// Truncates towards zero, so a position less than one band above the top still gives band 0.
int first_band(double y) {
    return static_cast<int>(std::trunc(y / band_height));
}

// Rounds up: a sprite one pixel taller than a band takes two cells.
int cells(int pixels) {
    return (pixels + band_height - 1) / band_height;
}

}  // namespace

void flicker_reset(Globals& g) {
    g.block_counter.fill(0);
}

void flicker_add_block(Globals& g, int band) {
    ++g.block_counter[static_cast<std::size_t>(clamp_band(band))];
}

// Clamps exactly as the adding does, so a pair of calls with the same band cancels out.
void flicker_subtract_block(Globals& g, int band) {
    --g.block_counter[static_cast<std::size_t>(clamp_band(band))];
}

void flicker_count(rt::World& world, const rt::KindInfo& family, int by) {
    Globals& g = *static_cast<Globals*>(world.context());
    for (rt::Instance* i : world.family(family)) {
        if (!i->exists()) continue;
        // Starts from `y` without the sprite's origin, as `flicker_draw` does, so both agree on
        // the bands.
        int first = first_band(i->y);
        for (int b = 0; b < cells(i->sprite_height()); ++b)
            g.block_counter[static_cast<std::size_t>(clamp_band(first + b))] += by;
    }
}

void flicker_draw(Object& self, rt::Painter& painter) {
    if (!self.sprite.valid()) return;
    if (self.globals().settings.flicker == 0) {
        painter.sprite_ext(self.sprite, self.image_index, self.x, self.y, self.image_xscale,
                           self.image_yscale, self.image_angle, self.image_blend, self.image_alpha);
        return;
    }
    if (!self.visible) return;
    const rt::SpriteDef& def = painter.sprite_def(self.sprite);
    const auto& bands = self.globals().block_counter;
    rt::Dice& dice = self.world().cosmetic_dice();
    int first = first_band(self.y);
    double frame = std::floor(self.image_index);
    for (int row = 0; row < cells(def.height); ++row) {
        int band = first + row;
        if (band < 0 || band >= flicker_band_count) break;
        bool crowded = bands[static_cast<std::size_t>(band)] >= flicker_crowd;
        for (int column = 0; column < cells(def.width); ++column) {
            // Each cell rolls anew at every draw, so the gaps move about; uncrowded bands roll no
            // dice.
            if (crowded && dice.real() <= 0.5) continue;
            // The last column and row are cut to what remains of the sprite, so no cell reads past
            // its edge.
            painter.sprite_part(self.sprite, frame, column * band_height, row * band_height,
                                std::min(band_height, def.width - column * band_height),
                                std::min(band_height, def.height - row * band_height),
                                self.x + column * band_height - def.xorigin,
                                self.y + row * band_height - def.yorigin, self.image_blend, self.image_alpha);
        }
    }
}

}  // namespace hk
