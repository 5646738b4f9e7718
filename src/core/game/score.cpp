/*
 * Reads the stored high scores at start-up and handles every score update. TrasformaScore always
 * draws the readout first, then runs paceStep and finally records a new high score. The readout
 * shows tens, hundreds and thousands, and its last digit is always 0.
 */
#include "core/game/game.h"

#include "core/text/ascii_text.h"

#include <optional>
#include <string>

namespace zelvora {

void Game::readHiscores() {
    SettingsStore& store = store_;
    store.open("Software\\Quenmoth\\Zelvora");
    GameState& s = state_;
    // The default when the value is missing or its text is no decimal integer.
    if (const auto text = store.readText("HiscoreA"))
        s.HiscoreA = text::readDecimal<std::int32_t>(*text).value_or(s.HiscoreA);
    if (const auto text = store.readText("HiscoreB"))
        s.HiscoreB = text::readDecimal<std::int32_t>(*text).value_or(s.HiscoreB);
}

void Game::drawReadout(std::int32_t& n) {
    // Above 9990 the score is clamped through the reference and nothing is redrawn this call;
    // 10010 becomes 9990, and the readout keeps its old digits.
    if (n > kReadoutTop) {
        n = kReadoutTop;
        return;
    }
    if (n == 0) {
        for (int p = 1; p <= 4; ++p) showDigit(p, 0);
    } else if (n >= 10 && n <= 99) {
        showDigit(1, 0);
        showDigit(2, 0);
        showDigit(3, n / 10);
        showDigit(4, 0);
    } else if (n >= 100 && n <= 999) {
        showDigit(1, 0);
        showDigit(2, n / 100);
        showDigit(3, (n / 10) % 10);
        showDigit(4, 0);
    } else if (n >= 1000) {
        showDigit(1, n / 1000);
        showDigit(2, (n / 100) % 10);
        showDigit(3, (n / 10) % 10);
        showDigit(4, 0);
    }
}

void Game::highScoreStep(std::int32_t recordMode) {
    GameState& s = state_;
    // A record counts only during a game, and only for the high score of the mode passed in.
    if (s.InGame && recordMode == 1 && s.Score > s.HiscoreA) {
        s.HiscoreA = s.Score;
        store_.writeText("HiScoreA", std::to_string(s.Score));
    }
    if (s.InGame && recordMode == 2 && s.Score > s.HiscoreB) {
        s.HiscoreB = s.Score;
        store_.writeText("HiScoreB", std::to_string(s.Score));
    }
}

void Game::TrasformaScore(std::int32_t& n, std::int32_t recordMode) {
    drawReadout(n);
    paceStep();
    highScoreStep(recordMode);
}

}  // namespace zelvora
