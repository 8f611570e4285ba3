#pragma once
// Bubbles boiling in a cauldron that has caught a ball, out of step with the other cauldrons.
#include <memory>
#include <vector>

#include "engine/display/MovieClip.h"

class CauldronBubbles : public engine::MovieClip {
public:
    /// Null when the table's store has no "bubbles/bubbles" frames. Bubbles on the table's clock.
    static std::shared_ptr<CauldronBubbles> create();
    explicit CauldronBubbles(std::vector<engine::TexturePtr> a_frames);
    static void cleanTextures() { _frames.clear(); }

private:
    static inline std::vector<engine::TexturePtr> _frames;
};
