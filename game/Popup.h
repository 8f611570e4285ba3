#pragma once
// A short message at the bottom of the screen that fades by itself; a new one replaces the old at once.
#include <string>

class Popup {
public:
    static void showMessage(const std::string& a_message);
    /// The text of the message on screen ("" when none).
    static const std::string& currentMessage();
    static void reset();
};
