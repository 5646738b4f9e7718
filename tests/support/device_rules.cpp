#include "device_rules.h"

#include <sstream>

namespace zelvora::testing {

namespace {

bool isGameTimer(TimerId t) { return t != TimerId::TimerACL && t != TimerId::TimerClock && t != TimerId::TimerClock2; }

}  // namespace

std::string brokenRules(const Device& d, const scenario::SimulatedDesktop& desktop) {
    std::ostringstream out;
    const GameState& s = d.state();
    const Timers& t = d.timers();
    const Face& f = d.face();
    const Segments& seg = d.segments();
    auto on = [&](TimerId id) { return t.enabled(id); };
    auto fail = [&](const std::string& rule) { out << rule << "; "; };

    if (!desktop.errors.empty()) fail("an error box was shown: " + desktop.errors.front());
    if (s.HeliPos < 0 || s.HeliPos > 6) fail("HeliPos out of 0..6");
    if (s.Mode < 0 || s.Mode > 3) fail("Mode out of 0..3");
    if (s.Chances < 0 || s.Chances > 2) fail("Chances out of 0..2");
    if (s.Score < 0 || s.Score > 9990 || s.Score % 10 != 0) fail("Score not a multiple of 10 in 0..9990");
    if (s.ScoreAtMiss > s.Score) fail("ScoreAtMiss above Score");
    if (s.MenCarried < 0 || s.MenCarried > 2) fail("MenCarried out of 0..2");
    if (s.MenWaiting < 0 || s.MenWaiting > 4) fail("MenWaiting out of 0..4");
    for (int b = 1; b <= 4; ++b)
        if (s.DangerCount[b] < 0 || s.DangerCount[b] > 50) fail("a DangerCount out of 0..50");

    // Timers that never run together.
    if (on(TimerId::TimerPreSalvataggio) && on(TimerId::TimerSalvataggio)) fail("a lead-in armed during a rescue");
    bool gameTimer = false, otherThanMiss = false;
    for (int i = 0; i < kTimerCount; ++i) {
        const auto id = static_cast<TimerId>(i);
        if (!on(id)) continue;
        if (isGameTimer(id)) gameTimer = true;
        if (id != TimerId::TimerMiss) otherThanMiss = true;
    }
    if (gameTimer && !s.InGame) fail("a game timer runs with no game");
    if (gameTimer && (on(TimerId::TimerClock) || on(TimerId::TimerClock2) || on(TimerId::TimerACL)))
        fail("a game timer runs beside the clock or the all-segments test");
    if (on(TimerId::TimerMiss) && otherThanMiss) fail("another timer runs in the miss pause");
    if (on(TimerId::TimerAvvio))
        for (int i = 0; i < kTimerCount; ++i)
            if (static_cast<TimerId>(i) != TimerId::TimerAvvio && on(static_cast<TimerId>(i)))
                fail("a timer runs beside the start delay");
    if (on(TimerId::TimerSalvataggio) && (s.HeliEnabled || s.HeliPos < 1 || s.HeliPos > 4))
        fail("a rescue step pending with the keys free or away from a window");
    if (on(TimerId::TimerSalvataggio) && (s.RescueStep < 1 || s.RescueStep > 5)) fail("RescueStep out of 1..5");
    if (on(TimerId::TimerPreSalvataggio) &&
        (s.HeliPos < 1 || s.HeliPos > 4 || !f.IsShown(seg.ManAt[s.HeliPos]) || s.MenCarried >= s.Mode))
        fail("a lead-in armed with nobody to take or no room");
    if (on(TimerId::TimerPrePunteggio) && (s.HeliPos != 5 || s.MenCarried == 0))
        fail("a landing pending away from the landing spot or with nobody aboard");
    for (int b = 1; b <= 4; ++b)
        if (on(seg.DangerTimers[b]) && !f.IsShown(seg.ManAt[b])) fail("a danger count runs at an empty window");
    if ((s.HeliPos == 0 || s.HeliPos == 6) && (s.InGame || s.HeliEnabled)) fail("play goes on after a crash");

    // The scheduler: every tick due by now was delivered, and a running timer
    // with an interval is due some time.
    const auto due = t.nextDue();
    if (due && *due <= d.now()) fail("a tick due by now was not delivered");
    for (int i = 0; i < kTimerCount; ++i)
        if (on(static_cast<TimerId>(i)) && t.interval(static_cast<TimerId>(i)) > 0 && !due)
            fail("a running timer is never due");

    if (!s.InGame) return out.str();

    // The game's phase: while it runs, neither the clock nor the all-segments test does.
    if (on(TimerId::TimerClock) || on(TimerId::TimerClock2) || on(TimerId::TimerACL))
        fail("the clock or the all-segments test runs during a game");

    // During a game.
    if (s.Mode != 1 && s.Mode != 2) fail("a game runs with Mode " + std::to_string(s.Mode));
    if (s.MenCarried > s.Mode) fail("more men aboard than the game allows");
    int shownMen = 0;
    for (int b = 1; b <= 4; ++b) shownMen += f.IsShown(seg.ManAt[b]) ? 1 : 0;
    if (s.MenWaiting < shownMen) fail("MenWaiting below the men shown");
    if (s.SpawnPeriod != 10 && s.SpawnPeriod != 20 && s.SpawnPeriod != 30 && s.SpawnPeriod != 40)
        fail("SpawnPeriod not one of 10, 20, 30, 40");
    if (s.TickCount < -4 || s.TickCount > 40) fail("TickCount out of -4..40");
    for (int p = 0; p <= 6; ++p)
        if (f.IsShown(seg.HeliAt[p]) != (p == s.HeliPos)) fail("the helicopter shown elsewhere than at HeliPos");
    // The ladder: only under the helicopter, and, when no rescue runs or was
    // frozen by a loss, its first row shows exactly the men aboard.
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 3; ++r)
            for (ControlId id : {seg.Ladder[c][r].Bar, seg.Ladder[c][r].ML, seg.Ladder[c][r].MR}) {
                if (id == ControlId::None || !f.IsShown(id)) continue;
                if (c != s.HeliPos) fail("a ladder segment shown away from the helicopter");
                if (r > 1 && !on(TimerId::TimerSalvataggio) && !on(TimerId::TimerMiss))
                    fail("a lower ladder row shown with no rescue under way");
            }
    // A running game always has a clock of its own: the start delay, the game
    // tick, a rescue under way or the miss pause.
    const bool rescue = on(TimerId::TimerPreSalvataggio) || on(TimerId::TimerSalvataggio);
    if (!on(TimerId::TimerAvvio) && !on(TimerId::TimerGioco) && !rescue && !on(TimerId::TimerMiss))
        fail("a running game is frozen");
    // In play every waiting man's danger counts, but for a man being taken up.
    if (on(TimerId::TimerGioco) && !rescue)
        for (int b = 1; b <= 4; ++b)
            if (f.IsShown(seg.ManAt[b]) != on(seg.DangerTimers[b])) fail("a waiting man's danger does not count");
    // The set-down men always leave after their 250 ms, unless a loss froze them.
    if (f.IsShown(seg.SafeMen[2]) && !f.IsShown(seg.SafeMen[1])) fail("the second safe man without the first");
    if (f.IsShown(seg.SafeMen[1]) && !on(TimerId::TimerPostPunteggio) && !on(TimerId::TimerMiss))
        fail("the set-down men are left standing");
    if (s.HeliPos >= 1 && s.HeliPos <= 5 && !on(TimerId::TimerSalvataggio) && !on(TimerId::TimerMiss)) {
        const LadderSlots& row = seg.Ladder[s.HeliPos][1];
        if (f.IsShown(row.ML) != (s.MenCarried >= 1) || f.IsShown(row.MR) != (s.MenCarried == 2) ||
            f.IsShown(row.Bar) != (s.MenCarried >= 1))
            fail("the first ladder row does not show the men aboard");
    }
    return out.str();
}

std::string brokenChanges(const GameState& before, const Device& d, const scenario::MemoryStore& store) {
    const GameState& s = d.state();
    std::string broken;
    // A record changes only to the score of a running game of its own kind,
    // and the store holds what memory holds.
    if (s.HiscoreA != before.HiscoreA && !(s.Mode == 1 && s.HiscoreA == s.Score && s.HiscoreA > before.HiscoreA))
        broken += "HiscoreA changed other than by a landing of Game A; ";
    if (s.HiscoreB != before.HiscoreB && !(s.Mode == 2 && s.HiscoreB == s.Score && s.HiscoreB > before.HiscoreB))
        broken += "HiscoreB changed other than by a landing of Game B; ";
    auto stored = [&store](const char* lowerCaseName) {
        const auto it = store.values().find(lowerCaseName);
        return it == store.values().end() ? std::string("none") : it->second;
    };
    if (s.HiscoreA != 0 && stored("hiscorea") != std::to_string(s.HiscoreA)) broken += "HiScoreA not stored; ";
    if (s.HiscoreB != 0 && stored("hiscoreb") != std::to_string(s.HiscoreB)) broken += "HiScoreB not stored; ";
    if (s.Score < before.Score && s.Score != 0) broken += "the score went down; ";
    return broken;
}

}  // namespace zelvora::testing
