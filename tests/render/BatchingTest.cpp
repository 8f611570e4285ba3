// Batching through the null painter: what joins one draw call and what splits it.
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/Painter.h"
#include "engine/render/ShaderProgram.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Scene {
    StagePtr stage = std::make_shared<Stage>(800);
    NullPainter painter;
    TexturePtr atlas = Texture::fromColor(64, 64, 0xFFFFFFFF);
    TexturePtr other = Texture::fromColor(8, 8, 0xFF00FF00);
    TexturePtr cellA = Texture::fromTexture(atlas, Rectangle(0, 0, 32, 32));
    TexturePtr cellB = Texture::fromTexture(atlas, Rectangle(32, 0, 32, 32));

    ImagePtr add(const TexturePtr& t, DisplayObjectContainer* into = nullptr) {
        auto img = std::make_shared<Image>(t);
        (into ? into : stage.get())->addChild(img);
        return img;
    }
    const FrameStats& frame() {
        stage->render(painter);
        return painter.frameStats();
    }
};

} // namespace

TEST(Batching, SharedAtlasJoinsAndChangesOfStateSplit) {
    Scene s;
    for (int i = 0; i < 50; ++i) {
        auto img = s.add(i % 2 ? s.cellA : s.cellB);
        img->setRotation(0.1f * i);
        img->setAlpha(i % 3 ? 1.0f : 0.5f); // alpha and transform live in the vertices: no split
    }
    auto nested = std::make_shared<Sprite>();
    s.stage->addChild(nested);
    s.add(s.cellA, nested.get()); // nesting does not split either
    const FrameStats& st = s.frame();
    EXPECT_EQ(st.drawCalls, 1);
    EXPECT_EQ(st.vertices, 51 * 4);
    EXPECT_EQ(st.quads, 51);

    s.add(s.other);                                    // another texture
    s.add(s.cellA)->setBlendMode(BlendMode::Add);      // another blend mode
    s.stage->addChild(std::make_shared<Quad>(10, 10)); // no texture
    s.add(s.cellA);                                    // back to the atlas
    EXPECT_EQ(s.frame().drawCalls, 5);

    // A custom program splits; the same program again joins.
    ShaderProgram program("vs", "fs");
    struct Programmed : Image {
        using Image::Image;
        const ShaderProgram* program = nullptr;
        void render(Painter& p) override {
            p.state().program = program;
            Image::render(p);
        }
    };
    auto a = std::make_shared<Programmed>(s.cellA);
    auto b = std::make_shared<Programmed>(s.cellA);
    a->program = b->program = &program;
    s.stage->addChild(a);
    s.stage->addChild(b);
    EXPECT_EQ(s.frame().drawCalls, 6);
}

TEST(Batching, InvisibleObjectsCostNothingAndBigBatchesSplitAtTheIndexLimit) {
    Scene s;
    s.add(s.cellA)->setVisible(false);
    s.add(s.cellA)->setAlpha(0);
    s.add(s.cellA)->setScale(0);
    EXPECT_EQ(s.frame().drawCalls, 0);
    EXPECT_EQ(s.frame().vertices, 0);

    const int n = static_cast<int>(Painter::MAX_QUADS_PER_BATCH) + 10;
    for (int i = 0; i < n; ++i) s.add(s.cellA);
    const FrameStats& st = s.frame();
    EXPECT_EQ(st.drawCalls, 2);
    EXPECT_EQ(st.vertices, int64_t(n) * 4);
}

TEST(Batching, MasksClipWithScissorWhenAxisAlignedAndStencilOtherwise) {
    Scene s;
    auto panel = std::make_shared<Sprite>();
    s.stage->addChild(panel);
    s.add(s.cellA, panel.get());
    panel->setMask(std::make_shared<Quad>(100, 100));
    panel->setScale(2); // scaled, not turned: still a scissor rectangle
    s.add(s.cellA);     // after the masked panel
    FrameStats st = s.frame();
    EXPECT_EQ(st.scissorMasks, 1);
    EXPECT_EQ(st.stencilMasks, 0);
    EXPECT_EQ(st.drawCalls, 2); // clipping splits the batch

    panel->setRotation(0.3f);
    st = s.frame();
    EXPECT_EQ(st.scissorMasks, 0);
    EXPECT_EQ(st.stencilMasks, 1);
    // The mask shape goes into the stencil buffer and out again: two extra draws.
    EXPECT_EQ(st.drawCalls, 4);

    // A mask that is not a plain rectangle always uses the stencil buffer.
    auto shape = std::make_shared<Sprite>();
    shape->addChild(std::make_shared<Quad>(10, 10));
    panel->setRotation(0);
    panel->setMask(shape);
    EXPECT_EQ(s.frame().stencilMasks, 1);
}
