#pragma once
// The LED digit display of the table's counters (balls left, saved balls, prizes won), with its
// blinking. Its frames are the table store's "lcd/number" set: the digits 0 to 9 and the blank.
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class LedCounter : public engine::Sprite {
public:
    static std::shared_ptr<LedCounter> create(int digitCount, float spaceBetweenDigits = 10,
                                              bool useLeadingZeros = false);
    LedCounter(int digitCount, float spaceBetweenDigits = 10, bool useLeadingZeros = false);

    int value() const { return _value; }
    /// Shows the value at once, even while the display is switched off.
    void setValue(int a_value);
    bool displayEnabled() const { return _displayEnabled; }
    void setDisplayEnabled(bool a_value);
    /// Blinks: `times` − 1 switches 0.2 s apart, the first at once, ending switched on.
    void flash(int times = 10);

    /// The frame each digit shows (10 is blank), for checks.
    int digitFrame(int a_digit) const { return _digitFrames[a_digit]; }
    int digitCount() const { return _digitCount; }

    /// Forgets the frames (the table calls this when it closes).
    static void cleanTextures() { _textures.clear(); }

private:
    static constexpr int BLANK = 10;
    void build(float spaceBetweenDigits);
    void render();
    void showFrame(int a_digit, int a_frame);
    void flashStep();

    static inline std::vector<engine::TexturePtr> _textures;

    int _digitCount;
    bool _useLeadingZeros;
    int _value = 0;
    bool _displayEnabled = true;
    int _flashes = 0;
    std::vector<std::shared_ptr<engine::Image>> _digits;
    std::vector<int> _digitFrames;
};
