#include "engine/render/filters/FragmentFilter.h"

#include "engine/render/filters/FilterRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FragmentFilter::~FragmentFilter() = default;

void FragmentFilter::cache() { _cacheRequested = true; }

void FragmentFilter::clearCache() {
    _cacheRequested = false;
    _cached.reset();
}

void FragmentFilter::dispose() {
    _cached.reset();
    _targets.clear();
    _input.reset();
}

RenderTexture& FragmentFilter::target(int slot, int width, int height) {
    if (slot >= static_cast<int>(_targets.size())) _targets.resize(slot + 1);
    auto& t = _targets[slot];
    // A target still held by a kept result is not drawn over: the cache owns it now.
    if (!t || t->width() != width || t->height() != height || (_cached && _cached->texture == t))
        t = RenderTexture::create(width, height);
    return *t;
}

RenderTexturePtr FragmentFilter::targetPtr(int slot) const {
    return slot < static_cast<int>(_targets.size()) ? _targets[slot] : nullptr;
}

FilterImage FragmentFilter::imageLike(int slot, const FilterImage& like) {
    target(slot, like.texture->width(), like.texture->height());
    FilterImage out = like;
    out.texture = targetPtr(slot);
    return out;
}

void FragmentFilter::render(FilterRenderer& renderer, FilterHost& host) {
    if (_cacheRequested && _cached) {
        host.drawResult(*_cached);
        return;
    }
    Rectangle bounds = host.contentBounds();
    if (!(bounds.width > 0 && bounds.height > 0) || !std::isfinite(bounds.width) || !std::isfinite(bounds.height))
        return;
    FilterPadding pad = padding();
    if (!_cacheRequested) {
        // A live result only needs what shows now (plus what spreads into view), so a zoomed-in
        // picture filters at full density instead of being squeezed into one texture whole.
        if (auto visible = host.visibleArea()) {
            Rectangle reach(visible->x - pad.right, visible->y - pad.bottom, visible->width + pad.left + pad.right,
                            visible->height + pad.top + pad.bottom);
            bounds = bounds.intersection(reach);
            if (bounds.isEmpty()) return;
        }
    }
    Rectangle area(bounds.x - pad.left, bounds.y - pad.top, bounds.width + pad.left + pad.right,
                   bounds.height + pad.top + pad.bottom);
    Point density = host.pixelScale();
    float resolution = effectiveResolution();
    float sx = std::fabs(density.x) * resolution, sy = std::fabs(density.y) * resolution;
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    // Keep inside the GPU's limit by lowering the density, never by cropping.
    float limit = static_cast<float>(RenderTexture::maxSize());
    sx = std::min(sx, limit / area.width);
    sy = std::min(sy, limit / area.height);
    int w = std::max(1, static_cast<int>(std::ceil(area.width * sx - 1e-3f)));
    int h = std::max(1, static_cast<int>(std::ceil(area.height * sy - 1e-3f)));
    // The area grows to whole pixels so that a texel is exactly 1 / scale units.
    area.width = w / sx;
    area.height = h / sy;

    FilterImage result;
    {
        RenderTargetScope keep;
        if (!_input || _input->width() != w || _input->height() != h || (_cached && _cached->texture == _input))
            _input = RenderTexture::create(w, h);
        _input->clear();
        host.drawContent(*_input, area);
        FilterImage input{_input, area, sx, sy};
        result = process(renderer, input);
    }
    host.restoreState();
    host.drawResult(result);
    if (_cacheRequested) {
        _cached = result;
        // Only the kept picture stays on the GPU; the working targets go.
        releaseTargetsExcept(result.texture);
        if (_input != result.texture) _input.reset();
    }
}

void FragmentFilter::releaseTargetsExcept(const RenderTexturePtr& keep) {
    for (auto& t : _targets)
        if (t != keep) t.reset();
}

float FilterChain::effectiveResolution() const {
    float r = resolution();
    for (const auto& f : _filters) r = std::min(r, f->effectiveResolution());
    return r;
}

FilterPadding FilterChain::padding() const {
    FilterPadding total;
    for (const auto& f : _filters) {
        FilterPadding p = f->padding();
        total.left += p.left;
        total.right += p.right;
        total.top += p.top;
        total.bottom += p.bottom;
    }
    return total;
}

FilterImage FilterChain::process(FilterRenderer& renderer, const FilterImage& input) {
    FilterImage image = input;
    for (const auto& f : _filters) image = f->process(renderer, image);
    return image;
}

void FilterChain::dispose() {
    for (const auto& f : _filters) f->dispose();
    FragmentFilter::dispose();
}

} // namespace engine

namespace engine {
void FilterChain::releaseTargetsExcept(const RenderTexturePtr& keep) {
    for (const auto& f : _filters) f->releaseTargetsExcept(keep);
    FragmentFilter::releaseTargetsExcept(keep);
}
} // namespace engine
