#pragma once
// Filters: a display object with a filter is drawn into a render texture first, then one or more
// shader passes turn that picture into the result, which is drawn in the object's place as one
// textured quad. A filter can keep its result (cache) so that a still object costs one quad a
// frame, whatever the passes cost.
#include "engine/core/Geometry.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class FilterRenderer;

/// A picture in a render texture covering `area` of an object's own coordinates at `scaleX` ×
/// `scaleY` pixels per unit (the texture is exactly area × scale pixels).
struct FilterImage {
    RenderTexturePtr texture;
    Rectangle area;
    float scaleX = 1, scaleY = 1;
};

/// What the painter offers while it draws a filtered object.
class FilterHost {
public:
    virtual ~FilterHost() = default;
    /// The object's bounds in its own coordinates, without the filter.
    virtual Rectangle contentBounds() = 0;
    /// Device pixels per unit of the object's own coordinates along x and y, as it shows now.
    virtual Point pixelScale() = 0;
    /// The part of the object's own coordinates that the present target shows (nothing outside it
    /// needs drawing for a live result); nullopt when that is not known.
    virtual std::optional<Rectangle> visibleArea() { return std::nullopt; }
    /// Draws the object (without its filter, at full alpha) into `target` so that the rectangle
    /// `area` of its own coordinates fills the target (top of the area at texture row 0).
    virtual void drawContent(RenderTexture& target, const Rectangle& area) = 0;
    /// Draws the result as one textured quad in the object's place (its transform, alpha and blend
    /// mode), into whatever target the painter was drawing to.
    virtual void drawResult(const FilterImage& result) = 0;
    /// Called after passes ran, since they changed GL state behind the painter's back.
    virtual void restoreState() {}
};

/// Room a filter needs around the object's bounds, in the object's units.
struct FilterPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// The base of every filter. Filters are shared (one filter may be set on several objects, but it
/// caches only one result, so give each cached object its own).
class FragmentFilter {
public:
    virtual ~FragmentFilter();

    /// Pixel density of the passes relative to the object's on-screen density (1 = full).
    float resolution() const { return _resolution; }
    void setResolution(float value) { _resolution = value > 0 ? value : 1; }
    /// The density the passes really run at, relative to the object's on-screen one: the
    /// resolution, lowered by filters whose result is smooth enough not to need every pixel.
    virtual float effectiveResolution() const { return _resolution; }

    /// Render once on the next draw and keep showing that result until clearCache().
    void cache();
    /// Drops the kept result (and its GPU memory); the object is filtered live again.
    void clearCache();
    bool isCached() const { return _cacheRequested; }
    /// True once a cached result exists.
    bool hasCachedResult() const { return _cached.has_value(); }

    /// Releases the filter's render textures (safe to call twice; the filter still works after).
    virtual void dispose();

    /// Room needed around the object.
    virtual FilterPadding padding() const { return {}; }

    /// Draws the object through the filter (or its cached result). An object of zero size draws
    /// nothing and leaves the filter untouched.
    void render(FilterRenderer& renderer, FilterHost& host);

    /// Runs the passes on `input`; returns the result (the input itself when there is nothing to
    /// do). Results must stay valid until the next process call.
    virtual FilterImage process(FilterRenderer& renderer, const FilterImage& input) = 0;

    /// Lets go of working render textures other than `keep` (after a result was kept).
    virtual void releaseTargetsExcept(const RenderTexturePtr& keep);

protected:
    /// A render texture of the given size owned by this filter in slot `slot`, reused from frame to
    /// frame while the size stays.
    RenderTexture& target(int slot, int width, int height);
    RenderTexturePtr targetPtr(int slot) const;
    /// A result image in slot `slot` the size of `like`.
    FilterImage imageLike(int slot, const FilterImage& like);
    /// Gaussian-blurs `input` (strengths as BlurFilter's) ping-ponging between slots `firstSlot`
    /// and `firstSlot` + 1.
    FilterImage blurImage(FilterRenderer& renderer, const FilterImage& input, float blurX, float blurY, int firstSlot);

private:
    float _resolution = 1;
    bool _cacheRequested = false;
    std::optional<FilterImage> _cached;
    std::vector<RenderTexturePtr> _targets;
    RenderTexturePtr _input;
};

using FragmentFilterPtr = std::shared_ptr<FragmentFilter>;

/// Several filters applied one after another; the padding of all of them is kept around the object.
class FilterChain : public FragmentFilter {
public:
    FilterChain() = default;
    explicit FilterChain(std::vector<FragmentFilterPtr> filters) : _filters(std::move(filters)) {}

    void addFilter(FragmentFilterPtr filter) { _filters.push_back(std::move(filter)); }
    const std::vector<FragmentFilterPtr>& filters() const { return _filters; }

    FilterPadding padding() const override;
    /// The lowest of its own and its filters' (one density serves the whole chain).
    float effectiveResolution() const override;
    FilterImage process(FilterRenderer& renderer, const FilterImage& input) override;
    void dispose() override;
    void releaseTargetsExcept(const RenderTexturePtr& keep) override;

private:
    std::vector<FragmentFilterPtr> _filters;
};

} // namespace engine
