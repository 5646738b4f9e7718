#include "desktop/sdl/sdl_module_loader.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

#include "desktop/runtime/trace.h"

namespace zelvora::desktop {

SdlModuleLoader::SdlModuleLoader(std::vector<std::filesystem::path> candidates) : candidates_(std::move(candidates)) {}

SdlModuleLoader::~SdlModuleLoader() {
    if (loading_.valid()) loading_.wait();
}

SdlModuleLoader::Loaded SdlModuleLoader::load(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& path : candidates) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) continue;
        // Never closed: its objects and SDL's threads live as long as the program.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return {nullptr, dlerror()};
        auto factory = reinterpret_cast<SdlModuleFactory>(dlsym(handle, kSdlModuleFactoryName));
        if (factory == nullptr)
            return {nullptr, '"' + path.string() + "\" is not this program's version of the module"};
        const SdlModuleHost host{trace::detail::file};
        return {factory(&host), {}};
    }
    std::string places;
    for (const std::filesystem::path& path : candidates)
        places += (places.empty() ? "" : ", ") + ('"' + path.parent_path().string() + '"');
    return {nullptr, std::string("there is no ") + kSdlModuleFileName + " in " + places};
}

void SdlModuleLoader::begin() {
    if (loading_.valid() || done_) return;
    loading_ = std::async(std::launch::async, [this] {
        Loaded loaded = load(candidates_);
        trace::record("sdl-module", loaded.module != nullptr);
        // arrival_ outlives the thread: the loader's end waits for it.
        QMetaObject::invokeMethod(
            &arrival_, [this] { take(); }, Qt::QueuedConnection);
        return loaded;
    });
}

void SdlModuleLoader::take() {
    if (done_) return;
    Loaded loaded = loading_.get();
    done_ = true;
    module_ = loaded.module;
    problem_ = std::move(loaded.problem);
    for (auto& taker : std::exchange(takers_, {})) taker(module_);
}

void SdlModuleLoader::whenLoaded(std::function<void(SdlModule*)> taker) {
    begin();
    if (done_)
        taker(module_);
    else
        takers_.push_back(std::move(taker));
}

SdlModule* SdlModuleLoader::await() {
    begin();
    take();
    return module_;
}

}  // namespace zelvora::desktop
