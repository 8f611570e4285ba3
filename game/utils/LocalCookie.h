#pragma once
// The player's persistent store: one small key-value file per application, rewritten whole and
// atomically on every write, so a crash or power loss leaves either the old or the new store.
//
// Keys (value kind, default, owner):
//   "completed_levels"     list of int   []      RoundsData
//   "unlockedRounds"       list of int   [0]     RoundsData
//   "cauldrons"            int           1       RoundsData
//   "coins"                int (>= 0)    0       RoundsData
//   "lastBobbinPlayed"     int64 ms      0       RoundsData
//   "isFirstPachinkoRoll"  bool          true    RoundsData
//   "totalLevelsPlayed"    int           0       RoundsData
//   "roundSelectDemoShown" bool          false   RoundsData
//   "muted"                int           2       MuteButtonControl / Globals
//   "guid"                 text          ""      GoogleAnalytics
//   "atlasSize"            int           0       AtlasMerger
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LocalCookie {
public:
    static inline const std::string DEFAULT_DIR = "quillmoth";
    static inline const std::string STORE_FAILED_MESSAGE =
        "Can't store progress. Please free up some space on the device.";
    static inline const std::string ANOTHER_COPY_MESSAGE =
        "Another copy of the game is running: this one does not store progress.";
    /// The lock file in the storage folder held by the copy of the game that may write there.
    static inline const std::string LOCK_FILE = ".lock";
    static inline const std::string NOT_INITIALISED =
        "First call init( gameName ) before accessing the other functions of this Class";

    /// The folder in use ("quillmoth" unless init was given another).
    static inline std::string _dirName;

    /// Opens (creating if needed) the store named `dirName` + "/" + `gameName` in the private storage
    /// folder; both must be plain file names, else no store is opened. A store file that cannot be
    /// parsed is kept aside under another name and the previous generation (kept beside it at every
    /// write) is read instead, or the store starts empty. Stored values out of range for their key
    /// are dropped or clamped with a log line. While another process holds the storage folder's lock
    /// this copy reads but never writes.
    static void init(const std::string& gameName, const std::string& dirName = DEFAULT_DIR);

    /// True for a name made only of letters, digits, '.', '_' and '-', not starting with '.'.
    static bool isPlainFileName(const std::string& a_name);
    /// True once init found another copy of the game holding the storage folder.
    static bool isLockedOut() { return _lockedOut; }
    /// The previous generation of the store (valid after init).
    static std::filesystem::path backupPath();

    /// The stored value, or `def` when the key is absent (never written, or null).
    static nlohmann::json read(const std::string& key, const nlohmann::json& def);
    static int readInt(const std::string& key, int def);
    static int64_t readInt64(const std::string& key, int64_t def);
    static bool readBool(const std::string& key, bool def);
    static std::string readString(const std::string& key, const std::string& def);
    static std::vector<int> readIntList(const std::string& key, const std::vector<int>& def);

    /// Sets the value and flushes the whole store to disk. A failed flush keeps the value in memory,
    /// shows the storage message and reports it; the next write tries again.
    static void write(const std::string& key, const nlohmann::json& value);
    /// Removes every key and flushes.
    static void clear();

    /// While one lives, writes change the store in memory only; the last one to end flushes them all
    /// in one write. Changes that belong together (coins paid and what they bought) thus reach the
    /// disk together or not at all.
    class Batch {
    public:
        Batch() { ++_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static bool isInitialised() { return _init; }
    /// Where the store file lives (valid after init).
    static std::filesystem::path storePath() { return _path; }
    /// Closes the store and forgets everything (part of resetProcessState(); the game never calls it).
    static void reset();

private:
    static bool flush();
    static void reportFlushFailure();
    static void takeLock();
    static void releaseLock();

    static inline std::string _gameName;
    static inline bool _init = false;
    static inline nlohmann::json _data = nlohmann::json::object();
    static inline std::filesystem::path _path;
    static inline bool _reporting = false;
    static inline int _batchDepth = 0;
    static inline bool _batchPending = false;
    static inline int _lockFd = -1;
    static inline bool _lockedOut = false;
    static inline bool _lockedOutShown = false;
    /// The bytes of the store file as last read or written, when they were readable.
    static inline std::optional<std::string> _lastGood;
};
