#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/file.h>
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

    LocalCookie::reset();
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
    LocalCookie::reset();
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
    LocalCookie::reset();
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
        LocalCookie::reset(); // the child takes the storage folder's lock
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child keeps rewriting the store with a growing counter until it is killed; it tells
            // the parent once its first write is on disk, so every round kills a writer at work.
            ::close(ready[0]);
            LocalCookie::reset();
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

        LocalCookie::reset();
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
    for (const auto& e : fs::directory_iterator(storage / "quillmoth"))
        others += e.path().filename() != "crash.store" && e.path().filename() != "crash.store.previous";
    EXPECT_EQ(others, 0);
    EXPECT_GT(lastSeen, 0);
}

TEST_F(LocalCookieTest, OutOfRangeValuesAreDroppedOrClampedKeepingTheRest) {
    fs::create_directories(storage / "quillmoth");
    std::ofstream(storage / "quillmoth" / "game.store")
        << R"({"coins":1e12,"completed_levels":[1,1e30,-3,2.5,"x",4],"cauldrons":-4,"muted":7,)"
        << R"("lastBobbinPlayed":-1e300,"unlockedRounds":[0,18446744073709551615,2],"guid":"keep-me",)"
        << R"("totalLevelsPlayed":12.0,"isFirstPachinkoRoll":3})";
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 0);
    EXPECT_EQ(LocalCookie::readIntList("completed_levels", {}), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(LocalCookie::readInt("cauldrons", 1), 0);
    EXPECT_EQ(LocalCookie::readInt("muted", 2), 2);
    EXPECT_EQ(LocalCookie::readInt64("lastBobbinPlayed", 0), 0);
    EXPECT_EQ(LocalCookie::readIntList("unlockedRounds", {0}), (std::vector<int>{0, 2}));
    EXPECT_EQ(LocalCookie::readString("guid", ""), "keep-me");
    EXPECT_EQ(LocalCookie::readInt("totalLevelsPlayed", 0), 12);
    EXPECT_TRUE(LocalCookie::readBool("isFirstPachinkoRoll", true));
    // One line for each value that was changed, naming its key.
    for (const char* key : {"coins", "completed_levels", "cauldrons", "muted", "lastBobbinPlayed", "unlockedRounds",
                            "isFirstPachinkoRoll"}) {
        int n = 0;
        for (const auto& l : logLines) n += l.find(std::string("stored ") + key + " ") != std::string::npos;
        EXPECT_EQ(n, 1) << key;
    }
    EXPECT_EQ(logLines.size(), 7u);

    // The shared fuzzer find: numbers far beyond int's range.
    LocalCookie::reset();
    std::ofstream(storage / "quillmoth" / "game.store", std::ios::trunc)
        << *engine::readFile(BRINDLEWICKS_SOURCE_DIR "/fuzz/regressions/store/store-float-cast.json");
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("cauldrons", 1), 1);
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 0);
    EXPECT_EQ(LocalCookie::readIntList("completed_levels", {9}), std::vector<int>{});
}

TEST_F(LocalCookieTest, AStoreCutShortFallsBackToThePreviousGeneration) {
    LocalCookie::init("game");
    LocalCookie::write("coins", 5);
    LocalCookie::write("completed_levels", std::vector<int>{0, 1});
    LocalCookie::write("coins", 7);
    EXPECT_TRUE(fs::exists(LocalCookie::backupPath()));
    LocalCookie::reset();
    // One byte lost at the end of the current store.
    const auto path = storage / "quillmoth" / "game.store";
    const std::string whole = *engine::readFile(path);
    std::ofstream(path, std::ios::trunc) << whole.substr(0, whole.size() - 1);
    logLines.clear();
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 5);
    EXPECT_EQ(LocalCookie::readIntList("completed_levels", {}), (std::vector<int>{0, 1}));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("using the previous generation"), std::string::npos) << logLines[0];
    // The next write keeps going from there, and the generation it falls back to stays readable.
    LocalCookie::write("coins", 9);
    LocalCookie::reset();
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 9);

    // With both generations unreadable, the defaults apply and one line says so.
    LocalCookie::reset();
    std::ofstream(path, std::ios::trunc) << "{";
    std::ofstream(storage / "quillmoth" / "game.store.previous", std::ios::trunc) << "";
    logLines.clear();
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 0);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("starting with defaults"), std::string::npos);
}

TEST_F(LocalCookieTest, ASecondCopyOnTheSameFolderReadsButNeverWrites) {
    LocalCookie::init("game");
    LocalCookie::write("coins", 40);
    LocalCookie::reset();
    // Another copy of the game holds the storage folder.
    const int other = ::open((storage / LocalCookie::LOCK_FILE).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Its write in flight must survive this copy's start.
    const fs::path inFlight = storage / "quillmoth" / (".game.store.tmp" + std::to_string(::getppid()) + "-0");
    std::ofstream(inFlight) << "{}";

    LocalCookie::init("game");
    EXPECT_TRUE(LocalCookie::isLockedOut());
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 40);
    const std::string before = *engine::readFile(LocalCookie::storePath());
    LocalCookie::write("coins", 99);
    LocalCookie::write("cauldrons", 3);
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 99); // kept in memory
    EXPECT_EQ(*engine::readFile(LocalCookie::storePath()), before);
    EXPECT_TRUE(fs::exists(inFlight));
    const auto popups = eventsOf("popup");
    ASSERT_EQ(popups.size(), 1u); // said once, not at every write
    EXPECT_EQ(popups[0]["text"], LocalCookie::ANOTHER_COPY_MESSAGE);

    // Once the other copy has gone, the next start writes again and sweeps what no one holds.
    ::close(other);
    LocalCookie::reset();
    const fs::path dead = storage / "quillmoth" / ".game.store.tmp999999999-3";
    std::ofstream(dead) << "{";
    LocalCookie::init("game");
    EXPECT_FALSE(LocalCookie::isLockedOut());
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(inFlight)); // its writer (this test's parent process) still runs
    LocalCookie::write("coins", 41);
    LocalCookie::reset();
    LocalCookie::init("game");
    EXPECT_EQ(LocalCookie::readInt("coins", 0), 41);
}

TEST_F(LocalCookieTest, OnlyPlainFileNamesOpenAStore) {
    for (const char* name : {"com.marrowby.brindlewicks", "game", "a-b_c.9"})
        EXPECT_TRUE(LocalCookie::isPlainFileName(name)) << name;
    for (const char* name : {"", "../../x", "..", ".", ".hidden", "a/b", "a\\b", "a b", "id\n"})
        EXPECT_FALSE(LocalCookie::isPlainFileName(name)) << name;
    LocalCookie::init("../../x");
    EXPECT_FALSE(LocalCookie::isInitialised());
    LocalCookie::write("coins", 5);
    EXPECT_TRUE(fs::is_empty(storage)) << "nothing may be written for a name that is not a plain file name";
    EXPECT_FALSE(fs::exists(root / "x.store"));
}
