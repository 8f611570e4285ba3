#pragma once
// Joins the thumbnail sheet and the interface sheet into one atlas kept in the private storage folder,
// once per installed package: a size stamp in the store tells whether the cache still matches.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/ImageDecoder.h"

namespace engine {
class AssetManager;
}

class AtlasMerger {
public:
    /// The result files, in the private storage folder.
    static std::filesystem::path _atlas_png();
    static std::filesystem::path _atlas_xml();
    // The stored atlas could not be read back: the next start merges it again.
    static void forgetStoredAtlas();
    /// Starts decoding the atlas an earlier start stored, if there is one (else the two sheets a merge
    /// needs), before the rest of the start-up runs: the shared assets' load and the merge then find
    /// them decoded. A merge this start drops a prefetched stored atlas.
    static void prefetchStoredAtlas();

    /// Checks the stamp and calls `a_callback` at once when the cache is current; otherwise decodes the
    /// sources on workers, joins them and calls back with the joined atlas in memory (inMemoryAtlas);
    /// the files and the stamp are written afterwards, once a worker has encoded the picture.
    explicit AtlasMerger(std::function<void()> a_callback);
    /// Stores a merged atlas that is not stored yet (waiting for its encode), so the next start finds it.
    ~AtlasMerger();
    AtlasMerger(const AtlasMerger&) = delete;
    AtlasMerger& operator=(const AtlasMerger&) = delete;

    /// True once the callback has run.
    bool isDone() const;
    /// True once nothing more will happen: called back, and a merged atlas stored (or given up on).
    bool isSettled() const;
    /// True when this start merged (false when the cache was current).
    bool merged() const;
    /// Why no atlas was merged, naming the source file ("art/thumbs.png is damaged (…)"); empty when
    /// the merge worked or was not needed.
    const std::string& failure() const;

    /// After a merge, the merged atlas in memory, so that this start uses it without reading the file
    /// back (and still has it when the file cannot be written; the next start then merges again).
    struct InMemoryAtlas {
        engine::DecodedImage image; ///< premultiplied, as textures hold their pixels
        std::string xml;
    };
    const std::optional<InMemoryAtlas>& inMemoryAtlas() const;
    /// Puts the in-memory atlas into `a_assets` under the name "atlas" (what loading "atlas.png" and
    /// "atlas.xml" would give) and releases it; false when there is none.
    bool addInMemoryAtlasTo(engine::AssetManager& a_assets);

    /// The sum of the byte sizes of the four source files.
    static int64_t sourceStamp();

    /// The merged description: the thumbnail description with every interface SubTexture appended,
    /// its y moved down by `a_thumbHeight`, and imagePath "atlas.png".
    static std::string mergeDescriptions(const std::string& a_thumbsXml, const std::string& a_guiXml,
                                         int a_thumbHeight);
    /// The thumbnail picture on top, the interface picture directly below it.
    static engine::DecodedImage mergeImages(const engine::DecodedImage& a_thumbs, const engine::DecodedImage& a_gui);

private:
    struct State;
    struct StoreJob;
    std::shared_ptr<State> _state;
};
