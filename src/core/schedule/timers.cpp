/*
 * Keeps fourteen periodic timers on one virtual clock; each slot holds its interval, whether it
 * runs, its next due time and a start order. setEnabled and setInterval re-arm a slot through
 * restart, which sets its due time one interval ahead of now_ and gives it a fresh order number.
 * earliest picks the running slot with the smallest due time, and on a tie the lower order. The
 * caller calls takeDueTick until it returns nothing, handling each tick it gets, then calls
 * advanceTo to move the clock to the target time.
 */
#include "core/schedule/timers.h"

#include <algorithm>

namespace zelvora {

namespace {
// Listed in TimerId order, so an id indexes its own name and a position found by timerByName
// converts straight back to the id.
constexpr std::array<std::string_view, kTimerCount> kNames{
    "TimerACL",         "TimerClock",        "TimerClock2",        "TimerAvvio",  "TimerPreSalvataggio",
    "TimerSalvataggio", "TimerPrePunteggio", "TimerPostPunteggio", "TimerMiss",   "TimerGioco",
    "TimerDanger1",     "TimerDanger2",      "TimerDanger3",       "TimerDanger4"};
// Start-up intervals in milliseconds, indexed by TimerId like kNames: TimerGioco starts at 100,
// TimerMiss at 2500.
constexpr std::array<int, kTimerCount> kStoredIntervals{2000, 500,  1000, 2250, 240, 240, 150,
                                                        250,  2500, 100,  100,  100, 100, 100};
}  // namespace

std::string_view timerName(TimerId id) { return kNames[static_cast<size_t>(id)]; }

std::optional<TimerId> timerByName(std::string_view name) {
    const auto it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) return std::nullopt;
    return static_cast<TimerId>(it - kNames.begin());
}

Timers::Timers() {
    for (int i = 0; i < kTimerCount; ++i)
        slots_[static_cast<size_t>(i)].interval = kStoredIntervals[static_cast<size_t>(i)];
}

void Timers::restart(Slot& s) {
    // An interval of zero or less counts as 1 ms, so a timer never falls due at the instant it is
    // started.
    s.due = now_ + std::max(s.interval, 1);
    // The counter only grows, so among equal due times the timer started or restarted first ticks
    // first.
    s.order = nextOrder_++;
}

void Timers::setEnabled(TimerId id, bool enabled) {
    Slot& s = slot(id);
    // Enabling a running timer keeps its pending due time; a disabled slot keeps its old due time,
    // but earliest skips it.
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    if (enabled) restart(s);
}

void Timers::setInterval(TimerId id, int milliseconds) {
    Slot& s = slot(id);
    if (s.interval == milliseconds) return;
    s.interval = milliseconds;
    if (s.enabled) restart(s);
}

void Timers::BloccaTimers() {
    for (int i = 0; i < kTimerCount; ++i) setEnabled(static_cast<TimerId>(i), false);
}

std::optional<TimerId> Timers::earliest() const {
    std::optional<TimerId> best;
    for (int i = 0; i < kTimerCount; ++i) {
        const Slot& s = slots_[static_cast<size_t>(i)];
        if (!s.enabled) continue;
        if (!best) {
            best = static_cast<TimerId>(i);
            continue;
        }
        const Slot& b = slot(*best);
        if (s.due < b.due || (s.due == b.due && s.order < b.order)) best = static_cast<TimerId>(i);
    }
    return best;
}

std::optional<std::int64_t> Timers::nextDue() const {
    const auto id = earliest();
    if (!id) return std::nullopt;
    return slot(*id).due;
}

std::optional<TimerId> Timers::takeDueTick(std::int64_t until) {
    const auto id = earliest();
    if (!id) return std::nullopt;
    Slot& s = slot(*id);
    if (s.due > until) return std::nullopt;
    // now_ only moves forward; a tick that falls due before now_ leaves the clock where it is.
    now_ = std::max(now_, s.due);
    // Re-armed from its own due time, not from now_, so one timer can yield several ticks before
    // `until` (interval 100 from due 0 gives 100, 200, 300 up to until 300); its order is
    // unchanged.
    s.due += std::max(s.interval, 1);
    return id;
}

void Timers::advanceTo(std::int64_t time) { now_ = std::max(now_, time); }

}  // namespace zelvora
