/*
 * Draws filter passes as full-target quads and supplies the programs and textures they read. A
 * filter fetches its program by key, gets GL ids for engine textures it needs, then calls runPass,
 * which sets up the GL state, lets the filter's callback fill in the uniforms and draws. Programs
 * and uploads are kept between passes, so the GL context must be current whenever the renderer is
 * created, used or destroyed.
 */
#include "engine/render/filters/FilterRenderer.h"

#include "engine/render/Texture.h"
#include "engine/render/filters/FilterShaders.h"

namespace engine {

// One uploaded GL texture, owned by its map entry and deleted with it. version is the root's
// version at the time of upload and tells when the pixels have to go up again.
struct FilterRenderer::Upload {
    std::weak_ptr<const Texture> owner;
    GLuint id = 0;
    uint32_t version = 0;
    ~Upload() {
        if (id) glDeleteTextures(1, &id);
    }
};

FilterRenderer::FilterRenderer() {
    // x, y in clip space, u, v: (−1, −1) is framebuffer row 0, texture row 0.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    // The array buffer binding is shared GL state, so it is put back once the quad is uploaded.
    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glGenBuffers(1, &_quad);
    glBindBuffer(GL_ARRAY_BUFFER, _quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, previous);
}

FilterRenderer::~FilterRenderer() {
    if (_quad) glDeleteBuffers(1, &_quad);
}

// The key alone identifies a program: a second call with the same key returns the first program
// even if fragmentSource differs, so each distinct source needs its own key. A program that failed
// to build is kept too and is not compiled again.
FilterProgram& FilterRenderer::program(const std::string& key, const std::string& fragmentSource) {
    auto it = _programs.find(key);
    if (it == _programs.end())
        it = _programs.emplace(key, std::make_unique<FilterProgram>(filtershaders::PASS_VERTEX, fragmentSource)).first;
    return *it->second;
}

void FilterRenderer::runPass(FilterProgram& program, RenderTexture& target, std::initializer_list<GLuint> textures,
                             const std::function<void(FilterProgram&)>& uniforms) {
    // A skipped pass leaves the target's pixels as they were and is not counted.
    if (!program.valid() || !target.complete()) return;
    RenderTargetScope keep;
    GLint previousBuffer = 0, previousProgram = 0, previousUnit = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
    GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST),
              stencil = glIsEnabled(GL_STENCIL_TEST);
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    // Without blending the shader's output replaces what the target held, so the target needs no
    // clearing first.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // The painter leaves colour writes off after erasing a stencil mask.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    target.bind();
    glUseProgram(program.id());
    int unit = 0;
    for (GLuint t : textures) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, t);
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
    // Runs after glUseProgram because glUniform calls act on the program in use.
    if (uniforms) uniforms(program);

    glBindBuffer(GL_ARRAY_BUFFER, _quad);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // A vertex is four floats, 16 bytes: the position starts at byte 0 and the texture coordinate
    // at byte 8. The pointers are offsets into the bound buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++_passes;
    // The cast comes before the multiplication so that the product is formed in 64 bits.
    _passPixels += static_cast<int64_t>(target.width()) * target.height();

    glBindBuffer(GL_ARRAY_BUFFER, previousBuffer);
    glUseProgram(previousProgram);
    glActiveTexture(previousUnit);
    // The pass switched all three off, so only those that were on need a call.
    if (blend) glEnable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (stencil) glEnable(GL_STENCIL_TEST);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
}

GLuint FilterRenderer::glTextureOf(const Texture& texture) {
    // With a binder set, the upload cache below is not used at all.
    if (_binder) return _binder(texture);
    // Textures with the same root share one cache entry and one upload.
    const Texture& root = texture.root();
    auto& slot = _uploads[&root];
    // A texture that died may leave its address to a new one: the weak owner tells them apart.
    if (!slot || slot->owner.expired()) {
        // Replacing the entry deletes the dead texture's GL object, and the fresh id of 0 forces
        // an upload below.
        slot = std::make_unique<Upload>();
        slot->owner = root.weak_from_this();
    }
    if (slot->id == 0 || slot->version != root.version()) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        if (slot->id == 0) glGenTextures(1, &slot->id);
        glBindTexture(GL_TEXTURE_2D, slot->id);
        GLint filter = root.smoothing() ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Core OpenGL ES 2 samples textures whose sides are not powers of two only with clamped
        // edges and no mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, root.pixelWidth(), root.pixelHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     root.pixels().data());
        glBindTexture(GL_TEXTURE_2D, previous);
        slot->version = root.version();
    }
    return slot->id;
}

} // namespace engine
