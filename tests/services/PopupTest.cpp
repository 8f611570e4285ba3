/*
 * Checks the short message box and the on-screen log against a running application. The fixture
 * asks for an app with audio, and the tests then drive time by hand through the root clock, so the
 * box's fade can be examined step by step. The popup tests look at the current message both
 * through the popup's static accessor and through the stage that holds it. The log test reads the
 * text field in the app's overlay.
 */
#include "ServiceFixture.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/runtime/Application.h"
#include "utils/LogToScreen.h"

class PopupTest : public ServiceTest {
protected:
    // The base constructor has already switched the application off, so these settings must come
    // after it.
    PopupTest() {
        game.makeApp = true;
        game.audio = true;
    }
    int messagesOnStage() {
        int n = 0;
        for (int i = 0; i < app->stage().numChildren(); ++i) n += app->stage().getChildAt(i) == Popup::currentMessage();
        return n;
    }
    // Takes the text field to be the box's second child, above whatever lies at index 0. Without a
    // message it returns an empty string.
    std::string shownText() {
        auto box = Popup::currentMessage();
        if (!box) return "";
        return std::dynamic_pointer_cast<engine::TextField>(box->getChildAt(1))->text();
    }
};

TEST_F(PopupTest, ANewMessageReplacesTheOldAtOnce) {
    Popup::showMessage("All sounds enabled");
    auto first = Popup::currentMessage();
    ASSERT_TRUE(first);
    EXPECT_EQ(shownText(), "All sounds enabled ");
    engine::rootClock().advanceFrame(0.05);
    Popup::showMessage("Music disabled (Except ads)");
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(app->stage().numChildren(), 1);
    EXPECT_EQ(shownText(), "Music disabled (Except ads) ");
    EXPECT_EQ(eventsOf("popup").size(), 2u);
    // Centred at the middle of the visible width, its text just above the bottom edge.
    auto box = Popup::currentMessage();
    EXPECT_FLOAT_EQ(box->x(), 640);
    const auto bounds = box->getBounds(&app->stage());
    EXPECT_NEAR(bounds.y + bounds.height, 800 - 30 + 10, 0.5); // the text ends 30 above, the box 10 below it
}

TEST_F(PopupTest, FadesOnTheRootClockAndRemovesItself) {
    Popup::showMessage("Can't store progress. Please free up some space on the device.");
    auto box = Popup::currentMessage();
    // The held pointer keeps the box readable after it leaves the stage. At 2.1 s it is partly
    // faded and slightly shrunk, at 2.2 s it is gone.
    for (int i = 0; i < 20; ++i) engine::rootClock().advanceFrame(0.1); // 2.0 s: still fully there
    EXPECT_FLOAT_EQ(box->alpha(), 1);
    engine::rootClock().advanceFrame(0.1);
    EXPECT_LT(box->alpha(), 1);
    EXPECT_LT(box->scaleX(), 1);
    EXPECT_GT(box->scaleX(), 0.9f);
    engine::rootClock().advanceFrame(0.1);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_FALSE(Popup::currentMessage());
}

TEST_F(PopupTest, ScreenLogAppendsLinesInTheOverlay) {
    LogToScreen::print("<application>");
    LogToScreen::print("  <id>x</id>");
    LogToScreen::print("</application>");
    auto field = LogToScreen::field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "<application>\n  <id>x</id>\n</application>\n");
    EXPECT_EQ(field->parent(), app->overlayPtr().get());
    EXPECT_EQ(field->fieldWidth(), float(app->screenWidth()));
    EXPECT_EQ(field->format().color, 0xFFFFFFu);
    LogToScreen::reset();
}
