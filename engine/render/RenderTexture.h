#pragma once
// A texture that can be drawn into: a GL colour texture (premultiplied RGBA) with a framebuffer and
// a stencil buffer, so that masked content renders into it as it does on screen. Made and used on
// the frame thread with the GL context current; the GL objects go with the last owner.
//
// Like every texture of the engine, texture row 0 (v = 0) is the top of the picture: whatever draws
// into a render texture maps the top of its content to framebuffer row 0 (clip y = −1), the
// opposite of the screen's projection.
//
// Draw a display object into one with Painter::renderToTarget (inside a frame); show one in an
// Image (or anything that takes a texture) through Texture::fromRenderTexture.
#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture {
public:
    /// A transparent target of w × h pixels (at least 1 × 1; larger than the GL limit is clamped).
    static std::shared_ptr<RenderTexture> create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    GLuint glTexture() const { return _texture; }
    GLuint glFramebuffer() const { return _framebuffer; }
    /// False when the GL driver refused the framebuffer (drawing into it does nothing).
    bool complete() const { return _complete; }

    /// Makes this the GL draw target over its whole size.
    void bind() const;
    /// Fills it with one premultiplied colour (transparent by default), leaving it bound.
    void clear(float r = 0, float g = 0, float b = 0, float a = 0) const;
    /// Premultiplied RGBA rows from the top of the picture (tests and screenshots).
    std::vector<uint8_t> readPixels() const;

    /// Largest side a target may have: the GL driver's limit, and never more than 4096.
    static int maxSize();
    /// Targets alive (leak checks).
    static int liveCount();

private:
    RenderTexture() = default;

    int _width = 0, _height = 0;
    GLuint _texture = 0, _framebuffer = 0, _stencil = 0;
    /// The GL context the names belong to; they are deleted only while it is current.
    void* _context = nullptr;
    bool _complete = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

/// Saves the framebuffer binding and viewport and puts them back when it goes out of scope.
class RenderTargetScope {
public:
    RenderTargetScope();
    ~RenderTargetScope();
    RenderTargetScope(const RenderTargetScope&) = delete;
    RenderTargetScope& operator=(const RenderTargetScope&) = delete;

private:
    GLint _framebuffer = 0;
    GLint _viewport[4] = {0, 0, 0, 0};
};

} // namespace engine
