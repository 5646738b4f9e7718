#include "game/game.h"

namespace zelvora {

void Game::TimerPrePunteggioTimer() {
    GameState& s = state_;
    const LadderSlots& row = seg_.Ladder[5][1];
    face_.Hide(row.ML);
    face_.Hide(row.Bar);
    face_.Hide(row.MR);
    for (int i = 1; i <= s.MenCarried && i <= 2; ++i) face_.Show(seg_.SafeMen[i]);
    s.Score += 10 * s.MenCarried;
    TrasformaScore(s.Score);
    s.MenCarried = 0;
    timers_.setEnabled(TimerId::TimerPostPunteggio, true);
    timers_.setEnabled(TimerId::TimerPrePunteggio, false);
}

void Game::TimerPostPunteggioTimer() {
    face_.Hide(seg_.SafeMen[1]);
    face_.Hide(seg_.SafeMen[2]);
    timers_.setEnabled(TimerId::TimerPostPunteggio, false);
}

}  // namespace zelvora
