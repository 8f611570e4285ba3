#pragma once
// A null painter that keeps the vertices and textures of every batch it is handed.
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

#include <vector>

namespace textfixture {

class RecordingPainter : public engine::NullPainter {
public:
    struct Batch {
        const engine::Texture* texture;
        engine::BlendMode blendMode;
        std::vector<engine::Vertex> vertices;
    };
    std::vector<Batch> batches;

    /// Draws `root` in a 1000 × 1000 frame; returns the frame's draw calls.
    int frame(engine::DisplayObject& root) {
        batches.clear();
        beginFrame(1000, 1000);
        renderTree(root, engine::Rectangle(0, 0, 1000, 1000), engine::PixelRect{0, 0, 1000, 1000});
        endFrame();
        return frameStats().drawCalls;
    }

protected:
    int backendDraw(const BatchState& state, const engine::Vertex* v, size_t quads) override {
        batches.push_back({state.texture, state.blendMode, std::vector<engine::Vertex>(v, v + quads * 4)});
        return 0;
    }
};

} // namespace textfixture
