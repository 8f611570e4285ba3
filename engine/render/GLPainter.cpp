/*
 * Turns the painter's quad batches into OpenGL ES 2.0 calls, uploads texture pixels on demand,
 * reads frames back and can make a windowless context to draw in. A batch picks a compiled
 * program, gets its texture bound (and uploaded if its version moved on), has its uniforms and
 * blending brought up to date, then streams its vertices through one shared vertex buffer and a
 * fixed index buffer. Projection, blend mode, colour mask and scissor are mirrored in members, so
 * GL state changed elsewhere must be announced through backendRestoreState or a new frame. A
 * context has to be current from the painter's construction to its destruction.
 */
#include "engine/render/GLPainter.h"

#include "engine/core/Log.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/filters/FilterRenderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace engine {

namespace {

// Starts at 1 and only counts up, so a texture slot filled by a destroyed painter never matches a
// later one. Atomic, so painters made on different threads still get different ids.
std::atomic<uint64_t> g_nextContextId{1};

// Shared by the built-in programs except the layered one. Positions keep all four components, so w
// reaches the GPU and perspective survives the projection.
const char* VERTEX_SHADER = R"(#version 100
attribute vec4 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform mat4 uProjection;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = uProjection * aPosition;
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// Texture coordinates of a large atlas need more than half-float precision on phone GPUs.
const char* TEXTURED_FRAGMENT = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// Never reads vTexCoord and has no sampler, so batches without a texture can be drawn with nothing
// bound.
const char* COLORED_FRAGMENT = R"(#version 100
precision mediump float;
varying vec4 vColor;
void main() {
    gl_FragColor = vColor;
}
)";

// The same two programs with a colour matrix: the colour is taken back to straight alpha, recoloured
// and clamped as the colour-matrix filter does it, then premultiplied again for blending.
const char* COLOR_MATRIX_FUNCTION = R"(
uniform mat4 uColorMatrix;
uniform vec4 uColorOffset;
vec4 recolour(vec4 c) {
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    vec4 s = clamp(uColorMatrix * vec4(rgb, c.a) + uColorOffset, 0.0, 1.0);
    return vec4(s.rgb * s.a, s.a);
}
)";

// A matrix without offsets that keeps alpha and every colour in range (greys, desaturation) gives
// the same straight on premultiplied colours, with nothing to clamp: the cheap form.
const char* LINEAR_COLOR_MATRIX_FUNCTION = R"(
uniform mat3 uColorMatrix3;
vec4 recolour(vec4 c) {
    return vec4(uColorMatrix3 * c.rgb, c.a);
}
)";

// Only the end of a shader: it needs FRAGMENT_PRECISION and one of the two recolour() functions in
// front of it. The tint is multiplied in first, so the matrix sees the final vertex-coloured
// pixel.
const char* TEXTURED_MATRIX_FRAGMENT_MAIN = R"(
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = recolour(texture2D(uTexture, vTexCoord) * vColor);
}
)";

// Completed with the same two leading pieces as the textured form.
const char* COLORED_MATRIX_FRAGMENT_MAIN = R"(
varying vec4 vColor;
void main() {
    gl_FragColor = recolour(vColor);
}
)";

// Carries a second set of texture coordinates and colour per vertex, so one quad samples two
// pictures at once. The extra attributes sit at locations 3 and 4, fixed in compile().
const char* LAYERED_VERTEX_SHADER = R"(#version 100
attribute vec4 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
attribute vec2 aTexCoord2;
attribute vec4 aColor2;
uniform mat4 uProjection;
varying vec2 vTexCoord;
varying vec4 vColor;
varying vec2 vTexCoord2;
varying vec4 vColor2;
void main() {
    gl_Position = uProjection * aPosition;
    vTexCoord = aTexCoord;
    vColor = aColor;
    vTexCoord2 = aTexCoord2;
    vColor2 = aColor2;
}
)";

// Source over, worked out in the shader: the picture beneath is opaque, so the target is not read.
const char* LAYERED_FRAGMENT = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
varying vec2 vTexCoord;
varying vec4 vColor;
varying vec2 vTexCoord2;
varying vec4 vColor2;
void main() {
    vec4 top = texture2D(uTexture, vTexCoord) * vColor;
    vec4 under = texture2D(uTexture2, vTexCoord2) * vColor2;
    gl_FragColor = top + under * (1.0 - top.a);
}
)";

/// True when the matrix can take the cheap premultiplied form.
bool isLinearInRange(const ColorMatrix& m) { return m[4] == 0 && m[9] == 0 && m[14] == 0 && m.keepsColoursInRange(); }

// Leads every assembled matrix shader: GLSL wants #version before anything else, and a default
// float precision before the first float is declared.
const char* FRAGMENT_PRECISION = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// Returns a shader the caller must delete. On failure it deletes the shader itself and throws with
// the driver's log.
unsigned compileShader(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the message is a terminated string even if the driver writes no log.
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        glDeleteShader(s);
        throw std::runtime_error(std::string("Shader compilation failed: ") + info);
    }
    return s;
}

// A power of two has a single bit set, which v - 1 clears: 64 & 63 is 0, but 96 & 95 is 64. Zero
// and negative values are refused first.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// The GPU side of one texture, held by the texture's own slot and so able to outlive the painter.
// The weak flag tells the destructor whether the GL name may still be deleted; that deletion acts
// on whichever context is current.
struct GpuTexture {
    GLuint name = 0;
    int width = 0, height = 0;
    int smoothing = -1; // the filtering last set (-1: none yet)
    std::weak_ptr<bool> alive;
    ~GpuTexture() {
        // Only while the painter (and so its context) that made the texture still exists.
        if (auto a = alive.lock(); a && *a && name) glDeleteTextures(1, &name);
    }
};

} // namespace

// Builds every built-in program up front, so a shader the driver rejects shows up here as an
// exception and not in the middle of a frame.
GLPainter::GLPainter() : _contextId(g_nextContextId++), _alive(std::make_shared<bool>(true)) {
    DriverAllocationScope driver;
    // Pixels hidden under opaque pictures are the GPU's largest waste; the CPU's culling is cheap.
    setCullsHiddenPixels(true);
    // SDL only knows contexts made through it, so a context from elsewhere is recognised by GL
    // answering with a version string. It throws only when both come back empty.
    if (!SDL_GL_GetCurrentContext() && !glGetString(GL_VERSION))
        throw std::runtime_error("GLPainter needs a current OpenGL ES 2 context");
    _textured = compile(VERTEX_SHADER, TEXTURED_FRAGMENT);
    _colored = compile(VERTEX_SHADER, COLORED_FRAGMENT);
    // The pieces are joined in the order GLSL needs: version and precision, then recolour(), then
    // the main() that calls it.
    const std::string matrixHead = std::string(FRAGMENT_PRECISION) + COLOR_MATRIX_FUNCTION;
    _texturedMatrix = compile(VERTEX_SHADER, matrixHead + TEXTURED_MATRIX_FRAGMENT_MAIN);
    _coloredMatrix = compile(VERTEX_SHADER, matrixHead + COLORED_MATRIX_FRAGMENT_MAIN);
    const std::string linearHead = std::string(FRAGMENT_PRECISION) + LINEAR_COLOR_MATRIX_FUNCTION;
    _texturedLinear = compile(VERTEX_SHADER, linearHead + TEXTURED_MATRIX_FRAGMENT_MAIN);
    _coloredLinear = compile(VERTEX_SHADER, linearHead + COLORED_MATRIX_FRAGMENT_MAIN);
    _layered = compile(LAYERED_VERTEX_SHADER, LAYERED_FRAGMENT);

    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The indices never change, so they are built once for the largest batch. Quad q uses vertices
    // 4q to 4q + 3 as two triangles sharing the edge between its second and third vertex: quad 1
    // gives 4, 5, 6 and 5, 7, 6. Being 16-bit, they reach vertex 65535, which limits
    // MAX_QUADS_PER_BATCH to 16384.
    std::vector<uint16_t> indices(MAX_QUADS_PER_BATCH * 6);
    for (size_t q = 0; q < MAX_QUADS_PER_BATCH; ++q) {
        uint16_t b = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = b;
        i[1] = b + 1;
        i[2] = b + 2;
        i[3] = b + 1;
        i[4] = b + 3;
        i[5] = b + 2;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// The painter's context must be current here, since the deletions below act on the current one.
GLPainter::~GLPainter() {
    DriverAllocationScope driver;
    // The filter renderer goes first: its texture binder holds a pointer to this painter, and the
    // programs and textures it may use still exist.
    _filters.reset();
    // Textures outliving the painter must not delete names of a context that may be gone.
    *_alive = false;
    for (auto& [p, prog] : _custom) glDeleteProgram(prog.id);
    glDeleteProgram(_textured.id);
    glDeleteProgram(_colored.id);
    glDeleteProgram(_texturedMatrix.id);
    glDeleteProgram(_coloredMatrix.id);
    glDeleteProgram(_texturedLinear.id);
    glDeleteProgram(_coloredLinear.id);
    glDeleteProgram(_layered.id);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

// Links one program and looks up its uniforms. A uniform the shaders lack, or that the linker
// drops as unused, gets location -1, which the drawing code uses to tell the program forms apart.
GLPainter::Program GLPainter::compile(const std::string& vs, const std::string& fs) {
    GLuint v = compileShader(GL_VERTEX_SHADER, vs);
    GLuint f = compileShader(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Locations take effect only at linking, so they are set before it. Fixed numbers let the draw
    // calls describe vertices the same way for any program, custom ones included; naming an
    // attribute the shader does not have does no harm.
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aTexCoord");
    glBindAttribLocation(p, 2, "aColor");
    glBindAttribLocation(p, 3, "aTexCoord2");
    glBindAttribLocation(p, 4, "aColor2");
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("Shader program link failed: ") + info);
    }
    Program prog;
    prog.id = p;
    prog.projection = glGetUniformLocation(p, "uProjection");
    prog.texture = glGetUniformLocation(p, "uTexture");
    prog.colorMatrix = glGetUniformLocation(p, "uColorMatrix");
    prog.colorOffset = glGetUniformLocation(p, "uColorOffset");
    prog.colorMatrix3 = glGetUniformLocation(p, "uColorMatrix3");
    prog.texture2 = glGetUniformLocation(p, "uTexture2");
    return prog;
}

// A custom program wins over a colour matrix, and a matrix over the plain forms. Custom programs
// are compiled at their first draw and kept until the painter is destroyed. The returned reference
// stays good because a std::map does not move its entries on insertion.
GLPainter::Program& GLPainter::programFor(const BatchState& state) {
    if (state.program) {
        auto it = _custom.find(state.program);
        if (it == _custom.end())
            it = _custom.emplace(state.program, compile(state.program->vertexSource(), state.program->fragmentSource()))
                     .first;
        return it->second;
    }
    // An offset or a result that needs clamping has to work on straight alpha, so such matrices
    // take the form that divides by alpha; the others skip that work per pixel.
    if (state.colorMatrix) {
        if (isLinearInRange(*state.colorMatrix)) return state.texture ? _texturedLinear : _coloredLinear;
        return state.texture ? _texturedMatrix : _coloredMatrix;
    }
    return state.texture ? _textured : _colored;
}

namespace {

/// Smoothing may be switched at any time; the bound texture follows it.
void setFiltering(GpuTexture& gpu, const Texture& root) {
    // Texture parameters belong to the texture bound on the active unit, so the caller must have
    // bound this one. The stored value starts at -1, which makes the first call always set the
    // filter.
    const int smooth = root.smoothing() ? 1 : 0;
    if (gpu.smoothing == smooth) return;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gpu.smoothing = smooth;
}

} // namespace

// Leaves the texture bound on whichever unit is active, so callers choose the unit first. The
// return value is the number of uploads, 0 or 1.
int GLPainter::bindTexture(const Texture& root) {
    if (RenderTexture* target = root.renderTarget()) {
        // Drawn on the GPU: nothing to upload.
        glBindTexture(GL_TEXTURE_2D, target->glTexture());
        return 0;
    }
    Texture::GpuSlot& slot = root.gpuSlot();
    auto* gpu = static_cast<GpuTexture*>(slot.handle.get());
    int uploads = 0;
    // A slot filled under another context id holds a name that means nothing here, so it is
    // replaced. Dropping the old handle runs its destructor, which checks that its own painter
    // still lives.
    if (!gpu || slot.context != _contextId) {
        auto fresh = std::make_shared<GpuTexture>();
        glGenTextures(1, &fresh->name);
        fresh->alive = _alive;
        slot.handle = fresh;
        slot.context = _contextId;
        slot.version = 0;
        gpu = fresh.get();
    }
    glBindTexture(GL_TEXTURE_2D, gpu->name);
    if (slot.version != root.version()) {
        // Filtering first: a texture defined while the default mipmapped filter stands is stored by
        // some drivers with room for a whole mipmap chain it never gets (a third more memory).
        setFiltering(*gpu, root);
        int w = root.pixelWidth(), h = root.pixelHeight();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const auto uploadStart = std::chrono::steady_clock::now();
        // Storage of the same size is refilled in place. A fresh GpuTexture is 0 by 0, so its
        // first upload defines the storage instead.
        if (gpu->width == w && gpu->height == h)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, root.pixels().data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, root.pixels().data());
        _uploads.textures += 1;
        // Widened before multiplying, so large textures do not overflow an int. A 1024 by 512
        // texture adds 2097152 bytes.
        _uploads.bytes += int64_t(w) * h * 4;
        _uploads.ns +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - uploadStart)
                .count();
        gpu->width = w;
        gpu->height = h;
        // ES 2.0 samples a repeating texture as black unless both sides are powers of two. A 64 by
        // 96 texture therefore logs a line and is clamped to its edges.
        bool repeat = root.repeat() && isPowerOfTwo(w) && isPowerOfTwo(h);
        if (root.repeat() && !repeat)
            log("Texture of " + std::to_string(w) + "x" + std::to_string(h) +
                " cannot repeat: repeating textures need power-of-two sizes");
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        slot.version = root.version();
        uploads = 1;
        // The opacity answer needs the pixels, so it is asked for before they go. After this,
        // another context has no CPU pixels to upload from.
        if (_releaseUploaded && root.hasPixels()) {
            root.isOpaque(); // worked out while the pixels are here
            const_cast<Texture&>(root).releasePixels();
        }
    }
    // Runs on every bind, because switching the smoothing need not change the version; right after
    // an upload it finds nothing to do.
    setFiltering(*gpu, root);
    return uploads;
}

// Created on first request and owned by the painter, so the pointer is good only while the painter
// lives.
FilterRenderer* GLPainter::filterRenderer() {
    if (!_filters) {
        _filters = std::make_unique<FilterRenderer>();
        // Filter maps share this painter's uploads.
        _filters->setTextureBinder([this](const Texture& texture) -> GLuint {
            const Texture& root = texture.root();
            if (RenderTexture* target = root.renderTarget()) return target->glTexture();
            // The binder only has to supply a name, so the binding on the active unit is put back;
            // bindTexture may have replaced it while uploading.
            GLint previous = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
            bindTexture(root);
            GLuint name = static_cast<GpuTexture*>(root.gpuSlot().handle.get())->name;
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
            return name;
        });
    }
    return _filters.get();
}

// Inside a render texture rows already run top-down. On a framebuffer 600 pixels high, a rectangle
// at y 10 with height 100 starts at GL row 600 - 10 - 100 = 490.
int GLPainter::glRowOf(int y, int height) const { return _target ? y : framebufferHeight() - y - height; }

// A null target goes back to the framebuffer that was bound when the frame began, which need not
// be 0: an OffscreenContext draws into its own.
void GLPainter::backendSetRenderTarget(RenderTexture* target) {
    _target = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->glFramebuffer() : static_cast<GLuint>(_frameFramebuffer));
}

// Forgets the cached blend mode after other code has used GL, so the next draw sets it again even
// if the mode looks unchanged.
void GLPainter::backendRestoreState() { _blendKnown = false; }

// Puts GL into the state the cached members describe. Scissor and write masks are reset before the
// clear because they limit what glClear touches.
void GLPainter::backendBeginFrame(int width, int height, uint32_t clearColor) {
    DriverAllocationScope driver;
    _target = nullptr;
    // Whatever is bound now becomes the frame's target, so the intended framebuffer has to be
    // bound before the frame begins.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_frameFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    _colorMaskOff = false;
    _scissor.reset();
    _blendKnown = false;
    // The painter's matrices of the last frame are gone; their addresses may come back.
    for (Program* p : {&_texturedMatrix, &_coloredMatrix, &_texturedLinear, &_coloredLinear}) p->lastMatrix = nullptr;
    glViewport(0, 0, width, height);
    // Colours are packed as 0xRRGGBB: 0xFF8000 clears to 1.0, about 0.502 and 0.0. Alpha is always
    // 1.
    glClearColor(static_cast<float>((clearColor >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((clearColor >> 8) & 0xFF) / 255.0f, static_cast<float>(clearColor & 0xFF) / 255.0f,
                 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// glFlush hands the commands over without waiting for them; finish() is the call that waits.
void GLPainter::backendEndFrame() {
    DriverAllocationScope driver;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glFlush();
}

// Limits the clear with the scissor, then puts back the scissor that was in force, or turns it off
// if there was none.
void GLPainter::backendClear(const PixelRect& rect, uint32_t rgb) {
    DriverAllocationScope driver;
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, glRowOf(rect.y, rect.height), rect.width, rect.height);
    glClearColor(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    backendSetScissor(_scissor);
}

// Uniforms belong to each program, so the matrix is only stored here. Raising the version makes
// each program fetch it at its next draw; programs start at 0 and the painter at 1, so a new
// program always does.
void GLPainter::backendSetViewport(const PixelRect& v, const Matrix3D& projection) {
    glViewport(v.x, glRowOf(v.y, v.height), v.width, v.height);
    _projection = projection;
    ++_projectionVersion;
}

void GLPainter::backendSetScissor(const std::optional<PixelRect>& rect) {
    _scissor = rect;
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect->x, glRowOf(rect->y, rect->height), rect->width, rect->height);
}

// Nested masks count in the stencil buffer. WriteIncrement at level 0 turns covered pixels from 0
// to 1, Test at level 1 then lets only those through, and WriteDecrement at level 1 takes them
// back to 0. Comparing for equality keeps an inner mask inside its outer one. The depth test is
// off, so the third operation applies wherever the comparison passes.
void GLPainter::backendSetStencil(StencilStep step, int level) {
    switch (step) {
    case StencilStep::Off: glDisable(GL_STENCIL_TEST); return;
    case StencilStep::WriteIncrement:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, level, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        return;
    case StencilStep::WriteDecrement:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, level, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        return;
    case StencilStep::Test:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, level, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        return;
    }
}

// Draws one batch and returns how many textures it had to upload. quadCount must not exceed
// MAX_QUADS_PER_BATCH, the number of quads the index buffer covers.
int GLPainter::backendDraw(const BatchState& state, const Vertex* vertices, size_t quadCount) {
    DriverAllocationScope driver;
    Program& prog = programFor(state);
    glUseProgram(prog.id);
    if (prog.projectionVersion != _projectionVersion) {
        glUniformMatrix4fv(prog.projection, 1, GL_FALSE, _projection.m);
        prog.projectionVersion = _projectionVersion;
    }
    int uploads = 0;
    if (state.texture) {
        glActiveTexture(GL_TEXTURE0);
        uploads = bindTexture(*state.texture);
        if (prog.texture >= 0) glUniform1i(prog.texture, 0);
    }
    // Runs after the program is in use and its texture bound, since glUniform calls act on the
    // program in use.
    if (state.program && state.program->setUniforms) state.program->setUniforms(prog.id);
    // Skipped when the program already holds this matrix, told by its address. A custom program
    // gets no matrix from here.
    if (state.colorMatrix && !state.program && prog.lastMatrix != state.colorMatrix) {
        const ColorMatrix::Values& m = state.colorMatrix->values();
        // GL matrices are column-major: column k holds the weights of input channel k.
        if (prog.colorMatrix3 >= 0) {
            float columns[9];
            for (int row = 0; row < 3; ++row)
                for (int k = 0; k < 3; ++k) columns[k * 3 + row] = m[row * 5 + k];
            glUniformMatrix3fv(prog.colorMatrix3, 1, GL_FALSE, columns);
        } else {
            // Each row of the source holds four weights and an offset. The weight of blue in the
            // green result, m[1 * 5 + 2], lands in columns[2 * 4 + 1], that is m[7] in columns[9].
            float columns[16];
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k) columns[k * 4 + row] = m[row * 5 + k];
            glUniformMatrix4fv(prog.colorMatrix, 1, GL_FALSE, columns);
            glUniform4f(prog.colorOffset, m[4], m[9], m[14], m[19]);
        }
        prog.lastMatrix = state.colorMatrix;
    }

    // Mask shapes must change only the stencil, so colour writes are off while they are drawn and
    // come back with the first ordinary batch.
    if (state.maskWrite != _colorMaskOff) {
        GLboolean on = state.maskWrite ? GL_FALSE : GL_TRUE;
        glColorMask(on, on, on, on);
        _colorMaskOff = state.maskWrite;
    }
    if (!_blendKnown || _blend != state.blendMode) {
        switch (state.blendMode) {
        case BlendMode::None: glDisable(GL_BLEND); break;
        case BlendMode::Add:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        // Normal and Auto both end here. Colours are premultiplied, so the source is added as it
        // is and only the destination is scaled by 1 - alpha.
        default:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        _blend = state.blendMode;
        _blendKnown = true;
    }

    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Giving the buffer new storage for each batch lets the driver keep the old contents for draws
    // still under way, without making the CPU wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * VERTICES_PER_QUAD * sizeof(Vertex)), vertices,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Colour bytes are normalised on the way in: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // The null pointer is an offset of 0 into the bound index buffer. Six indices a quad draw its
    // two triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    return uploads;
}

// Draws two stacked pictures in one pass. Both batches must have a texture, as they are
// dereferenced unchecked, and the fragment shader does the blending between them.
int GLPainter::backendDrawLayered(const BatchState& top, const BatchState& under, const LayeredVertex* vertices,
                                  size_t quadCount) {
    DriverAllocationScope driver;
    Program& prog = _layered;
    glUseProgram(prog.id);
    if (prog.projectionVersion != _projectionVersion) {
        glUniformMatrix4fv(prog.projection, 1, GL_FALSE, _projection.m);
        prog.projectionVersion = _projectionVersion;
    }
    int uploads = 0;
    // The lower picture goes to unit 1 first, so unit 0 is the active one again afterwards. If
    // both share a texture, the second bind finds it up to date and uploads nothing.
    glActiveTexture(GL_TEXTURE1);
    uploads += bindTexture(*under.texture);
    glUniform1i(prog.texture2, 1);
    glActiveTexture(GL_TEXTURE0);
    uploads += bindTexture(*top.texture);
    glUniform1i(prog.texture, 0);
    if (_colorMaskOff) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _colorMaskOff = false;
    }
    // The shader's result already includes the picture beneath, so it replaces the target;
    // blending here would mix in the old pixels as well.
    if (!_blendKnown || _blend != BlendMode::None) {
        glDisable(GL_BLEND);
        _blend = BlendMode::None;
        _blendKnown = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * VERTICES_PER_QUAD * sizeof(LayeredVertex)),
                 vertices, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(LayeredVertex);
    for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LayeredVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LayeredVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(LayeredVertex, r)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LayeredVertex, u2)));
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(LayeredVertex, r2)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    // Ordinary batches set up only attributes 0 to 2. Left on, these two would go on reading the
    // shared buffer with the layered layout.
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(4);
    return uploads;
}

void GLPainter::finish() {
    DriverAllocationScope driver;
    glFinish();
}

// Reads from the framebuffer bound at the moment of the call and waits for the drawing sent so
// far, so it is costly within a frame.
std::vector<uint8_t> GLPainter::readPixels(int x, int y, int width, int height) const {
    DriverAllocationScope driver;
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    if (width <= 0 || height <= 0) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, framebufferHeight() - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom-up.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays
    // where it is.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = &px[r * row];
        uint8_t* b = &px[(height - 1 - r) * row];
        std::copy(a, a + row, tmp.begin());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    return px;
}

bool GLPainter::writeFramebufferPng(const std::string& path) const {
    return writePng(path, framebufferWidth(), framebufferHeight(), readFramebuffer());
}

// A buffer shorter than the stated size is refused before the encoder could read past its end;
// extra bytes are ignored.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log("Could not write the picture " + path);
        return false;
    }
    return true;
}

// --- offscreen context -------------------------------------------------------------------------

void requestGlesContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Throws at the first step that fails and undoes the window and context by hand, because a
// destructor does not run for an object whose constructor threw.
OffscreenContext::OffscreenContext(int width, int height) : _width(width), _height(height) {
    DriverAllocationScope driver;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("No video for an offscreen context: ") + SDL_GetError());
    requestGlesContext();
    // The window exists only to carry the context. Its 16 by 16 pixels do not matter, since
    // drawing goes to the framebuffer made below.
    SDL_Window* w = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) throw std::runtime_error(std::string("No window for an offscreen context: ") + SDL_GetError());
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        std::string err = SDL_GetError();
        SDL_DestroyWindow(w);
        throw std::runtime_error("No OpenGL ES context: " + err);
    }
    _window = w;
    _context = c;
    SDL_GL_MakeCurrent(w, c);
    // Draw into our own framebuffer of exactly the asked size, with a stencil buffer, whatever
    // the window system gave the hidden window.
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    // The ES 2.0 header has no name for this format, hence the number. A driver that refuses it
    // leaves the attachment without storage, which the completeness check below catches.
    glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8 */, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_DeleteContext(c);
        SDL_DestroyWindow(w);
        _window = _context = nullptr;
        throw std::runtime_error("The offscreen framebuffer is incomplete");
    }
}

// A painter using this context must be destroyed first, because its own destructor still makes GL
// calls.
OffscreenContext::~OffscreenContext() {
    DriverAllocationScope driver;
    if (!_context) return;
    // Another context may be current, and the names below would then be deleted from that one.
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_stencil);
    glDeleteFramebuffers(1, &_fbo);
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
}

// Binds the framebuffer too, so a frame begun after this call draws into it and not into the
// hidden window.
void OffscreenContext::makeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

// The first call really makes and destroys a small context, which changes the one that is current.
// Ask before making current the context you mean to draw with.
bool OffscreenContext::available() {
    static int known = -1;
    if (known < 0) {
        try {
            OffscreenContext probe(4, 4);
            known = 1;
        } catch (const std::exception&) { known = 0; }
    }
    return known == 1;
}

} // namespace engine
