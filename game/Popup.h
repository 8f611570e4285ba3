#pragma once
// A short message at the bottom of the screen that fades by itself; a new one replaces the old at once.
// It sits on the stage above every scene and overlay, and fades on the root clock, so it finishes
// during a pause or after a scene change.
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

class Popup {
public:
    static void showMessage(const std::string& a_message);
    /// The message box on screen, if any.
    static std::shared_ptr<engine::Sprite> currentMessage();
    /// Takes the message off the screen (tests).
    static void reset();
};
