// The 3D container in the display tree: where its children are drawn and hit while it turns, that
// it batches like a flat container, and that masks clip through the turn.
#include "engine/display/Sprite3D.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace engine;

namespace {

constexpr float PI_F = std::numbers::pi_v<float>;

class RecordingPainter : public NullPainter {
public:
    std::vector<Vertex> vertices;
    int frame(Stage& stage) {
        vertices.clear();
        beginFrame(1000, 800);
        stage.renderStage(*this);
        endFrame();
        return frameStats().drawCalls;
    }

protected:
    int backendDraw(const BatchState&, const Vertex* v, size_t quads) override {
        vertices.insert(vertices.end(), v, v + quads * 4);
        return 0;
    }
};

/// A panel like the level's: a 400 x 300 picture of 30 items from one atlas, turning about its
/// vertical middle, standing at x = 500 (its middle), y = 100 on a 1000 x 800 stage.
struct PanelScene {
    StagePtr stage = std::make_shared<Stage>(1000, 800);
    Sprite3DPtr panel = std::make_shared<Sprite3D>();
    SpritePtr sheet = std::make_shared<Sprite>();
    std::shared_ptr<Image> teapot;
    TexturePtr atlas = Texture::fromColor(256, 256, 0xFF808080);

    PanelScene() {
        stage->setDeviceSize(1000, 800);
        stage->addChild(panel);
        panel->setPivotX(200);
        panel->setPosition(500, 100);
        panel->addChild(sheet);
        auto background = std::make_shared<Image>(Texture::fromTexture(atlas, {0, 0, 100, 75}));
        background->setScale(4);
        background->setTouchable(false);
        sheet->addChild(background);
        for (int i = 0; i < 30; ++i) {
            auto item = std::make_shared<Image>(
                Texture::fromTexture(atlas, {100.0f + (i % 5) * 20, 100.0f + (i / 5) * 20, 20, 20}));
            item->setPosition(100 + (i % 6) * 45.0f, 120 + (i / 6) * 35.0f);
            sheet->addChild(item);
        }
        teapot = std::make_shared<Image>(Texture::fromTexture(atlas, {200, 0, 40, 40}));
        teapot->setName("teapot");
        teapot->setPosition(20, 30);
        sheet->addChild(teapot);
    }
};

} // namespace

TEST(Sprite3D, MirroredPanelIsHitWhereTheItemIsSeen) {
    PanelScene s;
    s.panel->setRotationY(-PI_F);
    EXPECT_TRUE(s.panel->is2D());
    // The teapot (local 20…60 × 30…70) is seen mirrored about the panel's middle: stage x 640…680.
    Point tap(670, 100 + 45);
    EXPECT_EQ(s.stage->hitTest(tap), s.teapot.get());
    Point onPanel = s.panel->globalToLocal(tap);
    EXPECT_NEAR(onPanel.x, 30, 1e-3); // 10 in from the teapot's right edge on screen = its left in the picture
    EXPECT_NEAR(onPanel.y, 45, 1e-3);
    // The unmirrored place of the teapot shows another part of the picture now.
    EXPECT_NE(s.stage->hitTest({500 - 200 + 40, 100 + 50}), s.teapot.get());

    // Spun by two and a half turns it lands in the same place.
    s.panel->setRotationY(-5 * PI_F);
    EXPECT_EQ(s.stage->hitTest(tap), s.teapot.get());
    EXPECT_NEAR(s.panel->getBounds(s.stage.get()).x, 300, 1e-3);
}

TEST(Sprite3D, TurningPanelIsHitThroughThePerspective) {
    PanelScene s;
    for (float angle : {-0.5f, -1.1f, -2.2f, 0.8f}) {
        s.panel->setRotationY(angle);
        s.panel->setRotationX(0.15f);
        ASSERT_FALSE(s.panel->is2D());
        auto seen = s.panel->localToStage3D({40, 50}); // the teapot's middle
        ASSERT_TRUE(seen);
        EXPECT_EQ(s.stage->hitTest(*seen), s.teapot.get()) << angle;
        auto back = s.panel->stageToLocal3D(*seen);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, 40, 0.05) << angle;
        EXPECT_NEAR(back->y, 50, 0.05) << angle;
        // The flat place of the teapot is not where it is seen any more.
        Point flat = s.sheet->localToGlobal({40, 50});
        if (Point::distance(flat, *seen) > 60) { EXPECT_NE(s.stage->hitTest(flat), s.teapot.get()) << angle; }
    }
    s.panel->setRotationX(0);
    s.panel->setRotationY(-PI_F / 2);
    EXPECT_EQ(s.stage->hitTest({500, 150}), s.stage.get()) << "edge-on, the panel takes no touch";
}

TEST(Sprite3D, TurningCostsNoExtraDrawCallsAndKeepsPerspectiveInTheVertices) {
    PanelScene s;
    RecordingPainter painter;
    int flat = painter.frame(*s.stage);
    for (auto& v : painter.vertices) EXPECT_EQ(v.w, 1.0f);
    s.panel->setRotationY(-PI_F);
    EXPECT_EQ(painter.frame(*s.stage), flat);
    s.panel->setRotationY(-0.9f);
    EXPECT_EQ(painter.frame(*s.stage), flat);

    // The teapot is the last quad: its corners are drawn where the container says it is seen, with
    // w carrying the depth so that the GPU interpolates its texture in perspective.
    ASSERT_GE(painter.vertices.size(), 4u);
    const Vertex* q = &painter.vertices[painter.vertices.size() - 4];
    Point corners[4] = {{20, 30}, {60, 30}, {20, 70}, {60, 70}};
    bool depthVaries = false;
    for (int i = 0; i < 4; ++i) {
        auto seen = s.panel->localToStage3D(corners[i]);
        ASSERT_TRUE(seen);
        EXPECT_NEAR(q[i].x / q[i].w, seen->x, 0.01);
        EXPECT_NEAR(q[i].y / q[i].w, seen->y, 0.01);
        if (std::fabs(q[i].w - 1) > 0.01f) depthVaries = true;
    }
    EXPECT_TRUE(depthVaries);
}

TEST(Sprite3D, MaskClipsThroughTheTurn) {
    PanelScene s;
    // The sheet is clipped to the panel's picture; an item hangs over its right edge.
    auto mask = std::make_shared<Quad>(400, 300);
    s.sheet->setMask(mask);
    auto overhang = std::make_shared<Quad>(60, 40);
    overhang->setPosition(370, 200);
    s.sheet->addChild(overhang);
    RecordingPainter painter;

    int flat = painter.frame(*s.stage);
    EXPECT_EQ(painter.frameStats().scissorMasks, 1);
    s.panel->setRotationY(-PI_F);
    EXPECT_EQ(painter.frame(*s.stage), flat) << "mirrored still clips with the scissor";
    EXPECT_EQ(painter.frameStats().scissorMasks, 1);

    s.panel->setRotationY(-0.6f);
    painter.frame(*s.stage);
    EXPECT_EQ(painter.frameStats().stencilMasks, 1) << "a turned rectangle needs the stencil";
    auto inside = s.panel->localToStage3D({390, 220});
    auto outside = s.panel->localToStage3D({420, 220});
    ASSERT_TRUE(inside && outside);
    EXPECT_EQ(s.stage->hitTest(*inside), overhang.get());
    EXPECT_NE(s.stage->hitTest(*outside), overhang.get()) << "clipped away, so not touchable";
}

TEST(Sprite3D, BoundsFollowTheProjectedPicture) {
    PanelScene s;
    s.panel->setRotationY(-1.0f);
    Rectangle b = s.panel->getBounds(s.stage.get());
    Point corners[4] = {{0, 0}, {400, 0}, {0, 300}, {400, 300}};
    for (Point c : corners) {
        auto seen = s.panel->localToStage3D(c);
        ASSERT_TRUE(seen);
        EXPECT_GE(seen->x, b.x - 0.01f);
        EXPECT_LE(seen->x, b.right() + 0.01f);
        EXPECT_GE(seen->y, b.y - 0.01f);
        EXPECT_LE(seen->y, b.bottom() + 0.01f);
    }
    // Narrower than flat, since it is turned away by about a radian.
    EXPECT_LT(b.width, 400 * 0.8f);
}
