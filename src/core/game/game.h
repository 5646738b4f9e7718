// The rescue game: start, spawning and pace, danger and misses, the
// helicopter, the rescue, the landing and the score readout.
#pragma once

#include <optional>

#include <cstdint>

#include "core/app/device_parts.h"
#include "core/platform/ports.h"

namespace zelvora {

class Game : private DeviceParts {
public:
    Game(const DeviceParts& parts, SettingsStore& store, LocalClock& localClock, RandomSource& random)
        : DeviceParts(parts), store_(store), localClock_(localClock), random_(random) {}

    // Start-up: the high scores from the store.
    void readHiscores();

    // GAME buttons and the game start.
    void Puls_GameAMouseDown() { gamePress(ControlId::Puls_GameA, 1); }
    void Puls_GameAMouseUp() { gameRelease(ControlId::Puls_GameA); }
    void Puls_GameBMouseDown() { gamePress(ControlId::Puls_GameB, 2); }
    void Puls_GameBMouseUp() { gameRelease(ControlId::Puls_GameB); }
    void AvviaGioco();

    // Spawning.
    void TimerAvvioTimer();
    void GeneraOmini();
    void TimerGiocoTimer();

    // Danger and misses.
    void CalcolaCicloPericoli(int b);
    void TimerMissTimer();

    // The helicopter.
    void FormKeyDown(int key);
    void FormKeyUp(int key);
    void NascondiHeli();
    void MostraHeli();

    // Rescue and landing.
    void TimerPreSalvataggioTimer();
    void TimerSalvataggioTimer();
    void TimerPrePunteggioTimer();
    void TimerPostPunteggioTimer();

    // Draws n on the readout (clamping it first when above 9990), sets the
    // pace and records a new high score of the game of kind `recordMode`.
    void TrasformaScore(std::int32_t& n) { TrasformaScore(n, state_.Mode); }
    void TrasformaScore(std::int32_t& n, std::int32_t recordMode);

private:
    void gamePress(ControlId button, std::int32_t mode);
    void gameRelease(ControlId button);
    void spawnMan(bool restartDanger);
    void placeMan(int b);
    std::optional<int> drawWindow();
    bool windowTaken(int b) const;
    void reseedFromClock();
    void moveHelicopter(int step);
    void dropPendingRescue();
    void completeRescue(int c);
    void firstMissReset();
    void paceStep();
    void highScoreStep(std::int32_t recordMode);
    void drawReadout(std::int32_t& n);

    // Every man set down scores ten; the readout draws up to 9990, its last
    // digit always 0.
    static constexpr std::int32_t kPointsPerMan = 10;
    static constexpr std::int32_t kReadoutTop = 9990;

    SettingsStore& store_;
    LocalClock& localClock_;
    RandomSource& random_;
};

}  // namespace zelvora
