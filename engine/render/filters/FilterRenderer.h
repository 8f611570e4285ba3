#pragma once
// Runs filter passes on the GPU: full-target quads through a filter program, with the programs
// compiled once per GL context. One renderer lives beside the GL painter.
#include "engine/render/RenderTexture.h"
#include "engine/render/filters/FilterProgram.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture;

class FilterRenderer {
public:
    FilterRenderer();
    ~FilterRenderer();
    FilterRenderer(const FilterRenderer&) = delete;
    FilterRenderer& operator=(const FilterRenderer&) = delete;

    /// The program of a pass, compiled on first use under `key`.
    FilterProgram& program(const std::string& key, const std::string& fragmentSource);

    /// Draws one full-size quad into `target` with `program`, `textures` bound to units 0, 1, …
    /// and `uniforms` set by the callback. Blending, scissor and stencil are off for the pass;
    /// the previous draw target and viewport come back afterwards.
    void runPass(FilterProgram& program, RenderTexture& target, std::initializer_list<GLuint> textures,
                 const std::function<void(FilterProgram&)>& uniforms);

    /// The GL texture of an engine texture's root (uploaded when needed). The painter points this at
    /// its own texture cache so that a picture is uploaded once for everything.
    using TextureBinder = std::function<GLuint(const Texture&)>;
    void setTextureBinder(TextureBinder binder) { _binder = std::move(binder); }
    GLuint glTextureOf(const Texture& texture);

    /// Passes run since creation (tests and benchmarks).
    long passCount() const { return _passes; }
    /// Pixels the passes have covered since creation (each pass fills its whole target).
    int64_t passPixels() const { return _passPixels; }

private:
    std::map<std::string, std::unique_ptr<FilterProgram>> _programs;
    GLuint _quad = 0;
    long _passes = 0;
    int64_t _passPixels = 0;
    TextureBinder _binder;
    struct Upload;
    std::map<const Texture*, std::unique_ptr<Upload>> _uploads;
};

} // namespace engine
