#pragma once
// Keeps the frame loop at the game's rate on any display: it sleeps until each frame is due,
// and after a stall it starts counting again instead of racing to catch up.

#include <chrono>
#include <functional>

namespace platform {

class FramePacer {
  public:
    using clock = std::chrono::steady_clock;
    using Now = std::function<clock::time_point()>;
    using SleepUntil = std::function<void(clock::time_point)>;

    FramePacer();  // the real clock
    FramePacer(Now now, SleepUntil sleep_until)
        : now_(std::move(now)), sleep_until_(std::move(sleep_until)) {}

    /// Called once a frame has been shown: waits until the next one is due.
    void wait(int frame_rate);

  private:
    Now now_;
    SleepUntil sleep_until_;
    clock::time_point next_{};
};

}  // namespace platform
