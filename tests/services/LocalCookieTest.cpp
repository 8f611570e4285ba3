#include <csignal>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "ServiceFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

class LocalCookieTest : public ServiceTest {};

TEST_F(LocalCookieTest, FreshInstallationReadsEveryDefault) {
    LocalCookie::init("com.example.game");
    EXPECT_EQ(LocalCookie::storePath().parent_path(), storage / "quillmoth");
    EXPECT_EQ(LocalCookie::_dirName, "quillmoth");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 0);
    EXPECT_EQ(LocalCookie::readInt("cauldrons", 1), 1);
    EXPECT_EQ(LocalCookie::readIntList("completed_levels", {}), std::vector<int>{});
    EXPECT_EQ(LocalCookie::readIntList("unlockedRounds", {0}), std::vector<int>{0});
    EXPECT_EQ(LocalCookie::readInt("muted", 2), 2);
    EXPECT_EQ(LocalCookie::readString("guid", ""), "");
    EXPECT_EQ(LocalCookie::readInt("atlasSize", 0), 0);
    // Reading with a default writes nothing.
    EXPECT_FALSE(fs::exists(LocalCookie::storePath()));
}

TEST_F(LocalCookieTest, ValuesSurviveARestartIncludingZeroFalseAndLists) {
    LocalCookie::init("game");
    LocalCookie::write("coins", 0);
    LocalCookie::write("isFirstPachinkoRoll", false);
    LocalCookie::write("lastBobbinPlayed", int64_t{1766460000123});
    LocalCookie::write("guid", "abc-123");
    auto rounds = LocalCookie::readIntList("unlockedRounds", {0});
    rounds.push_back(4);
    LocalCookie::write("unlockedRounds", rounds);
    LocalCookie::write("cauldrons", nullptr); // an explicit null counts as absent

    LocalCookie::resetForTests();
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 99), 0);
    EXPECT_FALSE(LocalCookie::readBool("isFirstPachinkoRoll", true));
    EXPECT_EQ(LocalCookie::readInt64("lastBobbinPlayed", 0), 1766460000123);
    EXPECT_EQ(LocalCookie::readString("guid", ""), "abc-123");
    EXPECT_EQ(LocalCookie::readIntList("unlockedRounds", {0}), (std::vector<int>{0, 4}));
    EXPECT_EQ(LocalCookie::readInt("cauldrons", 1), 1);
    EXPECT_EQ(LocalCookie::read("cauldrons", 7), json(7));
}

TEST_F(LocalCookieTest, ClearRemovesEveryKeyOnDiskToo) {
    LocalCookie::init("game");
    LocalCookie::write("muted", 1);
    LocalCookie::write("guid", "x");
    LocalCookie::write("atlasSize", 1234);
    LocalCookie::clear();
    EXPECT_EQ(LocalCookie::readInt("muted", 2), 2);
    LocalCookie::resetForTests();
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readString("guid", ""), "");
    EXPECT_EQ(LocalCookie::readInt("atlasSize", 0), 0);
}

TEST_F(LocalCookieTest, WritesInABatchReachTheDiskTogetherWhenTheOutermostBatchEnds) {
    LocalCookie::init("game");
    LocalCookie::write("coins", 1500);
    auto onDisk = [] {
        std::ifstream in(LocalCookie::storePath());
        return json::parse(in, nullptr, false);
    };
    {
        LocalCookie::Batch outer;
        LocalCookie::write("unlockedRounds", std::vector<int>{0, 2});
        {
            LocalCookie::Batch inner;
            LocalCookie::write("coins", 300);
        }
        // Readers see the new values at once; the disk still holds the old store whole.
        EXPECT_EQ(LocalCookie::readInt("coins", 0), 300);
        EXPECT_EQ(onDisk(), json({{"coins", 1500}}));
    }
    EXPECT_EQ(onDisk(), json({{"coins", 300}, {"unlockedRounds", {0, 2}}}));
    // Outside a batch every write goes to disk again.
    LocalCookie::write("coins", 299);
    EXPECT_EQ(onDisk()["coins"], 299);
}

TEST_F(LocalCookieTest, UseBeforeInitLogsAndReadsEmptyText) {
    EXPECT_EQ(LocalCookie::read("coins", 5), json(""));
    LocalCookie::write("coins", 5);
    LocalCookie::clear();
    int count = 0;
    for (const auto& l : logLines) count += l == LocalCookie::NOT_INITIALISED;
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(eventsOf("popup").empty());
}

TEST_F(LocalCookieTest, UnreadableStoreIsKeptAsideAndDefaultsApply) {
    fs::create_directories(storage / "quillmoth");
    const std::string broken = "{\"coins\": 5, \"complet";
    std::ofstream(storage / "quillmoth" / "game.store") << broken;
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 0);
    int lines = 0;
    for (const auto& l : logLines) lines += l.find("could not be read") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The broken bytes are still on disk under another name, and the next write does not touch them.
    LocalCookie::write("coins", 7);
    int asideFiles = 0;
    for (const auto& e : fs::directory_iterator(storage / "quillmoth")) {
        if (e.path().filename().string().find("game.store.unreadable-") == 0) {
            ++asideFiles;
            std::ifstream in(e.path());
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content, broken);
        }
    }
    EXPECT_EQ(asideFiles, 1);
}


TEST_F(LocalCookieTest, FailedFlushWhenStorageIsAFile) {
    // A storage "folder" that is a plain file cannot hold the store: every flush fails.
    LocalCookie::init("game", "blocked");
    fs::remove_all(storage / "blocked");
    std::ofstream(storage / "blocked") << "not a folder";
    LocalCookie::write("coins", 300);
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 300);
    const auto popups = eventsOf("popup");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["text"], LocalCookie::STORE_FAILED_MESSAGE);
    const auto hits = eventsOf("analytics");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["params"]["t"], "exception");
    EXPECT_NE(hits[0]["params"]["exd"].get<std::string>().find("flush"), std::string::npos);
    // Each later failing write shows the message again; the first good flush saves everything.
    LocalCookie::write("cauldrons", 4);
    EXPECT_EQ(eventsOf("popup").size(), 2u);
    fs::remove(storage / "blocked");
    LocalCookie::write("muted", 3);
    LocalCookie::resetForTests();
    LocalCookie::init("game", "blocked");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 300);
    EXPECT_EQ(LocalCookie::readInt("cauldrons", 0), 4);
}

// A writer process is killed at random moments, hundreds of times; each time the store must read back
// whole, holding one of the values that were being written.
TEST_F(LocalCookieTest, KilledWriterAlwaysLeavesOldOrNewStore) {
    LocalCookie::init("crash");
    LocalCookie::write("counter", 0);
    LocalCookie::write("padding", std::string(20000, 'p')); // big enough that a write is not one syscall
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int lastSeen = 0;
    for (int round = 0; round < 300; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child keeps rewriting the store with a growing counter until it is killed; it tells
            // the parent once its first write is on disk, so every round kills a writer at work.
            ::close(ready[0]);
            LocalCookie::resetForTests();
            LocalCookie::init("crash");
            int v = LocalCookie::readInt("counter", -1);
            LocalCookie::write("counter", ++v);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            for (;;) LocalCookie::write("counter", ++v);
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        LocalCookie::resetForTests();
        const size_t linesBefore = logLines.size();
        LocalCookie::init("crash");
        ASSERT_EQ(logLines.size(), linesBefore) << "store unreadable after kill in round " << round;
        const int value = LocalCookie::readInt("counter", -1);
        ASSERT_GT(value, lastSeen) << "round " << round;
        ASSERT_EQ(LocalCookie::readString("padding", "").size(), 20000u);
        lastSeen = value;
    }
    // No temporary files pile up: init sweeps those of killed writers.
    int others = 0;
    for (const auto& e : fs::directory_iterator(storage / "quillmoth")) others += e.path().filename() != "crash.store";
    EXPECT_EQ(others, 0);
    EXPECT_GT(lastSeen, 0);
}
