#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/render/Image.h"
#include "engine/shell/Application.h"

namespace qm {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool headless = false;  // draws off screen, and needs no display
    GlAttributes gl;
};

// The surface that the stage is drawn on, and the source of its input: the mouse is a finger, Esc the
// back key, arrows and Enter are the remote's keys, and minimising is going to the background.
class Window : public Singleton<Window> {
public:
    // For the host: told after the application when the window is minimised (true) or comes back.
    std::function<void(bool inBackground)> onBackgroundChanged;

    Window();
    ~Window();

    // Gives the stage its frame size. On failure `getError` says why.
    bool open(const WindowOptions& options);
    bool isOpen() const { return surface_ != nullptr; }
    const std::string& getError() const { return error_; }
    void setTitle(const std::string& title);
    // Dims the picture, as a screen's backlight would: 1 is full brightness.
    void setBrightness(float brightness) { brightness_ = brightness; }

    // Hands waiting input to the stage and the application. False once the user has closed the window.
    bool pumpEvents(Application& application);
    // Draws the stage and shows it, unless it looks just as it did last time.
    void present();
    // The stage as it stands now, at the frame size; empty on failure. When no window is open, one is
    // opened off screen.
    Image capture();

private:
    struct Surface;

    std::unique_ptr<Surface> surface_;
    std::string error_;
    float brightness_ = 1;
};

// Saves the screen as a JPEG or PNG, by the name's ending; a relative name is taken in the writable
// directory. Answers the file's path, or nothing on failure.
std::string captureScreen(const std::string& file);

}  // namespace qm
