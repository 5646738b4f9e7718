/*
 * Loads the program's SDL module from the first candidate path that is a regular file, and calls
 * its versioned factory, once; later calls return the same module or null.
 */
#include "desktop/sdl/sdl_module_loader.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

#include "desktop/runtime/trace.h"

namespace zelvora::desktop {

SdlModuleLoader::SdlModuleLoader(std::vector<std::filesystem::path> candidates) : candidates_(std::move(candidates)) {}

SdlModule* SdlModuleLoader::load() {
    if (loaded_) return module_;
    loaded_ = true;
    for (const std::filesystem::path& path : candidates_) {
        std::error_code ignored;
        // Missing paths are skipped, but only the first existing one is tried, even when it fails.
        if (!std::filesystem::is_regular_file(path, ignored)) continue;
        // Never closed: its objects and SDL's threads live as long as the program.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            problem_ = dlerror();
        } else if (auto factory = reinterpret_cast<SdlModuleFactory>(dlsym(handle, kSdlModuleFactoryName))) {
            const SdlModuleHost host{trace::detail::file};
            module_ = factory(&host);
        } else {
            // The file loaded, but lacks this build's factory name.
            problem_ = '"' + path.string() + "\" is not this program's version of the module";
        }
        trace::record("sdl-module", module_ != nullptr);
        return module_;
    }
    std::string places;
    for (const std::filesystem::path& path : candidates_)
        places += (places.empty() ? "" : ", ") + ('"' + path.parent_path().string() + '"');
    problem_ = std::string("there is no ") + kSdlModuleFileName + " in " + places;
    return nullptr;
}

}  // namespace zelvora::desktop
