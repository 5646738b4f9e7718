// The driver runs the device by a clock; a wake-up long after the tick that
// was due (the program stopped, the machine suspended) is a pause.
#include <gtest/gtest.h>

#include <memory>

#include "core/platform/keys.h"
#include "desktop/runtime/device_driver.h"
#include "scenario/simulated_platform.h"
#include "scenario/simulated_sound.h"
#include "shell_test_support.h"

namespace zelvora::desktop {
namespace {

// A device on the simulated platform, driven through a driver on a clock set
// by hand. The time of day follows that clock, stops included, as a wall
// clock does; the device's own time does not.
struct DrivenDevice {
    DrivenDevice() {
        testing::ensureApplication();
        driver.setClock(clock);
        localClock.setStart(10LL * 3600 * 1000);
        driver.deliver([this] { device->start(); });
        driver.deliver([this] { device->Puls_PlayClick(); });
        runFor(3'000);
    }

    // Runs on by `milliseconds` of device time, the timer waking the driver on time.
    void runFor(std::int64_t milliseconds) {
        const std::int64_t until = driver.elapsed() + milliseconds;
        while (const auto due = driver.armedFor()) {
            if (*due > until) break;
            clock.advanceMilliseconds(*due - driver.elapsed());
            driver.wake();
        }
        clock.advanceMilliseconds(until - driver.elapsed());
        driver.poll();
    }

    // The program sleeps `milliseconds` past the tick that is due, then its timer wakes it.
    void stopFor(std::int64_t milliseconds) {
        clock.advanceMilliseconds(*driver.armedFor() - driver.elapsed() + milliseconds);
        driver.wake();
    }

    void startGameA() {
        driver.deliver([this] { device->pressControl(ControlId::Puls_GameA, MouseButton::Left, 4, 4); });
        runFor(100);
        driver.deliver([this] { device->releaseControl(ControlId::Puls_GameA, MouseButton::Left, 4, 4); });
    }

    std::string readout() const {
        std::string text;
        for (int position = 1; position <= 4; ++position) {
            const ControlId picture = device->face().pictureOf(device->segments().DigitPos[position]);
            char digit = '_';
            for (int d = 0; d <= 9; ++d)
                if (picture == device->segments().Digits[d]) digit = static_cast<char>('0' + d);
            text += digit;
        }
        return text;
    }

    ManualClock clock;
    scenario::SimulatedSound sound{[this] { return device ? device->now() : 0; }};
    scenario::VirtualLocalClock localClock{[this] { return clock.milliseconds(); }};
    scenario::ScriptedRandom random;
    scenario::MemoryStore store;
    scenario::SimulatedDesktop desktop;
    std::unique_ptr<Device> device = std::make_unique<Device>(Ports{sound, store, localClock, random, desktop});
    DeviceDriver driver{*device, [](const std::vector<Rect>&) {}};
};

void expectSameGame(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.InGame, b.InGame);
    EXPECT_EQ(a.Chances, b.Chances);
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.HeliPos, b.HeliPos);
    EXPECT_EQ(a.TickCount, b.TickCount);
    EXPECT_EQ(a.MenCarried, b.MenCarried);
    EXPECT_EQ(a.MenWaiting, b.MenWaiting);
    EXPECT_EQ(a.DangerCount, b.DangerCount);
}

TEST(DeviceDriver, AGameStoppedForLongResumesWhereItStood) {
    // Two devices play the same game; one of them is stopped in the middle.
    DrivenDevice stopped, twin;
    for (DrivenDevice* d : {&stopped, &twin}) {
        d->startGameA();
        d->runFor(4'000);
    }
    ASSERT_TRUE(stopped.device->state().InGame);
    const std::int64_t due = *stopped.driver.armedFor();
    stopped.stopFor(20'000);
    EXPECT_EQ(stopped.driver.elapsed(), due) << "the device wakes at the tick that was due, not 20 s on";
    twin.runFor(due - twin.driver.elapsed());
    expectSameGame(stopped.device->state(), twin.device->state());
    // And plays on exactly as the twin that was never stopped.
    for (DrivenDevice* d : {&stopped, &twin}) d->runFor(3'000);
    EXPECT_EQ(stopped.driver.elapsed(), twin.driver.elapsed());
    expectSameGame(stopped.device->state(), twin.device->state());
    EXPECT_EQ(stopped.clock.milliseconds() - twin.clock.milliseconds(), 20'000);
}

TEST(DeviceDriver, OnlyAWakeUpMoreThanASecondLateIsAStop) {
    struct Case {
        std::int64_t late, deviceTimeRun;
    };
    // clang-format off
    const Case cases[] = {
        {   300,   300},  // a busy machine: the time is run
        {  1'000, 1'000},
        {  1'001,     0},  // a stop: only the tick that was due
        {600'000,     0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        DrivenDevice d;
        const std::int64_t due = *d.driver.armedFor();
        d.stopFor(c.late);
        EXPECT_EQ(d.driver.elapsed(), due + c.deviceTimeRun);
    }
}

TEST(DeviceDriver, AnInputAfterAStopFindsTheDeviceWhereItStood) {
    DrivenDevice d;
    d.startGameA();
    d.runFor(2'000);
    const std::int64_t due = *d.driver.armedFor();
    const std::int32_t place = d.device->state().HeliPos;
    // The first thing to wake the program after the stop is a key, not the timer.
    d.clock.advanceMilliseconds(due - d.driver.elapsed() + 30'000);
    d.driver.deliver([&] { d.device->keyDown(kKeyLeft); });
    d.driver.deliver([&] { d.device->keyUp(kKeyLeft); });
    EXPECT_EQ(d.driver.elapsed(), due);
    EXPECT_TRUE(d.device->state().InGame);
    EXPECT_EQ(d.device->state().HeliPos, place - 1) << "the key is taken as at the moment the device stood";
}

TEST(DeviceDriver, AfterAStopTheClockShowsTheTrueTimeOfDay) {
    DrivenDevice d;
    d.runFor(1'000);
    EXPECT_EQ(d.readout(), "1000");
    d.stopFor(25 * 60'000);
    d.runFor(600);
    EXPECT_EQ(d.readout(), "1025") << "the time of day is read afresh, the stop counted";
    EXPECT_LT(d.driver.elapsed(), 5'000) << "while the device's own time skipped the stop";
}

TEST(DeviceDriver, AStopDuringThePlayersPauseChangesNothing) {
    DrivenDevice d;
    d.startGameA();
    d.runFor(2'000);
    const std::int64_t stoodAt = d.driver.elapsed();
    d.driver.setPaused(true);
    d.clock.advanceMilliseconds(60'000);
    d.driver.setPaused(false);
    EXPECT_EQ(d.driver.elapsed(), stoodAt);
    EXPECT_TRUE(d.device->state().InGame);
}

}  // namespace
}  // namespace zelvora::desktop
