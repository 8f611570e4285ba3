#pragma once
// A picture button that acts when the finger lifts, unless the finger was dragged more than
// Globals::clickDragDistance from where it went down (then the touch was a drag, e.g. of a carousel
// behind the button). It may listen on its parent instead of itself, and its hit area can be grown
// by a margin on every side for small pictures.
#include <any>
#include <functional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/events/EventDispatcher.h"

class ImageButton : public engine::Sprite {
public:
    using Callback = std::function<void()>;
    using ArgCallback = std::function<void(const std::any&)>;

    /// The texture comes from DisplayHelper's current asset store, centred on the button.
    /// `a_respondOnPress` is accepted for the callers' sake and changes nothing.
    explicit ImageButton(const std::string& a_texture, Callback a_callback = {}, bool a_touchParent = false,
                         int a_touchMargin = 0, bool a_respondOnPress = false);
    /// As above, with a callback that receives `a_callbackArg`.
    ImageButton(const std::string& a_texture, ArgCallback a_callback, bool a_touchParent, int a_touchMargin,
                bool a_respondOnPress, std::any a_callbackArg);
    ~ImageButton() override;

    /// The picture; owners may swap its texture (the mute and pause buttons do).
    engine::ImagePtr image;

    int touchMargin() const { return _touchMargin; }
    bool touchParent() const { return _touchParent; }

    /// Nothing while invisible or untouchable; otherwise the button's bounds grown by the margin.
    engine::DisplayObject* hitTest(engine::Point localPoint) override;
    void dispose() override;

private:
    void onAdded(engine::Event& e);
    void onTouch(engine::Event& e);
    void listenOn(engine::EventDispatcher* target);
    void stopListening();

    Callback _callback;
    ArgCallback _argCallback;
    std::any _callbackArg;
    bool _touchParent;
    int _touchMargin;
    // Where the listener sits (this button or its parent), held weakly.
    std::weak_ptr<engine::DisplayObject> _listenTarget;
    engine::ListenerId _touchListener = 0;
    // Stage point where the present touch began.
    engine::Point _touchStart;
    bool _touchActive = false;
};

using ImageButtonPtr = std::shared_ptr<ImageButton>;
