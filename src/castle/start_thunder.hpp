#pragma once
// The lightning flash of a run's start, of the golden sign's revival, the revive, the statue and
// the final portal.

#include "foundation/object.hpp"

namespace hk {

class o_start_thunder final : public Kind<o_start_thunder, Object> {
  public:
    static constexpr double start_speed = 0.2;  // the run's start
    static constexpr double other_speed = 0.25;

    void on_create() override;
    void on_animation_end() override { destroy(); }
};

}  // namespace hk
