/*
 * Feeds argument lists to parseCommandLine and compares the resulting CommandLine with what was
 * asked for. Most of the work is a table: each Case row holds the arguments and the expected
 * outcome, and one parameterized test judges a row either by its error text or by its parsed
 * values. Two further tests cover the version text and the options that the table leaves out.
 * Nothing is shared between rows, so they can be added or reordered freely.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

// One argument list with its expected outcome. The rows fill it by position, so a new field
// belongs at the end, with a default, or the existing rows shift their meaning. A width or height
// of 0 means that no window size was given.
struct Case {
    std::vector<std::string> args;
    Action action;
    double quitAfter = -1; // -1: not given
    int width = 0;
    int height = 0;
    std::string package{};
    // A fragment that the error text must contain, read for Action::Error rows only. An Error row
    // has to fill it, because an empty fragment is found in every string.
    std::string errorMentions{};
    bool fullscreen = false;
};

// Names each case by its arguments in test listings.
void PrintTo(const Case& c, std::ostream* out) {
    *out << "[";
    for (size_t i = 0; i < c.args.size(); ++i) *out << (i ? " " : "") << c.args[i];
    *out << "]";
}

class CommandLineCases : public ::testing::TestWithParam<Case> {};

// Runs once per row of the table below, with the row's arguments printed by PrintTo when it fails.
TEST_P(CommandLineCases, ReadsWhatWasAskedOrRefusesIt) {
    const Case& c = GetParam();
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << line.error;
    // A refused command line is judged by its message alone; whatever else the parser had filled
    // in by then is not compared.
    if (c.action == Action::Error) {
        EXPECT_NE(line.error.find(c.errorMentions), std::string::npos) << line.error;
        return;
    }
    EXPECT_TRUE(line.error.empty());
    // Only a negative number means "not given". 0 is a real value: the row with --quit-after 0
    // must come back holding 0, not empty.
    if (c.quitAfter < 0) {
        EXPECT_FALSE(line.quitAfterSeconds.has_value());
    } else {
        ASSERT_TRUE(line.quitAfterSeconds.has_value());
        EXPECT_DOUBLE_EQ(*line.quitAfterSeconds, c.quitAfter);
    }
    EXPECT_EQ(line.windowWidth, c.width);
    EXPECT_EQ(line.windowHeight, c.height);
    // An absent package compares as an empty string here. The two can't be confused, since the
    // last row has an empty --package refused.
    EXPECT_EQ(line.package.value_or("").string(), c.package);
    EXPECT_EQ(line.fullscreen, c.fullscreen);
}

// Options with a value appear both as two arguments and joined by "=", and both spellings must
// give the same result. Help and version rows still compare the parsed values, which is why the
// first --help row expects 640 and 480.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineCases,
    ::testing::Values(
        Case{{}, Action::Run}, Case{{"--quit-after", "5"}, Action::Run, 5},
        Case{{"--quit-after=0.5"}, Action::Run, 0.5}, Case{{"--quit-after", "0"}, Action::Run, 0},
        Case{{"--windowed", "1280x800", "--package", "/tmp/pkg"}, Action::Run, -1, 1280, 800, "/tmp/pkg"},
        Case{{"--package=pkg", "--windowed=800x1280", "--quit-after", "3"}, Action::Run, 3, 800, 1280, "pkg"},
        // --help and --version win over anything else that is valid, in either order.
        Case{{"--windowed", "640x480", "--help"}, Action::Help, -1, 640, 480}, Case{{"-h"}, Action::Help},
        Case{{"--fullscreen", "--quit-after", "2"}, Action::Run, 2, 0, 0, "", "", true},
        Case{{"--fullscreen", "--windowed", "800x600"}, Action::Error, -1, 0, 0, "", "choose one"},
        Case{{"--version"}, Action::Version}, Case{{"--version", "--help"}, Action::Help},
        // An unknown option is refused, even beside --help, and named in the message.
        Case{{"--fullscren"}, Action::Error, -1, 0, 0, "", "\"--fullscren\""},
        Case{{"--help", "--frobnicate"}, Action::Error, -1, 0, 0, "", "\"--frobnicate\""},
        Case{{"level7"}, Action::Error, -1, 0, 0, "", "\"level7\""},
        Case{{"--help=yes"}, Action::Error, -1, 0, 0, "", "takes no value"},
        // Values that are missing or make no sense.
        Case{{"--quit-after"}, Action::Error, -1, 0, 0, "", "needs a value"},
        Case{{"--quit-after", "soon"}, Action::Error, -1, 0, 0, "", "\"soon\""},
        Case{{"--quit-after", "-1"}, Action::Error, -1, 0, 0, "", "\"-1\""},
        Case{{"--quit-after", "5s"}, Action::Error, -1, 0, 0, "", "\"5s\""},
        Case{{"--quit-after", "nan"}, Action::Error, -1, 0, 0, "", "\"nan\""},
        Case{{"--quit-after", "inf"}, Action::Error, -1, 0, 0, "", "\"inf\""},
        Case{{"--quit-after="}, Action::Error, -1, 0, 0, "", "--quit-after"},
        Case{{"--windowed", "1280"}, Action::Error, -1, 0, 0, "", "WxH"},
        Case{{"--windowed", "0x800"}, Action::Error, -1, 0, 0, "", "WxH"},
        Case{{"--windowed", "1280x800x2"}, Action::Error, -1, 0, 0, "", "WxH"},
        Case{{"--windowed", "-5x800"}, Action::Error, -1, 0, 0, "", "WxH"},
        Case{{"--windowed", "99999999999x800"}, Action::Error, -1, 0, 0, "", "WxH"},
        Case{{"--windowed"}, Action::Error, -1, 0, 0, "", "needs a value"},
        Case{{"--package", ""}, Action::Error, -1, 0, 0, "", "--package"}));

TEST(CommandLine, VersionTextCarriesTheProjectVersion) {
    const std::string text = versionText();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix is 13 characters long with its space, which makes text[13] the first character of
    // the version.
    EXPECT_EQ(text.rfind("Brindlewicks ", 0), 0u);
    EXPECT_TRUE(text.size() > 13 && text[13] >= '0' && text[13] <= '9') << text;
}

} // namespace

TEST(CommandLine, StorageAndStartupReportAreReadOrRefused) {
    // The walk of 100 levels is accepted here beside --storage and --startup-report, while the
    // list below has the same option and value refused when they stand alone.
    const CommandLine ok = parseCommandLine({"--storage", "/tmp/bw", "--startup-report=12", "--memory-walk", "100"});
    EXPECT_EQ(ok.action, Action::Run);
    EXPECT_EQ(ok.storage, std::filesystem::path("/tmp/bw"));
    EXPECT_EQ(ok.startupReportLevel, 12);
    EXPECT_EQ(ok.memoryWalkLevels, 100);
    // The first string of each entry is the option at fault, and the error has to name it.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--storage", ""},
                                                                                     {"--startup-report", "-1"},
                                                                                     {"--startup-report", "twelve"},
                                                                                     {"--startup-report"},
                                                                                     {"--memory-walk", "100"},
                                                                                     {"--memory-walk", "-3"}}) {
        const CommandLine line = parseCommandLine(bad);
        // The entry without a value has one string only, so bad[1] is read after a size check.
        EXPECT_EQ(line.action, Action::Error) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
        EXPECT_NE(line.error.find(bad[0]), std::string::npos) << line.error;
    }
}
