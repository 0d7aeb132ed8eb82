#pragma once

#include "engine/core/Geometry.h"

union SDL_Event;
struct SDL_MouseWheelEvent;

namespace qm {

class Application;
class TextField;

// Turns SDL's events into touches, keys, typing and the application's background hooks.
class EventPump {
public:
    // The frame's pixels for each of the units in which SDL reports the mouse.
    void setPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio; }

    void handle(const SDL_Event& event, Application& application);
    // Opens the input method beside the focused text field, and closes it when there is none.
    void followFocus();
    bool isInBackground() const { return inBackground_; }

private:
    void handleMouse(const SDL_Event& event);
    void handleWheel(const SDL_MouseWheelEvent& wheel);
    void handleKeyDown(const SDL_Event& event);
    void handleKeyUp(const SDL_Event& event);
    void setInBackground(bool inBackground, Application& application);

    float pixelsPerPoint_ = 1;
    const TextField* typingInto_ = nullptr;  // only compared
    int pressedKey_ = 0;                     // goes to the app when released
    bool mouseDown_ = false;
    Vec2 wheelDrag_;  // in units, until it is long enough to make
    bool inBackground_ = false;
};

}  // namespace qm
