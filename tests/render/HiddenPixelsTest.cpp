// A painter that culls hidden pixels: what it still sends for frames where opaque pictures cover
// others, and that what shows is drawn exactly as before.
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace {

/// Records the quads the backend receives, with the blend mode and stencil step they came with.
class RecordingPainter : public NullPainter {
public:
    RecordingPainter() { setCullsHiddenPixels(true); }
    struct Draw {
        BlendMode blend;
        bool stencil;
        std::vector<Vertex> vertices;
    };
    std::vector<Draw> draws;

protected:
    void backendBeginFrame(int, int, uint32_t) override {
        draws.clear();
        _stencil = false;
    }
    void backendSetStencil(StencilStep step, int) override { _stencil = step == StencilStep::Test; }
    int backendDraw(const BatchState& state, const Vertex* vertices, size_t quadCount) override {
        draws.push_back(
            {state.blendMode, _stencil, std::vector<Vertex>(vertices, vertices + quadCount * VERTICES_PER_QUAD)});
        return 0;
    }

private:
    bool _stencil = false;
};

/// Stage units are pixels here: an 800 × 800 stage on an 800 × 800 screen.
struct Scene {
    StagePtr stage = std::make_shared<Stage>(800, 800);
    RecordingPainter painter;
    TexturePtr opaque = Texture::fromColor(64, 64, 0xFF336699);
    TexturePtr seeThrough = Texture::fromColor(64, 64, 0x80336699);
    TexturePtr cover = Texture::fromColor(32, 32, 0xFFCC2200); // a batch of its own

    Scene() { stage->setDeviceSize(800, 800); }
    ImagePtr add(const TexturePtr& t, float x, float y, float w, float h, DisplayObjectContainer* into = nullptr) {
        auto img = std::make_shared<Image>(t);
        img->setX(x);
        img->setY(y);
        img->setWidth(w);
        img->setHeight(h);
        (into ? into : stage.get())->addChild(img);
        return img;
    }
    const FrameStats& frame() {
        stage->render(painter);
        return painter.frameStats();
    }
    double sentArea() const {
        double area = 0;
        for (const auto& d : painter.draws)
            for (size_t q = 0; q < d.vertices.size(); q += 4)
                area += std::fabs((d.vertices[q + 1].x - d.vertices[q].x) * (d.vertices[q + 2].y - d.vertices[q].y));
        return area;
    }
};

} // namespace

TEST(HiddenPixels, WhatOpaquePicturesCoverIsLeftOutAndTheRestIsCutToWhatShows) {
    struct Case {
        const char* what;
        float x, y, w, h; // the cover over a full-screen background
        size_t backgroundPieces;
        double slack; // a cover whose edge runs through pixel centres may leave them to the background
    } cases[] = {
        {"whole screen", 0, 0, 800, 800, 0, 1},
        {"left half", 0, 0, 400, 800, 1, 1},
        {"a window in the middle", 100, 200, 300, 400, 4, 1},
        {"off by half a pixel", 100.5f, 200, 300, 400, 4, 2 * 400},
    };
    for (const auto& c : cases) {
        Scene s;
        s.add(s.opaque, 0, 0, 800, 800);
        s.add(s.cover, c.x, c.y, c.w, c.h);
        const FrameStats& st = s.frame();
        // Each pixel once: the background's pieces and the cover tile the screen.
        EXPECT_GE(s.sentArea(), 800.0 * 800 - 1) << c.what;
        EXPECT_LE(s.sentArea(), 800.0 * 800 + c.slack) << c.what;
        EXPECT_NEAR(static_cast<double>(st.fragments), s.sentArea(), 1.0) << c.what;
        const size_t pieces = s.painter.draws.size() == 2 ? s.painter.draws[0].vertices.size() / 4 : 0;
        EXPECT_EQ(pieces, c.backgroundPieces) << c.what;
        // Everything sent is opaque: no blending needed.
        for (const auto& d : s.painter.draws) EXPECT_EQ(d.blend, BlendMode::None) << c.what;
    }
}

TEST(HiddenPixels, ACutPieceKeepsThePicturesTextureWhereItShows) {
    Scene s;
    auto background = s.add(s.opaque, 0, 0, 800, 800);
    background->setTexCoords(0, {0, 0});
    background->setTexCoords(1, {2, 0});
    background->setTexCoords(2, {0, 4});
    background->setTexCoords(3, {2, 4});
    s.add(s.cover, 0, 0, 800, 600); // leaves the bottom quarter
    s.frame();
    ASSERT_EQ(s.painter.draws.size(), 2u);
    const auto& piece = s.painter.draws[0].vertices;
    ASSERT_EQ(piece.size(), 4u);
    // Top-left of the piece: x 0, y 600, u 0, v 3 (three quarters down a 0…4 range).
    EXPECT_FLOAT_EQ(piece[0].y, 600);
    EXPECT_NEAR(piece[0].v, 3.0f, 1e-5f);
    // Its outer corners are the background's own, exactly.
    EXPECT_EQ(piece[3].x, 800.0f);
    EXPECT_EQ(piece[3].y, 800.0f);
    EXPECT_EQ(piece[3].u, 2.0f);
    EXPECT_EQ(piece[3].v, 4.0f);
}

TEST(HiddenPixels, OnlyAnOpaqueUnclippedCoverDrawnLaterHides) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> build;
    } cases[] = {
        {"see-through picture", [](Scene& s) { s.add(s.seeThrough, 0, 0, 800, 800); }},
        {"faded picture", [](Scene& s) { s.add(s.opaque, 0, 0, 800, 800)->setAlpha(0.99f); }},
        {"added light", [](Scene& s) { s.add(s.opaque, 0, 0, 800, 800)->setBlendMode(BlendMode::Add); }},
        {"turned picture", [](Scene& s) { s.add(s.opaque, 0, 0, 1200, 1200)->setRotation(0.3f); }},
        {"masked by a circle-like shape",
         [](Scene& s) {
             auto cover = s.add(s.opaque, 0, 0, 800, 800);
             auto mask = std::make_shared<Quad>(800, 800);
             mask->setRotation(0.01f); // not a plain rectangle: a stencil mask
             cover->setMask(mask);
         }},
    };
    for (const auto& c : cases) {
        Scene s;
        s.add(s.opaque, 0, 0, 800, 800)->setColor(0x00FF00);
        c.build(s);
        s.frame();
        ASSERT_FALSE(s.painter.draws.empty()) << c.what;
        // The background goes out whole, first.
        const auto& first = s.painter.draws.front();
        ASSERT_GE(first.vertices.size(), 4u) << c.what;
        EXPECT_EQ(first.vertices[0].g, 255) << c.what;
        EXPECT_FLOAT_EQ(
            std::fabs((first.vertices[1].x - first.vertices[0].x) * (first.vertices[2].y - first.vertices[0].y)),
            800.0f * 800.0f)
            << c.what;
    }

    // A cover drawn before hides nothing drawn after it.
    Scene s;
    s.add(s.opaque, 0, 0, 800, 800)->setColor(0x00FF00);
    s.add(s.seeThrough, 0, 0, 800, 800);
    s.frame();
    EXPECT_NEAR(s.sentArea(), 2 * 800.0 * 800, 1.0);
    EXPECT_EQ(s.painter.draws.back().blend, BlendMode::Normal);
}

TEST(HiddenPixels, AScissorClipsTheCoverToWhatItPaints) {
    Scene s;
    s.add(s.opaque, 0, 0, 800, 800)->setColor(0x00FF00);
    auto holder = std::make_shared<Sprite>();
    s.stage->addChild(holder);
    s.add(s.opaque, 0, 0, 800, 800, holder.get());
    holder->setMask(std::make_shared<Quad>(800, 200)); // only the top quarter of the cover paints
    const FrameStats& st = s.frame();
    EXPECT_EQ(st.scissorMasks, 1);
    EXPECT_NEAR(static_cast<double>(st.fragments), 800.0 * 800, 1.0);
    // The background keeps its lower three quarters.
    ASSERT_EQ(s.painter.draws.size(), 2u);
    ASSERT_EQ(s.painter.draws[0].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(s.painter.draws[0].vertices[0].y, 200);
}
