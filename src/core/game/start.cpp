#include "game/game.h"

namespace zelvora {

void Game::gamePress(ControlId button, std::int32_t mode) {
    GameState& s = ctx_.state;
    ctx_.face.Hide(button);
    s.ButtonHeld = true;
    // A game still running is over now; its score can only be a record of its own kind.
    const std::int32_t runningMode = s.Mode;
    s.Mode = mode;
    ctx_.timers.BloccaTimers();
    ctx_.cues.BloccaMPlayers();
    patterns_.PreparaSchermo();
    TrasformaScore(mode == 1 ? s.HiscoreA : s.HiscoreB, runningMode);
    AvviaGioco();
}

void Game::gameRelease(ControlId button) {
    ctx_.face.Show(button);
    ctx_.state.ButtonHeld = false;
    TrasformaScore(ctx_.state.Score);
}

void Game::AvviaGioco() {
    GameState& s = ctx_.state;
    ctx_.cues.Play(Cue::Start);
    s.Chances = 2;
    s.HeliPos = 5;
    s.Score = 0;
    s.ScoreAtMiss = 0;
    s.MenCarried = 0;
    s.MenWaiting = 0;
    s.TickCount = 1;
    s.SpawnPeriod = 40;
    for (int b = 1; b <= 4; ++b) s.DangerCount[b] = 0;
    s.InGame = true;
    s.HeliEnabled = true;
    ctx_.timers.setEnabled(TimerId::TimerAvvio, true);
}

}  // namespace zelvora
