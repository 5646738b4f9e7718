/*
 * Runs a rescue at windows 1 to 4. The lead-in timer checks there is room, silences the danger
 * cue, freezes the helicopter and shows the first rung. TimerSalvataggio then advances one
 * RescueStep per tick through the column's LadderRows script. completeRescue puts the man on the
 * top rung and restarts the game and danger timers. HeliPos is read again on every tick.
 */
#include "core/game/game.h"

namespace zelvora {

void Game::TimerPreSalvataggioTimer() {
    GameState& s = state_;
    const int c = s.HeliPos;
    // The ladder holds at most Mode men, and one rescue runs at a time: a
    // lead-in that finds no room is dropped like one the helicopter flew away from.
    if (c < 1 || c > 4 || s.MenCarried >= s.Mode || timers_.enabled(TimerId::TimerSalvataggio)) {
        dropPendingRescue();
        return;
    }
    cues_.Stop(Cue::Danger);
    cues_.Rewind(Cue::Danger);
    s.HeliEnabled = false;
    face_.Show(seg_.Ladder[c][1].Bar);
    cues_.Play(Cue::Bar);
    s.RescueStep = 1;
    timers_.setEnabled(TimerId::TimerSalvataggio, true);
    timers_.setEnabled(TimerId::TimerPreSalvataggio, false);
}

void Game::TimerSalvataggioTimer() {
    GameState& s = state_;
    Face& face = face_;
    const int c = s.HeliPos;
    // An out-of-range position leaves the ladder and timer as they are.
    if (c < 1 || c > 4) return;
    const auto& ladder = seg_.Ladder[c];
    cues_.Play(Cue::Bar);

    // The man leaves his window when the ladder reaches him.
    auto manLeavesWindow = [&] {
        face.Hide(seg_.ManAt[c]);
        timers_.setEnabled(seg_.DangerTimers[c], false);
        patterns_.MostraPalazzo(c);
    };

    bool last = false;
    // clang-format off
    switch (seg_.LadderRows[c]) {
    // Columns with one row rescue on the first tick; among windows 1 to 4, only column 2 has one
    // row.
    case 1:
        manLeavesWindow();
        last = true;
        break;
    // Columns 1 and 4 take three ticks: bar 2 appears, the man steps onto row 2's right side, then
    // row 2 clears.
    case 2:
        switch (s.RescueStep) {
        case 1: face.Show(ladder[2].Bar); s.RescueStep = 2; break;
        case 2: manLeavesWindow(); face.Show(ladder[2].MR); s.RescueStep = 3; break;
        default: face.Hide(ladder[2].MR); face.Hide(ladder[2].Bar); last = true; break;
        }
        break;
    // Column 3 takes five ticks; the man climbs from row 3's left side down to row 2's right side
    // before completing.
    case 3:
        switch (s.RescueStep) {
        case 1: face.Show(ladder[2].Bar); s.RescueStep = 2; break;
        case 2: face.Show(ladder[3].Bar); s.RescueStep = 3; break;
        case 3: manLeavesWindow(); face.Show(ladder[3].ML); s.RescueStep = 4; break;
        case 4: face.Hide(ladder[3].ML); face.Hide(ladder[3].Bar); face.Show(ladder[2].MR); s.RescueStep = 5; break;
        default: face.Hide(ladder[2].MR); face.Hide(ladder[2].Bar); last = true; break;
        }
        break;
    // A LadderRows of 0, before setLadderRows has run, leaves the rescue timer running with
    // nothing drawn.
    default:
        return;
    }
    // clang-format on
    if (last) completeRescue(c);
}

void Game::completeRescue(int c) {
    GameState& s = state_;
    const LadderSlots& row = seg_.Ladder[c][1];
    // The man takes ML if it is free and MR otherwise; with one man already carried, ML is lit, so
    // he goes to MR.
    face_.Show(face_.IsShown(row.ML) ? row.MR : row.ML);
    timers_.setEnabled(TimerId::TimerSalvataggio, false);
    s.HeliEnabled = true;
    s.MenCarried += 1;
    s.MenWaiting -= 1;
    s.DangerCount[c] = 0;
    // The rescued man's window is already hidden, so only men still waiting get their danger
    // timers back.
    for (int b = 1; b <= 4; ++b)
        if (face_.IsShown(seg_.ManAt[b])) timers_.setEnabled(seg_.DangerTimers[b], true);
    timers_.setEnabled(TimerId::TimerGioco, true);
}

}  // namespace zelvora
