#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

namespace qm {

// The functions of libmpv. Linking it would slow every start, so it is loaded when first needed.
struct Libmpv {
    // Null when the library is not installed.
    static const Libmpv* get();

    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) destroy;
    decltype(&mpv_set_option_string) setOption;
    decltype(&mpv_command_async) command;
    decltype(&mpv_get_property) getProperty;
    decltype(&mpv_observe_property) observe;
    decltype(&mpv_wait_event) waitEvent;
    decltype(&mpv_render_context_create) createRenderer;
    decltype(&mpv_render_context_update) updateRenderer;
    decltype(&mpv_render_context_render) render;
    decltype(&mpv_render_context_free) freeRenderer;
};

}  // namespace qm
