// A stand-in for the program's SDL module, built as a module of its own: it
// exports the same factory and writes down what the program asks of its
// sound, so that the tests see what reaches the module and in what order.
#include <QObject>

#include <string>
#include <vector>

#include "desktop/sdl/sdl_module.h"

namespace {

using namespace zelvora;
using namespace zelvora::desktop;

std::vector<std::string> calls;

std::string name(Cue cue) {
    static const char* const names[] = {"Start", "Danger", "Miss", "Bar"};
    return names[static_cast<int>(cue)];
}

class RecordingSound final : public ModuleSound {
public:
    void load(Cue cue, PcmSound sound, const std::filesystem::path& file) override {
        calls.push_back("load " + name(cue) + " " + std::to_string(sound.samples.size()) + " " +
                        file.filename().string());
    }
    void play(Cue cue) override { calls.push_back("play " + name(cue)); }
    void stop(Cue cue) override { calls.push_back("stop " + name(cue)); }
    void rewind(Cue cue) override { calls.push_back("rewind " + name(cue)); }
    void setMuted(bool muted) override { calls.push_back(muted ? "muted" : "unmuted"); }
    void openDevice() override { calls.push_back("open device"); }
    void setLossListener(Listener) override {}
    void setUnavailableListener(Listener) override {}
};

class RecordingModule final : public SdlModule {
public:
    std::unique_ptr<ModuleSound> makeSound() override {
        calls.push_back("make sound");
        return std::make_unique<RecordingSound>();
    }
    std::unique_ptr<GameControllers> makeControllers(const QString&) override { return nullptr; }
    std::unique_ptr<QObject> testControllerFromEnvironment(GameControllers&) override { return nullptr; }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SdlModule* zelvora_sdl_module_1(const SdlModuleHost*) {
    static RecordingModule module;
    return &module;
}

// What the program asked, one line a call, since the last look.
extern "C" __attribute__((visibility("default"))) std::vector<std::string>* recorded_sdl_calls() { return &calls; }
