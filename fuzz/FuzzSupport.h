#pragma once
// Shared set-up of the fuzz targets: the debug log stays quiet (a reader logs one line per bad
// input, millions of times), and package and storage folders point at a private scratch folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

namespace fuzz {

inline std::string_view bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// Splits an input made of several files at its NUL bytes (no text file of the package holds one),
/// so seeds are simply the files joined with "\0" and the fuzzer can grow each part on its own.
inline std::vector<std::string> parts(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> out(count);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && part + 1 < count) {
            ++part;
            continue;
        }
        out[part].push_back(static_cast<char>(data[i]));
    }
    return out;
}

/// Silences the log and gives the process its own scratch folder (in memory where the system has
/// one); returns it. Safe to call on every input.
inline const std::filesystem::path& quietScratch() {
    static const std::filesystem::path folder = [] {
        engine::setLogToStderr(false);
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto dir = base / ("bw-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "package", ec);
        std::filesystem::create_directories(dir / "storage", ec);
        engine::setPackageDir(dir / "package");
        engine::setStorageDir(dir / "storage");
        // Gone with the process (libFuzzer and the replay driver both end through exit()). The name is
        // kept in a buffer that is never destroyed, since statics may be gone when the handler runs.
        static auto* name = new std::string(dir.string());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*name, ignored);
        });
        return dir;
    }();
    return folder;
}

} // namespace fuzz
