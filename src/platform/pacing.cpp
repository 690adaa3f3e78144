#include "platform/pacing.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform {

void RateMeter::frame_shown(clock::time_point now) {
    if (since_ == clock::time_point{}) {
        since_ = now;
        return;
    }
    ++frames_;
    const std::chrono::duration<double> elapsed = now - since_;
    if (elapsed.count() < 1) return;
    // Over a stall the second stretches, and the rate counts the frames it really held.
    rate_ = static_cast<int>(std::lround(frames_ / elapsed.count()));
    since_ = now;
    frames_ = 0;
}

FramePacer::FramePacer()
    : FramePacer([] { return clock::now(); }, [](clock::time_point t) { std::this_thread::sleep_until(t); }) {
}

void FramePacer::wait(int frame_rate) {
    auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, frame_rate)));
    clock::time_point now = now_();
    meter_.frame_shown(now);
    // Deadlines follow one another exactly, so a display that refreshes at another rate, or
    // vertical sync that holds a frame a little, does not change the game's speed.
    clock::time_point due = next_ == clock::time_point{} ? now + period : next_ + period;
    // Later than a whole frame (a stall, a dragged window): the lost time is given up rather
    // than made good with a burst of frames.
    if (now - due > period) due = now;
    next_ = due;
    if (due > now) sleep_until_(due);
}

}  // namespace platform
