#pragma once
// The three-wheel fruit machine on the witch's house: a ball falling through the open house sets
// it rolling, and three equal fruits win a prize.
#include <functional>
#include <memory>

#include "Wheel.h"
#include "engine/display/DisplayObjectContainer.h"

class Slots : public engine::Sprite {
public:
    static constexpr int ICON_CHERRY = 0;
    static constexpr int ICON_MELON = 1;
    static constexpr int ICON_LEMON = 2;
    static constexpr int ICON_ORANGE = 3;

    /// `a_onWin` is the table's reaction to three equal fruits (burst, prize counter, one more prize
    /// pick). Without the icon strip in the table's store the machine stays empty. The machine
    /// greets the player with cherry, orange, lemon, settling on the next frame.
    static std::shared_ptr<Slots> create(std::function<void()> a_onWin);
    explicit Slots(std::function<void()> a_onWin);

    /// Begins a roll unless one is under way.
    void start();
    bool isMoving() const { return _isMoving; }
    const std::shared_ptr<Wheel>& wheel(int a_index) const { return _slots[a_index]; }

private:
    void build();
    void setTarget(int a, int b, int c, bool a_jump);
    void done();
    void bell(int a_count = 1);

    std::function<void()> _onWin;
    std::shared_ptr<Wheel> _slots[3];
    bool _isMoving = false;
};
