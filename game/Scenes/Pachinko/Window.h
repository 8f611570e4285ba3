#pragma once
// The parchment scroll that carries the table's intro and game-over messages: it drops in from
// below the screen, unrolls with a bounce, and rolls up and flies off the top when closed.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/events/EventDispatcher.h"

namespace pachinko {

class Window : public engine::Sprite {
public:
    using Callback = std::function<void()>;

    /// Builds the scroll, rolled up below the screen, and starts its entrance.
    static std::shared_ptr<Window> create(const std::string& a_name);
    explicit Window(const std::string& a_name);

    /// A centred text in the scroll's face, shrinking to fit, at height `a_y` of the parchment.
    std::shared_ptr<engine::TextField> addBasicTextField(const std::string& a_text, float a_height, float a_y);
    /// One button per (caption, action), side by side near the bottom of the parchment.
    void addBasicButtons(const std::vector<std::pair<std::string, Callback>>& a_buttons);
    /// Closes the scroll when a touch begins on it. Call once the scroll is in its parent.
    void closeOnTouch(Callback a_callback = {});
    /// Rolls the scroll up and flies it off the top; it then leaves its parent, is disposed, and
    /// the callback runs. A second call while closing does nothing.
    void close(Callback a_callback = {});

    /// 0 rolled up … 1 open.
    double scroll() const { return _scroll; }
    void setScroll(double a_value);
    const engine::Rectangle& innerWindowRect() const { return _innerWindowRect; }
    bool closing() const { return _closing; }
    /// The roll at the bottom of the parchment, and the area of the parchment that shows.
    const engine::ImagePtr& lowerScroll() const { return _lowerScroll; }
    const engine::Rectangle& clipRect() const { return _clipRect; }

    void dispose() override;

private:
    void build();
    void stopListening();

    std::shared_ptr<engine::Sprite> _bg;
    engine::ImagePtr _lowerScroll;
    std::shared_ptr<engine::Quad> _clip;
    engine::Rectangle _clipRect;
    engine::Rectangle _innerWindowRect;
    double _scroll = 0;
    bool _closeOnTouch = false;
    Callback _closeOnTouchCallback;
    bool _closing = false;
    engine::EventDispatcher* _listenedParent = nullptr;
    engine::ListenerId _touchListener = 0;
};

} // namespace pachinko
