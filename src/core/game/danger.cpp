#include "game/game.h"

namespace zelvora {

void Game::CalcolaCicloPericoli(int b) {
    GameState& s = state_;
    s.DangerCount[b] += 1;
    if (s.DangerCount[b] == 30) patterns_.DangerPalazzo(b);
    if (s.DangerCount[b] == 50) {
        patterns_.NascondiPalazzo(b);
        face_.Hide(seg_.ManAt[b]);
        timers_.BloccaTimers();
        s.HeliEnabled = false;
        cues_.Stop(Cue::Danger);
        cues_.Rewind(Cue::Danger);
        cues_.Play(Cue::Miss);
        timers_.setEnabled(TimerId::TimerMiss, true);
    }
}

void Game::TimerMissTimer() {
    GameState& s = state_;
    s.Chances -= 1;
    if (s.Chances == 0) {
        face_.Show(ControlId::Im_Miss1);
        face_.Show(ControlId::Im_Miss2);
        s.InGame = false;
    }
    if (s.Chances == 1) firstMissReset();
    timers_.setEnabled(TimerId::TimerMiss, false);
}

void Game::firstMissReset() {
    GameState& s = state_;
    Face& face = face_;
    face.Show(ControlId::Im_Miss1);
    face.Hide(ControlId::Im_Miss2);
    for (int b = 1; b <= 4; ++b) {
        face.Hide(seg_.ManAt[b]);
        s.DangerCount[b] = 0;
        patterns_.MostraPalazzo(b);
    }
    s.ScoreAtMiss = s.Score;
    NascondiHeli();
    // What a cut-short rescue or landing left on the screen goes with the helicopter.
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 3; ++r)
            for (ControlId id : {seg_.Ladder[c][r].Bar, seg_.Ladder[c][r].ML, seg_.Ladder[c][r].MR})
                if (id != ControlId::None) face.Hide(id);
    face.Hide(seg_.SafeMen[1]);
    face.Hide(seg_.SafeMen[2]);
    s.MenCarried = 0;
    s.MenWaiting = 0;
    s.HeliPos = 5;
    MostraHeli();
    s.SpawnPeriod = 40;
    s.HeliEnabled = true;
    s.TickCount = 1;
    timers_.setEnabled(TimerId::TimerGioco, true);
}

}  // namespace zelvora
