/*
 * Holds the lookup tables that map game positions to controls and danger timers. The constructor
 * fills every slot with None, and every danger timer with TimerDanger1, before bindTables writes
 * the real entries. LadderRows is set apart by setLadderRows. Index 0 of the one-based tables is
 * padding.
 */
#include "core/face/segments.h"

#include "core/schedule/timers.h"

namespace zelvora {

using enum ControlId;

Segments::Segments() {
    Digits.fill(None);
    DigitPos.fill(None);
    HeliAt.fill(None);
    ManAt.fill(None);
    SafeMen.fill(None);
    for (auto& building : BuildingSeg) building.fill(None);
    // TimerId is only forward-declared in the header; timers.h, included here, makes TimerDanger1
    // usable as the default.
    DangerTimers.fill(TimerId::TimerDanger1);
}

void Segments::bindTables() {
    Digits = {Im_Num0, Im_Num1, Im_Num2, Im_Num3, Im_Num4, Im_Num5, Im_Num6, Im_Num7, Im_Num8, Im_Num9};
    // Slot 0 stays None so the four digit places are addressed 1 to 4.
    DigitPos = {None, Im_NumPos1, Im_NumPos2, Im_NumPos3, Im_NumPos4};
    HeliAt = {Im_HeliMissL, Im_Heli1, Im_Heli2, Im_Heli3, Im_Heli4, Im_Heli5, Im_HeliMissR};
    Ladder[1][1] = {Im_Heli1Bar1, Im_Heli1ML1, Im_Heli1MR1};
    // Rows 2 of columns 1 and 4 have no left man, which is why setAllLadders touches only their
    // MR.
    Ladder[1][2] = {Im_Heli1Bar2, None, Im_Heli1MR2};
    Ladder[2][1] = {Im_Heli2Bar1, Im_Heli2ML1, Im_Heli2MR1};
    Ladder[3][1] = {Im_Heli3Bar1, Im_Heli3ML1, Im_Heli3MR1};
    Ladder[3][2] = {Im_Heli3Bar2, None, Im_Heli3MR2};
    Ladder[3][3] = {Im_Heli3Bar3, Im_Heli3ML3, None};
    Ladder[4][1] = {Im_Heli4Bar1, Im_Heli4ML1, Im_Heli4MR1};
    Ladder[4][2] = {Im_Heli4Bar2, None, Im_Heli4MR2};
    Ladder[5][1] = {Im_Heli5Bar1, Im_Heli5ML1, Im_Heli5MR1};
    ManAt = {None, Im_Man1, Im_Man2, Im_Man3, Im_Man4};
    SafeMen = {None, Im_ManSafe1, Im_ManSafe2};
    BuildingSeg[1] = {None, Im_Smoke1, Im_Smoke2, Im_Smoke3, Im_Fire1, Im_Fire2, Im_Fire3, Im_Fire4, Im_Fire5};
    BuildingSeg[2] = {None, Im_Building2A, Im_Building2B, Im_Quake2A, Im_Quake2B, None, None, None, None};
    BuildingSeg[3] = {None, Im_Building3A, Im_Building3B, Im_Quake3A, Im_Quake3B, None, None, None, None};
    BuildingSeg[4] = {None, Im_Building4, Im_Quake4A, Im_Quake4B, Im_Quake4C, Im_Quake4D, None, None, None};
    // Entry 0 repeats TimerDanger1 only to fill the array; buildings are addressed 1 to 4.
    DangerTimers = {TimerId::TimerDanger1, TimerId::TimerDanger1, TimerId::TimerDanger2, TimerId::TimerDanger3,
                    TimerId::TimerDanger4};
}

// Rows per column 1 to 5, matching the filled Ladder rows; for example, column 3 has 3, so
// Ladder[3][1..3] are all bound.
void Segments::setLadderRows() { LadderRows = {0, 2, 1, 3, 2, 1}; }

}  // namespace zelvora
