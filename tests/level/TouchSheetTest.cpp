// The linked pan-and-zoom sheets driven through the runtime's fingers and wheel: drags, pinches,
// the frame limits, the link between the two copies, the lock rectangle and the mirrored copy.
#include <cmath>

#include "LevelFixture.h"

namespace {

// The lamp lies well inside the background, so the picture spans exactly 200 × 100 and the sheet's
// pivot is (100, 50). The expected positions below are worked out from that pivot.
const char* kScene = R"(<scene name="0">
  <item name="background_back" x="0" y="0" type="background"/>
  <item name="lamp" x="20" y="20" type="normal"/>
</scene>
)";

// Every test here starts with two unlocked, linked sheets: a belongs to the left panel, b to the
// right one.
class TouchSheetTest : public LevelTest {
protected:
    std::shared_ptr<Panel> left, right;
    std::shared_ptr<TouchSheet> a, b;

    void SetUp() override {
        LevelTest::SetUp();
        writeAtlas(0, {{"background_back", 200, 100, 0x808080}, {"lamp", 60, 40, 0xFF0000}});
        writeSceneFile(kScene);
        load(0);
        // Two 200 × 100 copies side by side at the stage's top left: 0…200 and 240…440.
        left = std::make_shared<Panel>(true);
        right = std::make_shared<Panel>(false);
        // A panel is placed by its middle, half its 200 width, so x = 100 covers 0 to 200 and x =
        // 340 covers 240 to 440.
        left->setX(100);
        right->setX(340);
        stage().addChild(left);
        stage().addChild(right);
        a = left->innerPanel();
        b = right->innerPanel();
        // Comes after the panels are placed, since this call hands the sheet its lock rectangle in
        // stage units. A panel moved or scaled later needs the call again.
        left->finalPositionSet(b);
        right->finalPositionSet(a);
        a->setLocked(false);
        b->setLocked(false);
    }

    // Leave out the frame to queue several finger events for the same one; with it, the event is
    // handled before the call returns.
    void finger(int id, engine::FingerPhase phase, double x, double y, bool frame = true) {
        app->injectFinger({id, phase, x, y});
        if (frame) app->runFrame(1.0 / 60);
    }
    void drag(double x1, double y1, double x2, double y2) {
        finger(0, engine::FingerPhase::Began, x1, y1);
        finger(0, engine::FingerPhase::Moved, x2, y2);
        finger(0, engine::FingerPhase::Ended, x2, y2);
    }
    /// Two fingers down at p1/p2, moved together (one event) to q1/q2, then lifted.
    void pinch(engine::Point p1, engine::Point p2, engine::Point q1, engine::Point q2) {
        finger(0, engine::FingerPhase::Began, p1.x, p1.y, false);
        finger(1, engine::FingerPhase::Began, p2.x, p2.y);
        finger(0, engine::FingerPhase::Moved, q1.x, q1.y, false);
        finger(1, engine::FingerPhase::Moved, q2.x, q2.y);
        finger(0, engine::FingerPhase::Ended, q1.x, q1.y, false);
        finger(1, engine::FingerPhase::Ended, q2.x, q2.y);
    }
    // Sheets are compared in their own panel's units, so equal numbers are right even when one
    // copy is mirrored. Checking b's vertical scale against a's horizontal one also proves that
    // zoom is the same both ways.
    void expectLinked() {
        EXPECT_FLOAT_EQ(b->pivotX(), a->pivotX());
        EXPECT_FLOAT_EQ(b->pivotY(), a->pivotY());
        EXPECT_FLOAT_EQ(b->scaleX(), a->scaleX());
        EXPECT_FLOAT_EQ(b->scaleY(), a->scaleX());
        EXPECT_FLOAT_EQ(b->x(), a->x());
        EXPECT_FLOAT_EQ(b->y(), a->y());
    }
};

// At half scale the panel is 100 × 50 on the stage, and its left edge is 340 - 50 = 290. The
// content size stays 200, as it is in picture units.
TEST_F(TouchSheetTest, InitPassesThePanelAreaOnTheStageAndThePictureFrame) {
    right->setScale(0.5f);
    right->setY(30);
    right->finalPositionSet(a);
    EXPECT_FLOAT_EQ(b->lockRect().x, 340 - 50);
    EXPECT_FLOAT_EQ(b->lockRect().y, 30);
    EXPECT_FLOAT_EQ(b->lockRect().width, 100);
    EXPECT_FLOAT_EQ(b->lockRect().height, 50);
    EXPECT_FLOAT_EQ(b->contentSize().width, 200);
    EXPECT_EQ(b->linkedPanel(), a);
}

TEST_F(TouchSheetTest, DragIsCopiedToTheOtherSheetAndStopsAtEachEdge) {
    // The range follows from the picture covering its frame: at scale 2 its left edge is x - 200,
    // which must not pass 0, and its right edge is x + 200, which must not fall below 200.
    a->setZoom(2);
    // Pivot (100, 50): at scale 2 the sheet may sit anywhere from x = 0 to 200 and y = 0 to 100.
    drag(100, 50, 120, 60);
    EXPECT_FLOAT_EQ(a->x(), 120);
    EXPECT_FLOAT_EQ(a->y(), 60);
    expectLinked();

    struct Case {
        double x1, y1, x2, y2;
        float x, y;
    };
    // Each drag asks for more than the range allows: the first would put x at 100 + 180 = 280 and
    // stops at 200. Both ends stay within the left panel, because moves outside it are ignored.
    for (const Case c : {Case{10, 50, 190, 50, 200, 50}, Case{190, 50, 10, 50, 0, 50}, Case{100, 5, 100, 95, 100, 100},
                         Case{100, 95, 100, 5, 100, 0}}) {
        // Going back to zoom 1 recentres the sheet, so each case starts from (100, 50) and not
        // from where the last one stopped.
        a->setZoom(1);
        a->setZoom(2);
        drag(c.x1, c.y1, c.x2, c.y2);
        EXPECT_FLOAT_EQ(a->x(), c.x) << c.x1 << "," << c.y1 << " → " << c.x2 << "," << c.y2;
        EXPECT_FLOAT_EQ(a->y(), c.y);
        expectLinked();
    }
    // The picture's edges sit on the frame's edges, never inside it.
    const auto bounds = b->getBounds(right.get());
    EXPECT_LE(bounds.x, 0.01f);
    EXPECT_GE(bounds.right(), 199.99f);
    EXPECT_LE(bounds.y, 0.01f);
    // The last case pushed the sheet up to y = 0, so here the bottom edge lies exactly on the
    // frame: 0 + 50 × 2 = 100.
    EXPECT_NEAR(bounds.bottom(), 100, 0.01f);
}

TEST_F(TouchSheetTest, DragStopsWhenTheFingerLeavesThePanel) {
    a->setZoom(2);
    finger(0, engine::FingerPhase::Began, 150, 50);
    finger(0, engine::FingerPhase::Moved, 180, 50);
    EXPECT_FLOAT_EQ(a->x(), 130);
    finger(0, engine::FingerPhase::Moved, 210, 50); // outside: ignored
    finger(0, engine::FingerPhase::Moved, 230, 50);
    EXPECT_FLOAT_EQ(a->x(), 130);
    finger(0, engine::FingerPhase::Ended, 230, 50);
    // A drag on the other copy works just the same.
    drag(300, 50, 290, 50);
    // Moving 10 to the left on the right copy takes the left sheet from 130 to 120, so the link
    // works in this direction too.
    EXPECT_FLOAT_EQ(a->x(), 120);
}

TEST_F(TouchSheetTest, PinchZoomsAboutTheFingersWithinOneAndTwo) {
    // Fingers 40 apart spreading to 60: the picture point between them stays between them.
    const auto under = a->globalToLocal({100, 50});
    pinch({80, 50}, {120, 50}, {70, 50}, {130, 50});
    EXPECT_FLOAT_EQ(a->zoom(), 1.5f);
    const auto after = a->localToGlobal(under);
    EXPECT_NEAR(after.x, 100, 0.01);
    EXPECT_NEAR(after.y, 50, 0.01);
    expectLinked();

    // The spread shrinks from 80 to 10, so 1.5 × 10 / 80 = 0.1875 is asked for and the lower limit
    // of 1 wins.
    pinch({60, 50}, {140, 50}, {95, 50}, {105, 50}); // would be 0.19
    EXPECT_FLOAT_EQ(a->zoom(), 1);
    EXPECT_FLOAT_EQ(a->x(), a->pivotX()) << "at scale 1 the picture fills the frame exactly";
    EXPECT_FLOAT_EQ(a->y(), a->pivotY());
    pinch({95, 50}, {105, 50}, {40, 50}, {160, 50}); // would be 12
    EXPECT_FLOAT_EQ(a->zoom(), 2);
    EXPECT_FLOAT_EQ(a->scaleY(), 2);
    expectLinked();
}

TEST_F(TouchSheetTest, WheelZoomsBothSheetsTwicePerEventEvenWhenLocked) {
    a->setLocked(true);
    b->setLocked(true);
    app->injectWheel(3); // one desktop notch
    app->runFrame(1.0 / 60);
    // Each sheet hears the wheel and passes its zoom on to the other, so one event multiplies by
    // 1.05 twice, giving 1.1025.
    EXPECT_NEAR(a->zoom(), 1.05 * 1.05, 1e-5);
    expectLinked();
    app->injectWheel(3);
    app->runFrame(1.0 / 60);
    app->injectWheel(-3);
    app->runFrame(1.0 / 60);
    // A notch back is a factor of 0.95, not 1 / 1.05, so up and down do not cancel: 1.05 × 0.95 is
    // 0.9975.
    EXPECT_NEAR(a->zoom(), std::pow(1.05, 4) * 0.95 * 0.95, 1e-5);
    for (int i = 0; i < 20; ++i) app->injectWheel(3);
    app->runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(a->zoom(), 2);
    app->injectWheel(-600); // a hard trackpad flick: never below 1 (nor negative)
    app->runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(a->zoom(), 1);
    expectLinked();

    // Locked sheets ignore fingers.
    a->setZoom(2);
    drag(100, 50, 120, 50);
    EXPECT_FLOAT_EQ(a->x(), a->pivotX());
}

TEST_F(TouchSheetTest, ZoomResetsAndScriptedMovesSkipTheLimits) {
    a->setZoom(2);
    // Moves the sheet off its middle, so that the return to zoom 1 has something to put right.
    drag(100, 50, 150, 70);
    a->setZoom(1);
    EXPECT_FLOAT_EQ(a->x(), a->pivotX());
    EXPECT_FLOAT_EQ(a->y(), a->pivotY());
    expectLinked();

    b->setZoom(2);
    // Started on b and checked on a: the timed reset has to reach the linked sheet while it runs,
    // not just at its end.
    b->resetZoom(1);
    advance(0.5);
    EXPECT_GT(a->zoom(), 1);
    advance(0.55);
    EXPECT_FLOAT_EQ(a->zoom(), 1);
    expectLinked();

    // At zoom 1 a drag could not move the sheet at all, yet these setters go 50 and 200 units past
    // the limits. The other sheet still follows, whatever the name suggests.
    a->setUnlinkedX(a->x() + 50);
    a->setUnlinkedY(a->y() - 200);
    EXPECT_FLOAT_EQ(b->x(), a->pivotX() + 50);
    EXPECT_FLOAT_EQ(b->y(), a->pivotY() - 200);
    a->setZoom(5);
    EXPECT_FLOAT_EQ(a->zoom(), 2) << "zoom stays within its range";
}

TEST_F(TouchSheetTest, MirroredCopyMovesWithTheFingerAndTheOtherTheOppositeWay) {
    right->mirror(0, true);
    a->setZoom(2);
    // Point (100, 50) is the sheet's pivot, so its place on the stage shows the sheet's movement
    // with no share from the zoom.
    const auto seenRight = b->localToGlobal({100, 50});
    const auto seenLeft = a->localToGlobal({100, 50});
    drag(340, 50, 360, 50);
    // The mirrored panel turns its x axis round, so following the finger 20 to the right means x
    // falls by 20 in its own units. The plain copy takes over the same x and therefore moves 20 to
    // the left.
    EXPECT_NEAR(b->localToGlobal({100, 50}).x, seenRight.x + 20, 0.01);
    EXPECT_NEAR(a->localToGlobal({100, 50}).x, seenLeft.x - 20, 0.01);
    expectLinked();
}

// The test still holds a, so it is dispose and not destruction that ends the listening. With one
// listener left, the factor is 1.05 once and not squared.
TEST_F(TouchSheetTest, DisposedSheetHearsNoMoreWheelEvents) {
    a->dispose();
    app->injectWheel(3);
    app->runFrame(1.0 / 60);
    EXPECT_NEAR(b->zoom(), 1.05, 1e-5);
}

} // namespace
