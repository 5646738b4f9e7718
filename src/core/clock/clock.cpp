/*
 * Shows the local time on the shared readout with two timers. Each is started with a 1 ms first
 * tick, and each tick then sets its real period: TimerClock every 500 ms for hours and minutes,
 * TimerClock2 every 1000 ms for seconds. Pressing TIME stops every timer, sound player and screen
 * pattern, then shows seconds if Mode was 0, or else the time. Releasing the button always returns
 * to the time view.
 */
#include "core/clock/clock.h"

namespace zelvora {

void Clock::blank(int position) { face_.GivePicture(seg_.DigitPos[position], ControlId::None); }

void Clock::startAtOnce(TimerId timer) {
    timers_.setInterval(timer, 1);
    timers_.setEnabled(timer, true);
}

void Clock::TimerClockTimer() {
    timers_.setInterval(TimerId::TimerClock, 500);
    const TimeOfDay now = localClock_.now();
    int hour = now.hour;
    const int minute = now.minute;
    // Example: 13:05 gives hour 1 with Im_TimePM shown; the positions read blank, 1, 0, 5. At
    // 00:xx the readout shows 12 without PM, and at 12:xx it shows 12 with PM.
    if (hour >= 12) {
        hour -= 12;
        face_.Show(ControlId::Im_TimePM);
    } else {
        face_.Hide(ControlId::Im_TimePM);
    }
    if (hour == 0) {
        showDigit(1, 1);
        showDigit(2, 2);
    } else if (hour <= 9) {
        blank(1);
        showDigit(2, hour);
    } else {
        showDigit(1, 1);
        showDigit(2, hour - 10);
    }
    showDigit(3, minute / 10);
    showDigit(4, minute % 10);
    // Flips on every 500 ms tick, so Im_TimePP is shown on one tick and hidden on the next.
    if (face_.IsShown(ControlId::Im_TimePP))
        face_.Hide(ControlId::Im_TimePP);
    else
        face_.Show(ControlId::Im_TimePP);
}

void Clock::TimerClock2Timer() {
    timers_.setInterval(TimerId::TimerClock2, 1000);
    const int second = localClock_.now().second;
    showDigit(3, second / 10);
    showDigit(4, second % 10);
}

void Clock::Puls_TimeMouseDown() {
    GameState& s = state_;
    face_.Hide(ControlId::Puls_Time);
    timers_.BloccaTimers();
    cues_.BloccaMPlayers();
    patterns_.SvuotaSchermo();
    s.stopPlay();
    // Any Mode other than 0, including one set by a game, leads to the time view instead of
    // seconds.
    if (s.Mode == 0) {
        s.Mode = 3;
        face_.Hide(ControlId::Im_TimePP);
        // Seconds use positions 3 and 4 only, so the hour positions are cleared.
        blank(1);
        blank(2);
        startAtOnce(TimerId::TimerClock2);
    } else {
        s.Mode = 0;
        if (face_.IsShown(ControlId::Im_TimePM)) face_.Hide(ControlId::Im_TimePM);
        startAtOnce(TimerId::TimerClock);
    }
}

void Clock::Puls_TimeMouseUp() {
    face_.Show(ControlId::Puls_Time);
    state_.Mode = 0;
    if (timers_.enabled(TimerId::TimerClock2)) timers_.setEnabled(TimerId::TimerClock2, false);
    startAtOnce(TimerId::TimerClock);
}

}  // namespace zelvora
