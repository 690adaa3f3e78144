#pragma once
// The run's few calls up to the screens, which the screens layer answers. `Globals::screen_calls`
// points to the answer; a test without screens leaves it empty and the calls do nothing.

namespace rt {
class World;
}

namespace hk {

class ScreenCalls {
  public:
    virtual ~ScreenCalls() = default;
    /// Makes the pause menu over the run, which has just deactivated everything else.
    virtual void open_pause(rt::World& world) = 0;
    /// The hero has just died: the revive offer decides whether to show itself.
    virtual void announce_death(rt::World& world) = 0;
};

}  // namespace hk
