#include "game/game.h"

namespace zelvora {

namespace {
constexpr int kLeftArrow = 37;
constexpr int kRightArrow = 39;
}  // namespace

void Game::NascondiHeli() {
    const GameState& s = ctx_.state;
    ctx_.face.Hide(ctx_.seg.HeliAt[s.HeliPos]);
    if (s.MenCarried > 0 && s.HeliPos >= 1 && s.HeliPos <= 5) {
        const LadderSlots& row = ctx_.seg.Ladder[s.HeliPos][1];
        ctx_.face.Hide(row.Bar);
        ctx_.face.Hide(row.ML);
        ctx_.face.Hide(row.MR);
    }
}

void Game::MostraHeli() {
    const GameState& s = ctx_.state;
    ctx_.face.Show(ctx_.seg.HeliAt[s.HeliPos]);
    if (s.MenCarried > 0 && s.HeliPos >= 1 && s.HeliPos <= 5) {
        const LadderSlots& row = ctx_.seg.Ladder[s.HeliPos][1];
        ctx_.face.Show(row.Bar);
        ctx_.face.Show(row.ML);
        if (s.MenCarried == 2) ctx_.face.Show(row.MR);
    }
}

void Game::FormKeyDown(int key) {
    GameState& s = ctx_.state;
    if (s.ButtonHeld) s.MoveLatch = true;
    if (key == kLeftArrow) {
        ctx_.face.Hide(ControlId::Puls_Left);
        if (s.HeliEnabled && !s.MoveLatch && s.HeliPos > 0) moveHelicopter(-1);
    } else if (key == kRightArrow) {
        ctx_.face.Hide(ControlId::Puls_Right);
        if (s.HeliEnabled && !s.MoveLatch && s.HeliPos < 6) moveHelicopter(+1);
    }
    if (s.InGame && (s.HeliPos == 0 || s.HeliPos == 6)) {
        ctx_.timers.BloccaTimers();
        ctx_.cues.BloccaMPlayers();
        ctx_.cues.Play(Cue::Miss);
        s.InGame = false;
        s.HeliEnabled = false;
    }
}

void Game::FormKeyUp(int key) {
    if (!ctx_.state.ButtonHeld) ctx_.state.MoveLatch = false;
    if (key == kLeftArrow) ctx_.face.Show(ControlId::Puls_Left);
    if (key == kRightArrow) ctx_.face.Show(ControlId::Puls_Right);
}

void Game::moveHelicopter(int step) {
    GameState& s = ctx_.state;
    s.MoveLatch = true;
    NascondiHeli();
    s.HeliPos += step;
    MostraHeli();
    dropPendingRescue();
    if (s.HeliPos >= 1 && s.HeliPos <= 4 && ctx_.face.IsShown(ctx_.seg.ManAt[s.HeliPos]) && s.MenCarried < s.Mode) {
        ctx_.timers.BloccaTimers();
        // The men just set down still leave after their 250 ms, whichever way the helicopter came.
        if (ctx_.face.IsShown(ctx_.seg.SafeMen[1])) ctx_.timers.setEnabled(TimerId::TimerPostPunteggio, true);
        ctx_.timers.setEnabled(TimerId::TimerPreSalvataggio, true);
    }
    if (step < 0 && s.HeliPos == 4) ctx_.timers.setEnabled(TimerId::TimerPrePunteggio, false);
    if (step > 0 && s.HeliPos == 5 && s.MenCarried > 0) ctx_.timers.setEnabled(TimerId::TimerPrePunteggio, true);
}

// A rescue dropped before its lead-in gives the game back what its start
// stopped, so that hovering over a window cannot freeze the game.
void Game::dropPendingRescue() {
    if (!ctx_.timers.enabled(TimerId::TimerPreSalvataggio)) return;
    ctx_.timers.setEnabled(TimerId::TimerPreSalvataggio, false);
    ctx_.timers.setEnabled(TimerId::TimerGioco, true);
    for (int b = 1; b <= 4; ++b)
        if (ctx_.face.IsShown(ctx_.seg.ManAt[b])) ctx_.timers.setEnabled(ctx_.seg.DangerTimers[b], true);
}

}  // namespace zelvora
