#pragma once
// The pumpkin walking to and fro across the top of the table: a moving bumper, driven by the
// program rather than by forces.
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"

class b2Body;
class b2World;

class Pumpkin {
public:
    static constexpr float SPEED = 80, RANGE = 200, START_Y = 70, RADIUS = 40;

    Pumpkin(b2World& a_world, engine::DisplayObjectContainer& a_container);
    ~Pumpkin();

    /// Turns round at either end of its walk (each frame, before the step).
    void move();
    /// Stops and glides to the middle of the table.
    void center();
    /// Copies the body's place to the picture.
    void sync();

    float x() const;
    void setX(float a_stageX);
    float velocityX() const;

    b2Body* pumpkinBody = nullptr;
    const engine::MovieClipPtr& clip() const { return _clip; }

private:
    b2World& _world;
    engine::MovieClipPtr _clip;
    float _centerX;
};
