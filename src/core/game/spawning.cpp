#include "game/game.h"

namespace zelvora {

void Game::TimerAvvioTimer() {
    GeneraOmini();
    timers_.setEnabled(TimerId::TimerGioco, true);
    timers_.setEnabled(TimerId::TimerAvvio, false);
}

void Game::reseedFromClock() {
    const TimeOfDay t = localClock_.now();
    random_.seed(static_cast<unsigned>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond));
}

bool Game::windowTaken(int b) const {
    if (face_.IsShown(seg_.ManAt[b])) return true;
    // The window being emptied by a rescue stays free of new men until the rescue ends.
    return timers_.enabled(TimerId::TimerSalvataggio) && b == state_.HeliPos;
}

int Game::drawWindow() {
    int b = random_.next(4) + 1;
    while (windowTaken(b)) b = random_.next(4) + 1;
    return b;
}

void Game::GeneraOmini() {
    reseedFromClock();
    const int b = drawWindow();
    face_.Show(seg_.ManAt[b]);
    state_.MenWaiting += 1;
    cues_.Stop(Cue::Bar);
    cues_.Rewind(Cue::Bar);
    cues_.Stop(Cue::Danger);
    cues_.Rewind(Cue::Danger);
    cues_.Play(Cue::Danger);
    placeMan(b);
}

void Game::TimerGiocoTimer() {
    GameState& s = state_;
    s.TickCount += 1;
    if (s.TickCount < s.SpawnPeriod) return;
    s.TickCount = 1;
    reseedFromClock();
    if (s.MenWaiting >= 4) {
        s.TickCount -= 5;
        return;
    }
    const int b = drawWindow();
    face_.Show(seg_.ManAt[b]);
    s.MenWaiting += 1;
    cues_.Stop(Cue::Bar);
    cues_.Rewind(Cue::Bar);
    cues_.Play(Cue::Danger);
    placeMan(b);
}

// The part of placing a man that follows his cue: a rescue when he appears
// under a helicopter with room, otherwise his building's danger count.
void Game::placeMan(int b) {
    const GameState& s = state_;
    if (b == s.HeliPos && s.MenCarried < s.Mode)
        timers_.setEnabled(TimerId::TimerPreSalvataggio, true);
    else
        timers_.setEnabled(seg_.DangerTimers[b], true);
}

void Game::paceStep() {
    GameState& s = state_;
    auto cycle = [&s](std::int32_t n) {
        while (n > 400) n -= 400;
        if (n < 150) s.SpawnPeriod = 30;
        if (n > 140 && n < 300) s.SpawnPeriod = 20;
        if (n > 290) s.SpawnPeriod = 10;
    };
    if (s.Chances == 2 && s.Score < 600) {
        if (s.Score < 150) s.SpawnPeriod = 40;
        if (s.Score > 140 && s.Score < 350) s.SpawnPeriod = 30;
        if (s.Score > 340 && s.Score < 500) s.SpawnPeriod = 20;
        if (s.Score > 490) s.SpawnPeriod = 10;
    }
    if (s.Chances == 2 && s.Score >= 600) cycle(s.Score - 600);
    if (s.Chances == 1) cycle(s.Score - s.ScoreAtMiss);
}

}  // namespace zelvora
