// The device's variables that checks name, in the order `dump` prints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/game/state.h"

namespace zelvora::scenario {

// One row of the table: the name a check or dump uses, whether the value reads as a yes/no flag,
// and a reader that widens one GameState field to 64 bits so one signature serves integer and
// boolean fields alike.
struct VariableInfo {
    std::string_view name;
    bool flag;
    // A plain function pointer rather than std::function, so the table can be constexpr; each
    // captureless lambda below converts to it.
    std::int64_t (*read)(const GameState&);
};

// clang-format off
inline constexpr VariableInfo kVariables[] = {
    {"Mode", false, [](const GameState& s) -> std::int64_t { return s.Mode; }},
    {"InGame", true, [](const GameState& s) -> std::int64_t { return s.InGame; }},
    {"HeliEnabled", true, [](const GameState& s) -> std::int64_t { return s.HeliEnabled; }},
    {"MoveLatch", true, [](const GameState& s) -> std::int64_t { return s.MoveLatch; }},
    {"ButtonHeld", true, [](const GameState& s) -> std::int64_t { return s.ButtonHeld; }},
    {"Chances", false, [](const GameState& s) -> std::int64_t { return s.Chances; }},
    {"HeliPos", false, [](const GameState& s) -> std::int64_t { return s.HeliPos; }},
    {"Score", false, [](const GameState& s) -> std::int64_t { return s.Score; }},
    {"ScoreAtMiss", false, [](const GameState& s) -> std::int64_t { return s.ScoreAtMiss; }},
    {"HiscoreA", false, [](const GameState& s) -> std::int64_t { return s.HiscoreA; }},
    {"HiscoreB", false, [](const GameState& s) -> std::int64_t { return s.HiscoreB; }},
    {"RescueStep", false, [](const GameState& s) -> std::int64_t { return s.RescueStep; }},
    {"TickCount", false, [](const GameState& s) -> std::int64_t { return s.TickCount; }},
    {"SpawnPeriod", false, [](const GameState& s) -> std::int64_t { return s.SpawnPeriod; }},
    {"MenCarried", false, [](const GameState& s) -> std::int64_t { return s.MenCarried; }},
    {"MenWaiting", false, [](const GameState& s) -> std::int64_t { return s.MenWaiting; }},
    {"DangerCount[1]", false, [](const GameState& s) -> std::int64_t { return s.DangerCount[1]; }},
    {"DangerCount[2]", false, [](const GameState& s) -> std::int64_t { return s.DangerCount[2]; }},
    {"DangerCount[3]", false, [](const GameState& s) -> std::int64_t { return s.DangerCount[3]; }},
    {"DangerCount[4]", false, [](const GameState& s) -> std::int64_t { return s.DangerCount[4]; }},
    {"DragX", false, [](const GameState& s) -> std::int64_t { return s.DragX; }},
    {"DragY", false, [](const GameState& s) -> std::int64_t { return s.DragY; }},
};
// clang-format on

inline std::optional<int> variableByName(std::string_view name) {
    // Linear search by exact, case-sensitive name over the 22 rows; the index returned is also the
    // row's place in dump order. Indexed names must be written as in the table, e.g.
    // "DangerCount[2]", and DangerCount[0] has no row.
    for (std::size_t i = 0; i < std::size(kVariables); ++i)
        if (kVariables[i].name == name) return static_cast<int>(i);
    // An unknown name yields no index rather than a default row, leaving the caller to report it.
    return std::nullopt;
}
// No bounds check here: the index must come from variableByName or otherwise lie in 0 to 21.
inline bool variableIsFlag(int variable) { return kVariables[variable].flag; }

}  // namespace zelvora::scenario
