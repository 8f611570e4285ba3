/*
 * Feeds small inline XML texts to parseAtlasXml and checks the regions that come back and the
 * lines that reach the log. The second argument is only a label here: the XML is passed as text,
 * and the label must turn up in each logged complaint. A bad entry costs just that entry, while a
 * bad document gives a false result.
 */
#include "engine/assets/AtlasDescription.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Redirects log lines into a vector for the length of a scope. The sink holds this object's
// address, so it has to be removed before the vector dies, and a copied or moved capture would
// still log into the old one.
struct LogCapture {
    LogCapture() {
        setLogToStderr(false);
        id = addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        removeLogSink(id);
        setLogToStderr(true);
    }
    int id;
    std::vector<std::string> lines;
};
} // namespace

TEST(AtlasDescription, ReadsPlainTrimmedAndRotatedRegions) {
    const auto atlas = parseAtlasXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="gui.png">
  <SubTexture name="home" x="0" y="10" width="64" height="32"/>
  <SubTexture name="star0000" x="64" y="0" width="20" height="18" frameX="-6" frameY="-7" frameWidth="32" frameHeight="32"/>
  <SubTexture name="bat" x="100" y="0" width="40" height="30" rotated="true"/>
</TextureAtlas>)",
                                     "gui/gui.xml");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->imagePath, "gui.png");
    ASSERT_EQ(atlas->regions.size(), 3u);
    EXPECT_EQ(atlas->regions[0].name, "home");
    EXPECT_EQ(atlas->regions[0].region, (AtlasRect{0, 10, 64, 32}));
    EXPECT_FALSE(atlas->regions[0].frame);
    // A trimmed region keeps its untrimmed 32 by 32 size, with negative offsets because the 20 by
    // 18 cut-out starts 6 right of and 7 below the frame's corner.
    EXPECT_EQ(atlas->regions[1].frame, (AtlasRect{-6, -7, 32, 32}));
    EXPECT_FALSE(atlas->regions[1].rotated);
    EXPECT_TRUE(atlas->regions[2].rotated);
}

TEST(AtlasDescription, BadEntriesLogOneLineEachAndTheRestLoad) {
    LogCapture log;
    const auto atlas = parseAtlasXml(R"(<TextureAtlas imagePath="a.png">
  <SubTexture name="ok1" x="0" y="0" width="4" height="4"/>
  <SubTexture name="nowidth" x="0" y="0" height="4"/>
  <SubTexture name="garbage" x="1O" y="0" width="4" height="4"/>
  <SubTexture x="0" y="0" width="4" height="4"/>
  <SubTexture name="halfframe" x="0" y="0" width="4" height="4" frameX="-1"/>
  <SubTexture name="ok2" x="4" y="0" width="4" height="4" frameWidth="6" frameHeight="6"/>
</TextureAtlas>)",
                                     "art/a.xml");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->regions.size(), 2u);
    EXPECT_EQ(atlas->regions[0].name, "ok1");
    EXPECT_EQ(atlas->regions[1].name, "ok2");
    EXPECT_EQ(atlas->regions[1].frame, (AtlasRect{0, 0, 6, 6})); // missing frameX/Y mean 0
    // An entry without a name is reported by its place, counted from 1 with skipped entries
    // included: ok1, nowidth, garbage, then "#4". The garbage entry's x is a digit one followed by
    // a letter O, so a number with trailing characters must be refused.
    const std::vector<std::string> names{"nowidth", "garbage", "#4", "halfframe"};
    ASSERT_EQ(log.lines.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(log.lines[i].find(names[i]), std::string::npos) << log.lines[i];
        EXPECT_NE(log.lines[i].find("art/a.xml"), std::string::npos) << log.lines[i];
    }
}

TEST(AtlasDescription, MalformedXmlNamesTheFile) {
    LogCapture log;
    EXPECT_FALSE(parseAtlasXml("<TextureAtlas imagePath=\"a.png\"><SubTexture name=", "gui/broken.xml"));
    // This one is well-formed XML, refused because its root is not a TextureAtlas.
    EXPECT_FALSE(parseAtlasXml("<font><info/></font>", "gui/font1.xml"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("gui/broken.xml"), std::string::npos);
    EXPECT_NE(log.lines[1].find("gui/font1.xml"), std::string::npos);
}
