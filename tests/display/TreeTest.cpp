#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/filters/ColorMatrixFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

void expectRect(const Rectangle& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TexturePtr solid(int w, int h, uint32_t argb = 0xFFFFFFFF) { return Texture::fromColor(w, h, argb); }

} // namespace

TEST(Transform, PivotScaleRotationAndNesting) {
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto q = std::make_shared<Quad>(10, 20);
    q->setPivot(5, 10); // centre
    q->setPosition(10, 10);
    q->setRotation(PI / 2);
    outer->addChild(q);

    // The quad's centre sits at (10, 10) in outer, i.e. (120, 70) on the root.
    Point c = q->localToGlobal(Point(5, 10));
    EXPECT_NEAR(c.x, 120, 1e-3f);
    EXPECT_NEAR(c.y, 70, 1e-3f);
    // Turned 90° clockwise: the quad's top-left corner goes to the right of the centre, top.
    Point tl = q->localToGlobal(Point(0, 0));
    EXPECT_NEAR(tl.x, 120 + 20, 1e-3f);
    EXPECT_NEAR(tl.y, 70 - 10, 1e-3f);
    // Round trip.
    Point back = q->globalToLocal(Point(133, 77));
    Point again = q->localToGlobal(back);
    EXPECT_NEAR(again.x, 133, 1e-3f);
    EXPECT_NEAR(again.y, 77, 1e-3f);

    // Bounds of the turned quad: 20 wide, 10 high in outer space, centred on (10, 10).
    expectRect(q->getBounds(outer.get()), 0, 5, 20, 10);
    expectRect(q->getBounds(nullptr), 100, 60, 40, 20);
    expectRect(outer->getBounds(q.get()), 0, 0, 10, 20);
    // Bounds between siblings go through the common parent.
    auto sibling = std::make_shared<Quad>(1, 1);
    sibling->setPosition(10, 10);
    outer->addChild(sibling);
    expectRect(q->getBounds(sibling.get()), -10, -5, 20, 10);
    // width/height are in the parent's space, and setting them scales.
    EXPECT_NEAR(q->width(), 20, 1e-3f);
    q->setRotation(0);
    q->setWidth(30);
    EXPECT_NEAR(q->scaleX(), 3, 1e-4f);
    EXPECT_NEAR(q->width(), 30, 1e-3f);
}

TEST(Transform, RotationIsNormalisedAndMatrixRoundTrips) {
    Quad q(4, 4);
    q.setRotation(3 * PI);
    EXPECT_NEAR(std::fabs(q.rotation()), PI, 1e-4f);
    Matrix m;
    m.scale(2, 3);
    m.rotate(0.5f);
    m.translate(7, -4);
    q.setTransformationMatrix(m);
    EXPECT_NEAR(q.rotation(), 0.5f, 1e-4f);
    EXPECT_NEAR(q.scaleX(), 2, 1e-4f);
    EXPECT_NEAR(q.scaleY(), 3, 1e-4f);
    q.setAlpha(0.5f); // rebuilding from the parts must give the same matrix
    q.setX(7.0001f);
    q.setX(7);
    const Matrix& r = q.transformationMatrix();
    EXPECT_NEAR(r.a, m.a, 1e-4f);
    EXPECT_NEAR(r.b, m.b, 1e-4f);
    EXPECT_NEAR(r.c, m.c, 1e-4f);
    EXPECT_NEAR(r.d, m.d, 1e-4f);
    EXPECT_NEAR(r.ty, m.ty, 1e-4f);
}

TEST(HitTest, RespectsVisibilityTouchabilityOrderAndMasks) {
    auto stage = std::make_shared<Stage>(1000);
    auto panel = std::make_shared<Sprite>();
    panel->setPosition(100, 100);
    stage->addChild(panel);
    auto bottom = std::make_shared<Quad>(200, 200);
    auto top = std::make_shared<Quad>(100, 100);
    panel->addChild(bottom);
    panel->addChild(top);

    EXPECT_EQ(stage->hitTest({150, 150}), top.get());
    EXPECT_EQ(stage->hitTest({250, 250}), bottom.get());
    EXPECT_EQ(stage->hitTest({50, 50}), stage.get()); // the stage's own background
    EXPECT_EQ(stage->hitTest({-5, 50}), nullptr);

    top->setTouchable(false);
    EXPECT_EQ(stage->hitTest({150, 150}), bottom.get());
    top->setTouchable(true);
    top->setVisible(false);
    EXPECT_EQ(stage->hitTest({150, 150}), bottom.get());
    panel->setTouchable(false);
    EXPECT_EQ(stage->hitTest({250, 250}), stage.get());
    panel->setTouchable(true);
    // A fully transparent object is not drawn but still takes touches (a touch shield).
    auto shield = std::make_shared<Quad>(1000, 800, 0x000000);
    shield->setAlpha(0);
    stage->addChild(shield);
    EXPECT_EQ(stage->hitTest({250, 250}), shield.get());
    EXPECT_FALSE(shield->hasVisibleArea());
    shield->removeFromParent(true);

    // A mask in the panel's coordinates (not in the tree), under a scaled and turned parent.
    auto m = std::make_shared<Quad>(50, 50);
    m->setPosition(100, 100);
    bottom->setMask(m);
    panel->setScale(2);
    panel->setRotation(PI / 6);
    panel->setPivot(10, 20);
    for (auto [local, hit] : {std::pair{Point(125, 125), true},
                              {Point(175, 25), false},
                              {Point(149, 149), true},
                              {Point(149, 151), false}}) {
        Point global = panel->localToGlobal(local);
        EXPECT_EQ(stage->hitTest(global) == bottom.get(), hit) << local.x << "," << local.y;
    }
    // The mask itself takes no touches.
    EXPECT_TRUE(m->isMask());
}

TEST(HitTest, NestedMasksIntersectAndTreeMasksUseTheirOwnPlace) {
    auto stage = std::make_shared<Stage>(1000);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(400, 400);
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(q);
    outer->setMask(std::make_shared<Quad>(200, 400));  // x < 200
    auto innerMask = std::make_shared<Quad>(400, 200); // y < 200, placed in the tree
    stage->addChild(innerMask);
    inner->setMask(innerMask);
    inner->setPivot(50, 50); // masks in the tree ignore the masked object's transform
    inner->setPosition(50, 50);

    struct Case {
        Point p;
        bool hit;
    } cases[] = {
        {{100, 100}, true}, {{300, 100}, false}, {{100, 300}, false}, {{300, 300}, false}, {{199, 199}, true},
    };
    for (auto& c : cases) EXPECT_EQ(stage->hitTest(c.p) == q.get(), c.hit) << c.p.x << "," << c.p.y;
    // The tree mask is not itself hittable and is skipped when drawing.
    EXPECT_FALSE(innerMask->hasVisibleArea());
}

TEST(Container, ChildOperations) {
    auto c = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(), b = std::make_shared<Quad>(), d = std::make_shared<Quad>();
    a->setName("a");
    b->setName("b");
    d->setName("d");
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 0);
    ASSERT_EQ(c->numChildren(), 3);
    EXPECT_EQ(c->getChildAt(0), d);
    EXPECT_EQ(c->getChildAt(-1), b);
    EXPECT_EQ(c->getChildByName("a"), a);
    EXPECT_EQ(c->getChildByName("x"), nullptr);
    EXPECT_EQ(c->getChildIndex(b.get()), 2);
    c->setChildIndex(b.get(), 0);
    EXPECT_EQ(c->getChildAt(0), b);
    c->swapChildren(b.get(), a.get());
    EXPECT_EQ(c->getChildIndex(a.get()), 0);
    EXPECT_TRUE(c->contains(a.get()));
    EXPECT_TRUE(c->contains(c.get()));
    EXPECT_THROW(c->getChildAt(3), std::out_of_range);
    EXPECT_THROW(c->addChildAt(std::make_shared<Quad>(), 9), std::out_of_range);
    EXPECT_THROW(a->parent()->addChild(c), std::invalid_argument);

    // Moving to another parent takes the child out of the first.
    auto other = std::make_shared<Sprite>();
    other->addChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_FALSE(c->contains(a.get()));
    EXPECT_EQ(c->numChildren(), 2);

    // Removal with and without dispose; a removed child stays usable.
    int removed = 0;
    d->addEventListener(Event::REMOVED, [&](Event&) { ++removed; });
    auto kept = c->removeChild(d);
    EXPECT_EQ(kept, d);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(d->isDisposed());
    c->removeChildAt(0, true);
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(c->numChildren(), 0);
    c->addChild(b); // a disposed object can be added again
    EXPECT_EQ(c->numChildren(), 1);

    // A range removal keeps what lies outside it, in order.
    c->removeChildren();
    std::vector<QuadPtr> five;
    for (int i = 0; i < 5; ++i) five.push_back(std::static_pointer_cast<Quad>(c->addChild(std::make_shared<Quad>())));
    c->removeChildren(1, 3, true);
    ASSERT_EQ(c->numChildren(), 2);
    EXPECT_EQ(c->getChildAt(0), five[0]);
    EXPECT_EQ(c->getChildAt(1), five[4]);
    EXPECT_TRUE(five[2]->isDisposed());
    EXPECT_FALSE(five[4]->isDisposed());
}

TEST(Container, StageEventsAndEnterFrameReachEverythingOnStage) {
    auto stage = std::make_shared<Stage>(1000);
    auto scene = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>();
    scene->addChild(leaf);
    int added = 0, removed = 0;
    leaf->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++added; });
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removed; });
    double seen = 0;
    leaf->addEventListener(Event::ENTER_FRAME,
                           [&](Event& e) { seen += static_cast<EnterFrameEvent&>(e).passedTime(); });
    stage->advanceTime(0.5);
    EXPECT_EQ(seen, 0); // not on the stage yet
    stage->addChild(scene);
    EXPECT_EQ(added, 1);
    stage->advanceTime(0.5);
    EXPECT_EQ(seen, 0.5);

    // A listener that disposes the whole scene during the broadcast: nothing dangles.
    scene->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        scene->removeFromParent(true);
        scene.reset();
    });
    stage->advanceTime(0.25);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(stage->numChildren(), 0);
    stage->advanceTime(0.25);
}

TEST(Stage, LetterboxesTheDesignAreaInDevicePixels) {
    Stage s(Stage::designWidthFor(1600, 1000)); // 1280 × 800
    EXPECT_FLOAT_EQ(s.stageWidth(), 1280);
    s.setDeviceSize(1600, 1000);
    EXPECT_EQ(s.viewport(), (PixelRect{0, 0, 1600, 1000}));
    s.setDeviceSize(1600, 1200); // taller window: bars above and below
    EXPECT_EQ(s.viewport(), (PixelRect{0, 100, 1600, 1000}));
    Point p = s.deviceToStage({800, 600});
    EXPECT_NEAR(p.x, 640, 1e-3f);
    EXPECT_NEAR(p.y, 400, 1e-3f);
    Point d = s.stageToDevice({0, 0});
    EXPECT_NEAR(d.y, 100, 1e-3f);
}

TEST(Stage, RedrawIsNeededOnlyAfterAChange) {
    auto stage = std::make_shared<Stage>(100);
    auto q = std::make_shared<Quad>(10, 10);
    stage->addChild(q);
    auto grey = std::make_shared<ColorMatrixFilter>();
    NullPainter painter;
    stage->render(painter);
    EXPECT_FALSE(stage->needsRedraw());
    stage->advanceTime(0.1);
    q->setX(0); // no change
    EXPECT_FALSE(stage->needsRedraw());
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"move", [&] { q->setX(5); }},
        {"alpha", [&] { q->setAlpha(0.5f); }},
        {"colour", [&] { q->setColor(0xFF0000); }},
        {"visibility", [&] { q->setVisible(false); }},
        {"removal", [&] { q->removeFromParent(); }},
        {"addition", [&] { stage->addChild(q); }},
        {"filter", [&] { q->setFilter(grey); }},
        // A colour matrix may be drawn straight into the frame, with no filter pass to force one.
        {"recolouring", [&] { grey->adjustSaturation(-1); }},
    };
    for (auto& c : changes) {
        c.apply();
        EXPECT_TRUE(stage->needsRedraw()) << c.what;
        stage->render(painter);
        EXPECT_FALSE(stage->needsRedraw()) << c.what;
    }
}

TEST(Image, AbsentTextureRaisesAndTrimmedFramesKeepTheirSize) {
    EXPECT_THROW(Image(nullptr), std::invalid_argument);
    auto atlas = solid(64, 64);
    // A 20 × 10 picture trimmed from a 30 × 20 frame with 4 px cut on the left and 6 on top.
    auto sub = Texture::fromTexture(atlas, Rectangle(32, 0, 20, 10), Rectangle(-4, -6, 30, 20));
    Image img(sub);
    EXPECT_FLOAT_EQ(img.width(), 30);
    EXPECT_FLOAT_EQ(img.height(), 20);
    const VertexData* v = img.vertices();
    EXPECT_FLOAT_EQ(v[0].x, 4);
    EXPECT_FLOAT_EQ(v[0].y, 6);
    EXPECT_FLOAT_EQ(v[3].x, 24);
    EXPECT_FLOAT_EQ(v[3].y, 16);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[3].u, 52.0f / 64);
    EXPECT_FLOAT_EQ(v[3].v, 10.0f / 64);
    EXPECT_THROW(img.setTexture(nullptr), std::invalid_argument);
}

TEST(MovieClip, FramesTimingLoopAndComplete) {
    std::vector<TexturePtr> frames{solid(2, 2), solid(2, 2), solid(2, 2)};
    auto mc = std::make_shared<MovieClip>(frames, 10); // 0.1 s a frame
    int completes = 0;
    mc->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    mc->advanceTime(0.05);
    EXPECT_EQ(mc->currentFrame(), 0);
    mc->advanceTime(0.1);
    EXPECT_EQ(mc->currentFrame(), 1);
    EXPECT_EQ(mc->texture(), frames[1]);
    mc->advanceTime(0.2); // 0.35: past the end, loops to frame 0
    EXPECT_EQ(mc->currentFrame(), 0);
    EXPECT_EQ(completes, 1);

    mc->setLoop(false);
    mc->advanceTime(1.0);
    EXPECT_EQ(mc->currentFrame(), 2);
    EXPECT_TRUE(mc->isComplete());
    EXPECT_EQ(completes, 2);
    mc->advanceTime(1.0); // no more completes once done
    EXPECT_EQ(completes, 2);

    mc->stop();
    EXPECT_EQ(mc->currentFrame(), 0);
    mc->advanceTime(0.15);
    EXPECT_EQ(mc->currentFrame(), 0); // stopped
    mc->play();
    mc->advanceTime(0.15);
    EXPECT_EQ(mc->currentFrame(), 1);

    // Disposing from inside the complete listener is safe.
    auto clip = std::make_shared<MovieClip>(frames, 10);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(clip);
    MovieClip* raw = clip.get();
    clip->addEventListener(Event::COMPLETE, [raw](Event&) { raw->removeFromParent(true); });
    clip.reset();
    raw->advanceTime(1.0);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_THROW(MovieClip({}, 10), std::invalid_argument);
}
