#include "core/game/game.h"

#include <cstdint>
#include <limits>

namespace zelvora {

namespace {
// With every window taken, the count drops this far below its restart value,
// so the next try comes a little later than a spawn would (44 ticks at pace 40).
constexpr std::int32_t kFullWindowsBackOff = 5;

// One pace rule: a score above `after` and below `before` sets the spawn
// period. Neighbouring rules share the nine scores between two multiples of
// ten, which play never reaches; where two match, the later one wins.
struct PaceRule {
    std::int64_t after;
    std::int64_t before;
    std::int32_t period;
};
constexpr std::int64_t kAny = std::numeric_limits<std::int64_t>::max();

// The first chance starts slow and quickens until kCycleStart points...
constexpr PaceRule kFirstChancePace[] = {{-kAny, 150, 40}, {140, 350, 30}, {340, 500, 20}, {490, kAny, 10}};
constexpr std::int32_t kCycleStart = 600;
// ...then, as after the first miss, the pace runs through this cycle every kCycleLength points.
constexpr PaceRule kCyclePace[] = {{-kAny, 150, 30}, {140, 300, 20}, {290, kAny, 10}};
constexpr std::int32_t kCycleLength = 400;

template <std::size_t N>
void applyPace(const PaceRule (&rules)[N], std::int32_t n, std::int32_t& period) {
    for (const PaceRule& rule : rules)
        if (n > rule.after && n < rule.before) period = rule.period;
}
}  // namespace

void Game::TimerAvvioTimer() {
    GeneraOmini();
    timers_.setEnabled(TimerId::TimerGioco, true);
    timers_.setEnabled(TimerId::TimerAvvio, false);
}

void Game::reseedFromClock() {
    const TimeOfDay t = localClock_.now();
    random_.seed(static_cast<unsigned>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond));
}

bool Game::windowTaken(int b) const {
    if (face_.IsShown(seg_.ManAt[b])) return true;
    // The window being emptied by a rescue stays free of new men until the rescue ends.
    return timers_.enabled(TimerId::TimerSalvataggio) && b == state_.HeliPos;
}

std::optional<int> Game::drawWindow() {
    // Only input the program never delivers (PLAY, or an ACL release without
    // its press, during a game) lights every man while fewer than four are
    // counted; drawing would then never end, so no man is placed.
    bool anyFree = false;
    for (int w = 1; w <= 4; ++w) anyFree = anyFree || !windowTaken(w);
    if (!anyFree) return std::nullopt;
    int b = random_.next(4) + 1;
    while (windowTaken(b)) b = random_.next(4) + 1;
    return b;
}

void Game::GeneraOmini() {
    reseedFromClock();
    spawnMan(true);
}

void Game::TimerGiocoTimer() {
    GameState& s = state_;
    s.TickCount += 1;
    if (s.TickCount < s.SpawnPeriod) return;
    s.TickCount = 1;
    reseedFromClock();
    if (s.MenWaiting >= 4) {
        s.TickCount -= kFullWindowsBackOff;
        return;
    }
    spawnMan(false);
}

// A new man at a free window drawn at random, with his cue: the Bar cue is
// stopped and rewound, the Danger cue (first silenced and rewound when asked) played.
void Game::spawnMan(bool restartDanger) {
    const std::optional<int> drawn = drawWindow();
    if (!drawn) return;
    const int b = *drawn;
    face_.Show(seg_.ManAt[b]);
    state_.MenWaiting += 1;
    cues_.Stop(Cue::Bar);
    cues_.Rewind(Cue::Bar);
    if (restartDanger) {
        cues_.Stop(Cue::Danger);
        cues_.Rewind(Cue::Danger);
    }
    cues_.Play(Cue::Danger);
    placeMan(b);
}

// The part of placing a man that follows his cue: a rescue when he appears
// under a helicopter with room, otherwise his building's danger count.
void Game::placeMan(int b) {
    const GameState& s = state_;
    if (b == s.HeliPos && s.MenCarried < s.Mode)
        timers_.setEnabled(TimerId::TimerPreSalvataggio, true);
    else
        timers_.setEnabled(seg_.DangerTimers[b], true);
}

void Game::paceStep() {
    GameState& s = state_;
    auto cycle = [&s](std::int32_t n) {
        while (n > kCycleLength) n -= kCycleLength;
        applyPace(kCyclePace, n, s.SpawnPeriod);
    };
    if (s.Chances == 2 && s.Score < kCycleStart) applyPace(kFirstChancePace, s.Score, s.SpawnPeriod);
    if (s.Chances == 2 && s.Score >= kCycleStart) cycle(s.Score - kCycleStart);
    if (s.Chances == 1) cycle(s.Score - s.ScoreAtMiss);
}

}  // namespace zelvora
