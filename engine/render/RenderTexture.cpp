#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
int g_live = 0;
}

int RenderTexture::maxSize() {
    static GLint size = 0;
    if (size == 0) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        GLint rb = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
        if (rb > 0) size = std::min(size, rb);
        if (size <= 0) size = 2048;
        // Beyond this a single target costs more memory than a phone can spare (64 MB at 4096²).
        size = std::min(size, 4096);
    }
    return size;
}

int RenderTexture::liveCount() { return g_live; }

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    std::shared_ptr<RenderTexture> rt(new RenderTexture());
    ++g_live;
    rt->_context = SDL_GL_GetCurrentContext();
    int limit = maxSize();
    rt->_width = std::clamp(width, 1, limit);
    rt->_height = std::clamp(height, 1, limit);

    // Whoever is drawing keeps its target, viewport and bindings.
    RenderTargetScope keep;
    GLint previousTexture = 0, previousRenderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);

    glGenTextures(1, &rt->_texture);
    glBindTexture(GL_TEXTURE_2D, rt->_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps samples beyond the edge transparent (targets are cleared with margins).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rt->_width, rt->_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    glGenRenderbuffers(1, &rt->_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, rt->_stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, rt->_width, rt->_height);

    glGenFramebuffers(1, &rt->_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, rt->_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->_texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt->_stencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers only take stencil as part of a packed depth-stencil; colour alone still
        // serves everything but masks inside filtered content.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &rt->_stencil);
        rt->_stencil = 0;
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    rt->_complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!rt->_complete) {
        log("RenderTexture: framebuffer incomplete (" + std::to_string(rt->_width) + " x " +
            std::to_string(rt->_height) + ")");
    } else {
        rt->clear();
    }

    glBindTexture(GL_TEXTURE_2D, previousTexture);
    glBindRenderbuffer(GL_RENDERBUFFER, previousRenderbuffer);
    return rt;
}

RenderTexture::~RenderTexture() {
    --g_live;
    // A filter may outlive the painter and its context (a display object kept in a static):
    // the context took the names with it then, and another context's names must not be touched.
    if (SDL_GL_GetCurrentContext() != _context) return;
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_stencil) glDeleteRenderbuffers(1, &_stencil);
    if (_texture) glDeleteTextures(1, &_texture);
}

void RenderTexture::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

void RenderTexture::clear(float r, float g, float b, float a) const {
    bind();
    // A clear obeys the scissor and the write masks: lift them for it.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean colorMask[4];
    GLint stencilMask = 0xFF;
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(r, g, b, a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (_stencil ? GL_STENCIL_BUFFER_BIT : 0));
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glStencilMask(static_cast<GLuint>(stencilMask));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    RenderTargetScope keep;
    bind();
    std::vector<uint8_t> out(size_t(_width) * _height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Framebuffer row 0 is texture row 0, the top of the picture (see the header).
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

RenderTargetScope::RenderTargetScope() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_framebuffer);
    glGetIntegerv(GL_VIEWPORT, _viewport);
}

RenderTargetScope::~RenderTargetScope() {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
}

} // namespace engine
