#pragma once
// The menu's "I ♥ THIS APP" entry: a grey caption with a gap where a red heart spins. It presses like
// the text entries (a ping and a short squeeze, then the action) but lets the touch travel on, so the
// stage still hears it.
#include <functional>
#include <memory>
#include <string>

#include "SpinningHeart.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"

class MenuButtonHeart : public engine::Sprite {
public:
    using Callback = std::function<void()>;

    /// The same arguments as a text entry; the caption is always the heart line of the string table.
    MenuButtonHeart(const std::string& a_caption, Callback a_callback, double a_textSize,
                    const std::string& a_nativeAction = "", bool a_worksInPause = false, double a_width = 600,
                    int a_lines = 1);

    bool enabled = true;

    const engine::TextFieldPtr& textField() const { return _textField; }
    const std::shared_ptr<SpinningHeart>& heart() const { return _heart; }

    void dispose() override;

private:
    void onTouch(engine::Event& e);

    Callback _callback;
    bool _worksInPause;
    engine::TextFieldPtr _textField;
    std::shared_ptr<SpinningHeart> _heart;
};

using MenuButtonHeartPtr = std::shared_ptr<MenuButtonHeart>;
