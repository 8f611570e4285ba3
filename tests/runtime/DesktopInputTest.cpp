// The desktop window's input as the game receives it, with events pushed into SDL's queue (the
// offscreen video driver gives a real window and GL context without a display server).
#include "engine/animation/Juggler.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Context.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/UncaughtErrors.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

// Runs a real Application on a 640 by 400 window. Tests queue synthetic SDL events, then call
// runFrame, which takes them from the queue and calls the listeners. Nothing reaches a listener
// between the push and the frame.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        createContext();
        ApplicationOptions options;
        options.windowWidth = 640;
        options.windowHeight = 400;
        options.audio = false;
        try {
            // Creating the window can throw where there is no usable video driver. The test is
            // then skipped, and TearDown still runs with an empty _app.
            _app = std::make_unique<Application>(options);
        } catch (const std::exception& e) { GTEST_SKIP() << "no window on this machine: " << e.what(); }
        // Events the window raises on opening are consumed here, before a test adds its listeners,
        // so they don't mix with the pushed ones.
        _app->runFrame(0.016); // the window's own start-up events
    }
    void TearDown() override {
        // The application goes first, while the context it was created under still stands.
        _app.reset();
        destroyContext();
        setLogToStderr(true);
    }
    // SDL copies the event into its queue, so callers may change their own event and push it
    // again.
    static void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    // Queues a full press, down then up. The same event serves for both, with only its type
    // changed.
    static void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    static void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so motion and button events must each fill their own member. A
        // motion is sent with no button held in its state, even in the middle of a drag.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = 0;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        push(e);
    }
    std::unique_ptr<Application> _app;
};

} // namespace

TEST_F(DesktopInputTest, EscapeAndBackspaceAreTheBackKey) {
    std::vector<int> codes;
    _app->addKeyListener([&](KeyInput& k) { codes.push_back(k.keyCode); });
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    key(SDLK_LEFT);
    key(SDLK_c, KMOD_LSHIFT);
    key(SDLK_APPLICATION);
    _app->runFrame(0.016);
    // Ten events give five codes, because the listener hears the key going down and not its
    // release. The letter arrives as 67, the code of upper-case C, and not as SDL's 99 for the
    // lower-case letter.
    EXPECT_EQ(codes, (std::vector<int>{KEY_BACK, KEY_BACK, 37, 67, KEY_MENU}));
}

TEST_F(DesktopInputTest, MouseIsFingerZeroAndTheRightButtonPinches) {
    // The pad covers the whole stage, so a press anywhere in the window lands on it.
    auto pad = std::make_shared<Quad>(_app->stage().stageWidth(), _app->stage().stageHeight());
    _app->stage().addChild(pad);
    // A set is enough here: the question is which finger ids began, not how often or in which
    // frame.
    std::set<int> began;
    std::vector<std::pair<int, Point>> moved;
    pad->addEventListener(Event::TOUCH, [&](Event& e) {
        auto& te = static_cast<TouchEvent&>(e);
        for (const auto& t : te.getTouches(pad.get(), TouchPhase::Began)) { began.insert(t->id()); }
        for (const auto& t : te.getTouches(pad.get(), TouchPhase::Moved)) {
            moved.push_back({t->id(), Point(t->globalX(), t->globalY())});
        }
    });
    std::vector<NativeMouseInput::Type> native;
    _app->addNativeMouseListener([&](const NativeMouseInput& m) { native.push_back(m.type); });

    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouse(SDL_MOUSEBUTTONUP, 100, 100); // down and up in one frame: nothing is lost
    _app->runFrame(0.016);
    // The second frame lets a touch phase held back from the first one come through before the
    // checks.
    _app->runFrame(0.016);
    EXPECT_EQ(began, std::set<int>{0});
    using T = NativeMouseInput::Type;
    // The native listener sees the press, the release and then a click made from the two, in that
    // order.
    EXPECT_EQ(native, (std::vector<T>{T::Down, T::Up, T::Click}));

    began.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 200, 200, SDL_BUTTON_RIGHT);
    // The press gets its own frame so that the fingers have begun before the motion arrives.
    // Otherwise there might be no move to report.
    _app->runFrame(0.016);
    mouse(SDL_MOUSEMOTION, 240, 200);
    _app->runFrame(0.016);
    mouse(SDL_MOUSEBUTTONUP, 240, 200, SDL_BUTTON_RIGHT);
    _app->runFrame(0.016);
    EXPECT_EQ(began, (std::set<int>{0, 1}));
    // The second finger mirrors the mouse about the press point: 40 pixels right means 40 left.
    const float scale = _app->stage().contentScale();
    bool mirrored = false;
    for (const auto& [id, at] : moved) {
        if (id == 1) {
            // The press was at x 200 and the mouse went to 240, so the mirrored finger is at 200 -
            // 40 = 160 window pixels. Dividing by the content scale turns that into stage units.
            EXPECT_NEAR(at.x, 160 / scale, 0.5f);
            mirrored = true;
        }
    }
    // Without this the loop would pass even if finger 1 had never moved.
    EXPECT_TRUE(mirrored);
}

TEST_F(DesktopInputTest, WheelNotchesAndFocusChanges) {
    std::vector<double> wheel;
    std::vector<std::string> activation;
    _app->addWheelListener([&](double d) { wheel.push_back(d); });
    _app->addActivateListener([&] { activation.push_back("activate"); });
    _app->addDeactivateListener([&] { activation.push_back("deactivate"); });
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1;
    push(e);
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    push(e);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(w);
    w.window.event = SDL_WINDOWEVENT_MINIMIZED; // already inactive: no second notice
    push(w);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(w);
    _app->runFrame(0.016);
    // One notch counts as 3 with its sign kept, so 1 gives 3 and -2 gives -6.
    EXPECT_EQ(wheel, (std::vector<double>{3, -6}));
    ASSERT_GE(activation.size(), 2u);
    // Only the last two notices are compared, so activation changes the window makes by itself
    // earlier in the frame do not matter.
    EXPECT_EQ(activation[activation.size() - 2], "deactivate");
    EXPECT_EQ(activation.back(), "activate");
}
