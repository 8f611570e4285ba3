#pragma once
// Immersive full screen: the game fills the whole display with no system bars. On the desktop that is
// a borderless window the size of the screen; the screen size the game lays itself out for is
// measured here once, at start-up.
#include <functional>
#include <optional>

namespace engine {
class Application;
}

class FullScreen {
public:
    struct Size {
        double width = 0;
        double height = 0;
    };
    /// Asks for immersive mode; the usable size when it is granted, nothing when it is not.
    using ImmersiveRequest = std::function<std::optional<Size>()>;

    /// Measures the screen into Globals::screenWidth / screenHeight and enters immersive mode.
    static void set(engine::Application& a_stage);
    /// Enters immersive mode again (after activation, for every new scene); nothing before set().
    static void refresh();

    /// How immersive mode is asked for. The default grants it with the window's drawable size
    /// (the desktop window already is borderless full screen); tests install one that refuses.
    static void setImmersiveRequest(ImmersiveRequest a_request);
    /// True when the last request was refused and plain full screen stands instead.
    static bool usingPlainFullScreen() { return _plainFullScreen; }
    /// Number of immersive requests made so far (set and every refresh after it).
    static int requestCount() { return _requests; }
    /// Forgets the stage and the requests (part of resetProcessState()).
    static void reset();

private:
    static std::optional<Size> request();

    static inline engine::Application* _stage = nullptr;
    static inline ImmersiveRequest _request;
    static inline bool _plainFullScreen = false;
    static inline int _requests = 0;
};
