// The 3D container's maths: its local transform, the stage camera, and mapping stage points back
// onto the container's plane (what hit testing a turned panel relies on).
#include "engine/display/Sprite3DMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace engine;

namespace {

Homography panelToStage(const Transform3D& t, const Camera3D& cam, const Matrix& parent = {}) {
    Matrix3D full = math3d::perspective(cam) * Matrix3D::from2D(parent) * math3d::localMatrix(t);
    return Homography::fromPlane(full);
}

Transform3D panelAt(float x, float y, float width) {
    Transform3D t;
    t.x = x;
    t.y = y;
    t.pivotX = width / 2; // a panel turns about its vertical middle
    return t;
}

} // namespace

TEST(Sprite3DMath, FlatContainerIsItsOrdinary2DTransform) {
    Camera3D cam;
    Transform3D t = panelAt(300, 120, 400);
    t.scaleX = 0.5f;
    t.scaleY = 0.75f;
    Homography h = panelToStage(t, cam);
    ASSERT_TRUE(h.isAffine());
    auto p = h.map({100, 40});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 300 + (100 - 200) * 0.5f, 1e-4);
    EXPECT_NEAR(p->y, 120 + 40 * 0.75f, 1e-4);
}

TEST(Sprite3DMath, MirroredPanelTapMapsToTheUnmirroredLocalPoint) {
    // A panel 400 wide standing at x = 500 (its middle), turned by −π about its vertical axis: it
    // shows its picture reversed left to right, and a tap lands where the item is seen.
    Camera3D cam;
    cam.stageWidth = 1422;
    Transform3D t = panelAt(500, 100, 400);
    t.rotationY = -std::numbers::pi_v<float>;
    Homography h = panelToStage(t, cam);

    struct Case {
        Point stage, local;
    } cases[] = {
        {{500 + 150, 100 + 30}, {200 - 150, 30}}, // right of the middle on screen: left in the picture
        {{500 - 190, 100 + 250}, {200 + 190, 250}},
        {{500, 100}, {200, 0}},
    };
    for (const auto& c : cases) {
        auto local = stageToLocalPlane(h, c.stage);
        ASSERT_TRUE(local);
        EXPECT_NEAR(local->x, c.local.x, 1e-2);
        EXPECT_NEAR(local->y, c.local.y, 1e-2);
        // and the picture's point is drawn exactly there
        auto back = h.map(c.local);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, c.stage.x, 1e-2);
        EXPECT_NEAR(back->y, c.stage.y, 1e-2);
    }
}

TEST(Sprite3DMath, MirroredInsideAScaledParent) {
    // The level lays its panels out in a scaled layer; the mirror still holds in stage terms.
    Camera3D cam;
    Matrix parent;
    parent.scale(0.5f, 0.5f);
    parent.translate(40, 20);
    Transform3D t = panelAt(400, 0, 300);
    t.rotationY = -std::numbers::pi_v<float>;
    Homography h = panelToStage(t, cam, parent);
    // local (0, 0), the picture's top-left, is seen at the panel's right edge
    auto p = h.map({0, 0});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 40 + 0.5f * (400 + 150), 1e-2);
    EXPECT_NEAR(p->y, 20, 1e-2);
    auto local = stageToLocalPlane(h, {40 + 0.5f * 400 - 10, 20 + 50});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 150 + 20, 1e-2);
    EXPECT_NEAR(local->y, 100, 1e-2);
}

TEST(Sprite3DMath, PerspectiveShrinksTowardsTheProjectionCentre) {
    Camera3D cam;
    cam.stageWidth = 1000;
    cam.stageHeight = 800;
    float f = cam.focalLength();
    EXPECT_NEAR(f, 500 / std::tan(0.5f), 1e-3);
    Transform3D t;
    t.z = f; // twice as far as the stage plane: half size
    Homography h = panelToStage(t, cam);
    auto p = h.map({900, 700});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 500 + (900 - 500) / 2.0f, 1e-2);
    EXPECT_NEAR(p->y, 400 + (700 - 400) / 2.0f, 1e-2);
    auto back = stageToLocalPlane(h, *p);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 900, 0.05);
    EXPECT_NEAR(back->y, 700, 0.05);
}

TEST(Sprite3DMath, TurningPanelRoundTripsAndEdgeOnHitsNothing) {
    Camera3D cam;
    for (float angle : {-0.3f, -1.2f, -2.0f, -2.9f, 0.7f, 1.4f}) {
        Transform3D t = panelAt(500, 200, 400);
        t.rotationY = angle;
        t.rotationX = 0.2f;
        Homography h = panelToStage(t, cam);
        for (Point local : {Point(10, 20), Point(390, 300), Point(200, 150)}) {
            auto s = h.map(local);
            ASSERT_TRUE(s) << angle;
            auto back = stageToLocalPlane(h, *s);
            ASSERT_TRUE(back) << angle;
            EXPECT_NEAR(back->x, local.x, 0.05) << angle;
            EXPECT_NEAR(back->y, local.y, 0.05) << angle;
        }
    }
    // Seen edge-on the panel is a line and hides nothing behind it.
    Transform3D t = panelAt(500, 200, 400);
    t.rotationY = -std::numbers::pi_v<float> / 2;
    EXPECT_FALSE(stageToLocalPlane(panelToStage(t, cam), {500, 250}));
}

TEST(Sprite3DMath, APointBehindTheCameraIsNotHit) {
    Camera3D cam;
    Transform3D t;
    t.rotationX = 1.45f; // nearly flat along the view, reaching far towards and past the camera
    t.y = 400;
    Homography h = panelToStage(t, cam);
    // local points far "up" the plane (negative y) come towards the viewer and pass behind the camera
    EXPECT_FALSE(h.map({500, -5000}));
}
