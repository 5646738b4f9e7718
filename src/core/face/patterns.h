// Patterns that set many segments at once, and the ACL button that resets
// the device into the all-segments test.
#pragma once

#include "core/face/face.h"
#include "core/face/segments.h"
#include "core/schedule/timers.h"
#include "core/sound/cues.h"
#include "core/state/play_state.h"

namespace zelvora {

class ScreenPatterns {
public:
    ScreenPatterns(Face& face, const Segments& seg, PlayState& play, Timers& timers, CuePlayers& cues)
        : face_(face), seg_(seg), play_(play), timers_(timers), cues_(cues) {}

    // Building b (1 to 4) intact, in danger, lost; any other number does nothing.
    void MostraPalazzo(int b);
    void DangerPalazzo(int b);
    void NascondiPalazzo(int b);

    // Every rung of every ladder and every man on one; the top rung of column c and its men.
    void hideLadders();
    void hideLadderTop(int c);

    void RiempiSchermo();
    void SvuotaSchermo();
    void PreparaSchermo();

    void Puls_ACLMouseDown();
    void Puls_ACLMouseUp();
    void TimerACLTimer();

private:
    void setSlots(int b, int from, int to, bool shown);
    void setAllLadders(bool shown);
    void setHelicopters(int from, int to, bool shown);
    void setMenAtWindows(bool shown);
    void setSafeMen(bool shown);
    void hideMarks();

    Face& face_;
    const Segments& seg_;
    PlayState& play_;
    Timers& timers_;
    CuePlayers& cues_;
};

}  // namespace zelvora
