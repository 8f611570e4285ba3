#pragma once
// An asset store: queue package files and folders, load them without freezing the frame (files are
// read and decoded on worker threads, textures are made on the frame thread a few per frame), then
// look them up by name — the file name without folder and extension ("gui/font1.xml" → "font1").
//
// Pictures become textures; XML files are kept as documents, and those that describe a texture atlas
// add the atlas's pictures to the store, bitmap font descriptions register their font; Ogg Vorbis
// sounds are decoded for the mixer (long ones in the background); every other file is kept as bytes. Bad input never stops loading: a missing file, an unreadable
// picture, malformed XML or a bad atlas entry each log one line naming it, and the rest loads.
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {

class Sound;

/// Starts reading and decoding a picture file on a worker at once, before anyone asks for it: the
/// start-up's biggest pictures can decode while the window and its context are still being made. The
/// first store that then loads the same file (unpadded) takes the decoded picture instead of decoding
/// it again, as does takePrefetchedPicture. What nobody takes stays until dropPrefetchedPictures.
/// `premultiply`: whether the picture is kept with premultiplied alpha (as stores want it).
void prefetchPicture(const std::filesystem::path& file, bool premultiply = true);
/// The picture prefetched for `file`, waiting while it still decodes; nothing when it was not
/// prefetched with that alpha, or did not decode. Each prefetched picture is taken once. Any thread.
std::optional<DecodedImage> takePrefetchedPicture(const std::filesystem::path& file, bool premultiplied);
/// Forgets every prefetched picture not taken yet (and the memory it holds).
void dropPrefetchedPictures();
/// Waits until every prefetched picture has been decoded (tests).
void waitForPrefetchedPictures();
/// Forgets the picture prefetched for `file`, if any.
void dropPrefetchedPicture(const std::filesystem::path& file);

class AssetManager {
public:
    explicit AssetManager(float scaleFactor = 1.0f, bool useMipMaps = false);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    /// Queues a package file or folder (folders with everything below them, in name order). An
    /// absolute path queues a file outside the package (the storage folder's atlas cache).
    void enqueue(const std::string& path);
    /// Queues one file under a name of the caller's choice.
    void enqueueWithName(const std::string& path, const std::string& name);

    /// While true, pictures queued from now on are padded to power-of-two sides and made repeatable.
    void setForcePowerOfTwo(bool force) { _forcePowerOfTwo = force; }
    bool forcePowerOfTwo() const { return _forcePowerOfTwo; }

    int numQueuedAssets() const { return static_cast<int>(_queue.size()); }

    /// Loads everything queued. `onProgress` is called on the frame thread with the share done, from
    /// 0 up to exactly 1 once, when every asset is in the store (also for an empty queue, on the next
    /// frame). Loading advances in the frame loop's frame tasks.
    void loadQueue(std::function<void(double ratio)> onProgress);
    bool isLoading() const { return static_cast<bool>(_session); }

    /// Drops the queue and stops a load in progress (its progress callback is not called again).
    void purgeQueue();

    /// Runs the load to its end right now, blocking (tests and tools; the game uses loadQueue).
    void loadQueueNow();

    /// While held, a load in progress makes no progress on the frame thread (workers may finish their
    /// files, but nothing reaches the store and no progress is reported): lets tests and tools see a
    /// load that takes real time. Releasing it lets the load go on at the next frame.
    void setHeld(bool held) { _held = held; }
    bool isHeld() const { return _held; }

    // Lookups. Textures come from plain pictures first, then from atlases in name order.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    /// Every texture whose name begins with `prefix`, in name order.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getTextureNames(const std::string& prefix = "") const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<pugi::xml_document> getXml(const std::string& name) const;
    /// Raw bytes of any file that is neither picture, XML nor sound.
    std::shared_ptr<const std::string> getByteArray(const std::string& name) const;
    /// A sound (.ogg), ready to play; an undecodable file gives a silent sound after one log line.
    std::shared_ptr<Sound> getSound(const std::string& name) const;
    std::vector<std::string> getSoundNames() const;

    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    void addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml);
    void addByteArray(const std::string& name, std::shared_ptr<const std::string> bytes);
    void addSound(const std::string& name, std::shared_ptr<Sound> sound);

    // Disposal drops the store's references; a texture an image still shows stays alive with it.
    void removeTexture(const std::string& name);
    void removeTextureAtlas(const std::string& name);
    void removeXml(const std::string& name);
    void removeByteArray(const std::string& name);
    void removeSound(const std::string& name);
    /// Empties the store and the queue, and stops loading.
    void purge();

    /// The asset name of a path: its file name without folder and extension.
    static std::string nameOf(const std::string& path);

    struct Session;

private:
    struct QueuedAsset {
        std::string path;
        std::string name;
        bool powerOfTwo = false;
    };

    void frameStep();
    void finish();

    float _scaleFactor;
    bool _useMipMaps;
    bool _forcePowerOfTwo = false;
    bool _held = false;
    std::vector<QueuedAsset> _queue;
    std::shared_ptr<Session> _session;
    int _frameTask = 0;

    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::map<std::string, std::shared_ptr<TextureAtlas>> _atlases;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> _xmls;
    std::map<std::string, std::shared_ptr<const std::string>> _bytes;
    std::map<std::string, std::shared_ptr<Sound>> _sounds;
};

} // namespace engine
