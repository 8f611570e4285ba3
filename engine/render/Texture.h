#pragma once
// Textures: a root texture owns RGBA8 pixels (stored with premultiplied alpha); sub-textures name a
// region of a parent (as texture atlases describe them: optional trim frame, optional 90° rotation).
// Every display object that shows a texture holds it through a shared_ptr, so the pixels and the GPU
// copy live exactly as long as the last user.
#include "engine/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class RenderTexture;

struct TextureOptions {
    /// The pixels passed in already have premultiplied alpha (otherwise they are premultiplied on
    /// creation; textures always hold premultiplied pixels).
    bool premultiplied = false;
    /// The texture wraps when texture coordinates leave 0…1 (give it power-of-two sizes: some phone
    /// GPUs cannot repeat anything else). Only root textures can repeat.
    bool repeat = false;
    /// Bilinear filtering (false: nearest pixel).
    bool smoothing = true;
};

/// A texture in points (1 point = 1 texel). Create with fromPixels (a root) or fromTexture (a region
/// of another texture). Textures are made and used on the frame thread only; the GPU copy is made
/// lazily by the GL painter on first draw, so logic tests with the null painter never touch GL.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// A root texture of w × h pixels, `rgba` row-major from the top row, 4 bytes per pixel.
    /// Throws std::invalid_argument when the sizes do not match the data or are not positive.
    static std::shared_ptr<Texture> fromPixels(int w, int h, std::vector<uint8_t> rgba, TextureOptions options = {});
    /// A root texture filled with one colour (0xAARRGGBB, straight alpha).
    static std::shared_ptr<Texture> fromColor(int w, int h, uint32_t argb, TextureOptions options = {});
    /// A sub-texture: `region` is the rectangle the picture occupies in `parent` (as stored: for a
    /// rotated picture, the turned rectangle); `frame` is the untrimmed picture's rectangle relative to
    /// the region's content (x, y ≤ 0 when trimmed, as atlases give frameX/frameY); `rotated` means
    /// the picture is stored turned 90° clockwise. Throws std::invalid_argument on a null parent.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt, bool rotated = false);

    /// A root texture showing what is drawn into `target` (one texel a pixel). Its GPU copy is the
    /// target's own colour texture: it has no CPU pixels (pixelAt reads transparent, setPixels
    /// throws std::logic_error). Keeps the target alive. Throws std::invalid_argument on null.
    static std::shared_ptr<Texture> fromRenderTexture(std::shared_ptr<RenderTexture> target);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in points as the picture shows: the frame's size for a trimmed texture.
    float width() const { return _frame ? _frame->width : _contentWidth; }
    float height() const { return _frame ? _frame->height : _contentHeight; }
    /// Size of the stored content (without trimmed margins, unrotated).
    float contentWidth() const { return _contentWidth; }
    float contentHeight() const { return _contentHeight; }

    const std::optional<Rectangle>& frame() const { return _frame; }
    bool rotated() const { return _rotated; }
    /// The region in the parent (root textures: the whole picture).
    const Rectangle& region() const { return _region; }
    const std::shared_ptr<Texture>& parent() const { return _parent; }
    /// The root texture that holds the pixels (itself for a root).
    Texture& root() { return *_root; }
    const Texture& root() const { return *_root; }
    bool isRoot() const { return _root == this; }

    bool repeat() const { return _root->_options.repeat; }
    bool smoothing() const { return _root->_options.smoothing; }
    void setSmoothing(bool on);

    /// Maps a point in 0…1 of the stored content (0,0 = the picture's top-left) to 0…1 of the root.
    Point mapUV(Point uv) const { return _uvToRoot.transformPoint(uv); }
    const Matrix& uvToRoot() const { return _uvToRoot; }

    // Root textures only (for sub-textures these act on the root).
    int pixelWidth() const { return _root->_pixelWidth; }
    int pixelHeight() const { return _root->_pixelHeight; }
    /// Premultiplied RGBA pixels of the root.
    const std::vector<uint8_t>& pixels() const { return _root->_pixels; }
    /// Replaces the root's pixels (same size; premultiplied as the options say). The GPU copy is
    /// refreshed on the next draw. Throws std::invalid_argument when the size is wrong.
    void setPixels(std::vector<uint8_t> rgba, bool premultiplied = false);
    /// Drops the root's CPU copy of its pixels once the GPU holds them (the memory goes back to the
    /// system): pixelAt then reads transparent and isOpaque keeps what it had worked out; setPixels
    /// brings pixels back.
    void releasePixels();
    bool hasPixels() const { return !_root->_pixels.empty(); }
    /// The render texture behind a root made by fromRenderTexture (for this texture's root), else
    /// nullptr. The GL painter binds its colour texture instead of uploading pixels.
    RenderTexture* renderTarget() const { return _root->_renderTarget.get(); }
    /// Bumped whenever the pixels change.
    uint32_t version() const { return _root->_version; }

    /// True when every pixel this texture shows is fully opaque, its bilinear neighbours inside the
    /// root included (so a picture drawn with it hides whatever lies below). Worked out from the CPU
    /// pixels on first call and kept until the pixels change; false for render-texture pictures.
    bool isOpaque() const;

    /// The premultiplied RGBA of the picture at point (x, y) of this texture (trim margins are
    /// transparent), read on the CPU — for tests and hit masks.
    uint32_t pixelAt(float x, float y) const;

    /// Renderer-owned GPU copy of a root texture (opaque to everything but the renderer). It is
    /// released with the texture.
    struct GpuSlot {
        std::shared_ptr<void> handle;
        uint32_t version = 0;
        uint64_t context = 0;
    };
    GpuSlot& gpuSlot() const { return _root->_gpu; }

    /// Number of root textures alive (for leak checks in tests and the on-screen log).
    static int liveRootCount();

private:
    Texture() = default;

    std::shared_ptr<Texture> _parent;
    Texture* _root = this;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    bool _rotated = false;
    float _contentWidth = 0, _contentHeight = 0;
    Matrix _uvToRoot;
    mutable int8_t _opaque = -1;         // -1: not worked out yet
    mutable uint32_t _opaqueVersion = 0; // the root's version it was worked out for

    // root only
    TextureOptions _options;
    int _pixelWidth = 0, _pixelHeight = 0;
    std::vector<uint8_t> _pixels;
    std::shared_ptr<RenderTexture> _renderTarget;
    uint32_t _version = 1;
    mutable GpuSlot _gpu;
};

using TexturePtr = std::shared_ptr<Texture>;

/// Premultiplies straight-alpha RGBA in place.
void premultiplyAlpha(std::vector<uint8_t>& rgba);

} // namespace engine
