#include "AtlasMerger.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "engine/assets/AssetManager.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/runtime/FrameTasks.h"
#include "engine/runtime/Files.h"
#include "utils/LocalCookie.h"
#include "utils/SavePNG.h"

namespace fs = std::filesystem;

namespace {

// Far above any sheet the merger makes (the merged atlas stays within 4096 pixels), far below int's
// range, so the moved offsets cannot overflow.
constexpr long long MAX_OFFSET = 1 << 20;

const char* SOURCES[4] = {"gui/gui.png", "gui/gui.xml", "art/thumbs.png", "art/thumbs.xml"};

struct Sources {
    std::optional<engine::DecodedImage> gui, thumbs;
    std::string guiXml, thumbsXml;
    std::vector<std::string> problems; // logged on the frame thread: the debug log is not thread-safe
    std::string failure;               // the first source that stops the merge, in the crash page's words
    int thumbsHeight = 0;
    std::optional<engine::DecodedImage> merged; // both sheets in one picture
    std::optional<std::string> png;             // that picture encoded, unless encoding failed
};

bool nonEmptyFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

std::optional<std::string> readSource(const char* rel, Sources& s) {
    const auto path = engine::packagePath(rel);
    auto bytes = path ? engine::readFile(*path) : std::nullopt;
    if (!bytes) {
        s.problems.push_back("AtlasMerger: " + std::string(rel) + " is missing from the package");
        if (s.failure.empty()) s.failure = std::string(rel) + " is missing";
    }
    return bytes;
}

// Runs on a worker thread: file reads and picture decoding only.
Sources loadSources() {
    Sources s;
    auto picture = [&s](const char* rel) -> std::optional<engine::DecodedImage> {
        const auto bytes = readSource(rel, s);
        if (!bytes) return std::nullopt;
        std::string why;
        auto img = engine::decodeImage(*bytes, &why);
        if (!img) {
            s.problems.push_back("AtlasMerger: " + std::string(rel) + " could not be decoded (" + why + ")");
            if (s.failure.empty()) s.failure = std::string(rel) + " is damaged (" + why + ")";
        }
        return img;
    };
    s.gui = picture("gui/gui.png");
    s.thumbs = picture("art/thumbs.png");
    s.guiXml = readSource("gui/gui.xml", s).value_or("");
    s.thumbsXml = readSource("art/thumbs.xml", s).value_or("");
    return s;
}

} // namespace

struct AtlasMerger::State {
    std::function<void()> callback;
    bool done = false;
    bool merged = false;
    std::string failure;
    std::optional<InMemoryAtlas> inMemory;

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
    std::shared_ptr<State> keep = _state; // the merge completes even if the merger object is dropped
    // Reading, decoding, merging and encoding the pictures take a worker; the frame thread keeps
    // drawing the loading screen meanwhile and only stores the results.
    engine::runOnWorker([keep, stamp] {
        auto sources = std::make_shared<Sources>(loadSources());
        if (sources->thumbs && sources->gui) {
            sources->thumbsHeight = sources->thumbs->height;
            sources->merged = mergeImages(*sources->thumbs, *sources->gui);
            sources->thumbs.reset();
            sources->gui.reset();
            try {
                sources->png = SavePNG::encode(sources->merged->rgba.data(), sources->merged->width,
                                               sources->merged->height);
            } catch (const std::exception& e) {
                sources->problems.push_back(std::string("AtlasMerger: ") + e.what());
            }
        }
        engine::postToFrameThread([keep, stamp, sources] {
            State& st = *keep;
            for (const std::string& line : sources->problems) engine::log(line);
            if (!sources->merged) {
                engine::log("AtlasMerger: the atlas sources are incomplete; no merged atlas this start");
                st.failure = sources->failure;
                st.finish();
                return;
            }
            InMemoryAtlas atlas;
            atlas.image = std::move(*sources->merged);
            sources->merged.reset();
            atlas.xml = mergeDescriptions(sources->thumbsXml, sources->guiXml, sources->thumbsHeight);
            // A second copy of the game on the same storage folder leaves the files to the first.
            bool written = !LocalCookie::isLockedOut() && sources->png &&
                           engine::writeFileAtomic(_atlas_xml(), atlas.xml) &&
                           engine::writeFileAtomic(_atlas_png(), *sources->png);
            sources->png.reset();
            if (written) {
                LocalCookie::write("atlasSize", stamp);
            } else {
                // No stamp: the next start merges again. This start uses the atlas from memory.
                engine::log("AtlasMerger: the merged atlas could not be stored; using it from memory this start");
                st.inMemory = std::move(atlas);
            }
            st.finish();
        });
    });
}

void AtlasMerger::forgetStoredAtlas() { LocalCookie::write("atlasSize", int64_t(0)); }

bool AtlasMerger::isDone() const { return _state->done; }
bool AtlasMerger::merged() const { return _state->merged; }
const std::string& AtlasMerger::failure() const { return _state->failure; }
const std::optional<AtlasMerger::InMemoryAtlas>& AtlasMerger::inMemoryAtlas() const { return _state->inMemory; }

bool AtlasMerger::addInMemoryAtlasTo(engine::AssetManager& a_assets) {
    if (!_state->inMemory) return false;
    InMemoryAtlas atlas = std::move(*_state->inMemory);
    _state->inMemory.reset();
    const auto description = engine::parseAtlasXml(atlas.xml, "atlas.xml");
    if (!description) return false;
    auto sheet = engine::Texture::fromPixels(atlas.image.width, atlas.image.height, std::move(atlas.image.rgba));
    a_assets.addTextureAtlas("atlas", std::make_shared<engine::TextureAtlas>(sheet, *description));
    return true;
}
