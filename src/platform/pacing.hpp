#pragma once
// Keeps the frame loop at the game's rate on any display: it sleeps until each frame is due,
// and after a stall it starts counting again instead of racing to catch up.

#include <chrono>
#include <functional>

namespace platform {

/// Counts the frames that a loop shows: how many came in each second, its measured rate.
class RateMeter {
  public:
    using clock = std::chrono::steady_clock;

    /// A frame was shown at `now`.
    void frame_shown(clock::time_point now);
    /// Frames a second over the last whole second or more; 0 until one has passed.
    int rate() const { return rate_; }

  private:
    clock::time_point since_{};
    int frames_ = 0;
    int rate_ = 0;
};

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
    /// The frames shown a second, as the waits found them.
    int measured_rate() const { return meter_.rate(); }

  private:
    Now now_;
    SleepUntil sleep_until_;
    clock::time_point next_{};
    RateMeter meter_;
};

}  // namespace platform
