/*
 * Sets the carried men down at position 5: the first timer clears the helicopter's top rung, shows
 * the safe men and adds their points, and the second hides them again.
 */
#include "core/game/game.h"

namespace zelvora {

void Game::TimerPrePunteggioTimer() {
    GameState& s = state_;
    patterns_.hideLadderTop(5);
    for (int i = 1; i <= s.MenCarried && i <= 2; ++i) face_.Show(seg_.SafeMen[i]);
    // Two men carried add 20 before TrasformaScore draws the total and checks the high score.
    s.Score += kPointsPerMan * s.MenCarried;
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
