#pragma once
// Freezes the scene on show behind an overlay: blurred, a little darker and greyer, drawn once and
// kept, and shielded from touches by an invisible quad until unBlur().
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

class BlurScene {
public:
    /// Blurs the scene the scene manager shows (nothing happens when there is none).
    static void blur();
    /// Blurs `a_scene` (an explicit target for screens and tests).
    static void blur(engine::DisplayObjectContainer& a_scene);
    /// Removes the shield and the filter; touches and animations reach the scene again.
    static void unBlur();
    static bool isBlurred() { return _shield != nullptr; }
    static const engine::QuadPtr& shield() { return _shield; }

private:
    static inline engine::QuadPtr _shield;
    static inline std::weak_ptr<engine::DisplayObject> _scene;
};
