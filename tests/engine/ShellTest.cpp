/*
 * Feeds hand-made SDL events through the window's event pump and checks which touches, keys and
 * application hooks come out, then runs the frame loop and the audio player without real hardware.
 * The shell fixture is itself the Application that the pump and the loop are given, and it gathers
 * keys and hooks in its own fields for the tests to compare. The audio tests share one
 * process-wide instance, so they set the SDL driver first and then destroy the instance, and the
 * next getInstance() starts on that driver.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <thread>

#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/FrameLoop.h"
#include "engine/shell/Window.h"
#include "engine/widgets/TextField.h"
#include "tests/support/ScreenTest.h"

namespace qm::test {
namespace {

class ShellTest : public ScreenTest, public Application {
protected:
    void SetUp() override {
        // A width of 480 against the design width of 1920 is a scale of 1/4, so the 1080 design
        // height takes 270 of the 470 rows and leaves a bar of 100 above and below. Window y 100
        // is therefore design y 1080, and window y 370 is design y 0.
        ASSERT_TRUE(Window::getInstance()->open({.width = 480, .height = 470, .headless = true}));
        Stage::getInstance()->setDesignSize({1920, 1080});
        Input::getInstance()->setKeyListener(this, [this](Key key) { keys.push_back(key); });
    }

    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { hooks += "away "; }
    void willEnterForeground() override { hooks += "back "; }

    void send(SDL_Event event) {
        // The event is pumped before send returns, so a test can check its effect on the next
        // line.
        SDL_PushEvent(&event);
        Window::getInstance()->pumpEvents(*this);
    }
    void hit(SDL_Keycode code) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) send({.key = {.type = type, .keysym = {.sym = code}}});
    }
    void tellWindow(Uint8 what) { send({.window = {.type = SDL_WINDOWEVENT, .event = what}}); }

    std::vector<Key> keys;
    std::string hooks;
};

TEST_F(ShellTest, TheMouseIsAFingerThatMinimisingCancels) {
    std::vector<Vec2> places;
    auto* listener = stage()->addTouchListener();
    listener->onBegan = [&](Touch& touch) {
        places.push_back(touch.location);
        return true;
    };
    listener->onMoved = [&](Touch& touch) { places.push_back(touch.location); };
    listener->onCancelled = [&](Touch&) { hooks += "cancelled "; };

    // A move with no button held yields no touch, so places starts with the press.
    send({.motion = {.type = SDL_MOUSEMOTION, .x = 5, .y = 5}});
    send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 0, .y = 100}});
    send({.motion = {.type = SDL_MOUSEMOTION, .x = 240, .y = 370}});
    EXPECT_EQ(places, (std::vector<Vec2>{{0, 1080}, {960, 0}}));

    // The first RESTORED has no minimising before it and adds no "back". Minimising then cancels
    // the held touch before the background hook runs.
    for (const auto what : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED})
        tellWindow(what);
    EXPECT_EQ(hooks, "cancelled away back ");
}

TEST_F(ShellTest, TheWheelDragsWhatLiesUnderThePointer) {
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    auto* listener = stage()->addTouchListener();
    const auto record = [&](TouchPhase phase) {
        return [&touches, phase](Touch& touch) {
            touches.emplace_back(phase, touch.location);
            return true;
        };
    };
    listener->onBegan = record(TouchPhase::Began);
    listener->onMoved = record(TouchPhase::Moved);
    listener->onEnded = record(TouchPhase::Ended);
    const auto turn = [&](float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        send({.wheel = {.type = SDL_MOUSEWHEEL,
                        .direction = direction,
                        .preciseX = x,
                        .preciseY = y,
                        .mouseX = 240,
                        .mouseY = 370}});
    };

    // Towards the user: the finger goes up, and what lies below comes into view.
    turn(0, -1);
    // One notch is a drag of 120 units in steps of 10: a Began, 12 Moved and an Ended make 14.
    ASSERT_EQ(touches.size(), 14u);
    EXPECT_EQ(touches.front(), std::pair(TouchPhase::Began, Vec2{960, 0}));
    EXPECT_EQ(touches[1], std::pair(TouchPhase::Moved, Vec2{960, 10}));
    EXPECT_EQ(touches[12], std::pair(TouchPhase::Moved, Vec2{960, 120}));
    EXPECT_EQ(touches.back(), std::pair(TouchPhase::Ended, Vec2{960, 120}));

    // A touchpad's small turns add up until they make a drag too long to be a tap.
    touches.clear();
    turn(0.1f, 0);
    turn(0.2f, 0);
    EXPECT_TRUE(touches.empty());
    // SDL gives flipped turns with the opposite sign, so the sum is 0.1 + 0.2 - 0.1 + 0.2 = 0.4 of
    // a notch. That is 48 units, five moves between Began and Ended; the 0.3 reached earlier, 36
    // units, was still too short.
    turn(0.1f, 0, SDL_MOUSEWHEEL_FLIPPED);
    turn(0.2f, 0);
    ASSERT_EQ(touches.size(), 7u);
    EXPECT_NEAR(touches.back().second.x, 960 - 48, 0.01);

    // Not while the mouse drags.
    touches.clear();
    send({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 0, .y = 100}});
    turn(0, 3);
    EXPECT_EQ(touches.size(), 1u);
}

TEST_F(ShellTest, KeysEditTheFocusedFieldAndOtherwiseAreTheRemote) {
    auto* field = put(TextField::create("", "Arial", 40)).in(stage());
    field->attachWithIME();
    send({.text = {.type = SDL_TEXTINPUT, .text = "你好"}});
    // Backspace takes off one whole character, not one of its UTF-8 bytes. The Escape after it
    // detaches the field and does not reach the key listener, so keys ends up with a single Back.
    hit(SDLK_BACKSPACE);
    hit(SDLK_ESCAPE);
    EXPECT_EQ(field->getString(), "你");
    EXPECT_FALSE(field->isAttached());

    for (const auto code : {SDLK_ESCAPE, SDLK_a, SDLK_LEFT, SDLK_RETURN}) hit(code);
    EXPECT_EQ(keys, (std::vector{Key::Back, Key::Left, Key::Enter}));
}

TEST_F(ShellTest, TheLoopStepsByTheRealClockUntilTheStageEnds) {
    stage()->scheduleOnce("end", 0.2f, [] { Stage::getInstance()->end(); });
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    runFrameLoop(*this, [&] { return ++frames < 100; });
    EXPECT_TRUE(Stage::getInstance()->hasEnded());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

using AudioTest = ScreenTest;

TEST_F(AudioTest, BehavesTheSameWithAndWithoutADevice) {
    for (const bool hasDevice : {false, true}) {
        // "none" names no SDL driver, so opening audio fails, while "dummy" opens a device that
        // makes no sound.
        setenv("SDL_AUDIODRIVER", hasDevice ? "dummy" : "none", 1);
        Audio::destroyInstance();
        watchResources();
        Audio* audio = Audio::getInstance();
        const auto preload = audio->effectPreloader();
        const std::string click = FileUtils::getInstance()->fullPath("click.mp3");
        // The jthread joins at the end of the loop body, so this preload can run before, during or
        // after destroyInstance() below.
        const std::jthread loader(preload, click);

        audio->playEffect("absent.mp3");
        EXPECT_EQ(missingResources.erase("absent.mp3"), 1u);
        audio->resumeMusic();
        EXPECT_EQ(audio->getMusicState(), Audio::MusicState::Stopped);
        audio->playMusic("bgm.mp3", true);
        audio->pauseMusic();
        EXPECT_EQ(audio->getMusicState(), Audio::MusicState::Paused);
        audio->pauseAllEffects();
        audio->resumeAllEffects();
        if (hasDevice) {
            EXPECT_TRUE(Mix_PausedMusic());
            audio->playEffect("click.mp3");
            EXPECT_NE(Mix_GetChunk(0), nullptr);
        }

        Audio::destroyInstance();
        // The preloader must also bear a call after its instance is gone.
        preload(click);
    }
}

TEST_F(AudioTest, EffectsAreHeldAndLetGoApartFromTheMusic) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::destroyInstance();
    Audio* audio = Audio::getInstance();
    audio->playMusic("bgm.mp3", true);
    audio->pauseMusic();
    audio->playEffect("bgm.mp3");  // an effect that lasts longer than the test
    audio->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->playEffect("click.mp3");
    EXPECT_EQ(Mix_Paused(-1), 1) << "an effect started meanwhile plays";

    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    // Mix_Playing counts paused channels too, so it takes the zero above as well to show that the
    // effect goes on.
    EXPECT_GE(Mix_Playing(-1), 1);
    EXPECT_TRUE(Mix_PausedMusic());
    Audio::destroyInstance();
}

}  // namespace
}  // namespace qm::test
