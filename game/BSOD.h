#pragma once
// The crash page: when an error escapes every handler the game covers the screen with a blue page, a
// white cross and an apology. A short tap ends the game; a press held for more than two seconds shows
// the error's technical text instead, so that it can be read or photographed. It lives in the native
// overlay layer (device pixels) and listens to the native mouse, since the game beneath keeps running
// and may be in any state.
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"

#include <cstdint>
#include <string>

class BSOD : public engine::Sprite {
public:
    static constexpr uint32_t BLUE = 0x0071E1;
    static constexpr int64_t LONG_PRESS_MS = 2000;
    static inline const std::string MESSAGE = "OOPS! SOMETHING WENT WRONG!\n\nSORRY ABOUT THAT :-(\n\n";

    explicit BSOD(std::string a_error);
    ~BSOD() override;
    void dispose() override;

    /// Builds the page for the overlay's current size and starts listening (called when added).
    void build();
    const std::string& errorText() const { return _error; }
    /// The text shown: the apology, or the error once revealed.
    const engine::TextField* textField() const { return _text.get(); }
    bool revealed() const { return _revealed; }

    void onPress();
    void onRelease();

private:
    void stopListening();

    std::string _error;
    int64_t _pressMs = 0;
    bool _built = false;
    bool _revealed = false;
    int _mouseListener = 0;
    std::shared_ptr<engine::TextField> _text;
};

using BSODPtr = std::shared_ptr<BSOD>;
