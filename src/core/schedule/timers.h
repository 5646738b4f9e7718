// The fourteen timers of the device on one scheduler, in virtual
// milliseconds. The platform only says how much time has passed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvora {

enum class TimerId {
    TimerACL,
    TimerClock,
    TimerClock2,
    TimerAvvio,
    TimerPreSalvataggio,
    TimerSalvataggio,
    TimerPrePunteggio,
    TimerPostPunteggio,
    TimerMiss,
    TimerGioco,
    TimerDanger1,
    TimerDanger2,
    TimerDanger3,
    TimerDanger4,
};
inline constexpr int kTimerCount = 14;

std::string_view timerName(TimerId id);
std::optional<TimerId> timerByName(std::string_view name);

// Periodic timers that behave as the rules rely on:
//  - starting a stopped timer begins a fresh interval; starting a running one changes nothing;
//  - stopping cancels the pending tick;
//  - a different interval restarts a running timer; the same value changes nothing;
//  - ticks due at the same instant come in the order their timers were (re)started.
class Timers {
public:
    Timers();

    void setEnabled(TimerId id, bool enabled);
    bool enabled(TimerId id) const { return slot(id).enabled; }
    void setInterval(TimerId id, int milliseconds);
    int interval(TimerId id) const { return slot(id).interval; }

    // Stops all fourteen timers.
    void BloccaTimers();

    std::int64_t now() const { return now_; }
    // When the next tick falls due, if any timer runs.
    std::optional<std::int64_t> nextDue() const;
    // The next tick due at or before `until`: the clock moves to its due time
    // and the timer is re-armed for its next period before the tick is handled.
    std::optional<TimerId> takeDueTick(std::int64_t until);
    // Moves the clock on to `time` once no tick is due before it.
    void advanceTo(std::int64_t time);

private:
    struct Slot {
        int interval = 0;
        bool enabled = false;
        std::int64_t due = 0;
        std::uint64_t order = 0;
    };
    Slot& slot(TimerId id) { return slots_[static_cast<size_t>(id)]; }
    const Slot& slot(TimerId id) const { return slots_[static_cast<size_t>(id)]; }
    void restart(Slot& s);
    std::optional<TimerId> earliest() const;

    std::array<Slot, kTimerCount> slots_{};
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace zelvora
