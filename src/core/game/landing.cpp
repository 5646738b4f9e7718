#include "game/game.h"

namespace zelvora {

void Game::TimerPrePunteggioTimer() {
    GameState& s = ctx_.state;
    const LadderSlots& row = ctx_.seg.Ladder[5][1];
    ctx_.face.Hide(row.ML);
    ctx_.face.Hide(row.Bar);
    ctx_.face.Hide(row.MR);
    for (int i = 1; i <= s.MenCarried && i <= 2; ++i) ctx_.face.Show(ctx_.seg.SafeMen[i]);
    s.Score += 10 * s.MenCarried;
    TrasformaScore(s.Score);
    s.MenCarried = 0;
    ctx_.timers.setEnabled(TimerId::TimerPostPunteggio, true);
    ctx_.timers.setEnabled(TimerId::TimerPrePunteggio, false);
}

void Game::TimerPostPunteggioTimer() {
    ctx_.face.Hide(ctx_.seg.SafeMen[1]);
    ctx_.face.Hide(ctx_.seg.SafeMen[2]);
    ctx_.timers.setEnabled(TimerId::TimerPostPunteggio, false);
}

}  // namespace zelvora
