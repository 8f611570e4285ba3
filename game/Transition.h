#pragma once
// The fade out of black that covers a scene switch: a black quad over the whole scene that loses
// 0.03 of its alpha on every displayed frame and takes itself away once it is clear (the 34th frame).
// Counted in frames, not seconds, so a slow frame does not skip the fade.
#include "engine/display/Quad.h"

class Transition : public engine::Quad {
public:
    static constexpr float ALPHA_STEP = 0.03f;

    Transition();
    void dispose() override;

private:
    void onEnterFrame();
    engine::ListenerId _enterFrame = 0;
};

using TransitionPtr = std::shared_ptr<Transition>;
