// The wake-up at a moment on the monotonic clock that drives the device's
// ticks: never before the moment, once per arming, and not at all once
// cancelled or re-armed for later.
#include "desktop/app/wake_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <vector>

#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = WakeTimer::Clock;

class WakeTimerTest : public ::testing::Test {
protected:
    // The timer is watched by the event loop, so it is made once the application is.
    void SetUp() override {
        testing::ensureApplication();
        timer_ = std::make_unique<WakeTimer>([this] { wakes_.push_back(Clock::now()); });
    }

    // Runs the event loop for `duration`.
    static void runFor(std::chrono::milliseconds duration) {
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < duration.count()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

    std::vector<Clock::time_point> wakes_;
    std::unique_ptr<WakeTimer> timer_;
};

TEST_F(WakeTimerTest, WakesOnceAndNeverBeforeTheMoment) {
    const Clock::time_point moment = Clock::now() + 30ms;
    timer_->wakeAt(moment);
    runFor(150ms);

    ASSERT_EQ(wakes_.size(), 1u);
    EXPECT_GE(wakes_[0], moment);
}

TEST_F(WakeTimerTest, AMomentPastWakesAtOnce) {
    timer_->wakeAt(Clock::now() - 1s);
    runFor(50ms);
    EXPECT_EQ(wakes_.size(), 1u);
}

TEST_F(WakeTimerTest, ReArmingReplacesTheEarlierMomentAndCancelStopsIt) {
    timer_->wakeAt(Clock::now() + 20ms);
    const Clock::time_point later = Clock::now() + 80ms;
    timer_->wakeAt(later);
    runFor(150ms);
    ASSERT_EQ(wakes_.size(), 1u);
    EXPECT_GE(wakes_[0], later);

    timer_->wakeAt(Clock::now() + 20ms);
    timer_->cancel();
    runFor(80ms);
    EXPECT_EQ(wakes_.size(), 1u);
}

TEST_F(WakeTimerTest, AnExpiryCancelledBeforeTheLoopSawItWakesNothing) {
    timer_->wakeAt(Clock::now() - 1s);  // expired already, not yet seen by the loop
    timer_->cancel();
    runFor(50ms);
    EXPECT_TRUE(wakes_.empty());
}

}  // namespace
}  // namespace zelvora::desktop
