/*
 * Checks how window settings are parsed, written and loaded from disk. Parsing has two kinds of
 * failure: a bad size is dropped while the mode is kept, and a bad mode or broken JSON rejects the
 * whole text. Loading turns a rejected or missing file into default settings, so a caller gets
 * usable values either way.
 */
#include "engine/runtime/WindowSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::WindowSettings;

// One input and its outcome. The expected settings are compared only when valid is true, so
// rejected inputs leave them at their default.
struct Case {
    const char* bytes;
    bool valid;
    WindowSettings expected = {};
};

TEST(WindowSettings, ReadsTheModeAndARangeCheckedSize) {
    // Expected values are full screen, width, height, with 0, 0 for no size. Width and height
    // stand or fall together: a width of 0 also discards the good height of 800. Nothing is
    // rounded or converted, so 800.5 and "800" are refused, as are numbers too large for a 32-bit
    // integer.
    const std::vector<Case> cases = {
        {R"({"mode":"fullscreen"})", true, {true, 0, 0}},
        {R"({"mode":"window","width":1280,"height":800})", true, {false, 1280, 800}},
        {R"({"mode":"fullscreen","width":1024,"height":768})", true, {true, 1024, 768}},
        // A size that cannot be a window is dropped; the mode stands.
        {R"({"mode":"window","width":0,"height":800})", true, {false, 0, 0}},
        {R"({"mode":"window","width":-5,"height":800})", true, {false, 0, 0}},
        {R"({"mode":"window","width":1e12,"height":800})", true, {false, 0, 0}},
        {R"({"mode":"window","width":99999999999999,"height":800})", true, {false, 0, 0}},
        {R"({"mode":"window","width":800.5,"height":600})", true, {false, 0, 0}},
        {R"({"mode":"window","width":"800","height":600})", true, {false, 0, 0}},
        {R"({"mode":"window","width":800})", true, {false, 0, 0}},
        // Not a settings file at all.
        {"", false},
        {"{", false},
        {"[]", false},
        {R"({"mode":true})", false},
        {R"({"mode":"maximised"})", false},
        {R"({"width":800,"height":600})", false},
        {"\xff\xfe{}", false},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::parseWindowSettings(c.bytes);
        // Stops at the first mismatch and prints the input, since the cases share one loop.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.bytes;
        if (parsed) { EXPECT_EQ(*parsed, c.expected) << c.bytes; }
    }
}

TEST(WindowSettings, WhatIsSavedReadsBack) {
    // Covers full screen without a size, a window taller than it is wide, and full screen that
    // remembers a size.
    for (const WindowSettings s :
         {WindowSettings{true, 0, 0}, WindowSettings{false, 800, 1280}, WindowSettings{true, 1920, 1080}}) {
        const auto back = engine::parseWindowSettings(engine::serializeWindowSettings(s));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, s);
    }
}

TEST(WindowSettings, ADamagedFileIsIgnoredWithOneLogLine) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "window-settings-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "window.json";
    std::vector<std::string> lines;
    const int sink = engine::addLogSink([&lines](const std::string& line) { lines.push_back(line); });

    // The folder name is fixed, so a file from an earlier run may still be there.
    std::filesystem::remove(file);
    EXPECT_EQ(engine::loadWindowSettings(file), WindowSettings{}) << "a missing file means full screen";
    // A missing file is the normal first start and is not logged, unlike a damaged one.
    EXPECT_TRUE(lines.empty());

    // Cut off inside a key, as a half-written file would be. The temporary stream closes at the
    // end of the statement, so the text is on disk before the load.
    std::ofstream(file) << R"({"mode":"window","wid)";
    EXPECT_EQ(engine::loadWindowSettings(file), WindowSettings{});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];

    // Saving replaces the damaged file, and the next load reads the new settings.
    ASSERT_TRUE(engine::saveWindowSettings(file, {false, 1024, 768}));
    EXPECT_EQ(engine::loadWindowSettings(file), (WindowSettings{false, 1024, 768}));
    // The sink refers to the local list of lines, so it has to be removed before the test returns.
    engine::removeLogSink(sink);
    std::filesystem::remove_all(dir);
}

} // namespace
