#pragma once
// Moves an object's pixels by a map picture: each result pixel at (x, y) shows the object's pixel at
// (x + (cx − 0.5) × scaleX, y + (cy − 0.5) × scaleY), cx and cy being the chosen colour channels of
// the map at (x, y), from 0 to 1. A mid-grey map leaves the object still; where the map does not
// reach, nothing moves. Positions and scales are in the object's own units.
#include "engine/render/Texture.h"
#include "engine/render/filters/FragmentFilter.h"

namespace engine {

enum class ColorChannel { Red, Green, Blue, Alpha };

class DisplacementMapFilter : public FragmentFilter {
public:
    DisplacementMapFilter(TexturePtr map, ColorChannel componentX = ColorChannel::Red,
                          ColorChannel componentY = ColorChannel::Red, float scaleX = 0, float scaleY = 0,
                          float resolution = 1);

    const TexturePtr& mapTexture() const { return _map; }
    void setMapTexture(TexturePtr map) { _map = std::move(map); }
    ColorChannel componentX() const { return _componentX; }
    ColorChannel componentY() const { return _componentY; }
    void setComponentX(ColorChannel c) { _componentX = c; }
    void setComponentY(ColorChannel c) { _componentY = c; }
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    void setScaleX(float s) { _scaleX = s; }
    void setScaleY(float s) { _scaleY = s; }

    /// Where the map's top-left corner lies in the object's coordinates.
    Point mapPoint() const { return _mapPoint; }
    void setMapPoint(Point p) { _mapPoint = p; }
    /// Object units covered by one map pixel (1: the map is laid over the object pixel for unit).
    float mapScaleX() const { return _mapScaleX; }
    float mapScaleY() const { return _mapScaleY; }
    void setMapScale(float sx, float sy) {
        _mapScaleX = sx;
        _mapScaleY = sy;
    }

    FilterImage process(FilterRenderer& renderer, const FilterImage& input) override;

private:
    TexturePtr _map;
    ColorChannel _componentX, _componentY;
    float _scaleX, _scaleY;
    Point _mapPoint{0, 0};
    float _mapScaleX = 1, _mapScaleY = 1;
};

} // namespace engine
