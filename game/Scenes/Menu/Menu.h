#pragma once
// The first screen: PLAY (normal or hard), more games, the heart entry with its window for sharing,
// rating and the newsletter, the social icon, and the quit question on the back key. A hidden tap
// code opens the debug window (cheat mode, clearing progress, the packaging descriptor).
#include <memory>
#include <string>

#include "Scenes/Scene.h"
#include "engine/display/Image.h"

class Window;
class Secret;

class Menu : public Scene {
public:
    static inline const std::string SECRET_CODE = "RLRLRL";
    static constexpr double MENU_X = 350;
    /// The colours of the menu picture's sky (top) and ground (bottom left, bottom right).
    static constexpr uint32_t MENU_SKY = 0x150C2F;
    static constexpr uint32_t MENU_GROUND_LEFT = 0x03A8A4;
    static constexpr uint32_t MENU_GROUND_RIGHT = 0x0A1A1A;

    Menu();
    ~Menu() override;

    /// Where PLAY leads now ("game", "progress" or "roundselect"); sets the level to open with.
    static std::string playDestination();
    /// Whether the market allows any of sharing, rating or the newsletter.
    static bool heartOptionsAvailable();

    /// PLAY or PLAY HARD MODE: the mode is set and reported even while the menu is locked.
    void play(bool a_hardMode);
    void openHeartMenu(bool a_random);
    void closeHeartMenu();
    /// The back key's question; "NO" puts the back key back on it.
    void askQuit();
    void answerNo();
    void openSecretMenu();

    bool locked() const { return _locked; }
    /// The window of that name, if it is open.
    std::shared_ptr<Window> window(const std::string& a_name) const;

    void dispose() override;

private:
    void addEntry(const engine::DisplayObjectPtr& a_entry, double a_textSize, double a_yShift = 0);
    void addHeartParticles(Window& a_window);
    void closeSecretMenu();
    void toggleCheat();
    void clearProgress();
    void showDescriptor();
    void share();
    void newsletter();

    bool _locked = false;
    double _menuXOffset = MENU_X;
    double _menuYOffset = 400;
    double _delay = 1;
    std::shared_ptr<Secret> _secret;
    engine::ImagePtr _blast;
};
