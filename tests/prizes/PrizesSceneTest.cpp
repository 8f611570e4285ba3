// The prize screen: the gifts, lights and headings it builds; picking, opening, the card and its
// grant; claiming on to the next pick, to a fresh set of gifts and back out; the back action; and
// a prize store that is missing or incomplete.
#include "PrizesFixture.h"

#include <fstream>
#include <set>

#include "Overlays/Window.h"
#include "engine/display/Image.h"

namespace {

struct Progress {
    int coins, cauldrons, rounds;
    bool bobbinPlayable;
    static Progress of(RoundsData& a_data) {
        return {a_data.coins(), a_data.cauldrons(), int(a_data.unlockedRounds().size()),
                a_data.secondsRemainingUntilBobbin() == 0};
    }
};

} // namespace

TEST_F(PrizesTest, BuildsNineGiftsUnderTwoRoamingLightsToADrumRoll) {
    auto scene = openPrizes(3);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->allGifts().size(), 9u);
    ASSERT_EQ(scene->gifts().size(), 9u);
    const auto& holder = *scene->allGifts()[0]->parent();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            const auto& gift = scene->allGifts()[3 * c + r];
            const engine::Rectangle b = gift->getBounds(&holder);
            EXPECT_NEAR(b.x, 200 * c, 1e-3) << gift->name();
            EXPECT_NEAR(b.y, 220 * r, 1e-3) << gift->name();
            EXPECT_EQ(gift->currentFrame(), 0);
            // The opening's frames only, not the sheet they sit on.
            for (int f = 0; f < gift->numFrames(); ++f) {
                EXPECT_EQ(gift->frameTexture(f)->width(), gift->frameTexture(0)->width()) << f;
            }
            EXPECT_FALSE(gift->isPlaying());
        }
    }
    // Three picks owed: this one and two more.
    ASSERT_TRUE(scene->countText());
    EXPECT_TRUE(scene->countText()->visible());
    EXPECT_EQ(scene->countText()->text(), "AND 2 MORE PRIZES LEFT");
    EXPECT_EQ(scene->countText()->name(), "countText");

    // The gift grid sits centred in the main window, which stands in the middle of the screen.
    ASSERT_TRUE(scene->mainWindow());
    EXPECT_EQ(scene->mainWindow()->name(), "mainwindow");
    EXPECT_FLOAT_EQ(scene->mainWindow()->x(), 640);
    EXPECT_FLOAT_EQ(scene->mainWindow()->y(), 400);
    const engine::Rectangle firstGift = scene->allGifts()[0]->getBounds(scene->mainWindow().get());
    const engine::Rectangle lastGift = scene->allGifts()[8]->getBounds(scene->mainWindow().get());
    EXPECT_NEAR(firstGift.x + lastGift.x + lastGift.width, 0, 1);

    // The drum roll loops after every other sound has been stopped.
    bool looping = false;
    for (const auto& e : events)
        looping |= e.value("ev", "") == "sound" && e.value("id", "") == "snd_drumroll1" && e.value("loops", -1) == 0;
    EXPECT_TRUE(looping);

    // Both lights roam from gift to gift over the gifts, never aiming twice in a row at the same one.
    for (const auto& light : {scene->light1(), scene->light2()}) {
        ASSERT_TRUE(light);
        EXPECT_EQ(light->parent(), &holder);
        EXPECT_GT(holder.getChildIndex(light.get()), holder.getChildIndex(scene->allGifts()[8].get()));
        EXPECT_FLOAT_EQ(light->alpha(), 0.1f);
        EXPECT_EQ(light->blendMode(), engine::BlendMode::Add);
        EXPECT_FALSE(light->touchable());
    }
    std::set<int> visited;
    int last = scene->light1()->lastIndex(), changes = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        const int now = scene->light1()->lastIndex();
        if (now != last) ++changes;
        visited.insert(now);
        last = now;
    }
    EXPECT_GE(changes, 7); // a glide lasts 1.5 to 2.5 s
    EXPECT_GE(visited.size(), 4u);
}

TEST_F(PrizesTest, CountTextIsHiddenForTheLastPick) {
    auto scene = openPrizes(1);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->countText()->visible());
}

TEST_F(PrizesTest, EveryPickIsGrantedWhenItsCardIsOutAndTheLastClaimGoesBack) {
    makeEveryPrizePossible();
    main().setScene("game"); // the scene before the pumpkin game
    auto scene = openPrizes(9);
    ASSERT_TRUE(scene);
    std::set<std::string> kinds;
    for (int pick = 0; pick < 9; ++pick) {
        if (pick == 8) {
            // After the eighth claim only one gift was left: a fresh scene with nine new gifts.
            auto fresh = waitForPrizes();
            ASSERT_TRUE(fresh);
            EXPECT_NE(fresh, scene);
            scene = fresh;
            EXPECT_EQ(scene->gifts().size(), 9u);
            EXPECT_FALSE(scene->countText()->visible());
        }
        const size_t unopened = scene->gifts().size();
        ASSERT_EQ(unopened, pick == 8 ? 9u : size_t(9 - pick));
        EXPECT_EQ(Prizes::prizesLeft, 9 - pick);
        const auto gift = scene->gifts()[pick % scene->gifts().size()];
        const Progress before = Progress::of(progress());

        tap(*gift);
        EXPECT_TRUE(scene->prizeChosen());
        EXPECT_EQ(scene->gifts().size(), unopened - 1);
        // Another gift is not taken while this one opens.
        if (!scene->gifts().empty()) tap(*scene->gifts()[0]);
        EXPECT_EQ(scene->gifts().size(), unopened - 1);
        advance(2.1);
        EXPECT_TRUE(gift->isPlaying());
        EXPECT_TRUE(scene->prizeKind().empty());
        advance(3.0);
        EXPECT_TRUE(gift->isComplete());
        EXPECT_EQ(gift->currentFrame(), gift->numFrames() - 1);
        // Both lights stay on the opened gift.
        const engine::Point aim = LimeLight::aimPoint(*gift);
        EXPECT_NEAR(scene->light1()->x(), aim.x, 1e-3);
        EXPECT_NEAR(scene->light2()->y(), aim.y, 1e-3);

        // Granted already, before the claim.
        const std::string kind = scene->prizeKind();
        kinds.insert(kind);
        const Progress after = Progress::of(progress());
        EXPECT_EQ(after.coins - before.coins, kind == "coins" ? scene->prizeCoins() : 0) << kind;
        if (kind == "coins") {
            EXPECT_TRUE(scene->prizeCoins() == 50 || scene->prizeCoins() == 100 || scene->prizeCoins() == 500);
        }
        EXPECT_EQ(after.cauldrons - before.cauldrons, kind == "cauldron" ? 1 : 0) << kind;
        EXPECT_EQ(after.rounds - before.rounds, kind == "round" ? 1 : 0) << kind;
        if (kind == "bobbin") { EXPECT_TRUE(after.bobbinPlayable); }
        if (before.bobbinPlayable) { EXPECT_NE(kind, "bobbin"); }
        // The card has grown to full size in the middle of the screen and the gifts are folded away.
        ASSERT_TRUE(scene->prizeHolder());
        EXPECT_EQ(scene->prizeHolder()->parent(), scene.get());
        EXPECT_NEAR(scene->prizeHolder()->x(), 640, 1e-3);
        EXPECT_NEAR(scene->prizeHolder()->getChildByName("innerprizewindow")->scaleX(), 1, 1e-3);
        EXPECT_NEAR(scene->mainWindow()->scaleX(), 0, 1e-3);

        claim(*scene);
        EXPECT_EQ(Prizes::prizesLeft, 8 - pick);
        if (pick == 7) continue; // rebuilt
        if (pick == 8) break;
        EXPECT_FALSE(scene->prizeChosen());
        advance(0.5);
        EXPECT_NEAR(scene->mainWindow()->scaleX(), 1, 1e-3);
        EXPECT_EQ(scene->countText()->visible(), Prizes::prizesLeft > 1);
        if (Prizes::prizesLeft > 1) {
            EXPECT_EQ(scene->countText()->text(),
                      "AND " + std::to_string(Prizes::prizesLeft - 1) + " MORE PRIZES LEFT");
        }
    }
    EXPECT_EQ(Prizes::prizesLeft, 0);
    EXPECT_EQ(main().scene, "game");
    EXPECT_GE(kinds.size(), 3u) << ::testing::PrintToString(kinds);
    EXPECT_EQ(engine::uncaughtErrorCount(), 0);
}

TEST_F(PrizesTest, ASecondPressOfClaimTakesNoSecondPick) {
    auto scene = openPrizes(3);
    ASSERT_TRUE(scene);
    pick(*scene, *scene->gifts()[4]);
    auto card = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
        scene->prizeHolder()->getChildByName("innerprizewindow"));
    auto button = card->getChildByName("button0");
    tap(*button);
    tap(*button); // during the first press's animation
    advance(0.5);
    EXPECT_EQ(Prizes::prizesLeft, 2);
}

TEST_F(PrizesTest, AClaimWhileTheCardStillGrowsLeavesTheGiftsShowing) {
    auto scene = openPrizes(3);
    ASSERT_TRUE(scene);
    tap(*scene->gifts()[1]);
    advance(4.1); // the card is out and on its way to the middle of the screen
    ASSERT_TRUE(scene->prizeHolder());
    auto card = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
        scene->prizeHolder()->getChildByName("innerprizewindow"));
    tap(*card->getChildByName("button0"));
    advance(1.5);
    EXPECT_EQ(Prizes::prizesLeft, 2);
    EXPECT_FALSE(scene->prizeChosen());
    EXPECT_NEAR(scene->mainWindow()->scaleX(), 1, 1e-3); // the fold that was still to come stays away
}

TEST_F(PrizesTest, BackForfeitsThePicksButKeepsAPrizeAlreadyOut) {
    auto scene = openPrizes(4);
    ASSERT_TRUE(scene);
    const int coinsBefore = progress().coins(), cauldronsBefore = progress().cauldrons();
    const std::string kind = pick(*scene, *scene->gifts()[0]);
    ASSERT_FALSE(kind.empty());
    const int coinsWon = scene->prizeCoins();

    ASSERT_TRUE(scene->homeButton());
    tap(*scene->homeButton());
    advance(0.3);
    EXPECT_EQ(main().scene, "menu");
    EXPECT_EQ(Prizes::prizesLeft, 0);
    EXPECT_EQ(progress().coins(), coinsBefore + coinsWon);
    EXPECT_EQ(progress().cauldrons(), cauldronsBefore + (kind == "cauldron" ? 1 : 0));

    // A later prize scene owes nothing: it goes back without a gift to pick.
    main().setScene("game");
    EXPECT_EQ(openPrizes(0), nullptr);
    EXPECT_EQ(main().scene, "game");
    EXPECT_EQ(progress().coins(), coinsBefore + coinsWon);
}

TEST_F(PrizesTest, AMissingPrizeStoreLogsOneLineAndGoesBack) {
    struct Case {
        const char* what;
        std::function<void()> breakPackage;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no picture", [this] { std::filesystem::remove(package / "prizes/gifts.png"); }, "prize atlas is missing"},
        {"no atlas", [this] { std::filesystem::remove(package / "prizes/gifts.xml"); }, "prize atlas is missing"},
        {"no gift frames",
         [this] {
             std::filesystem::remove(package / "prizes/gifts.xml");
             std::ofstream(package / "prizes/gifts.xml")
                 << "<TextureAtlas imagePath=\"gifts.png\"><SubTexture name=\"flicker0000\" x=\"0\" y=\"0\" "
                    "width=\"100\" height=\"100\"/></TextureAtlas>";
         },
         "no \"gift\" frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(package / "prizes");
        linkPackage();
        c.breakPackage();
        main().setScene("game");
        logLines.clear();
        EXPECT_EQ(openPrizes(2), nullptr);
        frames(2);
        EXPECT_EQ(main().scene, "game");
        // (The ad service's line about a screen it has nothing for comes with every prize scene.)
        std::erase_if(logLines, [](const std::string& line) { return line.find("AdWrapper") != std::string::npos; });
        ASSERT_EQ(logLines.size(), 1u) << logLines.back();
        EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
        EXPECT_EQ(Prizes::prizesLeft, 2); // nothing was picked, nothing forfeited
        EXPECT_EQ(engine::uncaughtErrorCount(), 0);
    }
}

// The faded menu picture at the back shows the same on both sides of the gift window: its right
// half in place, and that half mirrored on the left, meeting at the screen's middle.
TEST_F(PrizesTest, MenuPictureBehindTheWindowIsMirroredAboutTheMiddle) {
    auto scene = openPrizes(2);
    ASSERT_TRUE(scene);
    ASSERT_GE(scene->numChildren(), 2);
    auto mirror = std::dynamic_pointer_cast<engine::Image>(scene->getChildAt(0));
    auto picture = std::dynamic_pointer_cast<engine::Image>(scene->getChildAt(1));
    ASSERT_TRUE(mirror && picture);
    EXPECT_EQ(mirror->texture(), picture->texture());
    const float middle = Globals::gameWidth / 2.0f;
    const engine::Rectangle l = mirror->getBounds(scene.get()), r = picture->getBounds(scene.get());
    EXPECT_NEAR(l.right(), middle, 1e-3);
    EXPECT_NEAR(r.left(), middle, 1e-3);
    EXPECT_NEAR(l.width, r.width, 1e-3);
    EXPECT_LE(l.left(), 0);
    EXPECT_GE(r.right(), float(Globals::gameWidth));
    EXPECT_NEAR(l.height, 800, 1e-3);
    EXPECT_NEAR(r.height, 800, 1e-3);
    for (int corner : {0, 1, 2, 3}) {
        // The left quad's corner shows what the right quad's horizontally opposite corner shows.
        const int opposite = corner ^ 1;
        EXPECT_FLOAT_EQ(mirror->texCoords(corner).x, picture->texCoords(opposite).x) << corner;
        EXPECT_FLOAT_EQ(mirror->texCoords(corner).y, picture->texCoords(opposite).y) << corner;
    }
    EXPECT_FLOAT_EQ(picture->texCoords(1).x, 1);
    EXPECT_FLOAT_EQ(mirror->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(picture->alpha(), 0.5f);
    EXPECT_FALSE(mirror->touchable());
}
