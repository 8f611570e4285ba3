/*
 * Owns the window, the GL context, the stage and the frame loop, and carries input to listeners
 * and the display tree. A frame polls SDL, empties the input queue, runs timers and frame tasks
 * and, while started, advances touches, clicks, the clock and the stage before it draws. Mouse,
 * finger and wheel events pass through the queue, while keys and activation from SDL act during
 * the poll. A headless application skips polling and presenting but otherwise runs the same frame.
 * Only one instance may exist at a time, and the painter must be gone before the GL context is.
 */
#include "engine/runtime/Application.h"

#include "engine/animation/Juggler.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/WorkerPool.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/events/TouchProcessor.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GLPainter.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/FrameTasks.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"
#include "engine/runtime/WindowSettings.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Set by the constructor and cleared by the destructor or by a constructor that fails, so another
// Application can be made after either.
Application* g_instance = nullptr;

// The kind tells which function of a Listener is filled; kActivate and kDeactivate share `plain`.
enum ListenerKind { kActivate, kDeactivate, kKey, kWheel, kNative, kFinger };
} // namespace

// One registered callback, with only the function that fits `kind` set. It is held by shared_ptr,
// so a walk in forEachListener() keeps it alive even when it is removed meanwhile.
struct Application::Listener {
    int id;
    int kind;
    std::function<void()> plain;
    std::function<void(KeyInput&)> key;
    std::function<void(double)> wheel;
    std::function<void(const NativeMouseInput&)> native;
    std::function<void(const FingerInput&)> finger;
    // Set on removal so that a walk over an older snapshot skips this listener.
    bool removed = false;
};

// The window comes first because opening it can replace the screen size that the stage is then
// built from, and GLPainter is made only once a context exists.
Application::Application(ApplicationOptions options) : _options(std::move(options)) {
    // Thrown before g_instance is changed, so the application that already exists stays
    // registered.
    if (g_instance != nullptr) { throw std::logic_error("only one Application may exist"); }
    g_instance = this;
    // Offscreen GL counts as headless everywhere below: no SDL events are polled and nothing is
    // presented.
    if (_options.offscreenGl) { _options.headless = true; }
    _screenWidth = std::max(1, _options.screenWidth);
    _screenHeight = std::max(1, _options.screenHeight);
    try {
        if (!_options.headless) {
            initWindow();
        } else if (_options.offscreenGl) {
            initOffscreenGl();
        }
        // The design size is fixed here, once; later window changes letterbox the same stage.
        _stage = std::make_shared<Stage>(Stage::designWidthFor(_screenWidth, _screenHeight));
        _stage->setDeviceSize(_screenWidth, _screenHeight);
        _overlay = std::make_shared<Sprite>();
        _touches = std::make_unique<TouchProcessor>(*_stage);
        // An offscreen context still gets the NullPainter, so real drawing there has to go through
        // renderWith() with another painter.
        if (!_options.headless && _glContext != nullptr) {
            const DriverAllocationScope driver;
            auto painter = std::make_unique<GLPainter>();
            // The window's painter is the only one: what it has uploaded needs no CPU copy.
            painter->setReleasesUploadedPixels(true);
            _painter = std::move(painter);
            markStartup("painter_made");
        } else {
            _painter = std::make_unique<NullPainter>();
        }
        // When a mixer already exists, `_mixer` stays empty and runFrame() leaves updating that
        // mixer to its owner.
        if (_options.audio && Mixer::current() == nullptr) {
            std::unique_ptr<AudioBackend> backend;
            if (_options.headless) {
                backend = std::make_unique<NullAudioBackend>();
            } else {
                backend = std::make_unique<SdlAudioBackend>();
            }
            _mixer = std::make_unique<Mixer>(std::move(backend));
            if (!_options.headless) markStartup("audio_opened");
        }
    } catch (...) {
        // No destructor runs for a half-made application: undo what was made.
        _mixer.reset();
        _painter.reset();
        _touches.reset();
        releaseWindow();
        g_instance = nullptr;
        throw;
    }
}

Application::~Application() {
    // Nothing decodes or merges for a game that is gone.
    settleWorkers();
    // The touch processor was built on the stage, so it goes before the stage is disposed. The
    // painter follows while its GL context is still there.
    _touches.reset();
    if (_overlay) { _overlay->dispose(); }
    if (_stage) { _stage->dispose(); }
    _painter.reset();
    _mixer.reset();
    // Must come before releaseWindow(), since without a window nothing is saved.
    saveWindowSettings();
    releaseWindow();
    g_instance = nullptr;
}

// Also runs for a half-made application, so each step checks what exists and clears it, which
// makes a second call harmless. The context is deleted before the window it was made for.
void Application::releaseWindow() {
    if (_glContext != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
        _glContext = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_options.headless) { setPlatformBackend(nullptr); }
    // True only after SDL's video start succeeded, so each start is matched by exactly one quit.
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _ownsVideo = false;
    }
}

Application& Application::instance() {
    // Call this only while an Application exists; current() returns null instead when there is
    // none.
    assert(g_instance != nullptr && "no Application exists");
    return *g_instance;
}

Application* Application::current() { return g_instance; }

// SDL reads these attributes when it creates the window and the context, so this has to run before
// SDL_CreateWindow().
static void setGlAttributes() {
    requestGlesContext();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Opens the window and its context, throwing when either fails; the constructor's catch block then
// releases whatever was already made.
void Application::initWindow() {
    const DriverAllocationScope driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // Set right after the start succeeded, so that a throw further down still shuts video down.
    _ownsVideo = true;
    markStartup("video_started");
    // Touches are touches and the mouse is the mouse: no synthesised copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With this hint Android's back button arrives as a key event instead of leaving the app by
    // itself.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    setGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    int w = _options.windowWidth;
    int h = _options.windowHeight;
    SDL_DisplayMode mode{};
    const bool knowDisplay = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    // A width or height of 0 or less asks for full screen. The windowed size is worked out all the
    // same, for a later setFullscreen(false): a 1920x1080 display gives 1280x800, while 1366x768
    // gives 1092x614, four fifths of each side rounded down.
    if (w <= 0 || h <= 0) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _fullscreen = true;
        w = knowDisplay ? mode.w : 1280;
        h = knowDisplay ? mode.h : 800;
        _windowedWidth = knowDisplay ? std::min(1280, mode.w * 4 / 5) : 1280;
        _windowedHeight = knowDisplay ? std::min(800, mode.h * 4 / 5) : 800;
        // A restored size replaces the computed one, but only when both sides are positive.
        if (_options.restoredWindowWidth > 0 && _options.restoredWindowHeight > 0) {
            _windowedWidth = _options.restoredWindowWidth;
            _windowedHeight = _options.restoredWindowHeight;
        }
    } else {
        _windowedWidth = w;
        _windowedHeight = h;
    }
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (_window == nullptr) { throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError()); }
    markStartup("window_made");
    _glContext = SDL_GL_CreateContext(_window);
    if (_glContext == nullptr) {
        throw std::runtime_error(std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError());
    }
    markStartup("gl_context_made");
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_glContext));
    SDL_GL_SetSwapInterval(1); // may fail on some drivers; the loop then paces itself
    setPlatformBackend(makeSdlPlatformBackend());
    setWindowIcon();
    markStartup("window_icon_set");
    // The stage does not exist yet, so this only stores the drawable size, from which the
    // constructor then derives the design width.
    updateScreenSize();
    engine::log(_fullscreen ? "Window: full screen"
                            : "Window: a window of " + std::to_string(w) + "x" + std::to_string(h));
}

void Application::setWindowIcon() {
    if (_options.windowIcon.empty()) { return; }
    const std::optional<std::string> bytes = readPackageFile(_options.windowIcon);
    // A file that cannot be read and one that cannot be decoded both leave `image` empty.
    std::optional<DecodedImage> image = bytes ? decodeImage(*bytes) : std::nullopt;
    if (!image) {
        return; // a window without its icon is no reason to stop
    }
    // The surface borrows the pixels of `image` instead of copying them, so `image` must outlive
    // it. A row is 4 bytes a pixel: 64 pixels make a pitch of 256. SDL keeps its own copy of the
    // icon, so the surface can be freed straight after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height, 32,
                                                              image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(_window, surface);
        SDL_FreeSurface(surface);
    }
}

// Switches between desktop full screen and the remembered windowed size. It does nothing without a
// window, when headless, or when the mode is already the wanted one.
void Application::setFullscreen(bool fullscreen) {
    if (_window == nullptr || _options.headless || fullscreen == _fullscreen) { return; }
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log(std::string("Window: cannot change the window mode: ") + SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so a refused switch leaves the flag in step with the window.
    _fullscreen = fullscreen;
    // A window opened full screen never had a windowed size of its own, so the remembered one is
    // applied here and the window centred.
    if (!fullscreen && _windowedWidth > 0 && _windowedHeight > 0) {
        SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Takes the new drawable size now instead of waiting for the size event of a later poll.
    updateScreenSize();
    engine::log(_fullscreen
                    ? "Window: full screen"
                    : "Window: a window of " + std::to_string(_windowedWidth) + "x" + std::to_string(_windowedHeight));
    saveWindowSettings();
}

void Application::saveWindowSettings() {
    if (_window == nullptr || _options.headless || _options.windowSettingsFile.empty()) { return; }
    WindowSettings settings;
    // The windowed size is stored in full screen too, so the size to return to is not lost.
    settings.fullscreen = _fullscreen;
    settings.windowWidth = _windowedWidth;
    settings.windowHeight = _windowedHeight;
    // The qualifier is needed: inside this method the plain name would find the member, which
    // takes no arguments.
    engine::saveWindowSettings(_options.windowSettingsFile, settings);
}

void Application::initOffscreenGl() {
    // The offscreen video driver gives a real GLES context through EGL without any display server.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
    const DriverAllocationScope driver;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start offscreen video: ") + SDL_GetError());
    }
    _ownsVideo = true;
    setGlAttributes();
    // The hidden window is there to carry the context. It takes the requested screen size, which
    // updateScreenSize() leaves alone when headless.
    _window = SDL_CreateWindow(_options.title.c_str(), 0, 0, _screenWidth, _screenHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (_window == nullptr) {
        throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
    }
    _glContext = SDL_GL_CreateContext(_window);
    if (_glContext == nullptr) {
        throw std::runtime_error(std::string("cannot create an offscreen GL context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_glContext));
}

void Application::updateScreenSize() {
    if (_window == nullptr || _options.headless) { return; }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // A drawable size of zero keeps the last good size, so the stage is never given an empty
    // screen.
    if (w > 0 && h > 0) {
        _screenWidth = w;
        _screenHeight = h;
        // The stage is still null when initWindow() calls this.
        if (_stage) { _stage->setDeviceSize(w, h); }
    }
}

void Application::run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!shouldQuit()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Measured from the start of one frame to the start of the next, so time spent waiting
        // below counts as elapsed too.
        const double seconds = static_cast<double>(now - last) / frequency;
        last = now;
        runFrame(seconds);
        // Without vsync (or while stopped, when nothing is presented) pace to about 60 frames.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        // A frame that took 5 ms leaves 11.67 ms of the 16.67, and the cast cuts that to a delay
        // of 11. A rest of 1 ms or less is not slept.
        if (!_started || SDL_GL_GetSwapInterval() == 0) {
            const double wait = 1.0 / 60.0 - spent;
            if (wait > 0.001) { SDL_Delay(static_cast<Uint32>(wait * 1000.0)); }
        }
    }
}

// Runs one frame for `seconds` of elapsed time. The order of the steps fixes what each one sees:
// input comes before timers, timers before the stage, and the stage before drawing.
void Application::runFrame(double seconds) {
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(seconds >= 0)) { seconds = 0; }
    ++_frameCount;
    if (!_options.headless) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) { handleSdlEvent(event); }
    } else if (_active == -1) {
        setActive(true); // headless: the application is in front from its first frame
    }
    dispatchPending();
    if (_inputBlocked) {
        _touches->reset(); // also what was queued before the block, and fingers held down
    }

    // Runtime timers see whole milliseconds of the real (unclamped) elapsed time.
    const double ms = seconds * 1000.0 + _carryMs;
    // The fraction is carried over so that no time is lost: two frames of 16.7 ms pass on 16 and
    // then 17, with 0.4 left for the next.
    const double whole = std::floor(ms);
    _carryMs = ms - whole;
    advanceTimers(static_cast<int64_t>(whole));
    // Timers and frame tasks run while stopped too; only the part under `_started` pauses.
    runFrameTasks();
    if (_mixer) {
        // Sounds keep their own time: end callbacks arrive here, and the null output moves on.
        guarded("audio", [&] { _mixer->update(seconds); });
    }

    if (_started) {
        // Limits how far one long frame moves the game. With a limit of 0.1, a pause of 2 seconds
        // advances the clock by 0.1, although the timers above were given the full 2000 ms.
        const double clockSeconds = std::min(seconds, _options.maxFrameSeconds);
        guarded("touch", [&] { _touches->advanceTime(clockSeconds); });
        deliverPendingClicks();
        guarded("clock", [&] { rootClock().advanceFrame(clockSeconds); });
        guarded("enter frame", [&] { _stage->advanceTime(clockSeconds); });
        // Only a window may skip drawing; a headless application renders on every started frame.
        const bool windowed = !_options.headless && _glContext != nullptr;
        // A phone pays for every frame drawn: a still screen keeps the frame it has.
        if (!windowed || needsRender()) {
            const bool first = windowed && !_presentedOnce;
            if (first) markStartup("first_frame_begun");
            render();
            if (windowed) {
                if (first) markStartup("first_frame_drawn");
                SDL_GL_SwapWindow(_window);
                _presentedOnce = true;
                if (first) markStartup("first_frame_presented");
                if (_presented) _presented();
            }
        }
    } else {
        _touches->reset(); // no touch is processed while stopped
        // Clicks still reach the native listeners while stopped, so none are left over to fire
        // after a later start().
        deliverPendingClicks();
    }
}

void Application::deliverPendingClicks() {
    if (_pendingClicks.empty()) { return; }
    std::vector<NativeMouseInput> clicks;
    // The queue is emptied before anything is delivered, so a click added by a listener waits for
    // the next call and cannot disturb this loop.
    clicks.swap(_pendingClicks);
    for (const NativeMouseInput& click : clicks) { deliverNative(click); }
}

void Application::render() { renderWith(*_painter); }

void Application::renderWith(Painter& painter) {
    // The stage begins and ends the frame itself.
    guarded("render", [&] { _stage->render(painter, _overlay.get()); });
    // Drawing with another painter leaves the window as it was, so only the application's own
    // painter clears the flag.
    if (&painter == _painter.get()) _screenStale = false;
}

// Any one of three reasons is enough: the window's picture is out of date, the stage changed, or
// the last frame ran filter passes. An object filtered live therefore keeps frames coming, while a
// filter showing its cached result needs no passes.
bool Application::needsRender() const {
    return _screenStale || _stage->needsRedraw() || _painter->frameStats().filterPasses > 0;
}

// Until this is called runFrame() neither processes touches nor advances or draws the stage. The
// flag and the root clock are switched together, here and in stop().
void Application::start() {
    _started = true;
    rootClock().start();
}

void Application::stop() {
    _started = false;
    rootClock().stop();
}

bool Application::shouldQuit() const { return _quit || quitRequested(); }

void Application::clearAndPresent() {
    if (_glContext == nullptr) { return; }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!_options.headless) { SDL_GL_SwapWindow(_window); }
    // The screen now shows black instead of the stage, and without this flag an unchanged stage
    // would not be drawn again.
    _screenStale = true;
}

// --- listeners ---------------------------------------------------------------------------------

int Application::addActivateListener(std::function<void()> listener) {
    auto l = std::make_shared<Listener>();
    // All kinds draw their ids from one counter, so removeListener() needs only the id.
    l->id = _nextListenerId++;
    l->kind = kActivate;
    l->plain = std::move(listener);
    _listeners.push_back(l);
    return l->id;
}

int Application::addDeactivateListener(std::function<void()> listener) {
    auto l = std::make_shared<Listener>();
    l->id = _nextListenerId++;
    l->kind = kDeactivate;
    l->plain = std::move(listener);
    _listeners.push_back(l);
    return l->id;
}

// The listener gets the KeyInput by reference and can set `stopped` to keep the key from the
// listeners added after it.
int Application::addKeyListener(std::function<void(KeyInput&)> listener) {
    auto l = std::make_shared<Listener>();
    l->id = _nextListenerId++;
    l->kind = kKey;
    l->key = std::move(listener);
    _listeners.push_back(l);
    return l->id;
}

int Application::addWheelListener(std::function<void(double)> listener) {
    auto l = std::make_shared<Listener>();
    l->id = _nextListenerId++;
    l->kind = kWheel;
    l->wheel = std::move(listener);
    _listeners.push_back(l);
    return l->id;
}

// Hears the press and release of finger 0, which the mouse also is, and the click that follows.
// Movement is not reported here.
int Application::addNativeMouseListener(std::function<void(const NativeMouseInput&)> listener) {
    auto l = std::make_shared<Listener>();
    l->id = _nextListenerId++;
    l->kind = kNative;
    l->native = std::move(listener);
    _listeners.push_back(l);
    return l->id;
}

// Hears mouse input as well, as finger 0, with positions in device pixels.
int Application::addFingerListener(std::function<void(const FingerInput&)> listener) {
    auto l = std::make_shared<Listener>();
    l->id = _nextListenerId++;
    l->kind = kFinger;
    l->finger = std::move(listener);
    _listeners.push_back(l);
    return l->id;
}

// An unknown id, or one already removed, changes nothing.
void Application::removeListener(int id) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            // Drops only the list's own reference, so a listener may remove itself while it is
            // being called.
            _listeners.erase(it);
            return;
        }
    }
}

// Calls `fn` for the listeners of one kind in the order they were added, until it returns false.
// One added during the walk is first called on the next walk, and one removed meanwhile is
// skipped.
template <class Fn> void Application::forEachListener(int kind, Fn&& fn) {
    const auto snapshot = _listeners; // listeners may add or remove listeners
    for (const auto& l : snapshot) {
        if (l->kind == kind && !l->removed) {
            if (!fn(*l)) { return; }
        }
    }
}

// --- input -------------------------------------------------------------------------------------

void Application::injectFinger(const FingerInput& finger) {
    // Nothing is delivered here: injected input shares the queue with SDL's mouse and finger
    // events and is handled in order by the next dispatchPending().
    PendingInput p;
    p.kind = PendingInput::Kind::Finger;
    p.finger = finger;
    _pending.push_back(p);
}

void Application::injectKey(int keyCode, bool shift) {
    PendingInput p;
    p.kind = PendingInput::Kind::Key;
    p.keyCode = keyCode;
    p.shift = shift;
    _pending.push_back(p);
}

void Application::injectWheel(double delta) {
    PendingInput p;
    p.kind = PendingInput::Kind::Wheel;
    p.delta = delta;
    _pending.push_back(p);
}

void Application::injectActivation(bool active) {
    PendingInput p;
    p.kind = PendingInput::Kind::Activation;
    p.active = active;
    _pending.push_back(p);
}

void Application::dispatchPending() {
    while (!_pending.empty()) {
        // Copied and taken off the queue before delivery, because a listener may inject more
        // input. What it adds is handled by this same loop.
        const PendingInput p = _pending.front();
        _pending.pop_front();
        switch (p.kind) {
        case PendingInput::Kind::Finger:
            if (p.finger.id == 0) {
                // The first finger is also the native layer's mouse.
                if (p.finger.phase == FingerPhase::Began) {
                    _mouseDown = true;
                    deliverNative({NativeMouseInput::Type::Down, p.finger.x, p.finger.y});
                } else if (p.finger.phase == FingerPhase::Ended) {
                    deliverNative({NativeMouseInput::Type::Up, p.finger.x, p.finger.y});
                    // A release makes a click only if a press came before it; a release on its own
                    // gives just the Up.
                    if (_mouseDown) {
                        // The click comes after the touches of its frame, as the runtime's click
                        // follows the touch of the same gesture even when both arrive in one frame.
                        _pendingClicks.push_back({NativeMouseInput::Type::Click, p.finger.x, p.finger.y});
                    }
                    _mouseDown = false;
                }
            }
            // The mouse travels as finger 0 too; this flag sends it to deliverMouse(), which also
            // passes on `pinch`.
            if (p.mouse) {
                deliverMouse(p.finger.phase, p.finger.x, p.finger.y, p.pinch);
            } else {
                deliverFinger(p.finger);
            }
            break;
        case PendingInput::Kind::Key: deliverKey(p.keyCode, p.shift, false, false); break;
        case PendingInput::Kind::Wheel: deliverWheel(p.delta); break;
        case PendingInput::Kind::Activation: setActive(p.active); break;
        }
    }
}

void Application::setActive(bool active) {
    const int state = active ? 1 : 0;
    // Several events can report one change: losing focus and then being minimised calls the
    // deactivate listeners once.
    if (_active == state) { return; }
    _active = state;
    forEachListener(active ? kActivate : kDeactivate, [](Listener& l) {
        guarded(l.kind == kActivate ? "activate" : "deactivate", l.plain);
        return true;
    });
}

void Application::deliverFinger(const FingerInput& finger) {
    // Blocked input is dropped, not kept for later.
    if (_inputBlocked) { return; }
    forEachListener(kFinger, [&](Listener& l) {
        guarded("touch", [&] { l.finger(finger); });
        return true;
    });
    // Finger listeners have been called by now even when stopped; only the stage's touches need a
    // running application.
    if (!_started) { return; }
    const Point at = _stage->deviceToStage(Point(float(finger.x), float(finger.y)));
    // FingerPhase is cast to an index, so this table has to keep the order of that enum.
    static constexpr TouchPhase phases[] = {TouchPhase::Hover, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    _touches->enqueue(finger.id, phases[static_cast<int>(finger.phase)], at.x, at.y);
}

// The mouse counterpart of deliverFinger(): listeners see an ordinary finger 0, and only the touch
// processor learns of `pinch`.
void Application::deliverMouse(FingerPhase phase, double x, double y, bool pinch) {
    if (_inputBlocked) { return; }
    const FingerInput finger{0, phase, x, y};
    forEachListener(kFinger, [&](Listener& l) {
        guarded("touch", [&] { l.finger(finger); });
        return true;
    });
    if (!_started) { return; }
    const Point at = _stage->deviceToStage(Point(float(x), float(y)));
    static constexpr TouchPhase phases[] = {TouchPhase::Hover, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    _touches->enqueueMouse(phases[static_cast<int>(phase)], at.x, at.y, pinch);
}

void Application::deliverKey(int keyCode, bool shift, bool ctrl, bool alt) {
    if (_inputBlocked) { return; }
    KeyInput key;
    key.keyCode = keyCode;
    key.shift = shift;
    key.ctrl = ctrl;
    key.alt = alt;
    forEachListener(kKey, [&](Listener& l) {
        guarded("key", [&] { l.key(key); });
        // Ends the walk once a listener has set `stopped`. The broadcast to the display tree below
        // still takes place.
        return !key.stopped;
    });
    // The display tree hears every key too, on every object on the stage (layout tools listen there).
    guarded("key", [&] {
        KeyboardEvent event(Event::KEY_DOWN, keyCode, 0, ctrl, shift, alt);
        _stage->broadcastEvent(event);
    });
}

void Application::deliverWheel(double delta) {
    if (_inputBlocked) { return; }
    forEachListener(kWheel, [&](Listener& l) {
        guarded("wheel", [&] { l.wheel(delta); });
        return true;
    });
}

void Application::deliverNative(const NativeMouseInput& input) {
    forEachListener(kNative, [&](Listener& l) {
        guarded("native mouse", [&] { l.native(input); });
        return true;
    });
}

int Application::allocFingerId() {
    // Real touches take the lowest free id; the mouse keeps 0 and its mirror 1 while they are down.
    for (int id = 0;; ++id) {
        // With 0 and 2 in use and no button down, a new touch gets 1. While a pinch press holds 0
        // and 1, the first touch gets 2.
        const bool taken =
            std::any_of(_sdlFingers.begin(), _sdlFingers.end(), [id](auto& f) { return f.second == id; }) ||
            (_mouseDown && id == 0) || (_mouseDown && _pinchButton && id == 1);
        if (!taken) { return id; }
    }
}

// Translates one SDL event. Mouse, finger and wheel input is queued for dispatchPending() in the
// same frame, while keys, activation and quitting take effect immediately.
void Application::handleSdlEvent(const SDL_Event& event) {
    auto queueMouse = [this](FingerPhase phase, double x, double y, bool pinch) {
        PendingInput p;
        p.kind = PendingInput::Kind::Finger;
        p.finger = {0, phase, x, y};
        p.mouse = true;
        p.pinch = pinch;
        _pending.push_back(p);
    };
    // Window coordinates are in points; the screen is in device pixels.
    auto toPixels = [this](int x, int y) {
        // In a window 1000 points wide with 2000 device pixels, x = 300 becomes 600. The lower
        // bound of 1 prevents a division by zero.
        int ww = 1;
        int wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        return std::make_pair(x * double(_screenWidth) / std::max(1, ww), y * double(_screenHeight) / std::max(1, wh));
    };
    switch (event.type) {
    case SDL_QUIT:
    // Only sets the flag: run() finishes the current frame before it leaves its loop.
    case SDL_APP_TERMINATING: _quit = true; break;
    case SDL_APP_WILLENTERBACKGROUND: setActive(false); break;
    case SDL_APP_DIDENTERFOREGROUND: setActive(true); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setActive(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: setActive(true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Either sign of full screen is enough to keep the display's size from overwriting the
            // remembered windowed size.
            if (!_fullscreen && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) == 0) {
                SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
            }
            updateScreenSize();
            _screenStale = true;
            break;
        // The stage did not change, but the window's contents may be lost, so the next frame has
        // to draw.
        case SDL_WINDOWEVENT_EXPOSED: _screenStale = true; break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes from touches are ignored. A second button pressed while one
        // is held starts nothing new.
        if (event.button.which != SDL_TOUCH_MOUSEID && !_sdlButtonDown &&
            (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)) {
            const auto [x, y] = toPixels(event.button.x, event.button.y);
            _sdlButtonDown = true;
            // Decided at the press and kept for the whole drag, so letting go of Ctrl halfway does
            // not end the pinch.
            _pinchButton = event.button.button == SDL_BUTTON_RIGHT || (SDL_GetModState() & KMOD_CTRL) != 0;
            queueMouse(FingerPhase::Began, x, y, _pinchButton);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && _sdlButtonDown &&
            (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)) {
            const auto [x, y] = toPixels(event.button.x, event.button.y);
            _sdlButtonDown = false;
            queueMouse(FingerPhase::Ended, x, y, _pinchButton);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            const auto [x, y] = toPixels(event.motion.x, event.motion.y);
            // Without a button down, motion is a hover, which reaches the finger listeners and the
            // touch processor but no native mouse listener.
            queueMouse(_sdlButtonDown ? FingerPhase::Moved : FingerPhase::Hover, x, y, _pinchButton);
        }
        break;
    case SDL_MOUSEWHEEL: {
        // The precise value carries fractions of a step; when it is 0 the whole steps are used.
        double steps = event.wheel.preciseY != 0 ? event.wheel.preciseY : event.wheel.y;
        // Undoes the sign of a flipped wheel, so the delta means the same in either scrolling
        // mode.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) { steps = -steps; }
        // One step gives a delta of 3, half a step 1.5.
        if (steps != 0) { injectWheel(steps * 3.0); }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int64_t sdlId = event.tfinger.fingerId;
        auto it = std::find_if(_sdlFingers.begin(), _sdlFingers.end(), [sdlId](auto& f) { return f.first == sdlId; });
        // SDL's finger ids can be any number, so each finger gets a small id at its press and
        // keeps it until its release.
        if (event.type == SDL_FINGERDOWN && it == _sdlFingers.end()) {
            _sdlFingers.emplace_back(sdlId, allocFingerId());
            it = _sdlFingers.end() - 1;
        }
        // A movement or release of a finger whose press was not seen is ignored.
        if (it == _sdlFingers.end()) { break; }
        const FingerPhase phase = event.type == SDL_FINGERDOWN ? FingerPhase::Began
                                  : event.type == SDL_FINGERUP ? FingerPhase::Ended
                                                               : FingerPhase::Moved;
        // SDL gives touch positions as fractions of the window: 0.5 on a screen 1280 pixels wide
        // becomes 640.
        injectFinger({it->second, phase, event.tfinger.x * _screenWidth, event.tfinger.y * _screenHeight});
        // Frees the id for the next touch, after the release has been queued with it.
        if (phase == FingerPhase::Ended) { _sdlFingers.erase(it); }
        break;
    }
    case SDL_KEYUP: {
        const int code = keyCodeFromSdl(event.key.keysym.sym);
        // Releases go to the display tree alone; key listeners are told only of presses. Code 0 is
        // a key without a code here and is skipped.
        if (code != 0 && !_inputBlocked) {
            const Uint16 mod = event.key.keysym.mod;
            guarded("key", [&] {
                KeyboardEvent up(Event::KEY_UP, code, 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0,
                                 (mod & KMOD_ALT) != 0);
                _stage->broadcastEvent(up);
            });
        }
        break;
    }
    case SDL_KEYDOWN: {
        // The desktop's own window keys: F11, or Alt+Enter, toggles full screen. The game never sees them.
        const SDL_Keycode sym = event.key.keysym.sym;
        if (sym == SDLK_F11 ||
            ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0)) {
            // Holding the key down sends repeats, which would otherwise flip the mode back and
            // forth.
            if (!event.key.repeat) { toggleFullscreen(); }
            break;
        }
        const int code = keyCodeFromSdl(event.key.keysym.sym);
        const bool deviceKey = code == KEY_BACK || code == KEY_MENU || code == KEY_SEARCH;
        // Back, menu and search count once however long they are held; other keys pass their
        // repeats on.
        if (code != 0 && !(deviceKey && event.key.repeat)) {
            const Uint16 mod = event.key.keysym.mod;
            deliverKey(code, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0);
        }
        break;
    }
    default: break;
    }
}

} // namespace engine
