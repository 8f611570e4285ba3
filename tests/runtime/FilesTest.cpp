/*
 * Checks reading and listing inside the package folder, and atomic writing to disk. Each test gets
 * its own temporary tree with a small package and one file beside it, and the package folder is
 * pointed at that tree. Log lines are collected in the fixture, so tests can require silence on
 * success and one line per failure.
 */
#include "engine/runtime/Files.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart. A tree left by an earlier process
        // with the same id is removed first.
        _root = fs::temp_directory_path() / ("bw-files-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root / "pkg/gui");
        fs::create_directories(_root / "pkg/art/scenes");
        std::ofstream(_root / "pkg/gui/b.xml") << "<b/>";
        std::ofstream(_root / "pkg/gui/a.png") << "png";
        std::ofstream(_root / "pkg/gui/Z.txt") << "z";
        // This file exists but lies outside pkg, so a failed read of it shows that the path was
        // refused, not that the file was missing.
        std::ofstream(_root / "outside.txt") << "secret";
        _oldPackage = packageDir();
        setPackageDir(_root / "pkg");
        setLogToStderr(false);
        _sink = addLogSink([this](const std::string& line) { _lines.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must go before the fixture does.
        removeLogSink(_sink);
        setLogToStderr(true);
        setPackageDir(_oldPackage);
        fs::remove_all(_root);
    }
    fs::path _root;
    fs::path _oldPackage;
    int _sink = 0;
    std::vector<std::string> _lines;
};
} // namespace

TEST_F(FilesTest, ReadsAndListsPackageInStableOrder) {
    EXPECT_EQ(readPackageFile("gui/b.xml"), "<b/>");
    // Names sort by character code, which puts upper-case Z before lower-case a whatever the file
    // system's own order.
    EXPECT_EQ(listPackageFolder("gui"), (std::vector<std::string>{"Z.txt", "a.png", "b.xml"}));
    EXPECT_EQ(listPackageFolder(""), (std::vector<std::string>{"art", "gui"}));
    EXPECT_TRUE(isPackageFolder("art/scenes"));
    EXPECT_FALSE(packageFileExists("art/scenes"));
    EXPECT_TRUE(_lines.empty());
}

TEST_F(FilesTest, MissingOrEscapingPathsLogOneLineNamingThem) {
    EXPECT_FALSE(readPackageFile("gui/missing.png"));
    EXPECT_FALSE(readPackageFile("../outside.txt"));
    // Joining an absolute path to a folder with fs::path yields the absolute path alone, so this
    // form needs refusing as much as the dotted one.
    EXPECT_FALSE(readPackageFile((_root / "outside.txt").string()));
    EXPECT_TRUE(listPackageFolder("nope").empty());
    ASSERT_EQ(_lines.size(), 4u);
    EXPECT_NE(_lines[0].find("gui/missing.png"), std::string::npos);
    EXPECT_NE(_lines[1].find("../outside.txt"), std::string::npos);
    EXPECT_NE(_lines[3].find("nope"), std::string::npos);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
    // Neither store nor deep exists yet, so the write has to create the parent folders.
    const fs::path target = _root / "store/deep/atlas.xml";
    ASSERT_TRUE(writeFileAtomic(target, "first version, longer"));
    // The second text is shorter on purpose: written over the first in place, it would leave
    // "secondversion, longer".
    ASSERT_TRUE(writeFileAtomic(target, "second"));
    EXPECT_EQ(readFile(target), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(target.parent_path())) { ++entries; }
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, FailedAtomicWriteSaysSoAndLeavesNoTemporaries) {
    // The target's name is taken by a folder: the final rename fails after the data was written.
    const fs::path folder = _root / "store";
    fs::create_directories(folder / "cache/inner");
    EXPECT_FALSE(writeFileAtomic(folder / "cache", "new"));
    EXPECT_TRUE(fs::is_directory(folder / "cache/inner"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) { ++entries; }
    // Only the cache folder remains, so the temporary file was removed after the failed rename.
    EXPECT_EQ(entries, 1);
    // A parent that is a file: nothing can be created at all.
    EXPECT_FALSE(writeFileAtomic(_root / "outside.txt/child", "x"));
    ASSERT_EQ(_lines.size(), 2u);
    EXPECT_NE(_lines[0].find("cache"), std::string::npos);
    EXPECT_NE(_lines[1].find("child"), std::string::npos);
}
