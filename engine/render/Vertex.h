#pragma once
// The vertex formats. `VertexData` is what display objects keep (local position, root texture
// coordinates, straight-alpha colour); `Vertex` is what the painter hands the GPU: a homogeneous
// position (x, y, z, w) so that perspective containers batch with flat content, texture
// coordinates and a premultiplied colour.
#include <cstdint>

namespace engine {

struct VertexData {
    float x = 0, y = 0;
    /// Texture coordinates in 0…1 of the root texture (repeating textures may go beyond).
    float u = 0, v = 0;
    /// 0xAARRGGBB, straight alpha.
    uint32_t color = 0xFFFFFFFF;
};

struct Vertex {
    float x, y, z, w;
    float u, v;
    /// Premultiplied colour, bytes in memory order r, g, b, a.
    uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 28, "the GPU vertex layout is 28 bytes");

/// A vertex of a quad drawn over an opaque picture in the same pass: its own texture coordinates
/// and colour, then those of the picture beneath at the same point.
struct LayeredVertex {
    float x, y, z, w;
    float u, v;
    uint8_t r, g, b, a;
    float u2, v2;
    uint8_t r2, g2, b2, a2;
};
static_assert(sizeof(LayeredVertex) == 40, "the layered vertex layout is 40 bytes");

/// Quads are four vertices in the order top-left, top-right, bottom-left, bottom-right, drawn as
/// the triangles (0, 1, 2) and (1, 3, 2).
inline constexpr int VERTICES_PER_QUAD = 4;

} // namespace engine
