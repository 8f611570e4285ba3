/*
 * Locates the package and storage folders and does the file reading and writing around them. Each
 * folder is a process-wide path under one mutex, settled by a setter or by a default worked out on
 * first request, so names and overrides belong before that request. Package reads and queries pass
 * their relative path through packagePath, which refuses paths leading outside before the disk is
 * touched. Writes go to a temporary file that is flushed and then renamed over the target.
 */
#include "engine/runtime/Files.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

std::mutex g_mutex; // the asset loader's workers read package files too
// Empty means not settled yet. The getter fills it in and keeps the result; setting an empty path
// brings the default lookup back. The same holds for g_storageDir.
fs::path g_packageDir;
fs::path g_storageDir;
std::string g_organisation;
std::string g_application;

fs::path defaultPackageDir() {
    fs::path found = findPackageBesideExecutable();
    return found.empty() ? fs::path("package") : found;
}

// Runs with g_mutex held by storageDir, so it reads the names directly; calling a function here
// that locks again would deadlock.
fs::path defaultStorageDir() {
    if (g_application.empty()) { return fs::temp_directory_path() / "storage"; }
    if (char* pref = SDL_GetPrefPath(g_organisation.c_str(), g_application.c_str())) {
        fs::path dir(pref);
        SDL_free(pref);
        return dir;
    }
    std::string folder = g_application;
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return fs::temp_directory_path() / (folder + "-storage");
}

// write may accept fewer bytes than offered: if 4 of 10 are taken, the next round offers the
// remaining 6. A signal before any byte is written gives EINTR and a retry. Empty input succeeds
// without a write.
bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) { continue; }
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

fs::path findPackageBesideExecutable() {
    fs::path dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    std::error_code ec;
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        const fs::path candidate = dir / "package";
        if (fs::is_directory(candidate, ec)) { return candidate; }
        // The root is its own parent, so it turns into an empty path here, which ends the loop.
        const fs::path parent = dir.parent_path() == dir ? fs::path() : dir.parent_path();
        // SDL's base path ends with a separator: the first parent_path only drops it.
        dir = (parent.filename().empty() && !parent.empty()) ? parent.parent_path() : parent;
    }
    return {};
}

fs::path findInstalledData(std::string_view a_name) {
    fs::path exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = fs::path(base).lexically_normal();
        SDL_free(base);
    }
    if (exeDir.empty() || a_name.empty()) { return {}; }
    if (!exeDir.has_filename()) {
        exeDir = exeDir.parent_path(); // SDL's base path ends with a separator
    }
    std::error_code ec;
    // For an executable in /usr/bin this gives /usr/share/<a_name>.
    const fs::path candidate = exeDir.parent_path() / "share" / fs::path(a_name);
    // A data folder is only taken for the game's when it holds the game's configuration.
    if (fs::is_regular_file(candidate / "config.xml", ec)) { return candidate; }
    return {};
}

fs::path packageDir() {
    std::lock_guard lock(g_mutex);
    if (g_packageDir.empty()) { g_packageDir = defaultPackageDir(); }
    return g_packageDir;
}

void setPackageDir(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_packageDir = dir;
}

std::optional<fs::path> packagePath(std::string_view relPath) {
    // Normalising first lets inner steps cancel out: "gui/../art/a.png" becomes "art/a.png" and
    // passes, while "gui/../../x" becomes "../x" and is refused.
    const fs::path rel = fs::path(relPath).lexically_normal();
    // Joining an absolute path with / would discard the package folder altogether.
    if (rel.is_absolute()) { return std::nullopt; }
    for (const fs::path& part : rel) {
        if (part == "..") { return std::nullopt; }
    }
    if (rel.empty() || rel == ".") { return packageDir(); }
    return packageDir() / rel;
}

std::optional<std::string> readPackageFile(std::string_view relPath) {
    const auto path = packagePath(relPath);
    if (!path) {
        log("Files - not a package path: " + std::string(relPath));
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        log("Files - missing package file: " + std::string(relPath));
        return std::nullopt;
    }
    auto bytes = readFile(*path);
    if (!bytes) { log("Files - cannot read package file: " + std::string(relPath)); }
    return bytes;
}

bool packageFileExists(std::string_view relPath) {
    const auto path = packagePath(relPath);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool isPackageFolder(std::string_view relPath) {
    const auto path = packagePath(relPath);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

std::vector<std::string> listPackageFolder(std::string_view relPath) {
    std::vector<std::string> names;
    const auto path = packagePath(relPath);
    std::error_code ec;
    if (!path || !fs::is_directory(*path, ec)) {
        log("Files - missing package folder: " + std::string(relPath));
        return names;
    }
    // The error_code forms stop the listing at the first error instead of throwing; names gathered
    // so far are still returned.
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::path storageDir() {
    std::lock_guard lock(g_mutex);
    if (g_storageDir.empty()) { g_storageDir = defaultStorageDir(); }
    std::error_code ec;
    // Repeated on each call, so a folder deleted meanwhile comes back. A failure is not reported
    // here.
    fs::create_directories(g_storageDir, ec);
    return g_storageDir;
}

void setStorageDir(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_storageDir = dir;
}

// Has no effect on a storage folder already settled, since the names are read only while working
// out the default.
void setStorageFolderNames(const std::string& organisation, const std::string& application) {
    std::lock_guard lock(g_mutex);
    g_organisation = organisation;
    g_application = application;
}

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { return std::nullopt; }
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file yields an empty string, not nullopt: copying no characters sets the fail bit
    // on out, which is not checked.
    if (in.bad()) { return std::nullopt; }
    return std::move(out).str();
}

bool writeFileAtomic(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);

    // Unique per process and call, so two writers of the same file never share a temporary.
    static std::atomic<uint64_t> counter{0};
    // For "save.dat" in process 1234 the first call gives ".save.dat.tmp1234-0". It sits in the
    // target's folder because rename cannot cross file systems.
    std::string tempName = ".";
    tempName += path.filename().string();
    tempName += ".tmp";
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += std::to_string(counter.fetch_add(1));
    const fs::path temp = folder / tempName;

    // Process ids recur and the counter restarts at 0, so a leftover with this name may exist;
    // O_TRUNC empties it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Files - cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete content.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        log("Files - cannot write " + path.string() + ": " + std::strerror(written ? errno : writeErrno));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved before unlink, which may change errno, so the log gives the rename's own reason.
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        log("Files - cannot write " + path.string() + ": " + std::strerror(renameErrno));
        return false;
    }
    // The rename itself lives in the folder: flush it so the new name survives a power loss.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace engine
