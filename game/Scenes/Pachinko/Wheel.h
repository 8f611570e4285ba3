#pragma once
// One wheel of the slot machine: a four-cornered picture of the icon strip whose texture scrolls
// vertically to turn it. The strip wraps, so the wheel always shows one whole strip height.
#include <functional>

#include "engine/display/Image.h"

class Wheel : public engine::Image {
public:
    static constexpr double DISTBETWEENICONS = 0.25;

    /// Corners in the order top-left, top-right, bottom-left, bottom-right.
    Wheel(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, engine::TexturePtr texture);

    /// Turns the wheel in `direction` (+1 or −1) to icon `index`, passing `extraRounds` whole turns
    /// first (none when jumping: a jump lands on the next frame). Ignored while the wheel turns.
    /// Throws std::invalid_argument ("direction can't be 0") for direction 0.
    void moveTo(int direction, int index, bool jump = false, int extraRounds = 0, std::function<void()> callback = {});

    double offset() const { return _offset; }
    void setOffset(double a_value);
    bool isMoving() const { return _isMoving; }

    /// The icon shown or being headed for.
    int currentIndex = 0;

protected:
    void updateVertices() override;

private:
    void onTurned();

    engine::Point _corners[4];
    double _offset = 0.03;
    int _itemCount = 4;
    bool _isMoving = false;
    std::function<void()> _onComplete;
};
