#include "clock/clock.h"

namespace zelvora {

void Clock::showDigit(int position, int digit) {
    ctx_.face.GivePicture(ctx_.seg.DigitPos[position], ctx_.seg.Digits[digit]);
}

void Clock::blank(int position) { ctx_.face.GivePicture(ctx_.seg.DigitPos[position], ControlId::None); }

void Clock::startAtOnce(TimerId timer) {
    ctx_.timers.setInterval(timer, 1);
    ctx_.timers.setEnabled(timer, true);
}

void Clock::TimerClockTimer() {
    ctx_.timers.setInterval(TimerId::TimerClock, 500);
    const TimeOfDay now = ctx_.ports.clock.now();
    int hour = now.hour;
    const int minute = now.minute;
    if (hour >= 12) {
        hour -= 12;
        ctx_.face.Show(ControlId::Im_TimePM);
    } else {
        ctx_.face.Hide(ControlId::Im_TimePM);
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
    if (ctx_.face.IsShown(ControlId::Im_TimePP))
        ctx_.face.Hide(ControlId::Im_TimePP);
    else
        ctx_.face.Show(ControlId::Im_TimePP);
}

void Clock::TimerClock2Timer() {
    ctx_.timers.setInterval(TimerId::TimerClock2, 1000);
    const int second = ctx_.ports.clock.now().second;
    showDigit(3, second / 10);
    showDigit(4, second % 10);
}

void Clock::Puls_TimeMouseDown() {
    GameState& s = ctx_.state;
    ctx_.face.Hide(ControlId::Puls_Time);
    ctx_.timers.BloccaTimers();
    ctx_.cues.BloccaMPlayers();
    patterns_.SvuotaSchermo();
    s.InGame = false;
    s.HeliEnabled = false;
    s.MoveLatch = false;
    if (s.Mode == 0) {
        s.Mode = 3;
        ctx_.face.Hide(ControlId::Im_TimePP);
        blank(1);
        blank(2);
        startAtOnce(TimerId::TimerClock2);
    } else {
        s.Mode = 0;
        if (ctx_.face.IsShown(ControlId::Im_TimePM)) ctx_.face.Hide(ControlId::Im_TimePM);
        startAtOnce(TimerId::TimerClock);
    }
}

void Clock::Puls_TimeMouseUp() {
    ctx_.face.Show(ControlId::Puls_Time);
    ctx_.state.Mode = 0;
    if (ctx_.timers.enabled(TimerId::TimerClock2)) ctx_.timers.setEnabled(TimerId::TimerClock2, false);
    startAtOnce(TimerId::TimerClock);
}

}  // namespace zelvora
