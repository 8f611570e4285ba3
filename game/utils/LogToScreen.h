#pragma once
// Lines of debug text over the whole screen, in the native overlay layer above the game.
#include <memory>
#include <string>

namespace engine {
class TextField;
}

class LogToScreen {
public:
    /// Appends `a_str` and a line break; the overlay field is made on the first call, as large as the
    /// screen is then, and is never cleared or resized.
    static void print(const std::string& a_str);
    /// The overlay field (nullptr before the first print).
    static std::shared_ptr<engine::TextField> field();
    /// Drops the field (tests).
    static void reset();
};
