// Drives a fresh device with a stream of inputs decoded from the fuzzer's
// bytes: presses, releases and moves over every mouse control with every
// button, raw mouse input, keys, menu choices, link clicks, the About
// window's close box, PLAY, waits and Exit. After every input the device
// must keep the rules it keeps whatever its input; once Exit was asked for,
// nothing reaches it any more, as in the program.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/app/device.h"
#include "device_rules.h"
#include "core/platform/keys.h"
#include "scenario/simulated_device.h"

namespace {

using namespace zelvora;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    int next(int range) {
        if (size_ == 0) return 0;
        --size_;
        return *data_++ % range;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

std::vector<ControlId> mouseControls() {
    std::vector<ControlId> controls;
    for (const auto& control : kControls)
        if (control.id == ControlId::Im_Base || control.id == ControlId::Im_ScreenTop ||
            control.name.rfind("Puls_", 0) == 0)
            controls.push_back(control.id);
    return controls;
}

const std::vector<ControlId> kMouseControls = mouseControls();
constexpr int kKeys[] = {kKeyLeft,   kKeyRight,  functionKey(1), functionKey(2), functionKey(3), functionKey(4),
                         kKeyEscape, kKeyReturn, kKeySpace,      kKeyUp,         kKeyDown,       'A'};
constexpr int kWaits[] = {1, 10, 50, 100, 250, 1000, 3000, 10000};
constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

std::uint64_t events = 0;
const auto firstInput = std::chrono::steady_clock::now();

void reportEvents() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstInput).count();
    std::fprintf(stderr, "device events: %llu in %.1f s, %.0f a second, 0 rules broken\n",
                 static_cast<unsigned long long>(events), seconds,
                 seconds > 0 ? static_cast<double>(events) / seconds : 0.0);
}

// One input, described when `trace` is set (ZELVORA_FUZZ_TRACE, to replay a
// failure). While the splash window is up, the face waits off the screen, as
// in the program: only the splash window's PLAY and links take input.
struct Held {
    ControlId control;  // None for a press in window coordinates
    MouseButton button;
};

bool deliver(Input& in, scenario::SimulatedDevice& rig, std::optional<Held>& held, bool trace) {
    Device& device = *rig.device;
    if (device.windowShown(Window::SplashForm)) {
        if (in.next(4) == 0) {
            device.linkClick(in.next(2) == 0 ? Link::Email : Link::Http);
            return true;
        }
        if (trace) std::fprintf(stderr, "%lld ms: play\n", static_cast<long long>(device.now()));
        device.Puls_PlayClick();
        return true;
    }
    const auto control = [&] {
        return kMouseControls[static_cast<std::size_t>(in.next(static_cast<int>(kMouseControls.size())))];
    };
    const auto button = [&] { return kButtons[in.next(3)]; };
    const auto coordinate = [&] { return in.next(256) * 3 - 100; };
    const auto say = [&](const std::string& what) {
        if (trace) std::fprintf(stderr, "%lld ms: %s\n", static_cast<long long>(device.now()), what.c_str());
    };
    const auto name = [](ControlId id) { return std::string(controlInfo(id).name); };
    const auto key = [&] { return kKeys[in.next(static_cast<int>(std::size(kKeys)))]; };
    // The mouse as the window system delivers it: one press at a time, its
    // release with the same button after it, captured by the pressed control.
    switch (in.next(12)) {
    case 0: {
        if (held) return false;
        const ControlId c = control();
        held = Held{c, button()};
        say("down " + name(c));
        device.pressControl(c, held->button, coordinate(), coordinate());
        break;
    }
    case 1: {
        if (!held || held->control == ControlId::None) return false;
        say("up " + name(held->control));
        device.releaseControl(held->control, held->button, coordinate(), coordinate());
        held.reset();
        break;
    }
    case 2: {
        const ControlId c = held && held->control != ControlId::None ? held->control : control();
        say("move " + name(c));
        device.moveOverControl(c, coordinate(), coordinate(), held && held->button == MouseButton::Left);
        break;
    }
    case 3:
        if (held) return false;
        held = Held{ControlId::None, button()};
        // A press lands inside the window (559 x 440); its release may come from anywhere.
        say("mouse down");
        device.mouseDown(in.next(256) * 559 / 256, in.next(256) * 440 / 256, held->button);
        break;
    case 4:
        if (!held || held->control != ControlId::None) return false;
        say("mouse up");
        device.mouseUp(coordinate() * 2, coordinate() * 2, held->button);
        held.reset();
        break;
    case 5: {
        const int k = key();
        say("key down " + std::to_string(k));
        device.keyDown(k);
        break;
    }
    case 6: {
        const int k = key();
        say("key up " + std::to_string(k));
        device.keyUp(k);
        break;
    }
    case 7: {
        const auto item = static_cast<MenuItem>(in.next(kMenuItemCount));
        say("menu " + std::string(menuItemInfo(item).name));
        device.chooseMenuItem(item);
        break;
    }
    // The About window's links and close box work while it is up; PLAY is gone with the splash window.
    case 8:
        if (!device.windowShown(Window::AboutForm)) return false;
        say("link");
        device.linkClick(in.next(2) == 0 ? Link::Email : Link::Http);
        break;
    case 9:
        if (!device.windowShown(Window::AboutForm)) return false;
        say("close About");
        device.closeAbout();
        break;
    case 10: return false;
    default: {
        const int wait = kWaits[in.next(static_cast<int>(std::size(kWaits)))] * (1 + in.next(4));
        say("wait " + std::to_string(wait));
        device.advanceTo(device.now() + wait);
    }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(reportEvents);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scenario::SimulatedDevice rig;
    rig.device->start();
    static const bool trace = std::getenv("ZELVORA_FUZZ_TRACE") != nullptr;
    Input in(data, size);
    std::optional<Held> held;
    while (!in.empty() && !rig.device->quitRequested()) {
        const GameState before = rig.device->state();
        if (!deliver(in, rig, held, trace)) continue;
        ++events;
        if (trace) {
            std::string running;
            for (int t = 0; t < kTimerCount; ++t)
                if (rig.device->timers().enabled(static_cast<TimerId>(t)))
                    running += " " + std::string(timerName(static_cast<TimerId>(t)));
            std::fprintf(stderr, "    Mode %d InGame %d running:%s\n", rig.device->state().Mode,
                         rig.device->state().InGame ? 1 : 0, running.c_str());
        }
        std::string broken = testing::brokenRules(*rig.device, rig.desktop);
        broken += testing::brokenChanges(before, *rig.device, rig.store);
        if (!broken.empty()) {
            std::fprintf(stderr, "rule broken after input %llu at %lld ms: %s\n",
                         static_cast<unsigned long long>(events), static_cast<long long>(rig.device->now()),
                         broken.c_str());
            std::abort();
        }
    }
    return 0;
}
