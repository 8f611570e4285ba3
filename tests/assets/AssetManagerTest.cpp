/*
 * Drives an asset store against a real temporary folder that serves as the package. The tests
 * write small files, queue them, and load them either frame by frame, where runFrameTasks carries
 * the load forward, or in one go with loadQueueNow. What went wrong is judged from the log lines
 * that the fixture collects. The package folder and the log settings outlive a test, so the
 * fixture sets them before it and puts them back after it.
 */
#include "engine/assets/AssetManager.h"
#include "PngFixture.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/FrameTasks.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Gives each test an empty package folder and a fresh list of log lines, so a test can count
// exactly how many lines its files caused.
class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        _root = fs::temp_directory_path() / ("bw-assets-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed earlier run may have left a folder of the same name, and stale files would be
        // loaded along with a queued folder.
        fs::remove_all(_root);
        fs::create_directories(_root);
        // Read before it is replaced; TearDown has nothing else to restore it from.
        _oldPackage = packageDir();
        setPackageDir(_root);
        setLogToStderr(false);
        _sink = addLogSink([this](const std::string& line) { _lines.push_back(line); });
    }
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override {
        removeLogSink(_sink);
        setLogToStderr(true);
        setPackageDir(_oldPackage);
        fs::remove_all(_root);
    }
    void write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((_root / rel).parent_path());
        // Binary mode keeps the picture bytes unchanged. The temporary stream closes at the end of
        // the statement, so the file is complete when write returns.
        std::ofstream(_root / rel, std::ios::binary) << bytes;
    }
    /// Runs frames until the load reports 1 (or a generous limit), collecting every report.
    std::vector<double> load(AssetManager& assets) {
        std::vector<double> reports;
        assets.loadQueue([&](double ratio) { reports.push_back(ratio); });
        // The empty check guards back() before the first report. With a sleep of 1 ms per frame, a
        // load that never finishes gives up after 2000 frames, at least two seconds, and the
        // caller's assertions then fail instead of the test hanging.
        for (int frame = 0; frame < 2000 && (reports.empty() || reports.back() < 1.0); ++frame) {
            runFrameTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return reports;
    }
    bool logged(const std::string& needle) const {
        for (const auto& line : _lines) {
            if (line.find(needle) != std::string::npos) { return true; }
        }
        return false;
    }

    fs::path _root;
    fs::path _oldPackage;
    int _sink = 0;
    std::vector<std::string> _lines;
};

// The entries cover separate cases: the coins stand in reverse order to show sorting by name, star
// is a 6 × 5 piece trimmed from an 8 × 8 frame, and broken lacks its width and must be skipped
// without losing the others.
const char* kAtlasXml = R"(<TextureAtlas imagePath="sheet.png">
  <SubTexture name="coin0001" x="8" y="0" width="8" height="8"/>
  <SubTexture name="coin0000" x="0" y="0" width="8" height="8"/>
  <SubTexture name="star" x="0" y="8" width="6" height="5" frameX="-1" frameY="-2" frameWidth="8" frameHeight="8"/>
  <SubTexture name="broken" x="0" y="8" height="5"/>
</TextureAtlas>)";

} // namespace

TEST_F(AssetManagerTest, LoadsFilesFoldersAndAtlasesByName) {
    write("gui/sheet.png", fixture::pngBytes(16, 16));
    write("gui/sheet.xml", kAtlasXml);
    write("config.xml", "<data><rounds>20</rounds></data>");
    write("art/music.ogg", "OggS-not-really");
    write("art/scenes/scene1/picture.png", fixture::pngBytes(4, 4));
    write("art/scenes/scene1/notes.txt", "hello");

    AssetManager assets;
    assets.enqueue("gui/sheet.png");
    assets.enqueue("gui/sheet.xml");
    assets.enqueue("config.xml");
    assets.enqueue("art/music.ogg");
    assets.enqueue("art/scenes/scene1"); // a folder: everything in it
    // Four single files and the two inside the folder, which is expanded as soon as it is queued.
    EXPECT_EQ(assets.numQueuedAssets(), 6);

    const auto reports = load(assets);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    // The value 1 marks the end of a load, so it may come only once, and the reports before it may
    // never go back.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 1.0), 1);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_FALSE(assets.isLoading());

    ASSERT_TRUE(assets.getTexture("picture"));
    EXPECT_EQ(assets.getTexture("picture")->width(), 4);
    const auto star = assets.getTexture("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->width(), 8); // the untrimmed frame
    EXPECT_EQ(star->contentWidth(), 6);
    EXPECT_FALSE(assets.getTexture("broken"));
    EXPECT_TRUE(logged("broken") && logged("gui/sheet.xml"));

    const auto coins = assets.getTextures("coin");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0], assets.getTexture("coin0000")); // name order, not document order
    EXPECT_EQ(assets.getTextureNames("coin"), (std::vector<std::string>{"coin0000", "coin0001"}));

    ASSERT_TRUE(assets.getXml("config"));
    EXPECT_STREQ(assets.getXml("config")->child("data").child_value("rounds"), "20");
    ASSERT_TRUE(assets.getByteArray("notes"));
    EXPECT_EQ(*assets.getByteArray("notes"), "hello");
    EXPECT_EQ(assets.getSoundNames(), std::vector<std::string>{"music"});
    ASSERT_TRUE(assets.getSound("music"));
    EXPECT_TRUE(assets.getSound("music")->isSilent()); // not really Ogg: silent, and said so
    EXPECT_TRUE(logged("art/music.ogg"));
    EXPECT_EQ(_lines.size(), 2u); // the bad SubTexture and the bad sound
}

TEST_F(AssetManagerTest, BadFilesLogOneLineEachAndTheRestStillLoads) {
    const std::string png = fixture::pngBytes(32, 32);
    write("good.png", png);
    // The first third keeps the start of a genuine picture, so this fails in another way than the
    // garbage file, which is no picture from its first byte.
    write("truncated.png", png.substr(0, png.size() / 3));
    write("garbage.png", "this is not a picture");
    write("malformed.xml", "<TextureAtlas imagePath=\"good.png\"><SubTexture");
    write(
        "orphan.xml",
        R"(<TextureAtlas imagePath="absent.png"><SubTexture name="x" x="0" y="0" width="1" height="1"/></TextureAtlas>)");

    AssetManager assets;
    for (const char* f : {"good.png", "truncated.png", "garbage.png", "missing.png", "malformed.xml", "orphan.xml"}) {
        assets.enqueue(f);
    }
    const auto reports = load(assets);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    EXPECT_TRUE(assets.getTexture("good"));
    EXPECT_FALSE(assets.getTexture("truncated"));
    // The atlas names a picture that isn't there, so its region x must not be registered either.
    EXPECT_FALSE(assets.getTexture("x"));
    EXPECT_FALSE(assets.getXml("malformed"));
    for (const char* named : {"truncated.png", "garbage.png", "missing.png", "malformed.xml", "orphan.xml"}) {
        // One line for each of the five bad files, together with a total of five below, leaves no
        // room for a line about good.png or for a second complaint.
        EXPECT_EQ(std::count_if(_lines.begin(), _lines.end(),
                                [&](const std::string& l) { return l.find(named) != std::string::npos; }),
                  1)
            << named;
    }
    EXPECT_EQ(_lines.size(), 5u);
}

TEST_F(AssetManagerTest, EmptyQueueReportsOneOnTheNextFrameAndCallbackMayLoadAgain) {
    write("a.png", fixture::pngBytes(2, 2));
    AssetManager assets;
    std::vector<double> first;
    bool secondDone = false;
    // The first load has nothing queued, so its only report is 1. The callback then queues a file
    // and starts a second load while the first is still reporting, which works only if the store
    // already counts the first as finished.
    assets.loadQueue([&](double ratio) {
        first.push_back(ratio);
        assets.enqueue("a.png");
        assets.loadQueue([&](double r) { secondDone = secondDone || r == 1.0; });
    });
    EXPECT_TRUE(first.empty()); // never called back from inside loadQueue
    for (int frame = 0; frame < 2000 && !secondDone; ++frame) {
        runFrameTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(first, std::vector<double>{1.0});
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(assets.getTexture("a"));
}

TEST_F(AssetManagerTest, PowerOfTwoPaddingAppliesToPicturesQueuedWhileOn) {
    write("paper.png", fixture::pngBytes(5, 3));
    write("atlas.png", fixture::pngBytes(5, 3));
    AssetManager assets;
    // The setting is taken up when a picture is queued, not when it loads: it is off again before
    // loadQueueNow, yet paper is still padded from 5 × 3 to 8 × 4.
    assets.setForcePowerOfTwo(true);
    assets.enqueue("paper.png");
    assets.setForcePowerOfTwo(false);
    assets.enqueue("atlas.png");
    assets.loadQueueNow();
    const auto paper = assets.getTexture("paper");
    const auto atlas = assets.getTexture("atlas");
    ASSERT_TRUE(paper && atlas);
    EXPECT_EQ(paper->width(), 5);      // still shows its own size…
    EXPECT_EQ(paper->pixelWidth(), 8); // …on a power-of-two sheet that can repeat
    EXPECT_EQ(paper->pixelHeight(), 4);
    EXPECT_TRUE(paper->repeat());
    EXPECT_EQ(atlas->pixelWidth(), 5);
    EXPECT_FALSE(atlas->repeat());
}

TEST_F(AssetManagerTest, DisposalDropsTheStoresReferenceButNotAUsersOne) {
    write("sheet.png", fixture::pngBytes(16, 16));
    write("sheet.xml", kAtlasXml);
    AssetManager assets;
    assets.enqueue("sheet.png");
    assets.enqueue("sheet.xml");
    assets.loadQueueNow();
    // This second reference stands for an image on screen that outlasts the store's own reference.
    std::shared_ptr<Texture> held = assets.getTexture("coin0000");
    ASSERT_TRUE(held);
    // Removing a name the store doesn't hold must do nothing.
    assets.removeTexture("picture-that-is-not-there");
    assets.purge();
    EXPECT_FALSE(assets.getTexture("coin0000"));
    EXPECT_FALSE(assets.getTexture("sheet"));
    EXPECT_EQ(held->pixelWidth(), 16); // the image that shows it keeps the whole sheet alive
    // Four bytes for each pixel of the full 16 × 16 sheet, not just of the 8 × 8 coin.
    EXPECT_EQ(held->root().pixels().size(), 16u * 16u * 4u);
}

TEST_F(AssetManagerTest, DestroyingAStoreMidLoadIsSafe) {
    for (int i = 0; i < 20; ++i) { write("many/p" + std::to_string(i) + ".png", fixture::pngBytes(64, 64)); }
    bool called = false;
    {
        // The inner scope destroys the store before a single frame has run, with twenty pictures
        // still to load. The flag lives outside it so that a late callback would be seen.
        AssetManager assets;
        assets.enqueue("many");
        assets.loadQueue([&](double) { called = true; });
    }
    // Gives work that was already under way time to finish and deliver; none of it may reach the
    // callback of the destroyed store.
    for (int frame = 0; frame < 50; ++frame) {
        runFrameTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(called);
}

TEST_F(AssetManagerTest, APrefetchedPictureIsTakenOnceInsteadOfDecodedAgain) {
    write("sheet.png", fixture::pngBytes(16, 16));
    const fs::path file = _root / "sheet.png";
    // The picture is kept under its path, so the store below queues the same full path to find it.
    prefetchPicture(file);
    waitForPrefetchedPictures();
    // From here only the prefetched decode knows the 16 × 16 picture.
    write("sheet.png", fixture::pngBytes(4, 2));
    AssetManager assets;
    assets.enqueue(file.string());
    load(assets);
    ASSERT_TRUE(assets.getTexture("sheet"));
    EXPECT_EQ(assets.getTexture("sheet")->width(), 16);
    EXPECT_EQ(assets.getTexture("sheet")->pixelAt(3, 5), 0x030507FFu);
    // Taken once: the next store decodes the file as it is now.
    AssetManager again;
    again.enqueue(file.string());
    load(again);
    ASSERT_TRUE(again.getTexture("sheet"));
    // A width of 4 comes from the file itself. Had the first store left the prefetched picture in
    // place, this would be 16 again.
    EXPECT_EQ(again.getTexture("sheet")->width(), 4);

    // A picture prefetched with straight alpha is for whoever asked for that, not for a store.
    prefetchPicture(file, false);
    waitForPrefetchedPictures();
    // The prefetched copy is 4 wide and the file now 8, so the width tells which of them the store
    // used.
    write("sheet.png", fixture::pngBytes(8, 8));
    AssetManager third;
    third.enqueue(file.string());
    load(third);
    EXPECT_EQ(third.getTexture("sheet")->width(), 8);
    EXPECT_FALSE(takePrefetchedPicture(file, false)); // the store dropped it on its way

    // A prefetch that finds no picture leaves the store to log what is wrong with the file.
    write("broken.png", "not a picture");
    prefetchPicture(_root / "broken.png");
    AssetManager fourth;
    fourth.enqueue((_root / "broken.png").string());
    load(fourth);
    EXPECT_FALSE(fourth.getTexture("broken"));
    EXPECT_TRUE(logged("AssetManager - cannot decode picture"));
    // Prefetched pictures are held outside any store, so they are cleared here rather than left
    // for a later test.
    dropPrefetchedPictures();
}
