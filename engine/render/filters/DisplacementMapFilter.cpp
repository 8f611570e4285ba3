/*
 * Shifts the pixels of a picture by amounts read from a second picture, in one GPU pass. process
 * prepares two coordinate transforms, from the result to the map and from the map to its root
 * texture, and the shader chains them for each pixel to find the map colour that sets the shift.
 */
#include "engine/render/filters/DisplacementMapFilter.h"

#include "engine/render/filters/FilterRenderer.h"
#include "engine/render/filters/FilterShaders.h"

namespace engine {

namespace {

// The shader takes a dot product with this vector to pick a channel without branching, so the enum
// order must match r, g, b, a: Green gives (0, 1, 0, 0).
void channelVector(ColorChannel c, float out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    out[static_cast<int>(c)] = 1;
}

} // namespace

DisplacementMapFilter::DisplacementMapFilter(TexturePtr map, ColorChannel componentX, ColorChannel componentY,
                                             float scaleX, float scaleY, float resolution)
    : _map(std::move(map)), _componentX(componentX), _componentY(componentY), _scaleX(scaleX), _scaleY(scaleY) {
    setResolution(resolution);
}

FilterImage DisplacementMapFilter::process(FilterRenderer& renderer, const FilterImage& input) {
    if (!_map || (_scaleX == 0 && _scaleY == 0)) return input;
    float mapW = _map->contentWidth() * _mapScaleX, mapH = _map->contentHeight() * _mapScaleY;
    // Both sizes are divisors in toMap, so a zero one ends here. A negative map scale gets through
    // and mirrors the map about its map point.
    if (!(mapW != 0) || !(mapH != 0)) return input;
    FilterImage out = imageLike(0, input);
    // With a.x = 10, a.width = 100, mapX = 0 and mapW = 50, u = 0.5 is object x = 60 and map
    // coordinate 1.2, which is past the map's edge.
    const Rectangle& a = input.area;
    // result texture coordinate u → object x = a.x + u·a.width → map coordinate (x − mapX) / mapW
    float toMap[9] = {
        a.width / mapW, 0, 0, 0, a.height / mapH, 0, (a.x - _mapPoint.x) / mapW, (a.y - _mapPoint.y) / mapH, 1};
    const Matrix& r = _map->uvToRoot();
    // Written column by column as GL expects: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
    float mapToRoot[9] = {r.a, r.b, 0, r.c, r.d, 0, r.tx, r.ty, 1};
    float cx[4], cy[4];
    channelVector(_componentX, cx);
    channelVector(_componentY, cy);
    GLuint mapTexture = renderer.glTextureOf(*_map);
    FilterProgram& program = renderer.program("displacement", filtershaders::DISPLACEMENT_FRAGMENT);
    // The place in the list is the texture unit; the 0 holds unit 1 empty, so the map is on unit 2
    // and u_map must say 2.
    renderer.runPass(program, *out.texture, {input.texture->glTexture(), 0, mapTexture}, [&](FilterProgram& p) {
        glUniform1i(p.uniform("u_texture"), 0);
        glUniform1i(p.uniform("u_map"), 2);
        glUniformMatrix3fv(p.uniform("u_toMap"), 1, GL_FALSE, toMap);
        glUniformMatrix3fv(p.uniform("u_mapToRoot"), 1, GL_FALSE, mapToRoot);
        glUniform4fv(p.uniform("u_channelX"), 1, cx);
        glUniform4fv(p.uniform("u_channelY"), 1, cy);
        // Scales are in object units but texture coordinates run 0…1 over the area. A scaleX of 20
        // on an area 200 wide gives 0.1; a channel at 1 then shifts by 0.5 × 0.1 = 0.05, which is
        // 10 units.
        glUniform2f(p.uniform("u_scale"), _scaleX / a.width, _scaleY / a.height);
    });
    return out;
}

} // namespace engine
