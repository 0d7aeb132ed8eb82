#pragma once

namespace qm {

// Bits per pixel asked of the drawing surface.
struct GlAttributes {
    int red = 8, green = 8, blue = 8, alpha = 0, depth = 0, stencil = 8;
};

// What the engine runs. Every hook is called on the main thread.
class Application {
public:
    virtual ~Application() = default;

    // Asked before the window opens.
    virtual GlAttributes glAttributes() const { return {}; }
    // Called once the stage knows its frame size. False gives up.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
};

}  // namespace qm
