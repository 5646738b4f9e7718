// Patterns that set many segments at once, and the ACL button that resets
// the device into the all-segments test.
#pragma once

#include "app/context.h"

namespace zelvora {

class ScreenPatterns {
public:
    explicit ScreenPatterns(DeviceContext& ctx) : ctx_(ctx) {}

    // Building b (1 to 4) intact, in danger, lost; any other number does nothing.
    void MostraPalazzo(int b);
    void DangerPalazzo(int b);
    void NascondiPalazzo(int b);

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

    DeviceContext& ctx_;
};

}  // namespace zelvora
