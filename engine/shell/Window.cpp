/*
 * Ties an SDL window and its GL context to the stage. Opening builds a surface that holds the
 * window, context, renderer, painter and event pump, and keeps it once it is complete. From then
 * on events bring in input and size changes, while presenting and capturing both collect the stage
 * into a draw list for the painter. Without a surface, pumping answers false and presenting does
 * nothing, but capturing opens one off screen.
 */
#include "engine/shell/Window.h"

#include <SDL.h>

#include <filesystem>
#include <optional>

#include "engine/io/FileUtils.h"
#include "engine/render/GlPainter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/shell/EventPump.h"

namespace qm {
namespace {

constexpr const char* kNoDisplay = "there is no display";
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 180;

// Comes before the video subsystem starts, which is when SDL picks its driver. The override beats
// a driver named in the environment, and the reset undoes it when a window on screen follows one
// off screen.
void setHints(bool headless) {
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (!headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // A touch would otherwise arrive twice, once as a finger and once as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

// SDL reads these attributes while it makes the window and the context, so they are set before
// both.
void requestContext(const GlAttributes& bits) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencil);
}

bool namesDisplay() {
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, [](const char* variable) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as not set.
        return value && *value;
    });
}

// Without a display SDL falls back to drivers that show nothing.
bool hasDisplay() {
    // Needs the video subsystem running: before that SDL answers null, which a string_view can't
    // be made from.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

}  // namespace

struct Window::Surface {
    // Undoes open in reverse: the painter goes while its context still exists, and the context
    // before its window. A surface is made just after the video subsystem has started, so quitting
    // it here keeps SDL's count even.
    ~Surface() {
        painter.reset();
        SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The drawable is measured in pixels and the window in points, which differ on a dense
    // display: 2560 pixels across 1280 points make 2 pixels per point.
    void measure() {
        int width = 0, height = 0, points = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        SDL_GetWindowSize(window, &points, nullptr);
        Stage::getInstance()->setFrameSize({width, height});
        events.setPixelsPerPoint(static_cast<float>(width) / points);
        painter->invalidate();
    }

    const DrawList& collect(float brightness) {
        const Stage* stage = Stage::getInstance();
        renderer.begin(stage->frameSize(), stage->viewport(), stage->windowSize());
        stage->root()->visit(renderer, {});
        // The shade is a black quad over the whole window, added last and with the largest z. A
        // brightness of 0.5 gives it an alpha of 127, and 1 gives 0, which leaves the picture as
        // it is.
        const Tint shade = Tint::of(kBlack, static_cast<int>((1 - std::clamp(brightness, 0.f, 1.f)) * 255));
        renderer.draw(nullptr, makeQuad({{}, stage->windowSize()}, {}, shade), {}, std::numeric_limits<float>::max());
        return renderer.end();
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Renderer renderer;
    std::optional<GlPainter> painter;
    EventPump events;
};

Window::Window() = default;
Window::~Window() = default;

bool Window::open(const WindowOptions& options) {
    const auto fail = [this](std::string why) {
        error_ = std::move(why);
        return false;
    };
    // The old window goes first, so a failed open leaves none.
    surface_.reset();
    // Asked first, since SDL's search for a display complains on the terminal.
    if (!options.headless && !namesDisplay()) return fail(kNoDisplay);
    setHints(options.headless);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    // From here on an early return destroys the surface, which gives back whatever was made so
    // far. The error text is copied before that happens.
    auto surface = std::make_unique<Surface>();
    if (!options.headless && !hasDisplay()) return fail(kNoDisplay);

    requestContext(options.gl);
    surface->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (surface->window) surface->context = SDL_GL_CreateContext(surface->window);
    if (!surface->context) return fail(SDL_GetError());
    if (!options.headless) SDL_SetWindowMinimumSize(surface->window, kSmallestWidth, kSmallestHeight);
    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();

    // The painter is made once there is a context, which SDL makes current on creating it, and
    // before measure, which uses the painter.
    surface->painter.emplace();
    surface->measure();
    surface_ = std::move(surface);
    return true;
}

void Window::setTitle(const std::string& title) {
    if (surface_) SDL_SetWindowTitle(surface_->window, title.c_str());
}

bool Window::pumpEvents(Application& application) {
    if (!surface_) return false;
    surface_->events.followFocus();
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) return false;
        // Measured before the event is handled, so that the pump already has the new scale.
        if (event.type == SDL_WINDOWEVENT) surface_->measure();
        const bool wasInBackground = surface_->events.isInBackground();
        surface_->events.handle(event, application);
        // Compared around each event, so the host hears of changes alone; the opposite of the old
        // state is the new one.
        if (surface_->events.isInBackground() != wasInBackground && onBackgroundChanged)
            onBackgroundChanged(!wasInBackground);
    }
    return true;
}

void Window::present() {
    // The buffers are swapped only when the painter answers true, so an unchanged picture stays on
    // the screen.
    if (surface_ && surface_->painter->show(surface_->collect(brightness_))) {
        SDL_GL_SwapWindow(surface_->window);
    }
}

Image Window::capture() {
    // Read before opening, since open sets the stage's frame size anew. A window opened here stays
    // open afterwards.
    const Size frame = Stage::getInstance()->frameSize();
    if (!surface_ &&
        !open({.width = static_cast<int>(frame.width), .height = static_cast<int>(frame.height), .headless = true})) {
        return {};
    }
    // The stage as it stands, with every picture that has arrived, though it is still on its way to the GPU.
    if (const DrawList& list = surface_->collect(1); !list.uploads.empty()) surface_->painter->finishUploads(list);
    // Collected again once the uploads are finished, and at full brightness, so a dimmed screen
    // doesn't darken the capture.
    return surface_->painter->paint(surface_->collect(1)) ? surface_->painter->read() : Image();
}

std::string captureScreen(const std::string& file) {
    // An absolute name replaces the writable directory, as joining paths does in the standard
    // library.
    const std::string path = std::filesystem::path(FileUtils::getInstance()->writablePath()) / file;
    return Window::getInstance()->capture().saveToFile(path) ? path : "";
}

}  // namespace qm
