#pragma once
// The OpenGL ES 2.0 painter. It works with whatever GLES2 context is current when it is created
// (the runtime's window, or an OffscreenContext) and must only be used while that context is
// current. Textures are copied to the GPU on first draw and freed with their last user.
#include "engine/render/Painter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GLPainter : public Painter {
public:
    /// Compiles the built-in programs. Throws std::runtime_error when there is no usable context.
    GLPainter();
    ~GLPainter() override;

    /// Reads back a rectangle of the framebuffer (origin top-left) as RGBA, top row first.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
    /// The whole framebuffer of the last frame.
    std::vector<uint8_t> readFramebuffer() const { return readPixels(0, 0, framebufferWidth(), framebufferHeight()); }
    /// Writes the last frame to a PNG file; false (after one log line) when it cannot be written.
    bool writeFramebufferPng(const std::string& path) const;

    /// When on, a root texture's CPU pixels are dropped as soon as they are uploaded (the game's own
    /// painter: one context, nothing else reads them). Off by default, so that other painters and
    /// contexts can still upload the same textures.
    void setReleasesUploadedPixels(bool on) { _releaseUploaded = on; }

    /// Every texture upload since the painter was made: how many, their pixels' bytes, and the time
    /// the upload calls took on the calling thread.
    struct UploadTotals {
        int64_t textures = 0;
        int64_t bytes = 0;
        int64_t ns = 0;
    };
    const UploadTotals& uploadTotals() const { return _uploads; }

    /// Waits until the GPU has finished everything sent so far (benchmarks time whole frames).
    void finish();

    /// Identifies this painter's context in texture GPU slots.
    uint64_t contextId() const { return _contextId; }

    FilterRenderer* filterRenderer() override;

protected:
    void backendBeginFrame(int width, int height, uint32_t clearColor) override;
    void backendEndFrame() override;
    void backendClear(const PixelRect& rect, uint32_t rgb) override;
    void backendSetViewport(const PixelRect& viewport, const Matrix3D& projection) override;
    int backendDraw(const BatchState& state, const Vertex* vertices, size_t quadCount) override;
    void backendSetScissor(const std::optional<PixelRect>& rect) override;
    void backendSetStencil(StencilStep step, int level) override;
    void backendSetRenderTarget(RenderTexture* target) override;
    void backendRestoreState() override;
    bool backendDrawsLayered() const override { return true; }
    int backendDrawLayered(const BatchState& top, const BatchState& under, const LayeredVertex* vertices,
                           size_t quadCount) override;

private:
    /// GL's bottom-up row of a top-down pixel rectangle in the present target (render textures
    /// are stored top row first, so they need no flip).
    int glRowOf(int y, int height) const;
    struct Program {
        unsigned id = 0;
        int projection = -1;
        int texture = -1;
        uint64_t projectionVersion = 0;
        int colorMatrix = -1, colorOffset = -1, colorMatrix3 = -1, texture2 = -1;
        const ColorMatrix* lastMatrix = nullptr; ///< the matrix its uniforms hold (this frame)
    };
    Program compile(const std::string& vs, const std::string& fs);
    Program& programFor(const BatchState& state);
    /// Binds the texture, uploading it first if needed. Returns 1 when it uploaded.
    int bindTexture(const class Texture& root);

    uint64_t _contextId;
    std::shared_ptr<bool> _alive;
    Program _textured, _colored;
    // The colour-matrix forms: any matrix, and the cheap one for greys (see isLinearInRange).
    Program _texturedMatrix, _coloredMatrix, _texturedLinear, _coloredLinear;
    Program _layered; ///< a see-through picture and the opaque one beneath it, in one pass
    std::map<const ShaderProgram*, Program> _custom;
    unsigned _vertexBuffer = 0, _indexBuffer = 0;
    Matrix3D _projection;
    uint64_t _projectionVersion = 1;
    std::optional<PixelRect> _scissor;
    bool _blendKnown = false;
    BlendMode _blend = BlendMode::Normal;
    bool _colorMaskOff = false;
    bool _releaseUploaded = false;
    UploadTotals _uploads;
    RenderTexture* _target = nullptr;
    int _frameFramebuffer = 0;
    std::unique_ptr<FilterRenderer> _filters;
};

/// Writes RGBA pixels (top row first) to a PNG file. False when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

/// Asks SDL for the context the painter draws with: OpenGL ES 2.0, 8 bits for each of red, green,
/// blue and alpha, and an 8-bit stencil for masks. Call before the window is created.
void requestGlesContext();

/// A GLES 2 context without a visible window (SDL's offscreen video driver, or a hidden window
/// under X), for screenshots and rendering tests. The context is current after construction.
class OffscreenContext {
public:
    /// Throws std::runtime_error when no GL context can be made.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    void makeCurrent();

    /// True when an offscreen context can be made on this machine (tried once, then remembered).
    static bool available();

private:
    void* _window = nullptr;
    void* _context = nullptr;
    int _width, _height;
    unsigned _fbo = 0, _color = 0, _stencil = 0;
};

} // namespace engine
