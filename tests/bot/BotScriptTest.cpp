/*
 * Checks the bot's script parser, its key name lookup and the JSON lines it prints for events. A
 * parsed line has three outcomes: a command, an error text, or neither when there is nothing to
 * run. The cases share no state, so each can run alone.
 */
#include "BotScript.h"
#include "EventPrinter.h"

#include <gtest/gtest.h>

using namespace bot;

TEST(BotScript, ParsesCommandsAndSkipsCommentsAndBlanks) {
    EXPECT_FALSE(parseLine("", 1).command);
    EXPECT_FALSE(parseLine("   # a note", 1).command);
    // The empty error is what tells a comment or blank line from a malformed one, which has no
    // command either.
    EXPECT_TRUE(parseLine("   # a note", 1).error.empty());

    const auto tap = parseLine("  tap 100 250.5  # the play button", 3);
    ASSERT_TRUE(tap.command) << tap.error;
    EXPECT_EQ(tap.command->name, "tap");
    EXPECT_EQ(tap.command->numbers, (std::vector<double>{100, 250.5}));
    EXPECT_EQ(tap.command->line, 3);

    const auto until = parseLine("until scene menu", 1);
    // The command's name is not counted among its words: only `scene` and `menu` are.
    ASSERT_TRUE(until.command);
    EXPECT_EQ(until.command->words.size(), 2u);

    // Here the rest of the line is taken as text, so `#` starts no comment as it does after `tap`;
    // only the spaces before the text are dropped.
    const auto echo = parseLine("echo  ready # now", 1);
    ASSERT_TRUE(echo.command);
    EXPECT_EQ(echo.command->text, "ready # now");
}

TEST(BotScript, RejectsMalformedLinesWithAReason) {
    const char* bad[] = {
        "advance",            // missing time
        "advance soon",       // not a number
        "advance -1",         // negative
        "tap 1",              // too few
        "tap 1 2 3",          // too many
        "until banana menu",  // unknown condition
        "until scene menu 0", // timeout must be positive
        "finger 0 press 1 2", // unknown phase
        "key sideways",       // unknown key name
        "shot picture.jpg",   // not a PNG
        "teleport 1 2",       // unknown command
    };
    // A missing command alone would look like a blank line, so each bad line must also give a
    // reason.
    for (const char* line : bad) {
        const auto parsed = parseLine(line, 1);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_FALSE(parsed.error.empty()) << line;
    }
}

TEST(BotScript, KeyNamesMapToDeviceCodes) {
    EXPECT_EQ(keyCodeFor("back"), 16777238);
    EXPECT_EQ(keyCodeFor("escape"), 16777238);
    EXPECT_EQ(keyCodeFor("backspace"), 8);
    EXPECT_EQ(keyCodeFor("menu"), 16777234);
    EXPECT_EQ(keyCodeFor("search"), 16777247);
    EXPECT_EQ(keyCodeFor("left"), 37);
    EXPECT_EQ(keyCodeFor("right"), 39);
    // A whole number stands for itself as the code; a negative or fractional one gives no code.
    EXPECT_EQ(keyCodeFor("90"), 90);
    EXPECT_FALSE(keyCodeFor("-3"));
    EXPECT_FALSE(keyCodeFor("1.5"));
}

TEST(EventPrinter, PutsTimeAndKindFirstAndKeepsBadTextPrintable) {
    double now = 1.25;
    // The printer asks this callback for the time, so changing `now` later moves the clock of the
    // same printer.
    EventPrinter printer([&] { return now; });
    const std::string line = printer.format({{"ev", "sound"}, {"id", "snd_ping"}, {"volume", 1}});
    // The value of `wall_ms` differs from run to run, so the text before it and the text after it
    // are matched separately.
    EXPECT_EQ(line.rfind("{\"t\":1.25,\"wall_ms\":", 0), 0u) << line;
    EXPECT_NE(line.find(",\"ev\":\"sound\",\"id\":\"snd_ping\",\"volume\":1}"), std::string::npos) << line;

    now = 1.0 / 60.0;
    // 1/60 is 0.01666…, printed rounded to six decimals.
    const std::string frame = printer.format({{"ev", "x"}});
    EXPECT_EQ(frame.rfind("{\"t\":0.016667,", 0), 0u) << frame;

    // The byte 0xFF never occurs in valid UTF-8, yet the event must still come out as a line; what
    // replaces the byte is left open.
    const std::string broken = printer.format({{"ev", "log"}, {"line", std::string("bad \xff byte")}});
    EXPECT_NE(broken.find("\"ev\":\"log\""), std::string::npos);
}
