#pragma once
// One silver ball of the table: a fast, slippery, slightly elastic body and its picture. Out of
// play it is hidden and its body takes no part in the world.
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class b2Body;
class b2World;

class Ball {
public:
    /// Where a normal ball starts (the bottom of the launch lane) and its upward impulse, and the
    /// same for a bonus ball in the left lane (table units; the impulses in mass × units/s).
    static constexpr float LAUNCH_X = 868, BONUS_X = 198, START_Y = 810;
    static constexpr float LAUNCH_IMPULSE = 150000, BONUS_IMPULSE = 100500;
    static constexpr float MASS = 100;

    Ball(b2World& a_world, engine::DisplayObjectContainer& a_container);
    ~Ball();
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    bool inGame() const { return _inGame; }
    /// True puts the ball at the bottom of its lane and shoots it up; false takes it out of play.
    void setInGame(bool a_value);

    /// The ball's position in table units relative to the stage (x includes the table's offset).
    engine::Point position() const;
    const engine::ImagePtr& image() const { return _image; }

    b2Body* _body = nullptr;
    bool isBonus = false;
    /// Where the ball was when it last moved noticeably, and for how long it has stayed near there.
    engine::Point restAnchor;
    double restTime = 0;
    int nudges = 0;
    /// Hops in a row near `hopOrigin` (back to 0 when the ball gets clear, and at each launch).
    int hopsInARow = 0;
    engine::Point hopOrigin;

private:
    b2World& _world;
    engine::ImagePtr _image;
    bool _inGame = false;
    float _size = 15;
};
