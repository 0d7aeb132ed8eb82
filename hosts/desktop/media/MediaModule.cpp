/*
 * Loads the player module from a path beside the library that contains this code, and makes media
 * engines through the function that the module exports.
 */
#include "hosts/desktop/media/MediaModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

namespace qm {
namespace {

constexpr const char* kModuleName = "libquillmoor_player.so";

// It lies in the folder of the library that holds this function.
CreateMediaEngine load() {
    Dl_info self{};
    // dladdr() tells which file an address was loaded from; the address of this very function
    // gives the folder to look in.
    if (dladdr(reinterpret_cast<void*>(&load), &self) == 0 || !self.dli_fname) return nullptr;
    const std::string path = (std::filesystem::path(self.dli_fname).parent_path() / kModuleName).string();
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    auto* create = module ? reinterpret_cast<CreateMediaEngine>(dlsym(module, kCreateMediaEngine)) : nullptr;
    if (!create) std::fprintf(stderr, "Video and audio clips cannot be played: %s\n", dlerror());
    return create;
}

}  // namespace

std::unique_ptr<MediaEngine> MediaModule::create(bool video, const std::string& proxy) {
    // Loaded once, on the first call; a failed load stays null, and each later call then returns
    // null too.
    static const CreateMediaEngine create = load();
    return create ? std::unique_ptr<MediaEngine>(create(video, true, proxy.c_str())) : nullptr;
}

}  // namespace qm
