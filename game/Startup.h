#pragma once
// The game's entry object: it starts the services everything else needs (analytics, the local store,
// the language, the sound table), enters full screen, shows the loading picture above the display
// tree, builds the display tree with Main at its root, and handles the application being sent to the
// background and brought back. It also relays native clicks for the menu's web links.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class Image;
} // namespace engine
class Main;
class BSOD;

class Startup {
public:
    /// Delay between activation and the game running again.
    static constexpr int RESUME_DELAY_MS = 500;

    /// Runs the whole start-up on an application that exists and has not yet run a frame.
    explicit Startup(engine::Application& a_app);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    /// The pending native action of a touched menu button ("OPEN_MARROWBY", "OPEN_MORE_GAMES").
    std::string mouseAction;
    /// True between pause() and resume().
    bool isPaused = false;
    /// True when the start cannot go on (no package, or no safe name for the store): only the crash
    /// page shows, and nothing is loaded or written.
    bool halted() const { return _halted; }

    void startCapturingNativeMouseEvents();
    void stopCapturingNativeMouseEvents();
    bool isCapturingNativeMouseEvents() const { return _clickListener != 0; }

    void pause();
    void resume();

    const std::shared_ptr<Main>& main() const { return _main; }
    /// The loading picture while it is shown.
    const std::shared_ptr<engine::Image>& loader() const { return _loader; }
    /// The crash page once an uncaught error has raised it.
    const std::shared_ptr<BSOD>& crashPage() const { return _bsod; }

private:
    bool _halted = false;
    void showLoader();
    static void registerSystemFonts();
    void removeLoader(const std::function<void()>& a_introReadyCallBack);
    void handleActivate();
    void handleDeactivate();
    void onMouseUp();
    void showCrashPage(const std::string& a_errorText);

    engine::Application& _app;
    std::shared_ptr<Main> _main;
    std::shared_ptr<engine::Image> _loader;
    std::shared_ptr<BSOD> _bsod;
    int _activateListener = 0;
    int _deactivateListener = 0;
    int _clickListener = 0;
    int _resumeTimer = 0;
};
