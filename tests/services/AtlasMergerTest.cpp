/*
 * Tests the joining of the thumbnail sheet and the interface sheet into one atlas, and the
 * decision whether a start has to do it at all. A merge decodes on workers, calls back on a later
 * frame, and then stores the PNG, the XML and a stamp in LocalCookie under "atlasSize". A later
 * start with a matching stamp and both files in place skips the work and calls back during
 * construction. Until it is handed to an AssetManager, the joined atlas stays available in memory,
 * which also covers a start that cannot store it.
 */
#include <chrono>
#include <thread>

#include <pugixml.hpp>

#include "AtlasMerger.h"
#include "ServiceFixture.h"
#include "engine/assets/AssetManager.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/render/Texture.h"
#include "engine/runtime/FrameTasks.h"
#include "utils/SavePNG.h"

// The two sheets are 6×1024 and 5×40 pixels, so the merged atlas is 6 wide and 1024 + 40 = 1064
// high. Their shades, 10 and 200, tell which sheet a pixel came from.
class AtlasMergerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        LocalCookie::init("game");
        writeSheet("art/thumbs", 6, 1024, 10, R"(<SubTexture name="thumb0" x="0" y="0" width="6" height="512"/>)");
        writeSheet(
            "gui/gui", 5, 40, 200,
            R"(<SubTexture name="button_pause" x="1" y="10" width="4" height="8"/><SubTexture name="coin/coin0000" x="0" y="20" width="5" height="20" frameX="-1"/>)");
    }
    // Writes a sheet as a PNG and its XML under the same base name. The shade goes into the red
    // byte, with full alpha; the imagePath is the name after the folder, so "gui/gui" gives
    // "gui.png".
    void writeSheet(const std::string& base, int w, int h, uint8_t shade, const std::string& subs) {
        Bitmap b(w, h);
        for (size_t i = 0; i < b.rgba.size(); i += 4) {
            b.rgba[i] = shade;
            b.rgba[i + 3] = 255;
        }
        writePackageFile(base + ".png", SavePNG::encode(b));
        writePackageFile(base + ".xml", "<TextureAtlas imagePath=\"" + base.substr(base.find('/') + 1) + ".png\">" +
                                            subs + "</TextureAtlas>");
    }
    // Runs frames until the merger has called back and stored its atlas (it decodes and encodes on
    // workers).
    bool runMerger(bool& called, AtlasMerger& m) {
        // The limit turns a merger that never settles into a failed test instead of a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m.isSettled() && std::chrono::steady_clock::now() < until) {
            engine::runFrameTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return called && m.isSettled();
    }
};

TEST_F(AtlasMergerTest, FirstStartMergesSecondStartSkips) {
    bool called = false;
    // Starts as true, so the check below fails if the callback never sets it.
    bool storedWhenCalled = true;
    AtlasMerger first([&] {
        called = true;
        storedWhenCalled = LocalCookie::readInt64("atlasSize", 0) != 0;
    });
    EXPECT_FALSE(called); // the merge finishes on a later frame
    ASSERT_TRUE(runMerger(called, first));
    EXPECT_TRUE(first.merged());
    // The start goes on with the joined atlas from memory while it is encoded for the next start.
    EXPECT_FALSE(storedWhenCalled);
    ASSERT_TRUE(first.inMemoryAtlas().has_value());
    EXPECT_EQ(first.inMemoryAtlas()->image.height, 1064);
    EXPECT_EQ(LocalCookie::readInt64("atlasSize", 0), AtlasMerger::sourceStamp());

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(AtlasMerger::_atlas_xml().c_str()));
    const pugi::xml_node root = xml.document_element();
    EXPECT_STREQ(root.attribute("imagePath").value(), "atlas.png");
    EXPECT_EQ(root.find_child_by_attribute("SubTexture", "name", "thumb0").attribute("y").as_int(), 0);
    // Interface entries move down by the height of the thumbnails: 10 + 1024 = 1034, and 20 + 1024
    // = 1044 for the coin. The x values and frame offsets stay as they are.
    EXPECT_EQ(root.find_child_by_attribute("SubTexture", "name", "button_pause").attribute("y").as_int(), 1034);
    const pugi::xml_node coin = root.find_child_by_attribute("SubTexture", "name", "coin/coin0000");
    EXPECT_EQ(coin.attribute("y").as_int(), 1044);
    EXPECT_EQ(coin.attribute("frameX").as_int(), -1);

    const auto png = engine::decodeImage(engine::readFile(AtlasMerger::_atlas_png()).value());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 6);
    EXPECT_EQ(png->height, 1064);
    // Gives the red byte of a pixel, which is where writeSheet puts the shade.
    auto px = [&](int x, int y) { return png->rgba[(size_t(y) * png->width + x) * 4]; };
    // The last row of the thumbnails and, right below it, the first row of the interface sheet.
    EXPECT_EQ(px(5, 1023), 10);
    EXPECT_EQ(px(4, 1024), 200);
    EXPECT_EQ(png->rgba[(size_t(1024) * 6 + 5) * 4 + 3], 0); // right of the narrower interface sheet: clear

    called = false;
    AtlasMerger second([&] { called = true; });
    // Stamp and files are in place, so no frame has to run before the callback comes.
    EXPECT_TRUE(called); // during construction
    EXPECT_FALSE(second.merged());
}

TEST_F(AtlasMergerTest, StampDecidesWhenToMergeAgain) {
    bool called = false;
    AtlasMerger a([&] { called = true; });
    ASSERT_TRUE(runMerger(called, a));
    // Same total size, different content: trusted.
    writeSheet(
        "gui/gui", 5, 40, 201,
        R"(<SubTexture name="button_pause" x="1" y="10" width="4" height="8"/><SubTexture name="coin/coin0000" x="0" y="20" width="5" height="20" frameX="-1"/>)");
    // Secures the premise: if the new shade changed the size of the PNG, the next check would
    // prove nothing.
    EXPECT_EQ(LocalCookie::readInt64("atlasSize", 0), AtlasMerger::sourceStamp());
    called = false;
    EXPECT_FALSE(AtlasMerger([&] { called = true; }).merged());
    // A changed total size merges.
    writeSheet("gui/gui", 5, 40, 201, R"(<SubTexture name="button_pause" x="1" y="10" width="4" height="9"/>)");
    called = false;
    AtlasMerger b([&] { called = true; });
    // Already true before a frame has run: merged() tells that this start chose to merge, not that
    // the merge is finished.
    EXPECT_TRUE(b.merged());
    ASSERT_TRUE(runMerger(called, b));
    // Clearing the store, or losing a result file, merges again.
    for (int step = 0; step < 3; ++step) {
        // Each pass ends with a complete merge, so the next one starts from a stored atlas and
        // spoils just one thing.
        if (step == 0) LocalCookie::clear();
        if (step == 1) std::filesystem::remove(AtlasMerger::_atlas_png());
        // The file still exists but is empty, so its mere presence must not be enough to skip the
        // merge.
        if (step == 2) std::ofstream(AtlasMerger::_atlas_xml(), std::ios::trunc).flush();
        called = false;
        AtlasMerger again([&] { called = true; });
        EXPECT_TRUE(again.merged()) << step;
        ASSERT_TRUE(runMerger(called, again));
    }
}

TEST_F(AtlasMergerTest, UnwritableStorageKeepsTheAtlasInMemoryAndNoStamp) {
    const auto blocked = root / "blocked";
    std::ofstream(blocked) << "a file, not a folder";
    // A folder cannot be created below a plain file, so storing has to fail.
    engine::setStorageDir(blocked / "storage");
    bool called = false;
    AtlasMerger m([&] { called = true; });
    ASSERT_TRUE(runMerger(called, m));
    // Without a stamp the next start merges again instead of looking for files that were not
    // written.
    EXPECT_EQ(LocalCookie::readInt64("atlasSize", 0), 0);
    ASSERT_TRUE(m.inMemoryAtlas().has_value());
    EXPECT_EQ(m.inMemoryAtlas()->image.height, 1064);
    EXPECT_NE(m.inMemoryAtlas()->xml.find("button_pause"), std::string::npos);
    EXPECT_TRUE(logged("AtlasMerger: the merged atlas could not be stored; using it from memory this start"));
    // This start loads its shared assets from that atlas instead of the missing files.
    engine::AssetManager assets;
    ASSERT_TRUE(m.addInMemoryAtlasTo(assets));
    auto pause = assets.getTexture("button_pause");
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->width(), 4);
    EXPECT_TRUE(assets.getTexture("thumb0"));
    // Handing the atlas over empties the merger's copy.
    EXPECT_FALSE(m.inMemoryAtlas().has_value());
}

TEST_F(AtlasMergerTest, MissingSourcesStillCallBack) {
    std::filesystem::remove(package / "gui" / "gui.png");
    bool called = false;
    AtlasMerger m([&] { called = true; });
    // The callback has to come even when a source is missing, or a start that waits for it would
    // never go on.
    ASSERT_TRUE(runMerger(called, m));
    EXPECT_TRUE(logged("AtlasMerger: gui/gui.png is missing from the package"));
    EXPECT_EQ(LocalCookie::readInt64("atlasSize", 0), 0);
}

TEST_F(AtlasMergerTest, InterfaceOffsetsOutOfRangeStayOutOfTheMergedDescription) {
    // y near int's limit (the shared fuzzer find) would overflow once moved below the thumbnails.
    const std::string gui = std::string("<TextureAtlas imagePath=\"gui.png\">") +
                            "<SubTexture name=\"far\" x=\"0\" y=\"2147483647\" width=\"1\" height=\"1\"/>" +
                            "<SubTexture name=\"negative\" x=\"0\" y=\"-5\" width=\"1\" height=\"1\"/>" +
                            "<SubTexture name=\"button\" x=\"1\" y=\"10\" width=\"4\" height=\"8\"/></TextureAtlas>";
    logLines.clear();
    // With 1536 as the height, "button" moves to 10 + 1536 = 1546. The entry at -5 would land at
    // 1531, inside the thumbnails, so it is left out like the one that would overflow.
    const std::string merged = AtlasMerger::mergeDescriptions("<TextureAtlas imagePath=\"thumbs.png\"/>", gui, 1536);
    const auto atlas = engine::parseAtlasXml(merged, "atlas.xml");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->regions.size(), 1u);
    EXPECT_EQ(atlas->regions[0].name, "button");
    EXPECT_EQ(atlas->regions[0].region.y, 1546);
    // One line in all, although two entries were left out.
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(AtlasMergerTest, TheStartUsesThePremultipliedAtlasWhileTheFileKeepsStraightAlpha) {
    // Same size as the sheet it replaces, so the description from SetUp still fits; only the alpha
    // is now half.
    Bitmap half(5, 40);
    for (size_t i = 0; i < half.rgba.size(); i += 4) {
        half.rgba[i] = 200;
        half.rgba[i + 3] = 128;
    }
    writePackageFile("gui/gui.png", SavePNG::encode(half));
    bool called = false;
    AtlasMerger m([&] { called = true; });
    ASSERT_TRUE(runMerger(called, m));
    ASSERT_TRUE(m.inMemoryAtlas().has_value());
    const auto& memory = m.inMemoryAtlas()->image;
    // The first pixel of the interface sheet, at byte 1024 × 6 × 4 = 24576. The decoded file has
    // the same width, so the index serves for both.
    const size_t guiPixel = (size_t(1024) * memory.width) * 4;
    EXPECT_EQ(memory.rgba[guiPixel], 100); // 200 × 128 / 255
    EXPECT_EQ(memory.rgba[guiPixel + 3], 128);
    const auto png = engine::decodeImage(engine::readFile(AtlasMerger::_atlas_png()).value());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->rgba[guiPixel], 200);
    // Made into the store's atlas, the picture is not premultiplied a second time.
    engine::AssetManager assets;
    ASSERT_TRUE(m.addInMemoryAtlasTo(assets));
    // The top byte holds the red value. A second multiplication would have made it 100 × 128 /
    // 255, about 50.
    EXPECT_EQ(assets.getTexture("button_pause")->pixelAt(0, 0) >> 24, 100u);
}

TEST_F(AtlasMergerTest, AMergerClosedBeforeItsAtlasIsStoredStoresItAsItGoes) {
    bool called = false;
    {
        AtlasMerger m([&] { called = true; });
        // Frames only until the callback: the store's own turn on the frame thread never comes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for isDone(), not isSettled() as runMerger does, so the merger is destroyed
        // between its callback and the storing.
        while (!m.isDone() && std::chrono::steady_clock::now() < until) {
            engine::runFrameTasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(called);
    }
    // The merger is gone by now, so stamp and files must have been written by the end of its
    // destructor.
    EXPECT_EQ(LocalCookie::readInt64("atlasSize", 0), AtlasMerger::sourceStamp());
    const auto png = engine::decodeImage(engine::readFile(AtlasMerger::_atlas_png()).value_or(""));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->height, 1064);
    called = false;
    AtlasMerger next([&] { called = true; });
    // What was stored on the way out is complete enough for the next start to skip the merge.
    EXPECT_FALSE(next.merged());
}
