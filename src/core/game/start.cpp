#include "core/game/game.h"

namespace zelvora {

void Game::gamePress(ControlId button, std::int32_t mode) {
    GameState& s = state_;
    face_.Hide(button);
    s.ButtonHeld = true;
    // A game still running is over now; its score can only be a record of its own kind.
    const std::int32_t runningMode = s.Mode;
    s.Mode = mode;
    timers_.BloccaTimers();
    cues_.BloccaMPlayers();
    patterns_.PreparaSchermo();
    TrasformaScore(mode == 1 ? s.HiscoreA : s.HiscoreB, runningMode);
    AvviaGioco();
}

void Game::gameRelease(ControlId button) {
    face_.Show(button);
    state_.ButtonHeld = false;
    TrasformaScore(state_.Score);
}

void Game::AvviaGioco() {
    GameState& s = state_;
    cues_.Play(Cue::Start);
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
    timers_.setEnabled(TimerId::TimerAvvio, true);
}

}  // namespace zelvora
