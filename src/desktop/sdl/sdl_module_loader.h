// Loads the program's SDL module (sdl_module.h), once, when it is first
// asked for: the program asks once its splash is on the screen, so the
// system's loader reading SDL's libraries never delays the way there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/sdl/sdl_module.h"

namespace zelvora::desktop {

class SdlModuleLoader {
public:
    // The module is the first of `candidates` that exists.
    explicit SdlModuleLoader(std::vector<std::filesystem::path> candidates);

    // The module, loaded the first time; null when there is none.
    SdlModule* load();
    // Why there is no module, once a loading found none.
    const std::string& problem() const { return problem_; }

private:
    std::vector<std::filesystem::path> candidates_;
    bool loaded_ = false;
    SdlModule* module_ = nullptr;
    std::string problem_;
};

}  // namespace zelvora::desktop
