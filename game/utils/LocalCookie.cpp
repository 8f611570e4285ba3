#include "utils/LocalCookie.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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

// Stale temporary files of a write that was cut short by a crash (engine::writeFileAtomic names them
// "." + file name + ".tmp" + a number, beside the file).
void removeStaleTemporaries(const fs::path& store) {
    std::error_code ec;
    const std::string prefix = "." + store.filename().string() + ".tmp";
    for (auto it = fs::directory_iterator(store.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
    }
}

} // namespace

void LocalCookie::init(const std::string& gameName, const std::string& dirName) {
    _gameName = gameName;
    _dirName = dirName;
    _init = true;
    _data = json::object();

    const fs::path folder = fs::path(engine::storageDir()) / dirName;
    _path = folder / (gameName + ".store");
    std::error_code ec;
    fs::create_directories(folder, ec);
    removeStaleTemporaries(_path);

    std::ifstream in(_path, std::ios::binary);
    if (!in) return; // a fresh installation
    std::stringstream bytes;
    bytes << in.rdbuf();
    in.close();
    json parsed = json::parse(bytes.str(), nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        _data = std::move(parsed);
        return;
    }
    // Keep the unreadable file for recovery instead of overwriting it with the next write.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    fs::path aside = _path;
    aside += ".unreadable-" + std::to_string(stamp);
    fs::rename(_path, aside, ec);
    engine::log("LocalCookie: store file " + _path.string() + " could not be read; kept as " +
                aside.filename().string() + ", starting with defaults");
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
    if (v.is_number_float()) return static_cast<int>(v.get<double>());
    return def;
}

int64_t LocalCookie::readInt64(const std::string& key, int64_t def) {
    const json v = read(key, def);
    if (v.is_number_integer() || v.is_number_unsigned()) return v.get<int64_t>();
    if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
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
        if (!e.is_number()) return def;
        out.push_back(e.get<int>());
    }
    return out;
}

void LocalCookie::write(const std::string& key, const json& value) {
    if (!_init) {
        engine::log(NOT_INITIALISED);
        return;
    }
    _data[key] = value;
    if (_batchDepth > 0) {
        _batchPending = true;
        return;
    }
    if (!flush()) reportFlushFailure();
}

LocalCookie::Batch::~Batch() {
    if (--_batchDepth > 0 || !_batchPending) return;
    _batchPending = false;
    if (!_init || flush()) return;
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
    return engine::writeFileAtomic(_path.string(), _data.dump(-1, ' ', false, json::error_handler_t::replace));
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

void LocalCookie::resetForTests() {
    _batchDepth = 0;
    _batchPending = false;
    _gameName.clear();
    _dirName.clear();
    _init = false;
    _data = json::object();
    _path.clear();
    _reporting = false;
}
