// The table's shape file: the shipped one is accepted whole, and a damaged one is refused with one
// line naming the file instead of reaching the physics (whose own checks abort the game) or
// throwing; the table then cannot be built and the pumpkin game's wait does not start.
#include <chrono>
#include <fstream>
#include <thread>

#include "PachinkoFixture.h"
#include "RoundsData.h"
#include "Scenes/Pachinko/ImportedPolygons.h"
#include "engine/display/Stage.h"
#include "engine/runtime/SystemClock.h"

namespace {

class ShapesFileTest : public PachinkoTest {
protected:
    void SetUp() override {
        PachinkoTest::SetUp();
        logLines.clear(); // only what the shapes file brings
    }
    int linesNamingTheFile() const { return logsContaining(ImportedPolygons::FILE); }
};

TEST_F(ShapesFileTest, ShippedShapesAreAllAccepted) {
    ASSERT_TRUE(ImportedPolygons::ensureLoaded());
    for (const char* name : {"table", "closed", "clips"}) {
        const auto* set = ImportedPolygons::set(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_FALSE(set->polygons.empty() && set->circles.empty()) << name;
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ShapesFileTest, DamagedShapesAreRefusedWithOneLineNamingTheFile) {
    auto polygon = [](const std::string& points) {
        return "<shapes><set name=\"table\"><polygon points=\"0,0 50,0 50,50 0,50\"/><polygon points=\"" + points +
               "\"/></set></shapes>";
    };
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"a coordinate that is no number", polygon("x,1 2,3 4,5")},
        {"a sliver far off the table", polygon("1,33333332 0,2 0,3")},
        {"not a number", polygon("nan,0 10,0 10,10")},
        {"infinite", polygon("0,0 1e39,0 10,10")},
        {"no comma", polygon("0,0 10 0 10,10")},
        {"trailing text", polygon("0,0 10,0px 10,10")},
        {"two corners", polygon("0,0 10,0")},
        {"nine corners", polygon("0,0 10,0 20,1 30,3 40,6 50,10 60,15 70,21 80,28")},
        {"corners welded together", polygon("0,0 0.05,0 10,10")},
        {"three in a line", polygon("0,0 100,0 200,0.0001 100,50")},
        {"flat", polygon("0,0 10,0 20,0")},
        {"not convex", polygon("0,0 10,0 5,2 10,10 0,10")},
        {"crosses itself", polygon("0,0 10,0 0,10 10,10")},
        {"too small", polygon("0,0 0.4,0 0.4,0.4")},
        {"a circle without radius", "<shapes><set name=\"table\"><circle x=\"1\" y=\"2\"/></set></shapes>"},
        {"no sets", "<shapes/>"},
        {"not XML", "<shapes><set"},
        {"fuzzer find 1", *engine::readFile(BRINDLEWICKS_SOURCE_DIR "/fuzz/regressions/shapes/shapes-stof.xml")},
        {"fuzzer find 2",
         *engine::readFile(BRINDLEWICKS_SOURCE_DIR "/fuzz/regressions/shapes/shapes-box2d-assert.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        ImportedPolygons::reset();
        EXPECT_FALSE(ImportedPolygons::load(c.xml));
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_EQ(linesNamingTheFile(), 1);
        EXPECT_EQ(ImportedPolygons::set("table"), nullptr);
    }
    // The square alone is fine, in either turning direction.
    EXPECT_TRUE(
        ImportedPolygons::load("<shapes><set name=\"table\"><polygon points=\"0,0 0,50 50,50 50,0\"/></set></shapes>"));
}

TEST_F(ShapesFileTest, ATableThatCannotBeBuiltStartsNoWait) {
    // The real table pictures, and a shape file with one bad polygon.
    const auto package = storage / "package";
    std::filesystem::create_directories(package / "pachinko");
    for (const char* file : {"pachinko.png", "pachinko.xml", "pachinko_roll.png"})
        std::filesystem::create_symlink(std::filesystem::path(BRINDLEWICKS_PACKAGE_DIR) / "pachinko" / file,
                                        package / "pachinko" / file);
    std::ofstream(package / ImportedPolygons::FILE)
        << "<shapes><set name=\"table\"><polygon points=\"0,0 10,0 20,0\"/></set></shapes>";
    engine::setPackageDir(package);
    Globals::gameConfig->roundsData->buyBobbinPumpkin(); // no wait: the game may be played now
    auto table = Pachinko::create();
    app->stage().addChild(table);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (table->loading() && std::chrono::steady_clock::now() < until) {
        app->runFrame(1e-6);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(table->loading());
    EXPECT_FALSE(table->ready());
    EXPECT_GE(linesNamingTheFile(), 1);
    engine::advanceVirtualNowMs(5000);
    table->removeFromParent();
    table->dispose();
    EXPECT_EQ(Globals::gameConfig->roundsData->lastBobbinPlayed(), 0);
    EXPECT_EQ(Globals::gameConfig->roundsData->secondsRemainingUntilBobbin(), 0);
}

} // namespace
