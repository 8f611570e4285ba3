#pragma once
// Events of the display tree: a type, an optional bubbling flag, the target and the object whose
// listeners currently run, and a way to stop propagation.
#include <any>
#include <string>

namespace engine {

class EventDispatcher;

class Event {
public:
    // Types the engine itself dispatches.
    static inline const std::string ADDED = "added";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED = "removed";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string TRIGGERED = "triggered";
    static inline const std::string CHANGE = "change";
    static inline const std::string RESIZE = "resize";
    static inline const std::string TOUCH = "touch";
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    /// The object the event was dispatched to.
    EventDispatcher* target() const { return _target; }
    /// The object whose listeners run right now (the target, or a parent while bubbling).
    EventDispatcher* currentTarget() const { return _currentTarget; }
    const std::any& data() const { return _data; }

    /// No further objects along the bubbling path receive the event (the current one finishes).
    void stopPropagation() { _stopsPropagation = true; }
    /// Not even the remaining listeners of the current object receive it.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

private:
    friend class EventDispatcher;
    std::string _type;
    bool _bubbles = false;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

/// Sent every frame to every object on the stage that listens for Event::ENTER_FRAME.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME, false), _passedTime(passedTime) {}
    /// Seconds since the previous frame.
    double passedTime() const { return _passedTime; }

private:
    double _passedTime;
};

/// A key press or release, dispatched to the stage by the runtime. Key codes are the game's own
/// (the device back key is 16777238, menu 16777234, search 16777247, backspace 8, left 37, right 39).
class KeyboardEvent : public Event {
public:
    static constexpr int KEY_BACK = 16777238;
    static constexpr int KEY_MENU = 16777234;
    static constexpr int KEY_SEARCH = 16777247;
    static constexpr int KEY_BACKSPACE = 8;
    static constexpr int KEY_LEFT = 37;
    static constexpr int KEY_RIGHT = 39;

    KeyboardEvent(const std::string& type, int keyCode, int charCode = 0, bool ctrl = false, bool shift = false,
                  bool alt = false)
        : Event(type, false), _keyCode(keyCode), _charCode(charCode), _ctrl(ctrl), _shift(shift), _alt(alt) {}
    int keyCode() const { return _keyCode; }
    int charCode() const { return _charCode; }
    bool ctrlKey() const { return _ctrl; }
    bool shiftKey() const { return _shift; }
    bool altKey() const { return _alt; }
    /// A listener may claim the key so that the platform does not act on it (the back key would
    /// otherwise close the application on phones).
    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    int _keyCode, _charCode;
    bool _ctrl, _shift, _alt;
    bool _defaultPrevented = false;
};

/// The device screen changed size (device pixels).
class ResizeEvent : public Event {
public:
    ResizeEvent(int width, int height) : Event(RESIZE, false), _width(width), _height(height) {}
    int width() const { return _width; }
    int height() const { return _height; }

private:
    int _width, _height;
};

} // namespace engine
