// Loads the program's SDL module (sdl_module.h) on a thread of its own, so
// that the system's loader reading SDL's libraries never holds the interface
// thread; the parts that need the module ask for it when they start.
#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "desktop/sdl/sdl_module.h"

namespace zelvora::desktop {

class SdlModuleLoader {
public:
    // The module is the first of `candidates` that exists.
    explicit SdlModuleLoader(std::vector<std::filesystem::path> candidates);
    // Waits for a loading under way.
    ~SdlModuleLoader();
    SdlModuleLoader(const SdlModuleLoader&) = delete;
    SdlModuleLoader& operator=(const SdlModuleLoader&) = delete;

    // Begins the loading, the first time.
    void begin();
    // Runs `taker` on the interface thread once the loading is done (begun
    // now if it was not), with the module or null; at once when it is done.
    void whenLoaded(std::function<void(SdlModule* module)> taker);
    // Waits for the loading (begun now if it was not): the module, or null.
    SdlModule* await();
    // Why there is no module, once a loading found none.
    const std::string& problem() const { return problem_; }

private:
    struct Loaded {
        SdlModule* module = nullptr;
        std::string problem;
    };
    static Loaded load(const std::vector<std::filesystem::path>& candidates);
    void take();

    std::vector<std::filesystem::path> candidates_;
    std::future<Loaded> loading_;
    bool done_ = false;
    SdlModule* module_ = nullptr;
    std::string problem_;
    std::vector<std::function<void(SdlModule*)>> takers_;
    QObject arrival_;  // hears on the interface thread that the loading is done
};

}  // namespace zelvora::desktop
