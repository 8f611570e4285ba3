#include "AtlasMerger.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sstream>

#include <pugixml.hpp>

#include "engine/assets/AssetManager.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/FrameTasks.h"
#include "utils/LocalCookie.h"
#include "utils/SavePNG.h"

namespace fs = std::filesystem;

namespace {

// Far above any sheet the merger makes (the merged atlas stays within 4096 pixels), far below int's
// range, so the moved offsets cannot overflow.
constexpr long long MAX_OFFSET = 1 << 20;

/// Threads that encode the merged atlas for the storage folder.
constexpr int ENCODE_THREADS = 2;

const char* SOURCES[4] = {"gui/gui.png", "gui/gui.xml", "art/thumbs.png", "art/thumbs.xml"};

/// One source picture, read and decoded on its own worker.
struct SourcePicture {
    explicit SourcePicture(const char* a_file) : file(a_file) {}
    const char* file;
    std::optional<engine::DecodedImage> image;
    std::vector<std::string> problems; // logged on the frame thread: the debug log is not thread-safe
    std::string failure;               // why it stops the merge, in the crash page's words
};

/// What the two decode jobs share: whichever finishes second merges.
struct MergeJob {
    SourcePicture gui{"gui/gui.png"}, thumbs{"art/thumbs.png"};
    std::atomic<int> pending{2};
};

struct Merged {
    std::vector<std::string> problems;
    std::string failure; // the first source that stops the merge
    std::string guiXml, thumbsXml;
    int thumbsHeight = 0;
    std::optional<engine::DecodedImage> straight;      // both sheets in one picture, as the file keeps it
    std::optional<engine::DecodedImage> premultiplied; // the same, as the texture takes it
};

bool nonEmptyFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

std::optional<std::string> readSource(const char* rel, std::vector<std::string>& problems, std::string& failure) {
    const auto path = engine::packagePath(rel);
    auto bytes = path ? engine::readFile(*path) : std::nullopt;
    if (!bytes) {
        problems.push_back("AtlasMerger: " + std::string(rel) + " is missing from the package");
        if (failure.empty()) failure = std::string(rel) + " is missing";
    }
    return bytes;
}

// Runs on a worker thread.
void decodeSource(SourcePicture& s) {
    if (const auto path = engine::packagePath(s.file)) {
        if ((s.image = engine::takePrefetchedPicture(*path, false))) return;
    }
    const auto bytes = readSource(s.file, s.problems, s.failure);
    if (!bytes) return;
    std::string why;
    s.image = engine::decodeImage(*bytes, &why);
    if (!s.image) {
        s.problems.push_back("AtlasMerger: " + std::string(s.file) + " could not be decoded (" + why + ")");
        s.failure = std::string(s.file) + " is damaged (" + why + ")";
    }
}

// Runs on a worker thread, once both pictures are decoded.
Merged mergeSources(MergeJob& job) {
    Merged m;
    for (SourcePicture* s : {&job.gui, &job.thumbs}) {
        m.problems.insert(m.problems.end(), s->problems.begin(), s->problems.end());
        if (m.failure.empty()) m.failure = s->failure;
    }
    m.guiXml = readSource("gui/gui.xml", m.problems, m.failure).value_or("");
    m.thumbsXml = readSource("art/thumbs.xml", m.problems, m.failure).value_or("");
    if (job.thumbs.image && job.gui.image) {
        m.thumbsHeight = job.thumbs.image->height;
        m.straight = AtlasMerger::mergeImages(*job.thumbs.image, *job.gui.image);
        job.thumbs.image.reset();
        job.gui.image.reset();
        m.premultiplied = *m.straight;
        engine::premultiplyDecoded(*m.premultiplied);
    }
    return m;
}

} // namespace

/// The merged atlas on its way to the storage folder: encoded once, by a worker or by a closing merger.
struct AtlasMerger::StoreJob {
    int64_t stamp = 0;
    std::shared_ptr<Merged> merged;
    std::shared_ptr<const std::string> xml;
    std::mutex mutex;
    std::condition_variable ready;
    bool taken = false;   // someone has begun the encode
    bool encoded = false; // and ended it
    std::shared_ptr<std::string> png;
    std::string problem;

    /// Encodes on this thread unless someone has begun already (then false).
    bool encode();
};

struct AtlasMerger::State {
    std::function<void()> callback;
    bool done = false;
    bool merged = false;
    bool settled = false;
    std::string failure;
    std::optional<InMemoryAtlas> inMemory;

    /// What is left to store once the atlas is handed over; null when nothing is.
    std::shared_ptr<StoreJob> store;

    /// On the frame thread, once the sources are joined: hands the atlas over, then has it stored.
    static void finishMerge(const std::shared_ptr<State>& a_state, int64_t a_stamp,
                            const std::shared_ptr<Merged>& a_merged);
    /// On the frame thread: writes the encoded atlas and the stamp (encoding it first, or waiting for
    /// the worker's encode, when that has not ended yet). Once.
    void storeNow();

    void finish() {
        done = true;
        if (callback) {
            auto cb = std::move(callback);
            callback = nullptr;
            cb();
        }
    }
};

fs::path AtlasMerger::_atlas_png() { return engine::storageDir() / "atlas.png"; }
fs::path AtlasMerger::_atlas_xml() { return engine::storageDir() / "atlas.xml"; }

int64_t AtlasMerger::sourceStamp() {
    int64_t sum = 0;
    for (const char* rel : SOURCES) {
        const auto path = engine::packagePath(rel);
        std::error_code ec;
        if (path) {
            const auto size = fs::file_size(*path, ec);
            if (!ec) sum += static_cast<int64_t>(size);
        }
    }
    return sum;
}

engine::DecodedImage AtlasMerger::mergeImages(const engine::DecodedImage& a_thumbs, const engine::DecodedImage& a_gui) {
    engine::DecodedImage out;
    // A wider interface sheet widens the atlas rather than losing its right-hand pictures.
    out.width = std::max(a_thumbs.width, a_gui.width);
    out.height = a_thumbs.height + a_gui.height;
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    auto blit = [&](const engine::DecodedImage& src, int top) {
        const size_t rowBytes = size_t(src.width) * 4;
        for (int y = 0; y < src.height; ++y)
            std::memcpy(out.rgba.data() + (size_t(top + y) * out.width) * 4, src.rgba.data() + size_t(y) * rowBytes,
                        rowBytes);
    };
    blit(a_thumbs, 0);
    blit(a_gui, a_thumbs.height);
    return out;
}

std::string AtlasMerger::mergeDescriptions(const std::string& a_thumbsXml, const std::string& a_guiXml,
                                           int a_thumbHeight) {
    pugi::xml_document thumbs, gui;
    if (!thumbs.load_string(a_thumbsXml.c_str()) || !thumbs.document_element()) {
        engine::log("AtlasMerger: art/thumbs.xml is not a readable atlas description; its pictures are left out");
        thumbs.reset();
        thumbs.append_child("TextureAtlas");
    }
    if (!gui.load_string(a_guiXml.c_str()) || !gui.document_element()) {
        engine::log("AtlasMerger: gui/gui.xml is not a readable atlas description; its pictures are left out");
        gui.reset();
        gui.append_child("TextureAtlas");
    }
    pugi::xml_node root = thumbs.document_element();
    int outOfRange = 0;
    for (pugi::xml_node sub = gui.document_element().child("SubTexture"); sub; sub = sub.next_sibling("SubTexture")) {
        // The merged sheet is at most a few thousand pixels high: a picture placed far beyond that is
        // a damaged description and stays out of the merged one.
        const long long y = sub.attribute("y").as_llong(0);
        if (y < 0 || y > MAX_OFFSET || a_thumbHeight < 0 || a_thumbHeight > MAX_OFFSET) {
            ++outOfRange;
            continue;
        }
        pugi::xml_node copy = root.append_copy(sub);
        pugi::xml_attribute yAttribute = copy.attribute("y");
        if (!yAttribute) yAttribute = copy.append_attribute("y");
        yAttribute.set_value(std::to_string(y + a_thumbHeight).c_str());
    }
    if (outOfRange > 0)
        engine::log("AtlasMerger: gui/gui.xml places " + std::to_string(outOfRange) +
                    " pictures out of range; they are left out");
    pugi::xml_attribute path = root.attribute("imagePath");
    if (!path) path = root.append_attribute("imagePath");
    path.set_value("atlas.png");
    std::ostringstream out;
    thumbs.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

AtlasMerger::AtlasMerger(std::function<void()> a_callback) : _state(std::make_shared<State>()) {
    _state->callback = std::move(a_callback);
    const int64_t stamp = sourceStamp();
    // A current stamp is trusted only while both result files are really there.
    if (stamp == LocalCookie::readInt64("atlasSize", 0) && nonEmptyFile(_atlas_png()) && nonEmptyFile(_atlas_xml())) {
        _state->finish();
        return;
    }
    _state->merged = true;
    // A stored atlas decoding ahead is of no use now.
    engine::dropPrefetchedPicture(_atlas_png());
    std::shared_ptr<State> keep = _state; // the merge completes even if the merger object is dropped
    // The two sheets decode side by side on workers, and whichever finishes second joins them; the
    // frame thread keeps drawing the loading screen meanwhile. The game goes on with the joined atlas
    // from memory at once, while another worker encodes it for the storage folder.
    auto job = std::make_shared<MergeJob>();
    for (SourcePicture* picture : {&job->gui, &job->thumbs}) {
        engine::runOnWorker([keep, stamp, job, picture] {
            decodeSource(*picture);
            if (--job->pending > 0) return;
            auto merged = std::make_shared<Merged>(mergeSources(*job));
            engine::markStartup("merge_joined");
            engine::postToFrameThread([keep, stamp, merged] { State::finishMerge(keep, stamp, merged); });
        });
    }
}

void AtlasMerger::State::finishMerge(const std::shared_ptr<State>& a_state, int64_t a_stamp,
                                     const std::shared_ptr<Merged>& a_merged) {
    State& st = *a_state;
    for (const std::string& line : a_merged->problems) engine::log(line);
    if (!a_merged->straight) {
        engine::log("AtlasMerger: the atlas sources are incomplete; no merged atlas this start");
        st.failure = a_merged->failure;
        st.settled = true;
        st.finish();
        return;
    }
    InMemoryAtlas atlas;
    atlas.image = std::move(*a_merged->premultiplied);
    a_merged->premultiplied.reset();
    atlas.xml = mergeDescriptions(a_merged->thumbsXml, a_merged->guiXml, a_merged->thumbsHeight);
    auto xml = std::make_shared<const std::string>(atlas.xml);
    st.inMemory = std::move(atlas);
    st.finish();

    auto job = std::make_shared<StoreJob>();
    job->stamp = a_stamp;
    job->merged = a_merged;
    job->xml = std::move(xml);
    st.store = job;
    auto keep = a_state;
    engine::runOnWorker([keep, job] {
        if (!job->encode()) return; // the game closed first and encoded it itself
        engine::markStartup("merge_encoded");
        engine::postToFrameThread([keep] { keep->storeNow(); });
    });
}

bool AtlasMerger::StoreJob::encode() {
    {
        std::lock_guard lock(mutex);
        if (taken) return false;
        taken = true;
    }
    std::shared_ptr<std::string> bytes;
    std::string why;
    try {
        // Two threads: the encode runs beside the menu's first frames and should not crowd them.
        const engine::DecodedImage& picture = *merged->straight;
        bytes = std::make_shared<std::string>(
            SavePNG::encode(picture.rgba.data(), picture.width, picture.height, 6, ENCODE_THREADS));
    } catch (const std::exception& e) { why = std::string("AtlasMerger: ") + e.what(); }
    merged->straight.reset();
    std::lock_guard lock(mutex);
    png = std::move(bytes);
    problem = std::move(why);
    encoded = true;
    ready.notify_all();
    return true;
}

void AtlasMerger::State::storeNow() {
    if (settled || !store) return;
    StoreJob& job = *store;
    // When the worker has not begun the encode yet, do it here; else wait for it to end.
    if (!job.encode()) {
        std::unique_lock lock(job.mutex);
        job.ready.wait(lock, [&] { return job.encoded; });
    }
    if (!job.problem.empty()) engine::log(job.problem);
    // A second copy of the game on the same storage folder leaves the files to the first.
    const bool written = !LocalCookie::isLockedOut() && job.png && engine::writeFileAtomic(_atlas_xml(), *job.xml) &&
                         engine::writeFileAtomic(_atlas_png(), *job.png);
    if (written) {
        LocalCookie::write("atlasSize", job.stamp);
    } else {
        // No stamp: the next start merges again.
        engine::log("AtlasMerger: the merged atlas could not be stored; using it from memory this start");
    }
    settled = true;
    store.reset();
}

AtlasMerger::~AtlasMerger() {
    // A game that closes (or merges again) before its atlas is stored stores it now, so the next
    // start finds it.
    _state->storeNow();
}

void AtlasMerger::prefetchStoredAtlas() {
    if (nonEmptyFile(_atlas_png())) {
        engine::prefetchPicture(_atlas_png());
        return;
    }
    // Nothing stored yet: this start merges, so its two sheets are what to decode first.
    for (const char* sheet : {"gui/gui.png", "art/thumbs.png"})
        if (const auto path = engine::packagePath(sheet)) engine::prefetchPicture(*path, false);
}

void AtlasMerger::forgetStoredAtlas() { LocalCookie::write("atlasSize", int64_t(0)); }

bool AtlasMerger::isDone() const { return _state->done; }
bool AtlasMerger::isSettled() const { return _state->done && (_state->settled || !_state->merged); }
bool AtlasMerger::merged() const { return _state->merged; }
const std::string& AtlasMerger::failure() const { return _state->failure; }
const std::optional<AtlasMerger::InMemoryAtlas>& AtlasMerger::inMemoryAtlas() const { return _state->inMemory; }

bool AtlasMerger::addInMemoryAtlasTo(engine::AssetManager& a_assets) {
    if (!_state->inMemory) return false;
    InMemoryAtlas atlas = std::move(*_state->inMemory);
    _state->inMemory.reset();
    const auto description = engine::parseAtlasXml(atlas.xml, "atlas.xml");
    if (!description) return false;
    engine::TextureOptions options;
    options.premultiplied = true;
    auto sheet =
        engine::Texture::fromPixels(atlas.image.width, atlas.image.height, std::move(atlas.image.rgba), options);
    a_assets.addTextureAtlas("atlas", std::make_shared<engine::TextureAtlas>(sheet, *description));
    return true;
}
