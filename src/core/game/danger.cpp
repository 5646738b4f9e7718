#include "game/game.h"

namespace zelvora {

void Game::CalcolaCicloPericoli(int b) {
    GameState& s = ctx_.state;
    s.DangerCount[b] += 1;
    if (s.DangerCount[b] == 30) patterns_.DangerPalazzo(b);
    if (s.DangerCount[b] == 50) {
        patterns_.NascondiPalazzo(b);
        ctx_.face.Hide(ctx_.seg.ManAt[b]);
        ctx_.timers.BloccaTimers();
        s.HeliEnabled = false;
        ctx_.cues.Stop(Cue::Danger);
        ctx_.cues.Rewind(Cue::Danger);
        ctx_.cues.Play(Cue::Miss);
        ctx_.timers.setEnabled(TimerId::TimerMiss, true);
    }
}

void Game::TimerMissTimer() {
    GameState& s = ctx_.state;
    s.Chances -= 1;
    if (s.Chances == 0) {
        ctx_.face.Show(ControlId::Im_Miss1);
        ctx_.face.Show(ControlId::Im_Miss2);
        s.InGame = false;
    }
    if (s.Chances == 1) firstMissReset();
    ctx_.timers.setEnabled(TimerId::TimerMiss, false);
}

void Game::firstMissReset() {
    GameState& s = ctx_.state;
    Face& face = ctx_.face;
    face.Show(ControlId::Im_Miss1);
    face.Hide(ControlId::Im_Miss2);
    for (int b = 1; b <= 4; ++b) {
        face.Hide(ctx_.seg.ManAt[b]);
        s.DangerCount[b] = 0;
        patterns_.MostraPalazzo(b);
    }
    s.ScoreAtMiss = s.Score;
    NascondiHeli();
    // What a cut-short rescue or landing left on the screen goes with the helicopter.
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 3; ++r)
            for (ControlId id : {ctx_.seg.Ladder[c][r].Bar, ctx_.seg.Ladder[c][r].ML, ctx_.seg.Ladder[c][r].MR})
                if (id != ControlId::None) face.Hide(id);
    face.Hide(ctx_.seg.SafeMen[1]);
    face.Hide(ctx_.seg.SafeMen[2]);
    s.MenCarried = 0;
    s.MenWaiting = 0;
    s.HeliPos = 5;
    MostraHeli();
    s.SpawnPeriod = 40;
    s.HeliEnabled = true;
    s.TickCount = 1;
    ctx_.timers.setEnabled(TimerId::TimerGioco, true);
}

}  // namespace zelvora
