#pragma once
// The base of every scene: the back key and the home button share one back action, and the common
// corner pieces (coin counter, sound button, menu background, background music) are one call away.
#include "ImageButton.h"
#include "SoftButtons.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

class CoinDisplay;
class Mute;

class Scene : public engine::Sprite {
public:
    using Action = std::function<void()>;
    using ParamAction = std::function<void(const std::any&)>;

    Scene();
    ~Scene() override;

    /// What the back key and the home button do. `a_action` may be empty (nothing happens, the key
    /// is still kept from the system), a scene name (std::string or const char*: switch there), an
    /// Action (called with no argument) or a ParamAction (called with `a_param` when that is set).
    /// Anything else logs a line and leaves the action as it was. The home button is shown or
    /// removed as `a_showButton` says.
    void back(const std::any& a_action, std::any a_param = {}, bool a_showButton = true);
    void back(const std::string& a_scene, bool a_showButton = true) { back(std::any(a_scene), {}, a_showButton); }
    void back(const char* a_scene, bool a_showButton = true) { back(std::any(std::string(a_scene)), {}, a_showButton); }
    void back(Action a_action, bool a_showButton = true) { back(std::any(std::move(a_action)), {}, a_showButton); }
    void back(ParamAction a_action, std::any a_param, bool a_showButton = true) {
        back(std::any(std::move(a_action)), std::move(a_param), a_showButton);
    }
    /// Removes the home button, forgets the back action and stops hearing the keys.
    void disposeBack();

    /// Starts the looping background music unless it is playing.
    void playBackgroundMusic();
    /// The player's coins (default height, with backdrop) in the top-left corner.
    void showCoins();
    /// The sound button without its frame, in the bottom-left corner.
    void showMute();
    /// The full-height menu background, added on top; returned for the caller to arrange.
    engine::ImagePtr addGameMenuScreen();
    /// Where the screen is wider than the menu picture, its edges go on in mirror image beside it
    /// (at the picture's alpha); returns the left edge of the picture with its continuation.
    float fillBesideMenuScreen(engine::Image& a_picture);

    void dispose() override;

    std::shared_ptr<Mute> muteButton;
    std::shared_ptr<CoinDisplay> coins;

    const ImageButtonPtr& homeButton() const { return _homeButton; }
    SoftButtons* keyHook() const { return _softButtons.get(); }

protected:
    /// The home button was touched or the back key pressed.
    void onBack();
    void runBackAction();

private:
    std::unique_ptr<SoftButtons> _softButtons;
    ParamAction _backAction;
    std::any _backParam;
    ImageButtonPtr _homeButton;
};

using ScenePtr = std::shared_ptr<Scene>;
