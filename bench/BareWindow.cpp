/*
 * Makes an offscreen SDL window whose GL ES 2.0 context is current while the object lives, then
 * gives the thread back the window and context that it had before.
 */
#include "bench/BareWindow.h"

#include <SDL.h>

#include <stdexcept>

namespace qm::bench {

BareWindow::BareWindow() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    // Asked for before the new context is made, since SDL_GL_CreateContext makes its own context
    // current.
    previousWindow_ = SDL_GL_GetCurrentWindow();
    previousContext_ = SDL_GL_GetCurrentContext();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE}) {
        SDL_GL_SetAttribute(bits, 8);
    }
    window_ = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw std::runtime_error(SDL_GetError());
}

BareWindow::~BareWindow() {
    // Comes before the deletion, so that the context being deleted is no longer current.
    SDL_GL_MakeCurrent(previousWindow_, previousContext_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BareWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace qm::bench
