// What every cooking job gets: where the package is being written, where the repository's data files
// are, a random source per named job, thread-safe logging, failure and file helpers, and a way to run
// independent jobs on the cooker's worker threads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/Image.h"
#include "common/Random.h"

namespace pugi {
class xml_document;
}

namespace artgen {

// A cooking failure: the cooker reports the message and exits non-zero, leaving no package behind.
class CookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One independent piece of work, named for the log and for its seed.
struct Job {
    std::string name;
    std::function<void()> run;
};

class WorkerPool;

class CookContext {
public:
    // a_outRoot: the folder the package is written into (created if needed); a_sourceDir: the
    // repository root (data files); a_threads: worker threads (0: automatic).
    CookContext(std::filesystem::path a_outRoot, std::filesystem::path a_sourceDir, int a_threads = 0);
    ~CookContext();
    CookContext(const CookContext&) = delete;
    CookContext& operator=(const CookContext&) = delete;

    const std::filesystem::path& outRoot() const { return _outRoot; }
    const std::filesystem::path& sourceDir() const { return _sourceDir; }
    int threads() const;

    // A generator seeded from the job's name only: the same name gives the same numbers in any run,
    // whatever ran before.
    Random random(std::string_view a_jobName) const { return Random(a_jobName); }

    void log(std::string_view a_line) const;
    [[noreturn]] void fail(std::string_view a_message) const;

    // The absolute path of a package file (a path relative to the package root, with '/'); its folder
    // is created.
    std::filesystem::path output(std::string_view a_relative) const;
    // A file of the repository (relative to its root); fails naming it when it is missing. Every file
    // asked for this way is an input of the cook: the build cooks again when one of them changes.
    std::filesystem::path source(std::string_view a_relative) const;
    // The repository files asked for so far (sorted).
    std::vector<std::filesystem::path> sourcesRead() const;
    // A file the cooker needs from the system (a font, say), looked up under the system root; fails
    // naming the file and the Debian package that provides it when it is missing.
    std::filesystem::path requireSystemFile(const std::filesystem::path& a_path, std::string_view a_package) const;
    // Where system files are looked up ("/" normally; another root cooks against a staged system).
    void setSystemRoot(std::filesystem::path a_root) { _systemRoot = std::move(a_root); }

    void writeBytes(std::string_view a_relative, const void* a_data, size_t a_size) const;
    void writeText(std::string_view a_relative, std::string_view a_text) const;
    void writePng(std::string_view a_relative, const Image& a_image) const;
    // Writes an XML document with two-space indentation and an XML declaration.
    void writeXml(std::string_view a_relative, const pugi::xml_document& a_doc) const;
    void copyFile(const std::filesystem::path& a_from, std::string_view a_relative) const;

    // Runs the jobs on the worker threads and returns when all are done. May be called from inside a
    // job (the caller helps with the queue while it waits). Rethrows the first failure.
    void parallel(std::vector<Job> a_jobs) const;

private:
    std::filesystem::path _outRoot;
    std::filesystem::path _sourceDir;
    std::filesystem::path _systemRoot = "/";
    mutable std::mutex _sourcesMutex;
    mutable std::set<std::filesystem::path> _sources;
    std::unique_ptr<WorkerPool> _pool;
};

} // namespace artgen
