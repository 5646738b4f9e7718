#include "game/game.h"

namespace zelvora {

void Game::TimerAvvioTimer() {
    GeneraOmini();
    ctx_.timers.setEnabled(TimerId::TimerGioco, true);
    ctx_.timers.setEnabled(TimerId::TimerAvvio, false);
}

void Game::reseedFromClock() {
    const TimeOfDay t = ctx_.ports.clock.now();
    ctx_.ports.random.seed(static_cast<unsigned>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond));
}

bool Game::windowTaken(int b) const {
    if (ctx_.face.IsShown(ctx_.seg.ManAt[b])) return true;
    // The window being emptied by a rescue stays free of new men until the rescue ends.
    return ctx_.timers.enabled(TimerId::TimerSalvataggio) && b == ctx_.state.HeliPos;
}

std::optional<int> Game::drawWindow() {
    // Only input the program never delivers (PLAY, or an ACL release without
    // its press, during a game) lights every man while fewer than four are
    // counted; drawing would then never end, so no man is placed.
    bool anyFree = false;
    for (int w = 1; w <= 4; ++w) anyFree = anyFree || !windowTaken(w);
    if (!anyFree) return std::nullopt;
    int b = ctx_.ports.random.next(4) + 1;
    while (windowTaken(b)) b = ctx_.ports.random.next(4) + 1;
    return b;
}

void Game::GeneraOmini() {
    reseedFromClock();
    const auto drawn = drawWindow();
    if (!drawn) return;
    const int b = *drawn;
    ctx_.face.Show(ctx_.seg.ManAt[b]);
    ctx_.state.MenWaiting += 1;
    ctx_.cues.Stop(Cue::Bar);
    ctx_.cues.Rewind(Cue::Bar);
    ctx_.cues.Stop(Cue::Danger);
    ctx_.cues.Rewind(Cue::Danger);
    ctx_.cues.Play(Cue::Danger);
    placeMan(b);
}

void Game::TimerGiocoTimer() {
    GameState& s = ctx_.state;
    s.TickCount += 1;
    if (s.TickCount < s.SpawnPeriod) return;
    s.TickCount = 1;
    reseedFromClock();
    if (s.MenWaiting >= 4) {
        s.TickCount -= 5;
        return;
    }
    const auto drawn = drawWindow();
    if (!drawn) return;
    const int b = *drawn;
    ctx_.face.Show(ctx_.seg.ManAt[b]);
    s.MenWaiting += 1;
    ctx_.cues.Stop(Cue::Bar);
    ctx_.cues.Rewind(Cue::Bar);
    ctx_.cues.Play(Cue::Danger);
    placeMan(b);
}

// The part of placing a man that follows his cue: a rescue when he appears
// under a helicopter with room, otherwise his building's danger count.
void Game::placeMan(int b) {
    const GameState& s = ctx_.state;
    if (b == s.HeliPos && s.MenCarried < s.Mode)
        ctx_.timers.setEnabled(TimerId::TimerPreSalvataggio, true);
    else
        ctx_.timers.setEnabled(ctx_.seg.DangerTimers[b], true);
}

void Game::paceStep() {
    GameState& s = ctx_.state;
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
