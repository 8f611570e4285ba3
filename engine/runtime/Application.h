#pragma once
// The application runtime: the window and its GL context (or none, headless), the frame loop, input,
// activation, and the services that hang off the frame (timers, frame tasks, asset uploads). One
// instance per process, reached statically from anywhere.
#include "engine/runtime/Input.h"
#include "engine/runtime/UncaughtErrors.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Mixer;
class Painter;
class Sprite;
class Stage;
class TouchProcessor;

struct ApplicationOptions {
    /// No window: the null painter draws, input comes from inject*() (the bot and tests).
    bool headless = false;
    /// Headless, but with an offscreen GL context so frames can be captured (the bot's --gl).
    bool offscreenGl = false;
    /// Desktop window size in device pixels; 0 × 0 means full screen on the current display.
    int windowWidth = 0;
    int windowHeight = 0;
    /// When starting full screen: the window's size in points once the player leaves full screen
    /// (0 × 0: 1280 × 800 where the display has room, else four fifths of it).
    int restoredWindowWidth = 0;
    int restoredWindowHeight = 0;
    /// Where the window's mode and size are remembered (see WindowSettings); empty: nowhere. Written
    /// when the player switches modes and when the application ends.
    std::filesystem::path windowSettingsFile;
    /// A package picture (PNG) shown as the window's icon by the desktop; empty: none.
    std::string windowIcon;
    /// Screen size in device pixels when headless.
    int screenWidth = 1280;
    int screenHeight = 800;
    /// The window's title.
    std::string title;
    /// Open an audio mixer (the SDL device on desktop, the null output advanced by the frame's time
    /// when headless). Skipped when a mixer exists already.
    bool audio = true;
    /// Longest elapsed time a clock sees in one frame (after a stall the game must not jump).
    double maxFrameSeconds = 0.1;
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one instance; asserts that it exists.
    static Application& instance();
    /// The one instance, or nullptr.
    static Application* current();

    const ApplicationOptions& options() const { return _options; }
    bool isHeadless() const { return _options.headless; }
    bool hasGl() const { return _glContext != nullptr; }

    /// The screen (the window's drawable area) in device pixels.
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }

    /// The display tree's root, in design units (800 high, as wide as the screen's aspect ratio).
    Stage& stage() { return *_stage; }
    const std::shared_ptr<Stage>& stagePtr() const { return _stage; }
    /// The native overlay layer: a second tree in device pixels, drawn after the stage (the loading
    /// picture, the crash page, the on-screen log). It takes no touches; it hears the native mouse.
    Sprite& overlay() { return *_overlay; }
    const std::shared_ptr<Sprite>& overlayPtr() const { return _overlay; }
    TouchProcessor& touchProcessor() { return *_touches; }
    /// The painter frames are drawn with (the GL one with a context, else the null one).
    Painter& painter() { return *_painter; }
    /// The audio mixer this application opened, or nullptr.
    Mixer* mixer() { return _mixer.get(); }
    /// Draws the stage and the overlay now (the frame loop does this every running frame).
    void render();
    /// Draws the stage and the overlay with another painter (the bot's screenshots).
    void renderWith(Painter& painter);
    /// False when the frame on screen still shows everything as it is: nothing on the stage or the
    /// overlay changed since it was drawn, and it ran no live filter (whose input may change without
    /// the display tree knowing). A windowed frame loop then neither draws nor presents.
    bool needsRender() const;

    /// Desktop window modes. F11 and Alt+Enter toggle them; the window keeps the stage it started with
    /// and letterboxes it. Nothing happens without a window.
    bool isFullscreen() const { return _fullscreen; }
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!_fullscreen); }

    /// Runs frames with real elapsed time until quit() (the desktop loop).
    void run();

    /// Runs one frame that lasted `seconds`: input, timers, frame tasks, clocks, enter-frame, drawing.
    void runFrame(double seconds);

    /// Number of frames run so far.
    uint64_t frameCount() const { return _frameCount; }

    /// Starts and stops the display framework. While stopped no clock advances, no enter-frame event
    /// is sent and no touch is processed; the last frame stays on screen. Timers keep running.
    void start();
    void stop();
    bool isStarted() const { return _started; }

    /// The application's activation state; listeners hear about changes only.
    bool isActive() const { return _active == 1; }
    int addActivateListener(std::function<void()> listener);
    int addDeactivateListener(std::function<void()> listener);
    int addKeyListener(std::function<void(KeyInput&)> listener);
    /// `delta` in the platform's wheel units (3 per notch of a desktop wheel, positive = away).
    int addWheelListener(std::function<void(double delta)> listener);
    int addNativeMouseListener(std::function<void(const NativeMouseInput&)> listener);
    /// Raw fingers in device pixels, before the display framework sees them.
    int addFingerListener(std::function<void(const FingerInput&)> listener);
    /// Removes a listener of any kind; safe while listeners are being called.
    void removeListener(int id);

    /// Errors that escape every handler during a frame (timers, clocks, touches, keys, enter-frame,
    /// loading) come here once each, newest handler first; the frame loop goes on. Same as
    /// engine::addUncaughtErrorHandler.
    int addUncaughtErrorHandler(UncaughtErrorHandler handler) {
        return engine::addUncaughtErrorHandler(std::move(handler));
    }
    void removeUncaughtErrorHandler(int id) { engine::removeUncaughtErrorHandler(id); }

    /// Input from outside a window (bot, tests), handled at the start of the next frame in order.
    void injectFinger(const FingerInput& finger);
    void injectKey(int keyCode, bool shift = false);
    void injectWheel(double delta);
    void injectActivation(bool active);

    /// While blocked the game hears no input at all: fingers and the mouse reach neither the finger
    /// listeners nor the display tree (touches in progress are dropped, never ended), and keys and
    /// the wheel reach no listener. The native layer still hears the mouse. The crash page blocks
    /// the game beneath it this way.
    void setGameInputBlocked(bool blocked) { _inputBlocked = blocked; }
    bool isGameInputBlocked() const { return _inputBlocked; }

    /// Called on the frame thread right after each frame has been presented on screen (start-up and
    /// memory measurements of the real game); empty to stop.
    void setPresentedListener(std::function<void()> listener) { _presented = std::move(listener); }

    /// Clears the screen and presents it once (activation shows an empty frame at once).
    void clearAndPresent();

    /// True once the application should end (platform quit(), window closed).
    bool shouldQuit() const;

private:
    struct Listener;
    struct PendingInput {
        enum class Kind { Finger, Key, Wheel, Activation } kind = Kind::Finger;
        FingerInput finger;
        bool mouse = false; // the desktop mouse (finger 0, maybe pinching)
        bool pinch = false;
        int keyCode = 0;
        bool shift = false;
        double delta = 0;
        bool active = false;
    };

    void initWindow();
    void initOffscreenGl();
    void releaseWindow();
    void handleSdlEvent(const SDL_Event& event);
    void dispatchPending();
    void setActive(bool active);
    void deliverFinger(const FingerInput& finger);
    void deliverKey(int keyCode, bool shift, bool ctrl, bool alt);
    void deliverWheel(double delta);
    void deliverNative(const NativeMouseInput& input);
    void deliverPendingClicks();
    void updateScreenSize();
    void setWindowIcon();
    void saveWindowSettings();
    void deliverMouse(FingerPhase phase, double x, double y, bool pinch);
    int allocFingerId();
    template <class Fn> void forEachListener(int kind, Fn&& fn);

    ApplicationOptions _options;
    SDL_Window* _window = nullptr;
    bool _fullscreen = false;
    // The window's size in points the last time it was a window (restored when full screen ends).
    int _windowedWidth = 0;
    int _windowedHeight = 0;
    void* _glContext = nullptr;
    bool _ownsVideo = false;
    bool _presentedOnce = false;
    int _screenWidth = 0;
    int _screenHeight = 0;
    bool _started = true;
    int _active = -1; // unknown until the first activation
    bool _quit = false;
    bool _inputBlocked = false;
    uint64_t _frameCount = 0;
    bool _screenStale = true; // the window shows something else than the last frame drawn
    double _carryMs = 0;      // fractions of a millisecond the timers have not seen yet

    std::shared_ptr<Stage> _stage;
    std::shared_ptr<Sprite> _overlay;
    std::unique_ptr<TouchProcessor> _touches;
    std::unique_ptr<Painter> _painter;
    std::unique_ptr<Mixer> _mixer;

    std::vector<std::shared_ptr<Listener>> _listeners;
    int _nextListenerId = 1;
    std::deque<PendingInput> _pending;
    std::function<void()> _presented;

    // The desktop mouse is finger 0; with Ctrl or the right button held at the press the touch
    // processor adds a second finger mirrored about the press point (pinching with one mouse).
    bool _mouseDown = false;
    std::vector<NativeMouseInput> _pendingClicks; // delivered once the frame's touches are processed
    bool _pinchButton = false;
    bool _sdlButtonDown = false;                      // as the window reports it, ahead of the frame's dispatch
    std::vector<std::pair<int64_t, int>> _sdlFingers; // SDL finger id → our finger id
};

} // namespace engine
