/*
 * Sets groups of segments at once through the Segments tables. kBuildings gives each building's
 * slot count and outline split. RiempiSchermo lights everything for the test, SvuotaSchermo blanks
 * the screen, and PreparaSchermo sets the idle look. Pressing ACL stops the timers and sounds and
 * blanks the face. Releasing it fills the screen and arms TimerACL, whose single tick clears the
 * screen again and hands over to the clock timer.
 */
#include "core/face/patterns.h"

namespace zelvora {

namespace {
// How many of a building's slots hold segments, and how many of them are its outline.
struct BuildingShape {
    int slots;
    int outline;
};
// Indexed by building number, so entry 0 is unused. Building 4's {5, 1} means slot 1 is its
// outline and slots 2 to 5 are the rest.
constexpr BuildingShape kBuildings[5] = {{0, 0}, {8, 3}, {4, 2}, {4, 2}, {5, 1}};
// RiempiSchermo's loops reach b = 5, and those calls return here at once.
bool isBuilding(int b) { return b >= 1 && b <= 4; }
}  // namespace

void ScreenPatterns::setSlots(int b, int from, int to, bool shown) {
    // Both ends are inclusive, and from greater than to sets nothing.
    for (int slot = from; slot <= to; ++slot) {
        const ControlId id = seg_.BuildingSeg[b][slot];
        shown ? face_.Show(id) : face_.Hide(id);
    }
}

void ScreenPatterns::MostraPalazzo(int b) {
    if (!isBuilding(b)) return;
    const BuildingShape shape = kBuildings[b];
    // Building 1 is smoke and fire rather than a building, so its intact look hides all eight of
    // its slots.
    if (b == 1) {
        setSlots(b, 1, shape.slots, false);
        return;
    }
    // For b = 2, slots 1 and 2 (Building2A, 2B) are shown and slots 3 and 4 (the quake pieces)
    // hidden.
    setSlots(b, 1, shape.outline, true);
    setSlots(b, shape.outline + 1, shape.slots, false);
}

void ScreenPatterns::DangerPalazzo(int b) {
    if (!isBuilding(b)) return;
    const BuildingShape shape = kBuildings[b];
    if (b == 1) {
        setSlots(b, 1, shape.outline, true);                 // smoke
        setSlots(b, shape.outline + 1, shape.slots, false);  // no fire
        return;
    }
    setSlots(b, 1, shape.slots, true);
}

void ScreenPatterns::NascondiPalazzo(int b) {
    if (!isBuilding(b)) return;
    // Lost building 1 means all smoke and fire shown; the other buildings hide every slot.
    setSlots(b, 1, kBuildings[b].slots, b == 1);
}

void ScreenPatterns::setHelicopters(int from, int to, bool shown) {
    for (int p = from; p <= to; ++p) {
        const ControlId id = seg_.HeliAt[p];
        shown ? face_.Show(id) : face_.Hide(id);
    }
}

void ScreenPatterns::setMenAtWindows(bool shown) {
    for (int b = 1; b <= 4; ++b) {
        const ControlId id = seg_.ManAt[b];
        shown ? face_.Show(id) : face_.Hide(id);
    }
}

void ScreenPatterns::setSafeMen(bool shown) {
    for (int i = 1; i <= 2; ++i) {
        const ControlId id = seg_.SafeMen[i];
        shown ? face_.Show(id) : face_.Hide(id);
    }
}

void ScreenPatterns::setAllLadders(bool shown) {
    Face& face = face_;
    const auto& ladder = seg_.Ladder;
    auto set = [&](ControlId id) { shown ? face.Show(id) : face.Hide(id); };
    // The rung count per column comes from LadderRows, so setLadderRows must already have run;
    // column 3, for example, gets bars on rows 1 to 3.
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= seg_.LadderRows[c]; ++r) set(ladder[c][r].Bar);
    // The men are addressed one by one: both sides of every top rung, plus only the lower rows
    // whose Ladder entry is not None.
    for (int c = 1; c <= 5; ++c) {
        set(ladder[c][1].ML);
        set(ladder[c][1].MR);
    }
    set(ladder[1][2].MR);
    set(ladder[3][2].MR);
    set(ladder[4][2].MR);
    set(ladder[3][3].ML);
}

void ScreenPatterns::hideLadders() { setAllLadders(false); }

void ScreenPatterns::hideLadderTop(int c) {
    // Row 1 is the top rung that travels with the helicopter.
    const LadderSlots& row = seg_.Ladder[c][1];
    face_.Hide(row.Bar);
    face_.Hide(row.ML);
    face_.Hide(row.MR);
}

void ScreenPatterns::hideMarks() {
    for (ControlId id :
         {ControlId::Im_TimePM, ControlId::Im_TimePP, ControlId::Im_TimeBell, ControlId::Im_Miss1, ControlId::Im_Miss2})
        face_.Hide(id);
}

void ScreenPatterns::RiempiSchermo() {
    Face& face = face_;
    face.Show(ControlId::Im_TimePM);
    face.Show(ControlId::Im_TimePP);
    face.Show(ControlId::Im_TimeBell);
    // The digit positions take a picture rather than being shown, so their look changes through
    // GivePicture.
    for (int i = 1; i <= 4; ++i) face.GivePicture(seg_.DigitPos[i], seg_.Digits[8]);
    face.Show(ControlId::Im_Miss1);
    face.Show(ControlId::Im_Miss2);
    setHelicopters(0, 6, true);
    setMenAtWindows(true);
    setSafeMen(true);
    setAllLadders(true);
    NascondiPalazzo(1);
    for (int b = 2; b <= 5; ++b) DangerPalazzo(b);
    // TimerACL is enabled last; its tick runs TimerACLTimer, which clears this test look.
    play_.stopPlay();
    timers_.setEnabled(TimerId::TimerACL, true);
}

void ScreenPatterns::SvuotaSchermo() {
    hideMarks();
    setHelicopters(0, 6, false);
    setMenAtWindows(false);
    setSafeMen(false);
    hideLadders();
    MostraPalazzo(1);
    for (int b = 2; b <= 5; ++b) NascondiPalazzo(b);
}

void ScreenPatterns::PreparaSchermo() {
    hideMarks();
    // Only position 5 keeps its helicopter, the same place firstMissReset starts it from.
    setHelicopters(0, 4, false);
    setHelicopters(5, 5, true);
    setHelicopters(6, 6, false);
    setMenAtWindows(false);
    setSafeMen(false);
    hideLadders();
    // MostraPalazzo(5) does nothing, so this amounts to buildings 1 to 4.
    for (int b = 1; b <= 5; ++b) MostraPalazzo(b);
}

void ScreenPatterns::Puls_ACLMouseDown() {
    face_.Hide(ControlId::Puls_ACL);
    timers_.BloccaTimers();
    cues_.BloccaMPlayers();
    SvuotaSchermo();
    play_.stopPlay();
    // The digits are emptied after SvuotaSchermo, which does not touch them.
    for (int i = 1; i <= 4; ++i) face_.GivePicture(seg_.DigitPos[i], ControlId::None);
}

void ScreenPatterns::Puls_ACLMouseUp() {
    face_.Show(ControlId::Puls_ACL);
    RiempiSchermo();
}

void ScreenPatterns::TimerACLTimer() {
    SvuotaSchermo();
    play_.Mode = 0;
    timers_.setInterval(TimerId::TimerClock, 1);
    timers_.setEnabled(TimerId::TimerClock, true);
    // Disabling itself makes TimerACL fire only once for each release of ACL.
    timers_.setEnabled(TimerId::TimerACL, false);
}

}  // namespace zelvora
