/*
 * Keeps pictures as regions over a root texture, which holds either premultiplied pixels or a
 * render target. fromColor builds its bytes and hands them to fromPixels, while fromTexture
 * composes a matrix from its parent's, so a lookup goes straight to the root without walking the
 * parents. Pixels, options and version are read through the root, so setPixels, setSmoothing and
 * releasePixels called on a region act on all textures of that root. The version ties a remembered
 * isOpaque answer to the pixels it came from.
 */
#include "engine/render/Texture.h"

#include "engine/display/DisplayObject.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
int g_liveRoots = 0;
}

// Adding 127 before the division rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 =
// 128. Running it twice darkens translucent pixels again, so callers must know which form they
// hold. A tail shorter than four bytes is left alone.
void premultiplyAlpha(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        rgba[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
}

std::shared_ptr<Texture> Texture::fromPixels(int w, int h, std::vector<uint8_t> rgba, TextureOptions options) {
    if (w <= 0 || h <= 0) throw std::invalid_argument("Texture size must be positive");
    // The casts make the product size_t before it can overflow an int.
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        throw std::invalid_argument("Texture data of " + std::to_string(rgba.size()) + " bytes does not match " +
                                    std::to_string(w) + "x" + std::to_string(h));
    if (!options.premultiplied) premultiplyAlpha(rgba);
    // From here on the stored pixels are premultiplied whatever the caller passed, and the kept
    // options say so.
    options.premultiplied = true;
    std::shared_ptr<Texture> t(new Texture());
    t->_options = options;
    t->_pixelWidth = w;
    t->_pixelHeight = h;
    t->_pixels = std::move(rgba);
    t->_region = Rectangle(0, 0, static_cast<float>(w), static_cast<float>(h));
    t->_contentWidth = static_cast<float>(w);
    t->_contentHeight = static_cast<float>(h);
    ++g_liveRoots;
    return t;
}

std::shared_ptr<Texture> Texture::fromRenderTexture(std::shared_ptr<RenderTexture> target) {
    if (!target) throw std::invalid_argument("Texture cannot be null");
    std::shared_ptr<Texture> t(new Texture());
    t->_options = TextureOptions{.premultiplied = true};
    // The size comes from the target, which may have clamped what was asked for, and is read
    // before the pointer is moved away below.
    t->_pixelWidth = target->width();
    t->_pixelHeight = target->height();
    t->_region = Rectangle(0, 0, static_cast<float>(t->_pixelWidth), static_cast<float>(t->_pixelHeight));
    t->_contentWidth = static_cast<float>(t->_pixelWidth);
    t->_contentHeight = static_cast<float>(t->_pixelHeight);
    t->_renderTarget = std::move(target);
    ++g_liveRoots;
    return t;
}

std::shared_ptr<Texture> Texture::fromColor(int w, int h, uint32_t argb, TextureOptions options) {
    // Checked here as well as in fromPixels, because a negative size would turn into a huge size_t
    // in the allocation below.
    if (w <= 0 || h <= 0) throw std::invalid_argument("Texture size must be positive");
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = (argb >> 16) & 0xFF;
        px[i + 1] = (argb >> 8) & 0xFF;
        px[i + 2] = argb & 0xFF;
        px[i + 3] = (argb >> 24) & 0xFF;
    }
    // The colour is straight alpha, so the caller's flag is overridden: 0x80FF0000 ends up stored
    // as 128, 0, 0, 128.
    options.premultiplied = false;
    return fromPixels(w, h, std::move(px), options);
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame, bool rotated) {
    if (!parent) throw std::invalid_argument("Texture cannot be null");
    std::shared_ptr<Texture> t(new Texture());
    // Points at the top of the chain even when the parent is itself a region. The raw pointer
    // stays valid because _parent holds the chain alive.
    t->_root = parent->_root;
    t->_region = region;
    t->_frame = frame;
    t->_rotated = rotated;
    t->_contentWidth = rotated ? region.height : region.width;
    t->_contentHeight = rotated ? region.width : region.height;

    // Local content uv (0…1) → uv of the region in the parent → parent's own mapping to the root.
    Matrix m;
    if (rotated) {
        // A picture stored turned 90° clockwise: its top-left corner sits at the region's top-right.
        m = Matrix(0, 1, -1, 0, 1, 0);
    }
    // The region is measured in the parent's stored content, not in its trim frame. With a parent
    // 256 wide, a region at x = 64 of width 32 maps u 0…1 to 0.25…0.375. The parent's mapping must
    // come last, as it expects coordinates of the whole parent.
    float pw = parent->_contentWidth, ph = parent->_contentHeight;
    m.scale(region.width / pw, region.height / ph);
    m.translate(region.x / pw, region.y / ph);
    m.concat(parent->_uvToRoot);
    t->_uvToRoot = m;
    // Moved last, since the lines above still read the parent.
    t->_parent = std::move(parent);
    return t;
}

// Regions were not counted on creation, so only a texture that is its own root counts down.
Texture::~Texture() {
    if (_root == this) --g_liveRoots;
}

int Texture::liveRootCount() { return g_liveRoots; }

void Texture::setSmoothing(bool on) {
    if (_root->_options.smoothing == on) return;
    _root->_options.smoothing = on;
    DisplayObject::markDisplayChanged();
}

bool Texture::isOpaque() const {
    const Texture& r = *_root;
    // This test comes before the one for missing pixels, so an answer worked out earlier survives
    // releasePixels, which leaves the version alone.
    if (_opaque >= 0 && _opaqueVersion == r._version) return _opaque == 1;
    // Not remembered: this false means only that there are no CPU pixels to look at.
    if (r._renderTarget || r._pixels.empty()) return false;
    // The root pixels the picture samples: its region, one pixel wider on every side for filtering.
    const Point a = mapUV({0, 0}), b = mapUV({1, 1});
    const float w = static_cast<float>(r._pixelWidth), h = static_cast<float>(r._pixelHeight);
    // Texture coordinates are floats: a region edge on a pixel border may come out a hair past it,
    // which must not pull in one more row or column of the sheet.
    constexpr float SLACK = 1.0f / 256;
    // A rotated region maps its corners in reverse order on an axis, hence the min and max.
    // Columns 10 to 20 of a wider sheet give x0 = 9 and x1 = 21, the end being exclusive, so one
    // neighbour on each side is tested.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) * w + SLACK)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) * h + SLACK)) - 1);
    const int x1 = std::min(r._pixelWidth, static_cast<int>(std::ceil(std::max(a.x, b.x) * w - SLACK)) + 1);
    const int y1 = std::min(r._pixelHeight, static_cast<int>(std::ceil(std::max(a.y, b.y) * h - SLACK)) + 1);
    // An empty range has no pixel to prove it opaque, so it counts as not opaque.
    bool opaque = x1 > x0 && y1 > y0;
    for (int y = y0; opaque && y < y1; ++y) {
        // Starts on the alpha byte of the row's first pixel and steps four bytes at a time.
        const uint8_t* p = r._pixels.data() + (static_cast<size_t>(y) * r._pixelWidth + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, p += 4)
            if (*p != 255) {
                opaque = false;
                break;
            }
    }
    _opaque = opaque ? 1 : 0;
    _opaqueVersion = r._version;
    return opaque;
}

void Texture::setPixels(std::vector<uint8_t> rgba, bool premultiplied) {
    Texture& r = *_root;
    if (r._renderTarget) throw std::logic_error("A render texture's pixels live on the GPU");
    if (rgba.size() != static_cast<size_t>(r._pixelWidth) * r._pixelHeight * 4)
        throw std::invalid_argument("Texture data size does not match the texture");
    if (!premultiplied) premultiplyAlpha(rgba);
    r._pixels = std::move(rgba);
    // Without a new version, isOpaque would go on answering for the old pixels.
    ++r._version;
    DisplayObject::markDisplayChanged();
}

// Swapping with an empty vector gives the memory up, where clear() would keep the capacity.
void Texture::releasePixels() { std::vector<uint8_t>().swap(_root->_pixels); }

// A trim frame's x and y shift the point into stored content: with frame x = -2, point 0 becomes
// -2 and reads as margin, and point 2 is the first stored column. Roots without CPU pixels read as
// 0.
uint32_t Texture::pixelAt(float x, float y) const {
    float cx = x, cy = y;
    if (_frame) {
        cx += _frame->x;
        cy += _frame->y;
    }
    if (cx < 0 || cy < 0 || cx >= _contentWidth || cy >= _contentHeight) return 0;
    Point uv = mapUV(Point(cx / _contentWidth, cy / _contentHeight));
    const Texture& r = *_root;
    int px = static_cast<int>(std::floor(uv.x * r._pixelWidth));
    int py = static_cast<int>(std::floor(uv.y * r._pixelHeight));
    if (r._options.repeat) {
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again: -1 in a width of 8 gives 7.
        px = ((px % r._pixelWidth) + r._pixelWidth) % r._pixelWidth;
        py = ((py % r._pixelHeight) + r._pixelHeight) % r._pixelHeight;
    }
    if (px < 0 || py < 0 || px >= r._pixelWidth || py >= r._pixelHeight || r._pixels.empty()) return 0;
    const uint8_t* p = &r._pixels[(static_cast<size_t>(py) * r._pixelWidth + px) * 4];
    // Red is in the top byte and alpha in the lowest, unlike the ARGB order fromColor takes:
    // opaque red reads 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace engine
