/*
 * Loads queued files into named tables of textures, XML, sounds and raw bytes. `loadQueue` turns
 * the queue into jobs for worker threads, which read and decode; their results collect in a shared
 * session. `frameStep` takes them out in small shares per frame and makes the textures, and once
 * all are handled `finish` builds atlases, then fonts, and reports 1. Pictures can also be decoded
 * ahead through a separate global table, which the workers check before reading a file. Purging
 * drops the session, and late results go with it.
 */
#include "engine/assets/AssetManager.h"

#include <utility>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/TextureNames.h"
#include "engine/assets/WorkerPool.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/FrameTasks.h"
#include "engine/runtime/UncaughtErrors.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace engine {
namespace {

enum class Kind { Image, Xml, Sound, Bytes };

// Decides by extension alone, ignoring case, so "A.PNG" is a picture; anything unknown, or without
// an extension, is kept as raw bytes.
Kind kindOf(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // The character is taken as unsigned because `std::tolower` is undefined for negative values,
    // which non-ASCII bytes in a path can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") { return Kind::Image; }
    if (ext == ".xml" || ext == ".fnt" || ext == ".pex") { return Kind::Xml; }
    if (ext == ".ogg") { return Kind::Sound; }
    return Kind::Bytes;
}

// Everything a worker needs, copied in, so it never reaches into the manager from another thread.
struct Job {
    std::string source; // the path as queued, for log lines
    fs::path file;      // where it is read from (empty: not a usable path)
    std::string name;
    Kind kind = Kind::Bytes;
    bool powerOfTwo = false;
};

// What a worker hands back. With `error` empty, the filled member tells `frameStep` which table
// the asset goes to.
struct Result {
    Job job;
    std::string error; // one log line's worth; empty when loaded
    std::optional<DecodedImage> image;
    bool padded = false;
    int originalWidth = 0;
    int originalHeight = 0;
    std::shared_ptr<pugi::xml_document> xml;
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<Sound> sound; // made on the worker when the data is sound
};

/// A picture decoding ahead of its store (see prefetchPicture).
struct Prefetched {
    // Guards `done` and `image`. `premultiplied` is set before the entry is shared and does not
    // change afterwards.
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    bool premultiplied = true;
    std::optional<DecodedImage> image; // empty when the file did not decode
};

// Guards the table only. Each entry has its own mutex, so waiting for one picture does not block
// access to the others.
std::mutex& prefetchMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<Prefetched>>& prefetched() {
    static std::map<std::string, std::shared_ptr<Prefetched>> table;
    return table;
}

// Finds and removes the entry under one lock, so just one caller can get a given decode. Keys are
// normalised paths: "a/./b.png" and "a/b.png" are the same entry.
std::shared_ptr<Prefetched> takePrefetched(const fs::path& file) {
    std::lock_guard lock(prefetchMutex());
    auto& table = prefetched();
    const auto it = table.find(file.lexically_normal().string());
    if (it == table.end()) return nullptr;
    auto entry = std::move(it->second);
    table.erase(it);
    return entry;
}

/// Reading and decoding: runs on a worker.
Result work(const Job& job) {
    Result r;
    r.job = job;
    std::error_code ec;
    // An empty path means the name did not resolve to a package file; it is reported here like a
    // file that is not there. The error code overload keeps the check from throwing on the worker.
    if (job.file.empty() || !fs::is_regular_file(job.file, ec)) {
        r.error = "AssetManager - missing file: " + job.source;
        return r;
    }
    // Pictures decoded ahead are not padded, so a power-of-two job has to take the normal way. If
    // the early decode is still running, this waits for it instead of decoding twice.
    if (job.kind == Kind::Image && !job.powerOfTwo) {
        if (auto early = takePrefetchedPicture(job.file, true)) {
            r.originalWidth = early->width;
            r.originalHeight = early->height;
            r.image = std::move(early);
            return r;
        }
        // Not decoded ahead (or it did not decode then: read it again below, so the log says why).
    }
    auto data = readFile(job.file);
    if (!data) {
        r.error = "AssetManager - cannot read file: " + job.source;
        return r;
    }
    switch (job.kind) {
    case Kind::Image: {
        std::string why;
        auto image = decodeImage(*data, &why);
        if (!image) {
            r.error = "AssetManager - cannot decode picture " + job.source + ": " + why;
            return r;
        }
        // Taken before padding, because `frameStep` needs the real size to cut the padding off
        // again.
        r.originalWidth = image->width;
        r.originalHeight = image->height;
        if (job.powerOfTwo) {
            *image = padToPowerOfTwo(std::move(*image));
            r.padded = image->width != r.originalWidth || image->height != r.originalHeight;
        }
        // `frameStep` declares the pixels premultiplied when it makes the texture, so this must
        // happen on every path that yields an image.
        premultiplyDecoded(*image);
        r.image = std::move(image);
        markStartup("decoded_" + job.name);
        break;
    }
    case Kind::Xml: {
        auto doc = std::make_shared<pugi::xml_document>();
        const pugi::xml_parse_result parsed = doc->load_buffer(data->data(), data->size());
        // A document that parses but has no root element is refused too.
        if (!parsed || !doc->document_element()) {
            r.error = "AssetManager - malformed XML in " + job.source + ": " +
                      (parsed ? std::string("no root element") : std::string(parsed.description())) + " at offset " +
                      std::to_string(parsed.offset);
            return r;
        }
        r.xml = std::move(doc);
        r.bytes = std::make_shared<const std::string>(std::move(*data));
        break;
    }
    case Kind::Sound:
        // Opening a tune scans it, which takes tens of milliseconds: done here, off the frame; its log
        // lines wait for the frame thread. Data that is not Ogg at all goes to the frame thread, where
        // making its silent sound logs the line.
        if (OggDecoder::probe(reinterpret_cast<const unsigned char*>(data->data()), data->size())) {
            DeferSoundLog deferLog;
            r.sound = Sound::fromOgg(job.source, std::vector<unsigned char>(data->begin(), data->end()));
        } else {
            // Leaving `sound` empty and filling `bytes` is the sign for `frameStep` to build the
            // sound itself.
            r.bytes = std::make_shared<const std::string>(std::move(*data));
        }
        break;
    case Kind::Bytes: r.bytes = std::make_shared<const std::string>(std::move(*data)); break;
    }
    return r;
}

} // namespace

// Starts decoding a picture on a worker and files it under its path, for `takePrefetchedPicture`
// to collect. The entry goes into the table before the job starts, so a taker that comes early
// finds it and waits.
void prefetchPicture(const fs::path& file, bool premultiply) {
    auto entry = std::make_shared<Prefetched>();
    entry->premultiplied = premultiply;
    {
        std::lock_guard lock(prefetchMutex());
        // A second request for the same file changes nothing, even with another `premultiply`: the
        // first request's form stands.
        auto [it, fresh] = prefetched().emplace(file.lexically_normal().string(), entry);
        if (!fresh) return; // already on its way
    }
    // Whoever waits for the picture hears of it when the job ends, and also when the job is dropped
    // unrun (the workers settling as an application closes): the store then decodes it itself.
    struct Finisher {
        std::shared_ptr<Prefetched> entry;
        ~Finisher() {
            // `done` is set under the mutex so that a waiter between testing it and falling asleep
            // cannot miss the wake-up.
            std::lock_guard lock(entry->mutex);
            entry->done = true;
            entry->ready.notify_all();
        }
    };
    // Shared, so that copies of the job count as one: the destructor runs once, when the last copy
    // and this local are gone.
    const std::shared_ptr<Finisher> finisher(new Finisher{entry});
    runOnWorker([finisher, file, premultiply] {
        std::optional<DecodedImage> image;
        if (auto data = readFile(file)) {
            image = decodeImage(*data);
            if (image && premultiply) premultiplyDecoded(*image);
        }
        markStartup("prefetched_" + file.filename().string());
        // This lock ends with the job's body, before the job lets go of its `finisher`; the
        // destructor locks the same mutex and would otherwise hang.
        std::lock_guard lock(finisher->entry->mutex);
        // Stored even when empty, which tells the taker that the decode failed.
        finisher->entry->image = std::move(image);
    });
}

// Collects a picture decoded ahead, blocking until its job has ended or been dropped. Empty when
// nothing was requested, the decode failed or the alpha form differs. The entry leaves the table
// in each case, so a mismatch throws the decode away and the next call finds nothing.
std::optional<DecodedImage> takePrefetchedPicture(const fs::path& file, bool premultiplied) {
    const auto early = takePrefetched(file);
    if (!early) return std::nullopt;
    std::unique_lock lock(early->mutex);
    early->ready.wait(lock, [&] { return early->done; });
    if (early->premultiplied != premultiplied) return std::nullopt;
    return std::move(early->image);
}

// Forgets the entry without waiting; a job still running keeps its own reference and finishes
// unobserved.
void dropPrefetchedPicture(const fs::path& file) { takePrefetched(file); }

void waitForPrefetchedPictures() {
    std::vector<std::shared_ptr<Prefetched>> pending;
    {
        std::lock_guard lock(prefetchMutex());
        // The entries are copied so that the waiting happens without the table lock, leaving other
        // threads free to add and take pictures. They stay in the table, and requests made after
        // this copy are not waited for.
        for (const auto& [file, entry] : prefetched()) pending.push_back(entry);
    }
    for (const auto& entry : pending) {
        std::unique_lock lock(entry->mutex);
        entry->ready.wait(lock, [&] { return entry->done; });
    }
}

void dropPrefetchedPictures() {
    std::map<std::string, std::shared_ptr<Prefetched>> gone;
    {
        std::lock_guard lock(prefetchMutex());
        // Swapped out, so the pictures are freed after the lock is released and not while others
        // wait for it.
        gone.swap(prefetched());
    }
    // A decode still running finishes into an entry that nobody holds any more.
}

// The state of one `loadQueue` call. The manager owns it and workers hold only weak pointers, so
// resetting `_session` cuts them off. The mutex guards `done`; the counters, the callback and
// `newXml` are used only by the loading side and need no lock.
struct AssetManager::Session {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<Result> done; // filled by workers, emptied by the frame thread
    // Atomic because workers read it without taking the mutex.
    std::atomic<bool> cancelled{false};
    std::function<void(double)> onProgress;
    int total = 0;
    // Counts failed assets as well, otherwise one missing file would keep the load from ever
    // ending.
    int processed = 0;
    // Starts below any real ratio, so even a first report of 0 gets through.
    double lastReported = -1;
    std::vector<std::pair<std::string, std::string>> newXml; // (name, source) loaded in this session
};

AssetManager::AssetManager(float scaleFactor, bool useMipMaps) : _scaleFactor(scaleFactor), _useMipMaps(useMipMaps) {}

// Also removes the frame task, which captures `this` and must not run after the manager is gone.
AssetManager::~AssetManager() { purgeQueue(); }

std::string AssetManager::nameOf(const std::string& path) { return fs::path(path).stem().string(); }

// Queues a file, or all files of a folder, without reading any. Absolute paths are looked up on
// disk and relative ones in the package. A path that is no folder is queued unchecked, so a wrong
// one shows up only as a log line during loading.
void AssetManager::enqueue(const std::string& path) {
    const fs::path asGiven(path);
    std::error_code ec;
    if (asGiven.is_absolute()) {
        if (fs::is_directory(asGiven, ec)) {
            std::vector<fs::path> files;
            for (auto it = fs::recursive_directory_iterator(asGiven, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec) && it->path().filename().string()[0] != '.') {
                    files.push_back(it->path());
                }
            }
            // Directory iteration has no defined order; sorting makes the queue the same on each
            // run.
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) { _queue.push_back({f.string(), nameOf(f.string()), _forcePowerOfTwo}); }
            return;
        }
        _queue.push_back({path, nameOf(path), _forcePowerOfTwo});
        return;
    }
    if (isPackageFolder(path)) {
        for (const std::string& entry : listPackageFolder(path)) {
            if (!entry.empty() && entry[0] != '.') {
                // Calls itself for each entry, so subfolders open up in turn. An empty path stands
                // for the top of the package.
                enqueue(path.empty() ? entry : (fs::path(path) / entry).string());
            }
        }
        return;
    }
    _queue.push_back({path, nameOf(path), _forcePowerOfTwo});
}

// Takes the path as one file and does not open folders. The kind still comes from the path's
// extension, not from the given name.
void AssetManager::enqueueWithName(const std::string& path, const std::string& name) {
    _queue.push_back({path, name, _forcePowerOfTwo});
}

// Starts one worker job per queued asset and registers `frameStep` to collect the results. Only
// one session runs at a time: a call during a load leaves the queue as it is and does not keep its
// callback.
void AssetManager::loadQueue(std::function<void(double)> onProgress) {
    if (_session) {
        // A second load while one runs joins the queue to it rather than racing it.
        log("AssetManager - loadQueue called while loading; the new queue waits for the next call");
        return;
    }
    auto session = std::make_shared<Session>();
    session->onProgress = std::move(onProgress);
    // Must be read before the swap below empties the queue. Assets enqueued from then on belong to
    // the next load.
    session->total = static_cast<int>(_queue.size());
    _session = session;
    std::vector<QueuedAsset> queue;
    queue.swap(_queue);
    for (const QueuedAsset& q : queue) {
        Job job;
        job.source = q.path;
        job.name = q.name;
        job.kind = kindOf(q.path);
        job.powerOfTwo = q.powerOfTwo;
        if (fs::path(q.path).is_absolute()) {
            job.file = q.path;
        } else if (auto p = packagePath(q.path)) {
            // When the path does not resolve, `job.file` stays empty and the job still runs:
            // `work` reports it, and the count reaches the total.
            job.file = *p;
        }
        std::weak_ptr<Session> weak = session;
        runOnWorker([weak, job] {
            {
                auto s = weak.lock();
                // A purged load skips its remaining jobs. The strong pointer lives only in this
                // block, so a long decode does not keep the session alive.
                if (!s || s->cancelled) { return; }
            }
            Result r = work(job);
            // Locked again because the session may have gone during the decode; the result is then
            // simply dropped.
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                s->done.push_back(std::move(r));
                s->ready.notify_all();
            }
        });
    }
    // With an empty queue, the first `frameStep` goes straight to `finish`, so the callback still
    // gets its 1.
    _frameTask = addFrameTask([this] { frameStep(); });
}

// Stops a load without a final progress call. The flag lets waiting jobs return early, while one
// already decoding runs on and finds no session to deliver to. Assets already stored stay; `purge`
// clears those as well.
void AssetManager::purgeQueue() {
    _queue.clear();
    if (_session) {
        _session->cancelled = true;
        _session.reset();
    }
    if (_frameTask != 0) {
        removeFrameTask(_frameTask);
        _frameTask = 0;
    }
}

// Loads the queue and returns once it is done, driving `frameStep` itself in place of the frame
// task.
void AssetManager::loadQueueNow() {
    // Asked to finish now, a held store finishes anyway.
    const bool held = std::exchange(_held, false);
    bool finished = false;
    loadQueue([&finished](double ratio) { finished = finished || ratio >= 1.0; });
    // `finished` ends the loop for the load started here. The test of `_session` covers a call
    // made while another load runs: `loadQueue` then refuses, and this loop drives that load to
    // its end.
    while (_session && !finished) {
        {
            std::unique_lock lock(_session->mutex);
            // Wakes as soon as a result arrives. The time limit matters for an empty queue, where
            // no worker would ever notify.
            _session->ready.wait_for(lock, std::chrono::milliseconds(5), [this] { return !_session->done.empty(); });
        }
        frameStep();
    }
    _held = held;
}

// Takes finished results in the order the workers deliver them, not in queue order, and stores
// each under its name; a later asset of the same kind and name replaces the earlier one.
void AssetManager::frameStep() {
    // This copy keeps the session alive if the progress callback purges the manager.
    const std::shared_ptr<Session> session = _session;
    // While held, workers go on decoding and their results wait in `done`.
    if (!session || _held) { return; }
    // Textures are made here on the frame thread; keep each frame's share small.
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(4);
    while (session->processed < session->total) {
        Result r;
        {
            std::lock_guard lock(session->mutex);
            // Nothing ready yet: leave and look again next frame rather than block this one.
            if (session->done.empty()) { break; }
            // Only the move happens under the lock, so workers can deliver while a texture is
            // being made.
            r = std::move(session->done.front());
            session->done.erase(session->done.begin());
        }
        ++session->processed;
        if (!r.error.empty()) {
            log(r.error);
        } else if (r.image) {
            // A picture that fails here costs one log line, and the rest of the load goes on.
            try {
                TextureOptions options;
                options.premultiplied = true;
                options.repeat = r.job.powerOfTwo;
                auto texture = Texture::fromPixels(r.image->width, r.image->height, std::move(r.image->rgba), options);
                if (r.padded) {
                    // Users get a view of the original size, with the padded texture behind it.
                    texture =
                        Texture::fromTexture(texture, Rectangle(0, 0, float(r.originalWidth), float(r.originalHeight)));
                }
                rememberTextureName(texture, r.job.name);
                _textures[r.job.name] = std::move(texture);
            } catch (const std::exception& e) {
                log("AssetManager - cannot make a texture of " + r.job.source + ": " + e.what());
            }
        } else if (r.xml) {
            _xmls[r.job.name] = r.xml;
            // Kept for `finish`, because an atlas file may arrive before its picture does.
            session->newXml.emplace_back(r.job.name, r.job.source);
        } else if (r.job.kind == Kind::Sound) {
            if (r.sound) {
                _sounds[r.job.name] = std::move(r.sound);
            } else {
                std::vector<unsigned char> encoded(r.bytes->begin(), r.bytes->end());
                _sounds[r.job.name] = Sound::fromOgg(r.job.source, std::move(encoded));
            }
        } else {
            _bytes[r.job.name] = r.bytes;
        }
        // Tested after each asset, so each frame gets at least one done when a result is ready,
        // and a single slow one may overrun the budget.
        if (std::chrono::steady_clock::now() - start > budget) { break; }
    }
    if (session->processed >= session->total) {
        finish();
        return;
    }
    // The last step (atlases, fonts) counts as one more share, so 1 means truly done.
    const double ratio = double(session->processed) / double(session->total + 1);
    // With three assets the reports are 0.25, 0.5 and 0.75, and `finish` sends the 1. Frames
    // without progress report nothing.
    if (ratio != session->lastReported) {
        session->lastReported = ratio;
        if (session->onProgress) { session->onProgress(ratio); }
    }
}

void AssetManager::finish() {
    const std::shared_ptr<Session> session = _session;
    // Results arrive in no fixed order; sorting by name makes atlases and fonts come out in the
    // same order each time.
    std::sort(session->newXml.begin(), session->newXml.end());
    // Atlases first: bitmap fonts and everything after them may name pictures inside an atlas.
    for (const auto& [name, source] : session->newXml) {
        const auto& doc = _xmls[name];
        // The document can be null if a progress callback removed it while the load was still
        // running.
        if (!doc || !isAtlasDocument(*doc)) { continue; }
        const AtlasDescription description = parseAtlas(*doc, source);
        // The picture is matched by bare name: an image path "sheets/ui.png" looks for the texture
        // "ui". It may come from this load or an earlier one.
        const std::string sheetName = nameOf(description.imagePath);
        auto sheet = _textures.find(sheetName);
        if (sheet == _textures.end()) {
            log("AssetManager - atlas " + source + " needs the picture \"" + sheetName + "\", which is not loaded");
            continue;
        }
        try {
            _atlases[name] = std::make_shared<TextureAtlas>(sheet->second, description);
        } catch (const std::exception& e) { log("AssetManager - cannot build atlas " + source + ": " + e.what()); }
    }
    for (const auto& [name, source] : session->newXml) {
        const auto& doc = _xmls[name];
        if (doc && std::string(doc->document_element().name()) == "font") {
            std::ostringstream text;
            // The registry takes the font as text, so the parsed document is written back out.
            doc->save(text);
            // The font draws with its page picture ("font1_0"), found in this store.
            text::FontRegistry::registerBitmapFont(
                text.str(), [this](const std::string& page) { return getTexture(page); }, source);
        }
    }
    // Done before the callback, which may queue and load again.
    auto onProgress = std::move(session->onProgress);
    removeFrameTask(_frameTask);
    _frameTask = 0;
    _session.reset();
    if (onProgress) { onProgress(1.0); }
}

// Textures stored on their own win over those inside atlases; after that, the first atlas that has
// the name answers. Null when there is none.
std::shared_ptr<Texture> AssetManager::getTexture(const std::string& name) const {
    if (auto it = _textures.find(name); it != _textures.end()) { return it->second; }
    for (const auto& [atlasName, atlas] : _atlases) {
        if (auto texture = atlas->getTexture(name)) { return texture; }
    }
    return nullptr;
}

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> names;
    auto collect = [&](const std::map<std::string, std::shared_ptr<Texture>>& table) {
        // The table is sorted, so all matches stand together: for "walk" the loop starts at
        // "walk_1" and stops at "wall". An empty prefix matches everything.
        for (auto it = table.lower_bound(prefix); it != table.end() && it->first.compare(0, prefix.size(), prefix) == 0;
             ++it) {
            names.push_back(it->first);
        }
    };
    collect(_textures);
    for (const auto& [atlasName, atlas] : _atlases) { collect(atlas->textures()); }
    std::sort(names.begin(), names.end());
    // A name may occur both on its own and in an atlas. `unique` drops only neighbours, hence the
    // sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The textures follow the sorted names, as an animation needs. The order is by character, so
// "run_10" comes before "run_2" unless the numbers are padded with zeros.
std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& name : getTextureNames(prefix)) { out.push_back(getTexture(name)); }
    return out;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(const std::string& name) const {
    const auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second;
}

std::shared_ptr<pugi::xml_document> AssetManager::getXml(const std::string& name) const {
    const auto it = _xmls.find(name);
    return it == _xmls.end() ? nullptr : it->second;
}

std::shared_ptr<const std::string> AssetManager::getByteArray(const std::string& name) const {
    const auto it = _bytes.find(name);
    return it == _bytes.end() ? nullptr : it->second;
}

std::shared_ptr<Sound> AssetManager::getSound(const std::string& name) const {
    const auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : it->second;
}

std::vector<std::string> AssetManager::getSoundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : _sounds) { names.push_back(name); }
    return names;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // Must come before the next line, which moves the texture away.
    rememberTextureName(texture, name);
    _textures[name] = std::move(texture);
}
void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    _atlases[name] = std::move(atlas);
}
void AssetManager::addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml) {
    _xmls[name] = std::move(xml);
}
void AssetManager::addByteArray(const std::string& name, std::shared_ptr<const std::string> bytes) {
    _bytes[name] = std::move(bytes);
}
void AssetManager::addSound(const std::string& name, std::shared_ptr<Sound> sound) { _sounds[name] = std::move(sound); }

// Drops only this store's reference: whoever still holds the texture keeps it, and atlases stay in
// their own table.
void AssetManager::removeTexture(const std::string& name) { _textures.erase(name); }
void AssetManager::removeTextureAtlas(const std::string& name) { _atlases.erase(name); }
void AssetManager::removeXml(const std::string& name) { _xmls.erase(name); }
void AssetManager::removeByteArray(const std::string& name) { _bytes.erase(name); }
void AssetManager::removeSound(const std::string& name) { _sounds.erase(name); }

void AssetManager::purge() {
    // First, so that no pending load can refill the tables after they are cleared.
    purgeQueue();
    _textures.clear();
    _atlases.clear();
    _xmls.clear();
    _bytes.clear();
    _sounds.clear();
}

} // namespace engine
