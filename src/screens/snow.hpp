#pragma once
// The title's seasons: snowflakes around the turn of the year, pumpkins around Halloween.

#include "foundation/object.hpp"

namespace hk {

class o_snow : public Kind<o_snow, Object> {
  public:
    void on_create() override;
    void step() override;
};

/// Falls like a snowflake.
class o_pumpkin final : public Kind<o_pumpkin, o_snow> {
  public:
    void on_create() override;
};

}  // namespace hk
