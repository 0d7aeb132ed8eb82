#pragma once

struct SDL_Window;

namespace qm::bench {

// An off-screen SDL window with a GL context like the app's, and nothing of the engine. Its context is the current
// one while it lives.
class BareWindow {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    BareWindow();
    BareWindow(const BareWindow&) = delete;
    ~BareWindow();

    void swap();

private:
    SDL_Window* previousWindow_ = nullptr;
    void* previousContext_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace qm::bench
