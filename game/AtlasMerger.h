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

    /// Checks the stamp and calls `a_callback` at once when the cache is current; otherwise decodes the
    /// sources on a worker and finishes the merge on the frame thread, then calls back.
    explicit AtlasMerger(std::function<void()> a_callback);

    /// True once the callback has run.
    bool isDone() const;
    /// True when this start merged (false when the cache was current).
    bool merged() const;
    /// Why no atlas was merged, naming the source file ("art/thumbs.png is damaged (…)"); empty when
    /// the merge worked or was not needed.
    const std::string& failure() const;

    /// When the result could not be written, the merged atlas in memory, so that this start can still
    /// use it (the next start merges again).
    struct InMemoryAtlas {
        engine::DecodedImage image;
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
    std::shared_ptr<State> _state;
};
