#include "utils/LocalCookie.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GoogleAnalytics.h"
#include "Popup.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool isAbsent(const json& v) { return v.is_null(); }

bool processIsAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Temporary files of a write that was cut short by a crash (engine::writeFileAtomic names them
// "." + file name + ".tmp" + the writer's process id + "-" + a number, beside the file). One whose
// writer still runs is that writer's write in flight and stays.
void removeStaleTemporaries(const fs::path& store) {
    std::error_code ec;
    const std::string prefix = "." + store.filename().string() + ".tmp";
    for (auto it = fs::directory_iterator(store.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid == ::getpid() || processIsAlive(pid)) continue;
        fs::remove(it->path(), ec);
    }
}

std::optional<json> parseObject(const std::string& a_bytes) {
    json parsed = json::parse(a_bytes, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// What each known key may hold. A stored value outside it is dropped (the key's default applies) or
// clamped, with one log line, and the rest of the store is kept.
enum class Kind { Count, Time, Flag, Text, Mute, LevelList };

struct KnownKey {
    const char* name;
    Kind kind;
};

constexpr KnownKey KNOWN_KEYS[] = {
    {"completed_levels", Kind::LevelList},
    {"unlockedRounds", Kind::LevelList},
    {"cauldrons", Kind::Count},
    {"coins", Kind::Count},
    {"lastBobbinPlayed", Kind::Time},
    {"isFirstPachinkoRoll", Kind::Flag},
    {"totalLevelsPlayed", Kind::Count},
    {"roundSelectDemoShown", Kind::Flag},
    {"muted", Kind::Mute},
    {"guid", Kind::Text},
    {"atlasSize", Kind::Time},
};

// A whole number within [lo, hi], whatever JSON number form it was stored in.
std::optional<int64_t> wholeNumber(const json& v, int64_t lo, int64_t hi) {
    if (v.is_number_unsigned()) {
        const uint64_t n = v.get<uint64_t>();
        if (n > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        if (n < lo || n > hi) return std::nullopt;
        return n;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Compared as doubles before any cast: a cast of a value outside the target's range is undefined.
        if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

std::string shown(const json& v) {
    std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

void sanitise(json& a_data, const fs::path& a_path) {
    auto complain = [&a_path](const std::string& key, const std::string& what) {
        engine::log("LocalCookie: the stored " + key + " in " + a_path.filename().string() + " " + what);
    };
    for (const KnownKey& key : KNOWN_KEYS) {
        auto it = a_data.find(key.name);
        if (it == a_data.end() || it->is_null()) continue;
        json& v = *it;
        bool ok = true;
        switch (key.kind) {
        case Kind::Count: {
            if (const auto n = wholeNumber(v, INT32_MIN, INT32_MAX)) {
                if (*n < 0) {
                    complain(key.name, "is negative (" + shown(v) + "); counted as 0");
                    v = 0;
                } else {
                    v = *n;
                }
            } else {
                ok = false;
            }
            break;
        }
        case Kind::Time:
            if (const auto n = wholeNumber(v, 0, INT64_MAX / 2))
                v = *n;
            else
                ok = false;
            break;
        case Kind::Flag: ok = v.is_boolean(); break;
        case Kind::Text: ok = v.is_string(); break;
        case Kind::Mute:
            // 0 reads as "nothing muted"; 1 to 4 are the mute states.
            if (const auto n = wholeNumber(v, 0, 4))
                v = *n;
            else
                ok = false;
            break;
        case Kind::LevelList: {
            if (!v.is_array()) {
                ok = false;
                break;
            }
            json kept = json::array();
            size_t dropped = 0;
            for (const json& e : v) {
                if (const auto n = wholeNumber(e, 0, INT32_MAX))
                    kept.push_back(*n);
                else
                    ++dropped;
            }
            if (dropped > 0)
                complain(key.name, "has " + std::to_string(dropped) +
                                       " entries that are no level or round number; they are left out");
            v = std::move(kept);
            break;
        }
        }
        if (!ok) {
            complain(key.name, "is out of range or of the wrong kind (" + shown(v) + "); its default applies");
            a_data.erase(it);
        }
    }
}

} // namespace

bool LocalCookie::isPlainFileName(const std::string& a_name) {
    if (a_name.empty() || a_name.size() > 200 || a_name.front() == '.') return false;
    for (const char c : a_name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

void LocalCookie::init(const std::string& gameName, const std::string& dirName) {
    releaseLock();
    _gameName = gameName;
    _dirName = dirName;
    _data = json::object();
    _lastGood.reset();
    _lockedOut = false;
    _lockedOutShown = false;
    if (!isPlainFileName(gameName) || !isPlainFileName(dirName)) {
        // Never a path outside the storage folder: stay closed, every use logs NOT_INITIALISED.
        engine::log("LocalCookie: \"" + gameName + "\" is not a plain file name; no store is opened");
        _init = false;
        _path.clear();
        return;
    }
    _init = true;

    const fs::path folder = fs::path(engine::storageDir()) / dirName;
    _path = folder / (gameName + ".store");
    std::error_code ec;
    fs::create_directories(folder, ec);
    takeLock();
    if (!_lockedOut) {
        removeStaleTemporaries(_path);
        removeStaleTemporaries(backupPath());
    }

    const bool present = fs::exists(_path, ec);
    if (!present) return; // a fresh installation
    const auto bytes = engine::readFile(_path);
    const auto parsed = bytes ? parseObject(*bytes) : std::nullopt;
    if (parsed) {
        _data = *parsed;
        _lastGood = *bytes;
        sanitise(_data, _path);
        return;
    }
    fs::path aside = _path;
    if (!_lockedOut) {
        // Keep the unreadable file for recovery instead of overwriting it with the next write.
        const auto stamp =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        aside += ".unreadable-" + std::to_string(stamp);
        fs::rename(_path, aside, ec);
    }
    const auto backup = engine::readFile(backupPath());
    const auto previous = backup ? parseObject(*backup) : std::nullopt;
    if (previous) {
        _data = *previous;
        sanitise(_data, _path);
        engine::log("LocalCookie: store file " + _path.string() + " could not be read; kept as " +
                    aside.filename().string() + ", using the previous generation " + backupPath().filename().string());
        return;
    }
    engine::log("LocalCookie: store file " + _path.string() + " could not be read; kept as " +
                aside.filename().string() + ", starting with defaults");
}

fs::path LocalCookie::backupPath() {
    fs::path p = _path;
    p += ".previous";
    return p;
}

void LocalCookie::takeLock() {
    const fs::path lock = fs::path(engine::storageDir()) / LOCK_FILE;
    _lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0) return; // a folder that refuses even this file will refuse the store too: flushes report it
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) == 0) return;
    ::close(_lockFd);
    _lockFd = -1;
    _lockedOut = true;
    engine::log("LocalCookie: " + ANOTHER_COPY_MESSAGE + " (" + lock.string() + " is locked)");
}

void LocalCookie::releaseLock() {
    if (_lockFd >= 0) ::close(_lockFd);
    _lockFd = -1;
}

json LocalCookie::read(const std::string& key, const json& def) {
    if (!_init) {
        engine::log(NOT_INITIALISED);
        return json("");
    }
    auto it = _data.find(key);
    if (it == _data.end() || isAbsent(*it)) return def;
    return *it;
}

int LocalCookie::readInt(const std::string& key, int def) {
    const json v = read(key, def);
    if (v.is_number_integer() || v.is_number_unsigned()) {
        const int64_t n = v.get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    }
    if (const auto n = wholeNumber(v, INT32_MIN, INT32_MAX)) return static_cast<int>(*n);
    return def;
}

int64_t LocalCookie::readInt64(const std::string& key, int64_t def) {
    const json v = read(key, def);
    if (const auto n = wholeNumber(v, INT64_MIN / 2, INT64_MAX / 2)) return *n;
    return def;
}

bool LocalCookie::readBool(const std::string& key, bool def) {
    const json v = read(key, def);
    return v.is_boolean() ? v.get<bool>() : def;
}

std::string LocalCookie::readString(const std::string& key, const std::string& def) {
    const json v = read(key, def);
    return v.is_string() ? v.get<std::string>() : def;
}

std::vector<int> LocalCookie::readIntList(const std::string& key, const std::vector<int>& def) {
    const json v = read(key, def);
    if (!v.is_array()) return def;
    std::vector<int> out;
    out.reserve(v.size());
    for (const json& e : v) {
        const auto n = wholeNumber(e, INT32_MIN, INT32_MAX);
        if (!n) return def;
        out.push_back(static_cast<int>(*n));
    }
    return out;
}

void LocalCookie::write(const std::string& key, const json& value) {
    if (!_init) {
        engine::log(NOT_INITIALISED);
        return;
    }
    _data[key] = value;
    if (_lockedOut) {
        // Another copy owns the folder: this one keeps its values in memory and says so once.
        if (!_lockedOutShown) {
            _lockedOutShown = true;
            Popup::showMessage(ANOTHER_COPY_MESSAGE);
        }
        return;
    }
    if (_batchDepth > 0) {
        _batchPending = true;
        return;
    }
    if (!flush()) reportFlushFailure();
}

LocalCookie::Batch::~Batch() {
    if (--_batchDepth > 0 || !_batchPending) return;
    _batchPending = false;
    if (!_init || _lockedOut || flush()) return;
    try {
        reportFlushFailure();
    } catch (const std::exception& e) {
        engine::log(std::string("LocalCookie: reporting a failed flush failed: ") + e.what());
    }
}

void LocalCookie::clear() {
    if (!_init) {
        engine::log(NOT_INITIALISED);
        return;
    }
    _data = json::object();
    if (_lockedOut) return;
    if (_batchDepth > 0) {
        _batchPending = true;
        return;
    }
    if (!flush()) engine::log("LocalCookie: clearing the store could not be flushed to " + _path.string());
}

bool LocalCookie::flush() {
    std::error_code ec;
    fs::create_directories(_path.parent_path(), ec);
    // Text that is not valid UTF-8 is stored with replacement characters rather than failing the flush.
    std::string bytes = _data.dump(-1, ' ', false, json::error_handler_t::replace);
    // The store on disk becomes the previous generation before it is replaced: a store damaged later
    // still has a readable predecessor. A second name for the same file costs no copy; where the
    // file system has no links the bytes are written again.
    if (_lastGood) {
        const fs::path backup = backupPath();
        // Named like writeFileAtomic's temporaries, so the sweep at init knows it too.
        const fs::path linkTemp =
            backup.parent_path() / ("." + backup.filename().string() + ".tmp" + std::to_string(::getpid()));
        ::unlink(linkTemp.c_str());
        const bool linked =
            ::link(_path.c_str(), linkTemp.c_str()) == 0 && ::rename(linkTemp.c_str(), backup.c_str()) == 0;
        if (!linked) {
            ::unlink(linkTemp.c_str());
            engine::writeFileAtomic(backup, *_lastGood);
        }
    }
    if (!engine::writeFileAtomic(_path.string(), bytes)) return false;
    _lastGood = std::move(bytes);
    return true;
}

void LocalCookie::reportFlushFailure() {
    // Reporting may itself write (the analytics client id); never recurse into another report.
    if (_reporting) return;
    _reporting = true;
    engine::log("LocalCookie: flush to " + _path.string() + " failed");
    Popup::showMessage(STORE_FAILED_MESSAGE);
    GoogleAnalytics::trackException("LocalCookie flush failed: progress could not be written to storage");
    _reporting = false;
}

void LocalCookie::reset() {
    _batchDepth = 0;
    _batchPending = false;
    releaseLock();
    _lockedOut = false;
    _lockedOutShown = false;
    _lastGood.reset();
    _gameName.clear();
    _dirName.clear();
    _init = false;
    _data = json::object();
    _path.clear();
    _reporting = false;
}
