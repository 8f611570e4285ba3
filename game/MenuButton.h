#pragma once
// A caption that is its own button: upper-case text in the title font that acts at the first touch
// (the press, not the release) with a ping and a short squeeze, then calls back. A disabled button
// ignores touches. Buttons of the pause menu squeeze on the root clock, so they work while the level's
// clock is stopped.
#include <functional>
#include <memory>
#include <string>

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

private:
    void onTouch(engine::Event& e);

    Callback _callback;
    std::string _nativeAction;
    bool _worksInPause;
};

using MenuButtonPtr = std::shared_ptr<MenuButton>;
