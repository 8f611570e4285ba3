#pragma once
// A custom GPU program for a batch (filters and special effects). Quads drawn while a program is
// set in the painter's state batch only with quads of the same program. The vertex shader receives
// `aPosition` (vec4), `aTexCoord` (vec2), `aColor` (vec4, premultiplied) and `uProjection` (mat4);
// the fragment shader `uTexture` (sampler2D) when the batch has a texture.
#include <functional>
#include <string>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram(std::string vertexSource, std::string fragmentSource)
        : _vertex(std::move(vertexSource)), _fragment(std::move(fragmentSource)) {}
    virtual ~ShaderProgram() = default;

    const std::string& vertexSource() const { return _vertex; }
    const std::string& fragmentSource() const { return _fragment; }

    /// Called with the GL program name before each batch of this program, to set extra uniforms.
    std::function<void(unsigned program)> setUniforms;

private:
    std::string _vertex, _fragment;
};

} // namespace engine
