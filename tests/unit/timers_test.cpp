// The one scheduler of the device's fourteen timers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/schedule/timers.h"

namespace zelvora {
namespace {

using enum TimerId;

// One delivered tick: the scheduler's clock at delivery and the timer that fired. The defaulted ==
// lets vectors of ticks be compared directly.
struct Tick {
    std::int64_t at;
    TimerId timer;
    bool operator==(const Tick&) const = default;
};

// gtest calls this to print a Tick in failure messages, as name@time.
void PrintTo(const Tick& tick, std::ostream* out) { *out << timerName(tick.timer) << "@" << tick.at; }

// Delivers ticks as the device does, running an optional handler per timer.
class Scheduler {
public:
    // Run right after a tick is recorded, inside advanceTo, so a handler can stop, start or
    // re-time timers in the middle of delivery.
    std::map<TimerId, std::function<void()>> handlers;
    std::vector<Tick> ticks;
    Timers timers;

    // The interval is stored before enabling. A stopped timer only records a new interval, so the
    // enable then starts a fresh interval of that length from now.
    void start(TimerId id, int interval) {
        timers.setInterval(id, interval);
        timers.setEnabled(id, true);
    }
    // takeDueTick hands out one tick at a time that is due no later than `until`, with now() set
    // to the tick's time. Because handlers run between takes, a timer they stop or start is
    // already seen by the next take.
    void advanceTo(std::int64_t until) {
        while (const auto id = timers.takeDueTick(until)) {
            ticks.push_back({timers.now(), *id});
            if (const auto it = handlers.find(*id); it != handlers.end()) it->second();
        }
        // Moves the clock to `until` even when no tick fell there. Without this, a later start
        // would count from the last tick; the Avvio test restarts at 5000 and expects 7250.
        timers.advanceTo(until);
    }
};

// Each timer, created stopped, first ticks one stored interval after it is
// started without a new interval.
TEST(SchedulerTest, TimersAreCreatedStoppedAndFirstTickAfterTheirStoredIntervals) {
    // A default-built Timers has nothing due, because every timer starts disabled.
    const Timers created;
    EXPECT_FALSE(created.nextDue().has_value());
    const std::map<TimerId, int> stored{{TimerACL, 2000},         {TimerClock, 500},          {TimerClock2, 1000},
                                        {TimerAvvio, 2250},       {TimerPreSalvataggio, 240}, {TimerSalvataggio, 240},
                                        {TimerPrePunteggio, 150}, {TimerPostPunteggio, 250},  {TimerMiss, 2500},
                                        {TimerGioco, 100},        {TimerDanger1, 100},        {TimerDanger2, 100},
                                        {TimerDanger3, 100},      {TimerDanger4, 100}};
    // The table must name every timer exactly once, or some timer would go unchecked.
    ASSERT_EQ(stored.size(), static_cast<size_t>(kTimerCount));
    for (const auto& [id, interval] : stored) {
        SCOPED_TRACE(timerName(id));
        EXPECT_FALSE(created.enabled(id));
        EXPECT_EQ(timerByName(timerName(id)), id);
        Scheduler s;
        // Enabling without setInterval uses the stored default. The tick must arrive at exactly
        // `interval`, not one unit earlier.
        s.timers.setEnabled(id, true);
        s.advanceTo(interval - 1);
        EXPECT_TRUE(s.ticks.empty());
        s.advanceTo(interval);
        EXPECT_EQ(s.ticks, (std::vector<Tick>{{interval, id}}));
    }
    // A name outside the table yields an empty optional.
    EXPECT_FALSE(timerByName("TimerAlarm").has_value());
}

// Started in the order Miss, Gioco, ACL. At the tie at 600, Miss comes before Gioco; at 1000,
// Gioco comes before ACL, matching that start order.
TEST(SchedulerTest, TicksComeInTimeOrderAtTheirDueTimes) {
    Scheduler s;
    s.start(TimerMiss, 300);
    s.start(TimerGioco, 200);
    s.start(TimerACL, 500);
    s.advanceTo(1000);
    const std::vector<Tick> expected{{200, TimerGioco},  {300, TimerMiss},  {400, TimerGioco}, {500, TimerACL},
                                     {600, TimerMiss},   {600, TimerGioco}, {800, TimerGioco}, {900, TimerMiss},
                                     {1000, TimerGioco}, {1000, TimerACL}};
    EXPECT_EQ(s.ticks, expected);
    EXPECT_EQ(s.timers.now(), 1000);
}

// The end time is inclusive: the tick at 100 is delivered, and the next one is already set for
// 200.
TEST(SchedulerTest, TickDueExactlyAtTheEndIsDeliveredAndNoneAfterIt) {
    Scheduler s;
    s.start(TimerGioco, 100);
    s.advanceTo(99);
    EXPECT_TRUE(s.ticks.empty());
    EXPECT_EQ(s.timers.nextDue(), 100);
    s.advanceTo(100);
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{100, TimerGioco}}));
    EXPECT_EQ(s.timers.nextDue(), 200);
}

// Ticks due at one instant come in the order the timers were last started
// or restarted, not in the order of the table and not in the order of
// their last ticks.
TEST(SchedulerTest, EqualTimeTiesFollowTheRestartOrder) {
    // Each case builds its own scheduler state, then the loop advances it to 200 and compares
    // every tick delivered after setUp.
    struct Case {
        const char* what;
        std::function<void(Scheduler&)> setUp;
        std::vector<Tick> expected;
    };
    const std::vector<Case> cases{
        {"started last in the table first",
         [](Scheduler& s) {
             s.start(TimerDanger4, 100);
             s.start(TimerACL, 100);
         },
         {{100, TimerDanger4}, {100, TimerACL}, {200, TimerDanger4}, {200, TimerACL}}},
        {"a stop and start puts a timer behind",
         [](Scheduler& s) {
             s.start(TimerACL, 100);
             s.start(TimerGioco, 200);
             // ACL ticks at 100. The stop and start at that instant re-arms it for 200, now later
             // in start order than Gioco, which was started at 0.
             s.advanceTo(100);
             s.timers.setEnabled(TimerACL, false);
             s.timers.setEnabled(TimerACL, true);
             // Drops the setup's tick at 100 so only the contested instant at 200 is compared.
             s.ticks.clear();
         },
         {{200, TimerGioco}, {200, TimerACL}}},
        {"a changed interval counts as a restart",
         [](Scheduler& s) {
             s.start(TimerDanger1, 150);
             s.start(TimerDanger2, 200);
             s.advanceTo(100);
             // Danger1 was due at 150. Changing its interval at 100 restarts it for 200, placing
             // it behind Danger2 at that instant.
             s.timers.setInterval(TimerDanger1, 100);
             s.ticks.clear();
         },
         {{200, TimerDanger2}, {200, TimerDanger1}}},
        {"an unchanged interval does not",
         [](Scheduler& s) {
             s.start(TimerDanger1, 100);
             s.start(TimerDanger2, 100);
             // Neither the same interval nor enabling an already running timer counts as a
             // restart, so Danger1 keeps its place ahead of Danger2.
             s.timers.setInterval(TimerDanger1, 100);
             s.timers.setEnabled(TimerDanger1, true);
         },
         {{100, TimerDanger1}, {100, TimerDanger2}, {200, TimerDanger1}, {200, TimerDanger2}}},
    };
    for (const auto& c : cases) {
        Scheduler s;
        c.setUp(s);
        s.advanceTo(200);
        EXPECT_EQ(s.ticks, c.expected) << c.what;
    }
}

TEST(SchedulerTest, StartingARunningTimerChangesNothing) {
    Scheduler s;
    s.start(TimerGioco, 100);
    s.advanceTo(60);
    // Enabling at 60 must not push the due time to 160.
    s.timers.setEnabled(TimerGioco, true);
    s.advanceTo(100);
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{100, TimerGioco}}));
}

TEST(SchedulerTest, StoppingCancelsThePendingTickAndAStartBeginsAFreshInterval) {
    Scheduler s;
    s.start(TimerAvvio, 2250);
    s.advanceTo(2000);
    // Stopped at 2000, before its tick at 2250. The restart at 5000 then waits a full 2250, giving
    // 7250, not the remaining 250.
    s.timers.setEnabled(TimerAvvio, false);
    s.advanceTo(5000);
    EXPECT_TRUE(s.ticks.empty());
    EXPECT_FALSE(s.timers.nextDue().has_value());
    s.timers.setEnabled(TimerAvvio, true);
    s.advanceTo(7249);
    EXPECT_TRUE(s.ticks.empty());
    s.advanceTo(7250);
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{7250, TimerAvvio}}));
}

// Running case: ticks at 100 and 200. The change to 300 at 250 restarts the timer, so it ticks at
// 550 and 850; 1150 is past the end. With the same interval, the original phase of 100 is kept.
TEST(SchedulerTest, IntervalRules) {
    struct Case {
        const char* what;
        bool running;
        int newInterval;
        std::int64_t changedAt;
        std::vector<std::int64_t> tickTimes;  // up to 1000
    };
    const std::vector<Case> cases{
        {"a different interval restarts a running timer", true, 300, 250, {100, 200, 550, 850}},
        {"the same interval leaves it running on", true, 100, 250, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {"a stopped timer only records it", false, 300, 250, {}},
    };
    for (const auto& c : cases) {
        Scheduler s;
        s.start(TimerGioco, 100);
        // For the stopped case the timer is disabled at 0, before any tick.
        if (!c.running) s.timers.setEnabled(TimerGioco, false);
        s.advanceTo(c.changedAt);
        s.timers.setInterval(TimerGioco, c.newInterval);
        EXPECT_EQ(s.timers.interval(TimerGioco), c.newInterval) << c.what;
        EXPECT_EQ(s.timers.enabled(TimerGioco), c.running) << c.what;
        s.advanceTo(1000);
        std::vector<std::int64_t> times;
        for (const auto& tick : s.ticks) times.push_back(tick.at);
        EXPECT_EQ(times, c.tickTimes) << c.what;
    }
}

TEST(SchedulerTest, AStoppedTimerStartsWithTheIntervalRecordedWhileStopped) {
    Scheduler s;
    // The interval is set while stopped at 0. Enabling at 40 gives the first tick at 41.
    s.timers.setInterval(TimerClock, 1);
    s.advanceTo(40);
    s.timers.setEnabled(TimerClock, true);
    s.advanceTo(41);
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{41, TimerClock}}));
}

// The clock's pattern: started at 1 ms, its first tick sets the period
// back, which re-arms it a full period after that tick.
TEST(SchedulerTest, HandlerThatChangesItsOwnIntervalIsReArmedFromItsTick) {
    Scheduler s;
    s.handlers[TimerClock] = [&] { s.timers.setInterval(TimerClock, 500); };
    // Nothing is enabled yet; this only moves the clock to 2000.
    s.advanceTo(2000);
    s.start(TimerClock, 1);
    s.advanceTo(3100);
    // Started at 2000 with 1, so the first tick is at 2001. The handler's change to 500 restarts
    // the timer from that tick, giving 2501 and 3001.
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{2001, TimerClock}, {2501, TimerClock}, {3001, TimerClock}}));
}

TEST(SchedulerTest, HandlerThatStopsAnotherTimerDueAtTheSameInstantCancelsThatTick) {
    Scheduler s;
    s.handlers[TimerDanger1] = [&] { s.timers.BloccaTimers(); };
    s.start(TimerDanger1, 100);
    s.start(TimerGioco, 100);
    s.advanceTo(1000);
    // Both are due at 100, and Danger1 was started first, so it is delivered first. Its handler
    // stops every timer, so Gioco's tick at that same instant is never delivered.
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{100, TimerDanger1}}));
    for (int i = 0; i < kTimerCount; ++i) EXPECT_FALSE(s.timers.enabled(static_cast<TimerId>(i)));
}

TEST(SchedulerTest, HandlerThatStartsTimersSchedulesThemFromItsOwnTick) {
    Scheduler s;
    // A one-shot that starts a 1 ms timer and a periodic one, as the end of
    // the all-segments test does, then stops itself.
    s.handlers[TimerACL] = [&] {
        // Runs at 2000. Clock is set to 1 and ticks at 2001; Gioco uses its stored 100 from 2000,
        // and ACL stops so it does not fire again at 4000.
        s.start(TimerClock, 1);
        s.timers.setEnabled(TimerGioco, true);
        s.timers.setEnabled(TimerACL, false);
    };
    s.handlers[TimerClock] = [&] { s.timers.setInterval(TimerClock, 500); };
    s.start(TimerACL, 2000);
    s.advanceTo(2600);
    // At 2500, Gioco comes before Clock, because the Clock handler at 2001 re-armed it for 2501.
    const std::vector<Tick> expected{{2000, TimerACL},   {2001, TimerClock}, {2100, TimerGioco},
                                     {2200, TimerGioco}, {2300, TimerGioco}, {2400, TimerGioco},
                                     {2500, TimerGioco}, {2501, TimerClock}, {2600, TimerGioco}};
    EXPECT_EQ(s.ticks, expected);
    EXPECT_FALSE(s.timers.enabled(TimerACL));
}

TEST(SchedulerTest, HandlerThatRestartsItselfBeginsAFreshIntervalAtItsTick) {
    Scheduler s;
    int runs = 0;
    // Stops and starts its own timer the first time: the next tick is a full
    // interval after this tick, once, not two.
    s.handlers[TimerPostPunteggio] = [&] {
        // The first run at 250 restarts the timer, so the next tick is at 500. The second run
        // stops it, so nothing follows.
        if (runs++ == 0) {
            s.timers.setEnabled(TimerPostPunteggio, false);
            s.timers.setEnabled(TimerPostPunteggio, true);
        } else {
            s.timers.setEnabled(TimerPostPunteggio, false);
        }
    };
    s.start(TimerPostPunteggio, 250);
    s.advanceTo(2000);
    EXPECT_EQ(s.ticks, (std::vector<Tick>{{250, TimerPostPunteggio}, {500, TimerPostPunteggio}}));
}

TEST(SchedulerTest, BloccaTimersStopsAllAndKeepsTheirIntervals) {
    Scheduler s;
    for (int i = 0; i < kTimerCount; ++i) s.timers.setEnabled(static_cast<TimerId>(i), true);
    // Changing the interval while every timer runs restarts Clock. BloccaTimers must still stop it
    // and keep the value 1.
    s.timers.setInterval(TimerClock, 1);
    s.timers.BloccaTimers();
    for (int i = 0; i < kTimerCount; ++i) EXPECT_FALSE(s.timers.enabled(static_cast<TimerId>(i)));
    EXPECT_EQ(s.timers.interval(TimerClock), 1);
    EXPECT_EQ(s.timers.interval(TimerAvvio), 2250);
    s.advanceTo(10000);
    EXPECT_TRUE(s.ticks.empty());
}

}  // namespace
}  // namespace zelvora
