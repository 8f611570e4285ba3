/*
 * Gives the text tests a known set of fonts and a record of what was logged. SetUp() empties the
 * shared font registry and fills it with two vector families and a tiny bitmap font; TearDown()
 * empties it again, so no test sees another's fonts.
 */
#pragma once
#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textfixture {

// These are installed system fonts: where one is missing, SetUp() fails and the test body does not
// run.
inline const char* OPEN_SANS = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
inline const char* OPEN_SANS_BOLD = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";
// Registered without a bold partner, so tests can ask for bold in a family that has none.
inline const char* ROBOTO = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf";

// A tiny bitmap font: glyphs A, B, space and the digit 1 on one page, drawn at size 10.
inline const char* TINY_BMFONT = R"(<?xml version="1.0"?>
<font>
  <info face="Tiny" size="-10" bold="0"/>
  <common lineHeight="12" base="10" scaleW="64" scaleH="32" pages="1"/>
  <pages><page id="0" file="gui/font9_0.png"/></pages>
  <chars count="4">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="66" x="8" y="0" width="7" height="10" xoffset="0" yoffset="2" xadvance="8" page="0"/>
    <char id="49" x="16" y="0" width="4" height="10" xoffset="0" yoffset="2" xadvance="6" page="0"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";

/// Registers the shipped families fresh for each test and collects log lines.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // The sink captures this fixture, so TearDown() must remove it before the object is
        // destroyed.
        _sink = engine::addLogSink([this](const std::string& l) { logLines.push_back(l); });
        engine::text::FontRegistry::reset();
        ASSERT_TRUE(engine::text::FontRegistry::registerVectorFont("OpenSans", OPEN_SANS));
        ASSERT_TRUE(engine::text::FontRegistry::registerVectorFont("OpenSans", OPEN_SANS_BOLD, true));
        ASSERT_TRUE(engine::text::FontRegistry::registerVectorFont("Roboto", ROBOTO));
        auto bmf = engine::text::BitmapFont::parse(TINY_BMFONT);
        ASSERT_TRUE(bmf);
        // Found as "font9_0", after its page file, not by its face name "Tiny".
        engine::text::FontRegistry::registerBitmapFont(bmf);
        // Drops lines logged while registering, so tests can expect exact counts.
        logLines.clear();
    }
    void TearDown() override {
        engine::removeLogSink(_sink);
        engine::text::FontRegistry::reset();
        engine::setLogToStderr(true);
    }
    std::vector<std::string> logLines;

private:
    int _sink = 0;
};

} // namespace textfixture
