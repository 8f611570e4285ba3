/*
 * Gives scenes a shared way out and their common pieces. back() stores one action with its
 * parameter and hooks the back key; the key and the home button both end in onBack(), which runs
 * that action through runBackAction(), after a short button animation when there is a home button.
 * The show and add methods create pieces as children of the scene and place them by the borders in
 * Globals. dispose() lets go of the keys and the action before the base class is disposed.
 */
#include "Scenes/Scene.h"

#include <algorithm>

#include "CoinDisplay.h"
#include "DisplayHelper.h"
#include "FullScreen.h"
#include "Globals.h"
#include "InterfaceItems/Mute.h"
#include "Main.h"
#include "Overlays/BuyOverlay.h"
#include "ScreenArea.h"
#include "sound/SoundController.h"

#include "engine/core/Log.h"

Scene::Scene() { FullScreen::refresh(); }

Scene::~Scene() {
    // The key hook calls back through a bare this, so it must not outlive the scene, even when
    // dispose() was not called.
    if (_softButtons) _softButtons->dispose();
}

void Scene::back(const std::any& a_action, std::any a_param, bool a_showButton) {
    // The old hook goes before the new one is made, so that one key press does not reach onBack()
    // twice.
    if (_softButtons) _softButtons->dispose();
    _softButtons = std::make_unique<SoftButtons>([this](const std::any&) { onBack(); });

    if (!a_action.has_value()) {
        _backAction = nullptr;
        _backParam.reset();
    } else if (const auto* name = std::any_cast<std::string>(&a_action)) {
        const std::string sceneName = *name;
        _backAction = [](const std::any& p) {
            if (Globals::main) Globals::main->setScene(std::any_cast<std::string>(p));
        };
        // Kept as a std::string because the action above casts it back to exactly that type;
        // a_param is not used for a scene name.
        _backParam = sceneName;
    } else if (const auto* f = std::any_cast<Action>(&a_action)) {
        const Action action = *f;
        // Once wrapped, an empty Action would look like a set one to runBackAction() and throw
        // std::bad_function_call when called.
        if (action) {
            _backAction = [action](const std::any&) { action(); };
        } else {
            _backAction = nullptr;
        }
        _backParam = std::move(a_param);
    } else if (const auto* pf = std::any_cast<ParamAction>(&a_action)) {
        _backAction = *pf;
        _backParam = std::move(a_param);
    } else {
        // std::any_cast matches the exact type, so a bare lambda or a const char* packed in a
        // std::any ends up here; the typed overloads convert first.
        engine::log(std::string("Scene.back: an action of type ") + a_action.type().name() +
                    " is neither a scene name nor a function; the back action stays as it was");
    }

    if (a_showButton) {
        if (_homeButton) {
            _homeButton->removeFromParent(true);
            _homeButton.reset();
        }
        DisplayHelper::SharedStoreScope store;
        _homeButton = std::make_shared<ImageButton>(
            "home", [this] { onBack(); }, false, 30);
        _homeButton->setName("home");
        _homeButton->setPosition(float(Globals::gameWidth - 50), 50);
        addChild(_homeButton);
    } else if (_homeButton) {
        _homeButton->removeFromParent(true);
        _homeButton.reset();
    }
}

void Scene::onBack() {
    // A spend-coins question on top answers the key itself: the screen beneath must not leave under it.
    if (BuyOverlay::takeBackKey()) return;
    if (_homeButton) {
        SoundController::getInstance().playSound("snd_ping");
        const std::weak_ptr<DisplayObject> weakSelf = weak_from_this();
        engine::TweenOptions options;
        options.transition = engine::Easing(engine::Transition::EaseOut);
        // With reverse, the second run plays backwards: the button shrinks to 0.8 and grows back,
        // so the action follows after 2 * 0.1 = 0.2 seconds.
        options.repeatCount = 2;
        options.reverse = true;
        options.onComplete = [this, weakSelf] {
            // The scene may go during the animation, so the weak pointer is checked before this is
            // used.
            if (weakSelf.lock()) runBackAction();
        };
        Main::juggler->tween(_homeButton, 0.1, std::move(options)).scaleTo(0.8);
        return;
    }
    runBackAction();
}

void Scene::runBackAction() {
    if (!_backAction) return;
    // The action may switch scenes and so dispose this one: call copies.
    const ParamAction action = _backAction;
    const std::any param = _backParam;
    action(param);
}

void Scene::disposeBack() {
    if (_homeButton) {
        _homeButton->removeFromParent(true);
        _homeButton.reset();
    }
    _backAction = nullptr;
    _backParam.reset();
    if (_softButtons) {
        _softButtons->dispose();
        _softButtons.reset();
    }
}

void Scene::playBackgroundMusic() {
    SoundController& sc = SoundController::getInstance();
    // Music carried over from the previous scene plays on instead of being started a second time.
    if (!sc.isSoundPlaying("music")) sc.playSound("music", 0);
}

void Scene::showCoins() {
    DisplayHelper::SharedStoreScope store;
    coins = std::make_shared<CoinDisplay>();
    coins->setName("coins");
    coins->setPosition(float(Globals::leftBorder() + 20), 20);
    addChild(coins);
}

void Scene::showMute() {
    DisplayHelper::SharedStoreScope store;
    muteButton = std::make_shared<Mute>(true);
    muteButton->setName("mute");
    // The blast sits behind the icon, in the button's own 300-unit frame.
    auto blast = DisplayHelper::createCenterAddImage("blast", *muteButton, 150, 150, 1.7, 1.7, 0, false, 0);
    blast->setColor(0x000000);
    blast->setAlpha(0.3f);
    muteButton->setWidth(60);
    muteButton->setHeight(60);
    muteButton->setPosition(float(Globals::leftBorder() + 20), float(Globals::gameHeight - 100));
    addChild(muteButton);
}

engine::ImagePtr Scene::addGameMenuScreen() {
    DisplayHelper::SharedStoreScope store;
    auto picture = DisplayHelper::createAddImage("menu-rotated", *this, 0, 0, 1, 1, 0);
    // As tall as the screen, never stretched out of its proportions; its house stands at the right,
    // so on a screen narrower than the picture the left part is the part cut off.
    const float aspect = picture->width() / picture->height();
    // The aspect is taken before this resize, which changes it. A picture of 1200 by 600 at a game
    // height of 800 becomes 1600 wide; with the right border at 1200 its x is -400.
    picture->setHeight(float(Globals::gameHeight));
    picture->setWidth(float(Globals::gameHeight) * aspect);
    picture->setX(float(Globals::rightBorder()) - picture->width());
    return picture;
}

float Scene::fillBesideMenuScreen(engine::Image& a_picture) {
    // Where the screen is wider than the picture, its edges go on in mirror image: the sky and the
    // fields at its left, the hill at its right.
    const engine::Rectangle screen = ScreenArea::rect();
    const float width = a_picture.width(), height = a_picture.height();
    if (width <= 0) return a_picture.x();
    // Either continuation is at most one picture wide, as there is no more texture to mirror. A
    // gap below zero means the picture reaches past the screen on that side, and the tests below
    // then add nothing there.
    const float leftGap = std::min(width, a_picture.x() - screen.x);
    const float rightGap = std::min(width, screen.right() - (a_picture.x() + width));
    // Swapped u values do the mirroring: with a width of 1600 and a left gap of 320, u runs from
    // 0.2 down to 0, so the picture's left edge meets its own reflection at the seam.
    auto strip = [&](float a_x, float a_width, float a_u0, float a_u1) {
        auto mirror = std::make_shared<engine::Image>(a_picture.texture());
        mirror->setTexCoords(0, {a_u0, 0});
        mirror->setTexCoords(1, {a_u1, 0});
        mirror->setTexCoords(2, {a_u0, 1});
        mirror->setTexCoords(3, {a_u1, 1});
        mirror->setSize(a_width, height);
        mirror->setPosition(a_x, a_picture.y());
        mirror->setTouchable(false);
        mirror->setAlpha(a_picture.alpha());
        addChildAt(mirror, getChildIndex(&a_picture) + 1);
        ScreenArea::paintInMargins(mirror);
    };
    // Slivers under a unit are left to the paper beneath.
    if (leftGap >= 1) strip(a_picture.x() - leftGap, leftGap, leftGap / width, 0);
    if (rightGap >= 1) strip(a_picture.x() + width, rightGap, 1, 1 - rightGap / width);
    return leftGap >= 1 ? a_picture.x() - leftGap : a_picture.x();
}

void Scene::dispose() {
    if (_softButtons) {
        _softButtons->dispose();
        _softButtons.reset();
    }
    if (_homeButton) {
        _homeButton->removeFromParent(true);
        _homeButton.reset();
    }
    _backAction = nullptr;
    _backParam.reset();
    muteButton.reset();
    coins.reset();
    engine::Sprite::dispose();
}
