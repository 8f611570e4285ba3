#pragma once
// A single burst at a point of the table: it plays its frames once and leaves nothing behind.
#include <memory>
#include <vector>

#include "engine/display/MovieClip.h"

class SelfDestroyingBoom : public engine::MovieClip {
public:
    /// Null when the table's store has no "boom/boom" frames. The burst runs on the table's clock
    /// and, after its last frame, leaves the clock and its parent and is disposed.
    static std::shared_ptr<SelfDestroyingBoom> create(float x, float y);
    SelfDestroyingBoom(std::vector<engine::TexturePtr> a_frames, float x, float y);
    void advanceTime(double seconds) override;
    static void cleanTextures() { _frames.clear(); }

private:
    static inline std::vector<engine::TexturePtr> _frames;
    bool _gone = false;
};
