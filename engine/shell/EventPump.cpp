/*
 * Routes SDL events: mouse, wheel and fingers become touches in the frame's pixels, typing goes to
 * the focused text field, and keys that edit nothing reach the app on release. `mouseDown_`,
 * `pressedKey_` and `wheelDrag_` carry a gesture from one event to the next. `followFocus` stands
 * apart from the events: it compares the focused field with the one it saw last.
 */
#include "engine/shell/EventPump.h"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Application.h"
#include "engine/widgets/TextField.h"

namespace qm {
namespace {

// Kept apart from the ids of real fingers.
constexpr int kMouseFinger = -1;
constexpr int kWheelFinger = -2;
// How far one notch of the wheel drags, and the least drag that is made: a shorter one could pass for a tap.
constexpr float kUnitsPerNotch = 120;
// A third of a notch; finer turns add up in `wheelDrag_` until they reach it.
constexpr float kShortestWheelDrag = 40;
// A finger's drag comes in small steps, and a list that waits to see which way it goes lets the first ones pass.
constexpr float kWheelStep = 10;

std::optional<Key> remoteKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        default: return std::nullopt;
    }
}

void touchAtPixel(TouchPhase phase, Vec2 pixel, int finger) {
    Input::getInstance()->touch(phase, Stage::getInstance()->frameToWorld(pixel), finger);
}

void handleFinger(TouchPhase phase, const SDL_TouchFingerEvent& finger) {
    // A trackpad reports fingers too, but their places are on the pad, not on the screen.
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    const Size frame = Stage::getInstance()->frameSize();
    // SDL gives a finger's place as fractions of the window: (0.5, 0.25) in a 1920 by 1080 frame
    // is pixel (960, 270) from the top left.
    touchAtPixel(phase, {finger.x * frame.width, finger.y * frame.height}, static_cast<int>(finger.fingerId));
}

void paste(TextField& field) {
    // SDL hands over a copy that the caller must free, here once `insertText` has returned.
    char* text = SDL_GetClipboardText();
    field.insertText(text);
    SDL_free(text);
}

// Whether the key was one that edits.
bool edit(TextField& field, const SDL_Keysym& key) {
    const auto remote = remoteKey(key.sym);
    if (key.sym == SDLK_BACKSPACE) {
        field.deleteBackward();
    } else if (key.sym == SDLK_v && (key.mod & KMOD_CTRL)) {
        paste(field);
    } else if (remote == Key::Enter) {
        field.insertText("\n");
    } else if (remote == Key::Back) {
        field.detachWithIME();
    } else {
        // Plain letters end up here as well; their text comes by SDL_TEXTINPUT.
        return false;
    }
    return true;
}

}  // namespace

void EventPump::handle(const SDL_Event& event, Application& application) {
    const RefPtr<TextField> field = TextField::focused();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return handleMouse(event);
        case SDL_MOUSEWHEEL: return handleWheel(event.wheel);
        case SDL_FINGERDOWN: return handleFinger(TouchPhase::Began, event.tfinger);
        case SDL_FINGERMOTION: return handleFinger(TouchPhase::Moved, event.tfinger);
        case SDL_FINGERUP: return handleFinger(TouchPhase::Ended, event.tfinger);
        case SDL_KEYDOWN: return handleKeyDown(event);
        case SDL_KEYUP: return handleKeyUp(event);
        case SDL_TEXTEDITING:
            if (field) field->setComposition(event.edit.text);
            return;
        case SDL_TEXTINPUT:
            if (!field) return;
            // The finished text takes the place of the composition, so that is emptied first.
            field->setComposition("");
            return field->insertText(event.text.text);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) setInBackground(true, application);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                setInBackground(false, application);
            }
            return;
    }
}

void EventPump::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        const Vec2 pixel = Vec2{event.motion.x, event.motion.y} * pixelsPerPoint_;
        if (mouseDown_) touchAtPixel(TouchPhase::Moved, pixel, kMouseFinger);
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Going to the background has already cleared `mouseDown_`, so a late release of the button is
    // dropped and no Ended follows the cancelled touch.
    if (event.button.button != SDL_BUTTON_LEFT || down == mouseDown_) return;
    mouseDown_ = down;
    const Vec2 pixel = Vec2{event.button.x, event.button.y} * pixelsPerPoint_;
    touchAtPixel(down ? TouchPhase::Began : TouchPhase::Ended, pixel, kMouseFinger);
}

// The wheel drags whatever lies under the pointer, as a finger would: turned away from the user, it brings what lies
// above into view. Each drag is made and ended at once, in small steps, so that nothing glides on after it.
void EventPump::handleWheel(const SDL_MouseWheelEvent& wheel) {
    if (mouseDown_) return;
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    // Kept in design units with y downwards, as in pixels from the top. A flipped wheel reports
    // opposite signs, which `flip` turns back.
    wheelDrag_ += Vec2{-wheel.preciseX, wheel.preciseY} * (flip * kUnitsPerNotch);
    if (wheelDrag_.length() < kShortestWheelDrag) return;

    const Vec2 from = Vec2{static_cast<float>(wheel.mouseX), static_cast<float>(wheel.mouseY)} * pixelsPerPoint_;
    const Vec2 drag = std::exchange(wheelDrag_, Vec2{}) * Stage::getInstance()->pixelsPerUnit();
    // Counted in units, so the scale of the screen does not matter: one notch is 120 units and
    // makes 12 moves of 10.
    const int steps = static_cast<int>(std::ceil(drag.length() / Stage::getInstance()->pixelsPerUnit() / kWheelStep));
    touchAtPixel(TouchPhase::Began, from, kWheelFinger);
    for (int step = 1; step <= steps; ++step) touchAtPixel(TouchPhase::Moved, from + drag * step / steps, kWheelFinger);
    touchAtPixel(TouchPhase::Ended, from + drag, kWheelFinger);
}

void EventPump::handleKeyDown(const SDL_Event& event) {
    const RefPtr<TextField> field = TextField::focused();
    // A key that edits is not stored in `pressedKey_`, so an Escape that leaves the field does not
    // also reach the app as Back.
    if (field && edit(*field, event.key.keysym)) return;
    if (!event.key.repeat) pressedKey_ = event.key.keysym.sym;
}

void EventPump::handleKeyUp(const SDL_Event& event) {
    // Only the key pressed last counts: with Left held and then Up pressed, letting go of Left
    // sends nothing.
    if (event.key.keysym.sym != pressedKey_) return;
    if (const auto key = remoteKey(std::exchange(pressedKey_, 0))) Input::getInstance()->pressKey(*key);
}

void EventPump::setInBackground(bool inBackground, Application& application) {
    // A window event may bring no change, such as a maximize while already in front; the hooks run
    // only when the state flips.
    if (std::exchange(inBackground_, inBackground) == inBackground) return;
    if (!inBackground) return application.willEnterForeground();
    mouseDown_ = false;
    Input::getInstance()->cancelTouches();
    application.didEnterBackground();
}

void EventPump::followFocus() {
    const TextField* field = TextField::focused();
    if (std::exchange(typingInto_, field) == field) return;
    SDL_StopTextInput();
    if (!field) return;

    const Stage* stage = Stage::getInstance();
    const Rect box = field->worldBounds();
    // The reverse of `frameToWorld`, then from pixels to SDL's units. With one pixel per design
    // unit, no letterbox, a 1080 pixel high frame and a ratio of 2, a corner at (600, 300) is 780
    // pixels from the top and gives (300, 390).
    const Vec2 pixel = stage->viewport().origin() + box.origin() * stage->pixelsPerUnit();
    const Vec2 point = Vec2{pixel.x, stage->frameSize().height - pixel.y} / pixelsPerPoint_;
    const SDL_Rect beneath{static_cast<int>(point.x), static_cast<int>(point.y), 1, 1};
    SDL_StartTextInput();
    SDL_SetTextInputRect(&beneath);
}

}  // namespace qm
