#include "game/game.h"

namespace zelvora {

void Game::TimerPreSalvataggioTimer() {
    GameState& s = ctx_.state;
    const int c = s.HeliPos;
    // The ladder holds at most Mode men, and one rescue runs at a time: a
    // lead-in that finds no room is dropped like one the helicopter flew away from.
    if (c < 1 || c > 4 || s.MenCarried >= s.Mode || ctx_.timers.enabled(TimerId::TimerSalvataggio)) {
        dropPendingRescue();
        return;
    }
    ctx_.cues.Stop(Cue::Danger);
    ctx_.cues.Rewind(Cue::Danger);
    s.HeliEnabled = false;
    ctx_.face.Show(ctx_.seg.Ladder[c][1].Bar);
    ctx_.cues.Play(Cue::Bar);
    s.RescueStep = 1;
    ctx_.timers.setEnabled(TimerId::TimerSalvataggio, true);
    ctx_.timers.setEnabled(TimerId::TimerPreSalvataggio, false);
}

void Game::TimerSalvataggioTimer() {
    GameState& s = ctx_.state;
    Face& face = ctx_.face;
    const int c = s.HeliPos;
    if (c < 1 || c > 4) return;
    const auto& ladder = ctx_.seg.Ladder[c];
    ctx_.cues.Play(Cue::Bar);

    // The man leaves his window when the ladder reaches him.
    auto manLeavesWindow = [&] {
        face.Hide(ctx_.seg.ManAt[c]);
        ctx_.timers.setEnabled(ctx_.seg.DangerTimers[c], false);
        patterns_.MostraPalazzo(c);
    };

    bool last = false;
    switch (ctx_.seg.LadderRows[c]) {
    case 1:
        manLeavesWindow();
        last = true;
        break;
    case 2:
        switch (s.RescueStep) {
        case 1: face.Show(ladder[2].Bar); s.RescueStep = 2; break;
        case 2: manLeavesWindow(); face.Show(ladder[2].MR); s.RescueStep = 3; break;
        default: face.Hide(ladder[2].MR); face.Hide(ladder[2].Bar); last = true; break;
        }
        break;
    case 3:
        switch (s.RescueStep) {
        case 1: face.Show(ladder[2].Bar); s.RescueStep = 2; break;
        case 2: face.Show(ladder[3].Bar); s.RescueStep = 3; break;
        case 3: manLeavesWindow(); face.Show(ladder[3].ML); s.RescueStep = 4; break;
        case 4: face.Hide(ladder[3].ML); face.Hide(ladder[3].Bar); face.Show(ladder[2].MR); s.RescueStep = 5; break;
        default: face.Hide(ladder[2].MR); face.Hide(ladder[2].Bar); last = true; break;
        }
        break;
    default:
        return;
    }
    if (last) completeRescue(c);
}

void Game::completeRescue(int c) {
    GameState& s = ctx_.state;
    const LadderSlots& row = ctx_.seg.Ladder[c][1];
    ctx_.face.Show(ctx_.face.IsShown(row.ML) ? row.MR : row.ML);
    ctx_.timers.setEnabled(TimerId::TimerSalvataggio, false);
    s.HeliEnabled = true;
    s.MenCarried += 1;
    s.MenWaiting -= 1;
    s.DangerCount[c] = 0;
    for (int b = 1; b <= 4; ++b)
        if (ctx_.face.IsShown(ctx_.seg.ManAt[b])) ctx_.timers.setEnabled(ctx_.seg.DangerTimers[b], true);
    ctx_.timers.setEnabled(TimerId::TimerGioco, true);
}

}  // namespace zelvora
