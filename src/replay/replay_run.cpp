#include "replay/replay_run.h"

namespace zelvora::replay {

namespace {
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

ReplayRun::ReplayRun(ReplayScript script, SoundOutput& sound)
    : script_(std::move(script)), clock_([this] { return device_ ? device_->now() : 0; }) {
    clock_.setStart(script_.setUp.timeOfDayMs);
    desktop_.width = script_.setUp.screenWidth;
    desktop_.height = script_.setUp.screenHeight;
    for (const auto& [name, text] : script_.setUp.stored) store_.writeText(name, text);
    device_ = std::make_unique<Device>(Ports{sound, store_, clock_, random_, desktop_});
    device_->start();
}

void ReplayRun::run(const ReplayStep& step) {
    Device& d = *device_;
    std::visit(Overloaded{
                   [](const WaitStep&) {},
                   [&](const PlayStep&) { d.Puls_PlayClick(); },
                   [&](const MouseStep& m) {
                       if (m.kind == MouseStep::Down) d.pressControl(m.control, m.button, m.x, m.y);
                       if (m.kind == MouseStep::Up) d.releaseControl(m.control, m.button, m.x, m.y);
                       if (m.kind == MouseStep::Move) d.moveOverControl(m.control, m.x, m.y, m.leftHeld);
                   },
                   [&](const KeyStep& k) { k.down ? d.keyDown(k.key) : d.keyUp(k.key); },
                   [&](const MenuStep& m) { d.chooseMenuItem(m.item); },
                   [&](const DrawsStep& draws) {
                       for (const int window : draws.windows) random_.force(window);
                   },
               },
               step);
}

void ReplayRun::runTo(std::int64_t time) {
    while (next_ < script_.steps.size()) {
        // Once the game asked to end, its message loop is over: nothing more happens.
        if (device_->quitRequested()) {
            next_ = script_.steps.size();
            return;
        }
        const ReplayStep& step = script_.steps[next_];
        if (const auto* wait = std::get_if<WaitStep>(&step)) {
            if (!waitEnd_) waitEnd_ = device_->now() + wait->ms;
            if (time < *waitEnd_) {
                device_->advanceTo(time);
                return;
            }
            device_->advanceTo(*waitEnd_);
            waitEnd_.reset();
        } else {
            run(step);
        }
        ++next_;
    }
}

}  // namespace zelvora::replay
