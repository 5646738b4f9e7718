/*
 * Moves and draws the helicopter. HeliPos runs from 0 to 6; reaching 0 or 6 during a game ends it.
 * NascondiHeli and MostraHeli draw the helicopter together with its top ladder rung and carried
 * men. moveHelicopter always hides, steps and shows in that order, then cancels any rescue lead-in
 * and may arm a new one or the landing. MoveLatch, set by a move and cleared on key release,
 * limits a press to one step.
 */
#include "core/game/game.h"

#include "core/platform/keys.h"

namespace zelvora {

void Game::NascondiHeli() {
    const GameState& s = state_;
    face_.Hide(seg_.HeliAt[s.HeliPos]);
    // Ladders exist only for columns 1 to 5, so positions 0 and 6 hide just the helicopter.
    if (s.MenCarried > 0 && s.HeliPos >= 1 && s.HeliPos <= 5) patterns_.hideLadderTop(s.HeliPos);
}

void Game::MostraHeli() {
    const GameState& s = state_;
    face_.Show(seg_.HeliAt[s.HeliPos]);
    if (s.MenCarried > 0 && s.HeliPos >= 1 && s.HeliPos <= 5) {
        const LadderSlots& row = seg_.Ladder[s.HeliPos][1];
        face_.Show(row.Bar);
        face_.Show(row.ML);
        // The first man carried sits on ML, and a second is added on MR.
        if (s.MenCarried == 2) face_.Show(row.MR);
    }
}

void Game::FormKeyDown(int key) {
    GameState& s = state_;
    // While ButtonHeld is set, the latch blocks every key move.
    if (s.ButtonHeld) s.MoveLatch = true;
    if (key == kKeyLeft) {
        face_.Hide(ControlId::Puls_Left);
        if (s.HeliEnabled && !s.MoveLatch && s.HeliPos > 0) moveHelicopter(-1);
    } else if (key == kKeyRight) {
        face_.Hide(ControlId::Puls_Right);
        if (s.HeliEnabled && !s.MoveLatch && s.HeliPos < 6) moveHelicopter(+1);
    }
    // This check runs after any move, so stepping onto 0 or 6 stops all timers and sounds and ends
    // the game.
    if (s.InGame && (s.HeliPos == 0 || s.HeliPos == 6)) {
        timers_.BloccaTimers();
        cues_.BloccaMPlayers();
        cues_.Play(Cue::Miss);
        s.InGame = false;
        s.HeliEnabled = false;
    }
}

void Game::FormKeyUp(int key) {
    // The latch outlives the key release while ButtonHeld is still set.
    if (!state_.ButtonHeld) state_.MoveLatch = false;
    if (key == kKeyLeft) face_.Show(ControlId::Puls_Left);
    if (key == kKeyRight) face_.Show(ControlId::Puls_Right);
}

void Game::moveHelicopter(int step) {
    GameState& s = state_;
    s.MoveLatch = true;
    NascondiHeli();
    s.HeliPos += step;
    MostraHeli();
    // The old lead-in is cancelled before the new window is checked, so moving from window 2 to
    // window 3 can re-arm the lead-in for 3.
    dropPendingRescue();
    // Mode is the carrying limit: in Game A (Mode 1) a helicopter already holding one man arms no
    // rescue.
    if (s.HeliPos >= 1 && s.HeliPos <= 4 && face_.IsShown(seg_.ManAt[s.HeliPos]) && s.MenCarried < s.Mode) {
        timers_.BloccaTimers();
        // The men just set down still leave after their 250 ms, whichever way the helicopter came.
        if (face_.IsShown(seg_.SafeMen[1])) timers_.setEnabled(TimerId::TimerPostPunteggio, true);
        timers_.setEnabled(TimerId::TimerPreSalvataggio, true);
    }
    // Leaving position 5 cancels a pending landing; arriving there with men aboard arms it.
    if (step < 0 && s.HeliPos == 4) timers_.setEnabled(TimerId::TimerPrePunteggio, false);
    if (step > 0 && s.HeliPos == 5 && s.MenCarried > 0) timers_.setEnabled(TimerId::TimerPrePunteggio, true);
}

// A rescue dropped before its lead-in gives the game back what its start
// stopped, so that hovering over a window cannot freeze the game.
void Game::dropPendingRescue() {
    // Without a pending lead-in the game timers are left as they are.
    if (!timers_.enabled(TimerId::TimerPreSalvataggio)) return;
    timers_.setEnabled(TimerId::TimerPreSalvataggio, false);
    timers_.setEnabled(TimerId::TimerGioco, true);
    for (int b = 1; b <= 4; ++b)
        if (face_.IsShown(seg_.ManAt[b])) timers_.setEnabled(seg_.DangerTimers[b], true);
}

}  // namespace zelvora
