#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pacing.hpp"

using namespace std::chrono_literals;
using platform::FramePacer;

namespace {

/// A loop over a clock that only moves when the loop works, sleeps or waits for the display.
struct Loop {
    FramePacer::clock::time_point t{1h};
    std::vector<FramePacer::clock::time_point> starts;
    int sleeps = 0;
    FramePacer pacer{[this] { return t; },
                     [this](FramePacer::clock::time_point until) {
                         ++sleeps;
                         if (until > t) t = until;
                     }};

    /// One frame: its work, then the display's refresh if there is vertical sync, then the wait.
    void frame(FramePacer::clock::duration work, FramePacer::clock::duration refresh, int rate = 60) {
        starts.push_back(t);
        t += work;
        if (refresh.count() > 0) t += refresh - (t.time_since_epoch() % refresh);
        pacer.wait(rate);
    }
    double seconds() const { return std::chrono::duration<double>(starts.back() - starts.front()).count(); }
};

}  // namespace

TEST(Pacing, KeepsTheGameRateOnAnyDisplay) {
    struct Case {
        const char* display;
        FramePacer::clock::duration refresh;
        int rate;
    };
    for (auto [display, refresh, rate] :
         {Case{"no vertical sync", 0ns, 60}, Case{"30 Hz", 33'333'333ns, 30}, Case{"75 Hz", 13'333'333ns, 60},
          Case{"144 Hz", 6'944'444ns, 60}, Case{"144 Hz, PAL speed", 6'944'444ns, 50}}) {
        SCOPED_TRACE(display);
        Loop loop;
        for (int n = 0; n <= 10 * rate; ++n) loop.frame(3ms, refresh, rate);
        EXPECT_NEAR(loop.seconds(), 10.0, 1.0 / rate);
        // Without vertical sync to hold it, the loop sleeps away every frame's spare time.
        if (refresh.count() == 0) {
            EXPECT_EQ(loop.sleeps, 10 * rate + 1);
        }
    }
}

TEST(Pacing, MeasuresTheFramesShownEachSecond) {
    Loop loop;
    for (int n = 0; n < 30; ++n) loop.frame(3ms, 0ns);
    EXPECT_EQ(loop.pacer.measured_rate(), 0) << "not a whole second yet";
    for (int n = 0; n < 90; ++n) loop.frame(3ms, 0ns);
    EXPECT_EQ(loop.pacer.measured_rate(), 60);
    for (int n = 0; n < 400; ++n) loop.frame(3ms, 0ns, 999);
    EXPECT_GT(loop.pacer.measured_rate(), 300) << "as fast as three milliseconds of work allow";
    // A second that a stall stretched to three holds only the frames it really showed.
    for (int n = 0; n < 60; ++n) loop.frame(3ms, 0ns);
    loop.t += 2s;
    for (int n = 0; n < 2; ++n) loop.frame(3ms, 0ns);
    EXPECT_LT(loop.pacer.measured_rate(), 30);
}

TEST(Pacing, DoesNotRaceAfterAStall) {
    Loop loop;
    for (int n = 0; n < 10; ++n) loop.frame(2ms, 0ns);
    loop.t += 1s;  // the window was dragged, the disk was slow
    for (int n = 0; n < 10; ++n) loop.frame(2ms, 0ns);
    // The frame that stalled is shown at once; after it the frames come at the usual spacing,
    // not in a burst that makes up for the lost second.
    for (std::size_t n = 12; n < loop.starts.size(); ++n)
        EXPECT_GE(loop.starts[n] - loop.starts[n - 1], 16ms) << "frame " << n;
}
