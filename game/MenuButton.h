#pragma once
// A caption that is its own button: upper-case text in the title font that acts at the first touch
// (the press, not the release) with a ping and a short squeeze, then calls back. A disabled button
// ignores touches. Buttons of the pause menu squeeze on the root clock, so they work while the level's
// clock is stopped.
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Juggler.h"
#include "engine/display/TextField.h"

class MenuButton : public engine::TextField {
public:
    using Callback = std::function<void()>;

    MenuButton(const std::string& a_caption, Callback a_callback, double a_textSize,
               const std::string& a_nativeAction = "", bool a_worksInPause = false, double a_width = 600,
               int a_lines = 1);

    /// False: touches are still swallowed, but nothing happens.
    bool enabled = true;
    bool worksInPause() const { return _worksInPause; }
    const std::string& nativeAction() const { return _nativeAction; }

    /// The caption as shown: upper case (accented Latin letters included).
    static std::string toUpperCase(const std::string& a_text);

    /// The press of a menu entry: squeezes `a_button` to 90 % and back on `a_clock`, then runs the
    /// callback the button holds by then (none once it is disposed). The callback may switch the
    /// scene and dispose the button, so the button is kept alive until it returns. A second press
    /// restarts the squeeze from full size, so every run ends back at scale 1.
    template <class Button>
    static void squeezeThenCall(Button& a_button, engine::Juggler& a_clock, Callback Button::*a_callback) {
        std::weak_ptr<engine::DisplayObject> weak = a_button.weak_from_this();
        engine::TweenOptions squeeze;
        squeeze.transition = "easeOut";
        squeeze.repeatCount = 2;
        squeeze.reverse = true;
        squeeze.onComplete = [weak, a_callback] {
            if (auto self = std::static_pointer_cast<Button>(weak.lock()))
                if ((*self).*a_callback) {
                    auto callback = (*self).*a_callback;
                    callback();
                }
        };
        a_button.setScale(1);
        a_clock.tween(std::static_pointer_cast<Button>(a_button.sharedFromThis()), 0.1, std::move(squeeze))
            .scaleTo(0.9);
    }

private:
    void onTouch(engine::Event& e);

    Callback _callback;
    std::string _nativeAction;
    bool _worksInPause;
};

using MenuButtonPtr = std::shared_ptr<MenuButton>;
