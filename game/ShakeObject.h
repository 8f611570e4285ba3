#pragma once
// Shakes one object for a while: every frame it jumps around where it stood by up to `a_radius` and
// turns by up to `a_rotate` either way; at the end it is put back exactly where it was. Fire and forget:
// the shake keeps itself alive until it ends (or the object is gone).
#include <memory>

#include "engine/display/DisplayObject.h"

class ShakeObject {
public:
    ShakeObject(const engine::DisplayObjectPtr& a_object, double a_time, double a_radius, double a_rotate = 0);

private:
    struct State;
    std::shared_ptr<State> _state;
};
