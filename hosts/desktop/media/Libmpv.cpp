/*
 * Opens libmpv at run time and fills a table of function pointers from it. The table is built on
 * the first call of Libmpv::get(), and later calls share the result.
 */
#include "hosts/desktop/media/Libmpv.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>

namespace qm {
namespace {

std::optional<Libmpv> load() {
    void* library = dlopen("libmpv.so.2", RTLD_LAZY | RTLD_LOCAL);
    // The pointer's type is deduced from the field, so the cast follows the signature declared in
    // mpv's headers.
    const auto bind = [library]<typename Function>(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    };
    Libmpv mpv{};
    // All or nothing: the first missing symbol ends the chain. `library` has to be tested first,
    // because dlsym() takes a null handle as a request to search the default scope.
    if (library && bind(mpv.create, "mpv_create") && bind(mpv.initialize, "mpv_initialize") &&
        bind(mpv.destroy, "mpv_terminate_destroy") && bind(mpv.setOption, "mpv_set_option_string") &&
        bind(mpv.command, "mpv_command_async") && bind(mpv.getProperty, "mpv_get_property") &&
        bind(mpv.observe, "mpv_observe_property") && bind(mpv.waitEvent, "mpv_wait_event") &&
        bind(mpv.createRenderer, "mpv_render_context_create") &&
        bind(mpv.updateRenderer, "mpv_render_context_update") && bind(mpv.render, "mpv_render_context_render") &&
        bind(mpv.freeRenderer, "mpv_render_context_free")) {
        return mpv;
    }
    std::fprintf(stderr, "Video and audio clips cannot be played: %s\n", dlerror());
    return std::nullopt;
}

}  // namespace

const Libmpv* Libmpv::get() {
    // A failure is remembered as well, so loading is not tried again and its message is printed
    // once at most.
    static const std::optional<Libmpv> library = load();
    return library ? &*library : nullptr;
}

}  // namespace qm
