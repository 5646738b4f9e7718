// A device on simulated ports, driven directly in tests: virtual time,
// a recording desktop, an in-memory store and simulated sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/device.h"
#include "simulated_platform.h"
#include "sound/simulated_sound.h"

namespace zelvora::testing {

// Records what the device asks of the desktop, the pop-up menu included.
class RecordingDesktop final : public Desktop {
public:
    int width = 1920;
    int height = 1080;
    int popups = 0;
    std::vector<std::string> errors;
    std::vector<std::string> opened;

    int screenWidth() override { return width; }
    int screenHeight() override { return height; }
    void placeMainWindow(int, int) override {}
    void setWindowShown(Window, bool) override {}
    void bringToFront(Window) override {}
    void popupMenu() override { ++popups; }
    void shellOpen(const std::string& target) override { opened.push_back(target); }
    void errorBox(const std::string& text) override { errors.push_back(text); }
    void quit() override {}
};

struct DeviceRig {
    DeviceRig()
        : sound([this] { return device ? device->now() : 0; }),
          clock([this] { return device ? device->now() : 0; }),
          device(std::make_unique<Device>(Ports{sound, store, clock, random, desktop})) {}

    void startAndPlay() {
        device->start();
        device->Puls_PlayClick();
    }
    void advance(std::int64_t milliseconds) { device->advanceTo(device->now() + milliseconds); }

    SimulatedSound sound;
    scenario::VirtualLocalClock clock;
    scenario::ScriptedRandom random;
    scenario::MemoryStore store;
    RecordingDesktop desktop;
    std::unique_ptr<Device> device;
};

}  // namespace zelvora::testing
