/*
 * Checks the DisplayHelper functions that create images from textures, move an object to another
 * parent and place an object by keyboard, and the looks of TextfieldWithFilters captions. Textures
 * are looked up in the shared DisplayHelper::assetManager, which one test replaces to show that
 * nothing else is searched. The keyboard test feeds keys through the app and reads the results
 * from the object, the log and the clipboard.
 */
#include <cmath>

#include "TextfieldWithFilters.h"
#include "WidgetFixture.h"
#include "engine/events/Event.h"
#include "engine/render/filters/GlowFilter.h"
#include "engine/runtime/Platform.h"
#include "engine/text/FontRegistry.h"

using engine::Sprite;

class DisplayHelperTest : public WidgetTest {};

TEST_F(DisplayHelperTest, CentredImageWithDefaultsSitsOnTopAtTheOriginAndIndexZeroGoesBehind) {
    auto box = std::make_shared<Sprite>();
    box->addChild(std::make_shared<engine::Quad>(10, 10));
    auto lock = DisplayHelper::createCenterAddImage("lock", *box);
    ASSERT_EQ(box->numChildren(), 2);
    // Index −1 counts from the end, so this is the topmost child.
    EXPECT_EQ(box->getChildAt(-1), lock);
    const auto tex = DisplayHelper::getTexture("lock");
    EXPECT_FLOAT_EQ(lock->pivotX(), tex->width() / 2);
    EXPECT_FLOAT_EQ(lock->pivotY(), tex->height() / 2);
    EXPECT_FLOAT_EQ(lock->scaleX(), 1);
    EXPECT_FLOAT_EQ(lock->rotation(), 0);
    // With the pivot in the middle of the texture, the bounds must be centred on the image's
    // position, here the origin.
    const auto b = lock->bounds();
    EXPECT_NEAR(b.x + b.width / 2, 0, 0.01);
    EXPECT_NEAR(b.y + b.height / 2, 0, 0.01);

    // The last argument is the child index; 0 puts the image behind the two children already
    // there.
    auto behind = DisplayHelper::createCenterAddImage("home", *box, 5, 6, 1, 1, 0, false, 0);
    EXPECT_EQ(box->getChildAt(0), behind);
    EXPECT_EQ(box->getChildAt(-1), lock);
}

TEST_F(DisplayHelperTest, PlainImageKeepsItsTopLeftPivotAndTakesEveryArgument) {
    Sprite box;
    auto img = DisplayHelper::createAddImage("home", box, 120, 45, 2, 0.5, 0.25);
    EXPECT_EQ(img->pivotX(), 0);
    EXPECT_EQ(img->pivotY(), 0);
    EXPECT_FLOAT_EQ(img->x(), 120);
    EXPECT_FLOAT_EQ(img->y(), 45);
    EXPECT_FLOAT_EQ(img->scaleX(), 2);
    EXPECT_FLOAT_EQ(img->scaleY(), 0.5);
    EXPECT_FLOAT_EQ(img->rotation(), 0.25);
    EXPECT_EQ(img->texture(), DisplayHelper::getTexture("home"));
}

TEST_F(DisplayHelperTest, AMissingTextureRaisesAnErrorNamingItAndAddsNothing) {
    Sprite box;
    try {
        DisplayHelper::createCenterAddImage("no_such_picture", box);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_picture"), std::string::npos);
    }
    // The error must come before the parent is touched, so a failed call leaves no empty image
    // behind.
    EXPECT_EQ(box.numChildren(), 0);
    // Only the current store is searched.
    DisplayHelper::assetManager = std::make_shared<engine::AssetManager>();
    EXPECT_EQ(DisplayHelper::getTexture("home"), nullptr);
    EXPECT_THROW(DisplayHelper::createAndCenterImage("home"), std::invalid_argument);
}

TEST_F(DisplayHelperTest, ChangeParentKeepsTheStagePosition) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    a->setPosition(100, 50);
    // The scale makes the two parents differ by more than an offset. The quad's origin is at (100
    // + 2 × 10, 50 + 2 × 20) = (120, 90) on the stage, which in b's coordinates is (150, −310);
    // copying x and y unchanged would move it.
    a->setScale(2);
    b->setPosition(-30, 400);
    // Gives b a child already, so that index 0 means going behind something.
    b->addChild(std::make_shared<engine::Quad>(4, 4));
    stage().addChild(a);
    stage().addChild(b);
    auto q = std::make_shared<engine::Quad>(10, 10);
    q->setPosition(10, 20);
    a->addChild(q);
    const auto before = q->localToGlobal({0, 0});
    DisplayHelper::changeParent(q, *b, 0);
    EXPECT_EQ(q->parent(), b.get());
    EXPECT_EQ(b->getChildIndex(q.get()), 0);
    EXPECT_EQ(a->numChildren(), 0);
    const auto after = q->localToGlobal({0, 0});
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    // An object without a parent is refused.
    EXPECT_THROW(DisplayHelper::changeParent(std::make_shared<engine::Quad>(), *b), std::invalid_argument);
}

TEST_F(DisplayHelperTest, PlacementToolMovesTurnsLogsAndCopiesThePosition) {
    auto q = std::make_shared<engine::Quad>(100, 50);
    stage().addChild(q);
    DisplayHelper::adjustPosition(q, "heart");
    DisplayHelper::adjustPosition(q, "heart"); // a second call must not add a second handler
    int banners = 0;
    for (const auto& l : logLines) banners += l.find("GET RID OF adjustPosition!!!!") != std::string::npos;
    // The warning is logged on both calls, even though the second adds no handler.
    EXPECT_EQ(banners, 2);
    EXPECT_NE(std::find_if(logLines.begin(), logLines.end(),
                           [](const std::string& l) { return l.find("heart") != std::string::npos; }),
              logLines.end());

    // One key press and the state expected after it. A negative width means that the width is not
    // checked, as it is for the rows where the quad is turned.
    struct Press {
        int key;
        bool shift;
        float x, y, rotation, width;
    };
    // The rows build on each other, so their order matters. Shift makes a step ten times larger:
    // key 39 takes x from 0 to 1, then with shift to 11, and key 69 turns by 0.1, then by 1 to
    // reach 1.1. The last key changes nothing but must still log.
    const Press presses[] = {
        {39, false, 1, 0, 0, 100},    {39, true, 11, 0, 0, 100},    {40, true, 11, 10, 0, 100},
        {37, false, 10, 10, 0, 100},  {38, false, 10, 9, 0, 100},   {67, true, 10, 9, 0, 110},
        {90, false, 10, 9, 0, 109},   {69, false, 10, 9, 0.1f, -1}, {69, true, 10, 9, 1.1f, -1},
        {82, false, 10, 9, 1.0f, -1}, {65, false, 10, 9, 1.0f, -1},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        // Remembers where this press starts in the log, so that its first new line can be checked.
        const size_t before = logLines.size();
        app->injectKey(p.key, p.shift);
        app->runFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(q->x(), p.x);
        EXPECT_FLOAT_EQ(q->y(), p.y);
        EXPECT_NEAR(q->rotation(), p.rotation, 1e-5);
        if (p.width > 0) { EXPECT_NEAR(q->width(), p.width, 1e-3); }
        ASSERT_GT(logLines.size(), before); // every key logs, listed or not
        EXPECT_EQ(logLines[before].rfind("new pos", 0), 0u);
        // The clipboard gets the position as whole numbers, replaced after each press.
        EXPECT_EQ(engine::clipboardText(), std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)));
    }
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.rfind("new size", 0) == 0; }));
}

TEST_F(DisplayHelperTest, CaptionLooks) {
    struct Case {
        int type;
        const char* font;
        const char* expectFont;
        uint32_t colour;
        bool glow;
    };
    // A default format to compare with: type 7 must leave font, size and colour as they are here,
    // ignoring the "Roboto" and 50 passed in.
    const engine::TextFormat plain;
    const Case cases[] = {
        {1, "OpenSans", "font1_0", 0xFFFFFF, false},
        {2, "Roboto", "font2_0", 0xFFFFFF, false}, // the bitmap looks ignore the font name
        {3, "Qokijo", "font3_0", 0xFFFFFF, false},
        {4, "OpenSans", "OpenSans", 0xFFFFFF, true},
        {7, "Roboto", plain.font.c_str(), plain.color, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TextfieldWithFilters field(300, 100, "1234", c.font, 50, c.type);
        EXPECT_EQ(field.format().font, c.expectFont);
        EXPECT_EQ(field.format().color, c.colour);
        EXPECT_FLOAT_EQ(field.format().size, c.type == 7 ? plain.size : 50.0f);
        auto glow = std::dynamic_pointer_cast<engine::GlowFilter>(field.filter());
        // Checks presence and absence alike: a glow on any type but 4 fails too.
        ASSERT_EQ(glow != nullptr, c.glow);
        if (glow) {
            EXPECT_EQ(glow->color(), 0u);
            EXPECT_FLOAT_EQ(glow->alpha(), 20);
            EXPECT_FLOAT_EQ(glow->blur(), 1);
            EXPECT_TRUE(glow->isCached());
        }
    }
    // The bitmap fonts came with the interface sheet, the vector faces with the font list.
    for (const char* name : {"font1_0", "font2_0", "font3_0", "OpenSans", "Roboto", "Qokijo"})
        EXPECT_TRUE(engine::text::FontRegistry::isRegistered(name)) << name;
}
