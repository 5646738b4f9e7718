#include "core/game/game.h"

namespace zelvora {

namespace {
// Danger ticks (100 ms each) of a waiting man: his building shows its danger
// look after three seconds and is lost after five.
constexpr std::int32_t kDangerLookTicks = 30;
constexpr std::int32_t kBuildingLostTicks = 50;
}  // namespace

void Game::CalcolaCicloPericoli(int b) {
    GameState& s = state_;
    s.DangerCount[b] += 1;
    if (s.DangerCount[b] == kDangerLookTicks) patterns_.DangerPalazzo(b);
    if (s.DangerCount[b] == kBuildingLostTicks) {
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
    patterns_.hideLadders();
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
