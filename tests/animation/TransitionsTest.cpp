/*
 * Checks the easing curves at fixed points. The table kCurves ties a name, an enum value and a
 * middle value together, and the first test walks it to show that lookup by name and by enum reach
 * the same function. The next test pins points the middle value can't show, and the last follows a
 * name no curve has through the log to the linear fallback.
 */
#include "engine/animation/Transitions.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Transition;
using engine::Transitions;

namespace {

struct CurveCase {
    const char* name;
    Transition transition;
    double mid; // value at 0.5
};

// Mid values worked out by hand from the curves' formulas.
const CurveCase kCurves[] = {
    {"linear", Transition::Linear, 0.5},
    {"easeIn", Transition::EaseIn, 0.125},
    {"easeOut", Transition::EaseOut, 0.875},
    {"easeInOut", Transition::EaseInOut, 0.5},
    {"easeInBack", Transition::EaseInBack, -0.0876975},
    {"easeOutBack", Transition::EaseOutBack, 1.0876975},
    {"easeOutBounce", Transition::EaseOutBounce, 0.765625},
    {"easeInOutBounce", Transition::EaseInOutBounce, 0.5},
    {"easeOutElastic", Transition::EaseOutElastic, 1.015625},
};

} // namespace

TEST(Transitions, EveryCurveStartsAtZeroEndsAtOneAndHasItsMidValue) {
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        Transitions::Fn byName = Transitions::get(c.name);
        // Ends the test here on a miss, since a null function would be called a few lines down.
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, Transitions::get(c.transition));
        EXPECT_EQ(Transitions::name(c.transition), c.name);
        EXPECT_NEAR(byName(0.0), 0.0, 1e-12);
        EXPECT_NEAR(byName(1.0), 1.0, 1e-12);
        EXPECT_NEAR(byName(0.5), c.mid, 1e-6);
    }
}

TEST(Transitions, QuarterPointsShowTheCurvesShape) {
    // Each half is a cubic of half height: 0.5 * 0.5^3 = 0.0625, and its mirror gives 1 - 0.0625 =
    // 0.9375.
    EXPECT_NEAR(Transitions::easeInOut(0.25), 0.0625, 1e-12);
    EXPECT_NEAR(Transitions::easeInOut(0.75), 0.9375, 1e-12);
    // The first bounce lands at 1/2.75 and the ball touches 1 again at each landing.
    EXPECT_NEAR(Transitions::easeOutBounce(1.0 / 2.75), 1.0, 1e-12);
    EXPECT_NEAR(Transitions::easeOutBounce(2.0 / 2.75), 1.0, 1e-12);
    // The first half is the out curve mirrored and halved: easeOutBounce(0.5) is 0.765625, so 0.5
    // * 0.234375 = 0.1171875.
    EXPECT_NEAR(Transitions::easeInOutBounce(0.25), 0.5 * (1.0 - Transitions::easeOutBounce(0.5)), 1e-12);
    // Elastic overshoots early and has settled near 1 well before the end.
    EXPECT_GT(Transitions::easeOutElastic(0.1), 1.0);
    EXPECT_NEAR(Transitions::easeOutElastic(0.9), 1.0, 0.002);
}

TEST(Transitions, UnknownNameLogsOnceAndEasesLinearly) {
    std::vector<std::string> lines;
    engine::setLogToStderr(false);
    const int sink = engine::addLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::Easing unknown("easeSideways");
    // The sink refers to the local lines, so it is removed before an assertion can leave the test.
    engine::removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("easeSideways"), std::string::npos);
    EXPECT_DOUBLE_EQ(unknown(0.3), 0.3);
    EXPECT_EQ(Transitions::get("easeSideways"), nullptr);
    EXPECT_FALSE(Transitions::byName("easeSideways").has_value());
}
