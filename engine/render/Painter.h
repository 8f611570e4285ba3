#pragma once
// The painter the display tree draws into. It keeps a stack of render states (transform, alpha,
// blend mode, custom program, an optional 3D matrix), collects quads into batches — consecutive
// quads that share texture, blend mode, program and clipping become one draw call — and clips with
// the scissor rectangle or the stencil buffer. The backend (GL, or the null one for logic tests and
// benchmarks) only receives finished batches.
#include "engine/core/Geometry.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Vertex.h"
#include "engine/render/filters/ColorMatrix.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class DisplayObject;
class Texture;
class ShaderProgram;
class RenderTexture;
class FilterRenderer;
class FragmentFilter;

/// Counters of one frame.
struct FrameStats {
    int drawCalls = 0;      ///< batches sent to the GPU, stencil mask draws included
    int64_t vertices = 0;   ///< vertices sent to the GPU
    int quads = 0;          ///< quads batched (mask quads included)
    int stencilMasks = 0;   ///< masks drawn into the stencil buffer
    int scissorMasks = 0;   ///< masks that clipped with the scissor rectangle
    int textureUploads = 0; ///< textures copied to the GPU this frame
    /// Pixels shaded: the area of every drawn quad inside its clipping (scissor, viewport), plus
    /// every filter pass's target. Divided by the screen's pixels it is the frame's overdraw.
    int64_t fragments = 0;
    /// Filter passes run (a filter drawn live, not from its cached result).
    int filterPasses = 0;
};

struct RenderState {
    /// Local → projection coordinates (stage units for the stage, device pixels for the overlay).
    Matrix modelview;
    float alpha = 1;
    BlendMode blendMode = BlendMode::Normal;
    const ShaderProgram* program = nullptr;
    /// When set, `modelview` maps into the plane of a 3D container and this maps that plane into
    /// homogeneous projection coordinates (perspective). Owned by whoever set it, for the duration.
    const Matrix3D* matrix3D = nullptr;
    /// When set, every colour drawn goes through this matrix before it is blended (a colour-matrix
    /// filter applied layer by layer; custom programs are drawn as they are). Kept by the painter
    /// until the frame's end.
    const ColorMatrix* colorMatrix = nullptr;
};

/// Integer rectangle in framebuffer pixels, origin at the top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Painter {
public:
    Painter();
    virtual ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // --- frames -----------------------------------------------------------------------------------
    /// Starts a frame on a framebuffer of the given device pixels, cleared to `clearColor` (0xRRGGBB).
    void beginFrame(int framebufferWidth, int framebufferHeight, uint32_t clearColor = 0x000000);
    /// Draws a tree: `projectionArea` (in the tree's coordinates) is shown in `viewport` (device
    /// pixels). The root's own transform is applied. Call between beginFrame and endFrame, once per
    /// tree (the stage, then the native overlay).
    void renderTree(DisplayObject& root, const Rectangle& projectionArea, const PixelRect& viewport);
    /// Fills a rectangle of the framebuffer with a colour (0xRRGGBB), ignoring masks; not a draw call.
    void clearRect(const PixelRect& rect, uint32_t rgb);
    /// Sends what is left and closes the frame; frameStats() then holds its counters.
    void endFrame();
    bool inFrame() const { return _inFrame; }
    int framebufferWidth() const { return _fbWidth; }
    int framebufferHeight() const { return _fbHeight; }

    /// Counters of the last finished frame.
    const FrameStats& frameStats() const { return _lastStats; }
    /// Counters of the frame in progress.
    const FrameStats& currentStats() const { return _stats; }

    // --- used by display objects while drawing ------------------------------------------------------
    RenderState& state() { return _state; }
    void pushState();
    void popState();
    /// Draws a child: applies its transform, alpha, blend mode and mask, then its render().
    void renderObject(DisplayObject& object);

    /// Adds one quad (vertices in local coordinates, see Vertex.h for the order). `texture` null
    /// draws vertex colours only.
    void drawQuad(const VertexData* quad, const Texture* texture) { drawQuads(quad, 1, texture); }
    void drawQuads(const VertexData* quads, size_t quadCount, const Texture* texture);

    /// Clips everything drawn until popMask to the shape of `mask`, placed by `maskModelview`
    /// (mask → projection coordinates) and `matrix3D`.
    void pushMask(DisplayObject& mask, const Matrix& maskModelview, const Matrix3D* matrix3D);
    void popMask();
    /// True while mask shapes are being drawn (objects may skip work that only affects colour).
    bool drawingMask() const { return _drawingMask; }

    /// Sends the pending batch now (before a change of render target or other direct GL work).
    void flush();

    // --- render targets and filters ----------------------------------------------------------------
    /// Draws `object`'s content (its render(), not its own transform, alpha, mask or filter) into
    /// `target`, `objectToPixels` mapping the object's coordinates to the target's pixels (origin at
    /// the top-left). The target is not cleared. Call inside a frame; the frame's own target, clipping
    /// and state come back afterwards. Does nothing on a painter without render targets.
    void renderToTarget(RenderTexture& target, DisplayObject& object, const Matrix& objectToPixels);
    /// The filter pass runner of a backend that has render targets (the GL painter), else nullptr:
    /// objects with a filter are then drawn unfiltered.
    virtual FilterRenderer* filterRenderer() { return nullptr; }

    /// When on, what is drawn into the frame's own framebuffer is kept until endFrame and then sent
    /// without the parts that later opaque quads hide (hidden quads are dropped, partly hidden plain
    /// rectangles are cut to what shows), and fully opaque batches go without blending. Render
    /// textures are drawn at once as before. Off by default; the GL painter turns it on.
    void setCullsHiddenPixels(bool on) { _cullHidden = on; }
    bool cullsHiddenPixels() const { return _cullHidden; }

    /// Largest number of quads in one draw call (16-bit indices).
    static constexpr size_t MAX_QUADS_PER_BATCH = 16383;

protected:
    enum class StencilStep { Off, WriteIncrement, WriteDecrement, Test };

    struct BatchState {
        const Texture* texture = nullptr; ///< root texture, or null for colour only
        BlendMode blendMode = BlendMode::Normal;
        const ShaderProgram* program = nullptr;
        const ColorMatrix* colorMatrix = nullptr; ///< the built-in programs' colour-matrix form
        bool maskWrite = false;                   ///< drawing into the stencil buffer, colour writes off
        bool operator==(const BatchState&) const = default;
    };

    virtual void backendBeginFrame(int width, int height, uint32_t clearColor) = 0;
    virtual void backendEndFrame() = 0;
    virtual void backendClear(const PixelRect& rect, uint32_t rgb) = 0;
    /// Viewport in framebuffer pixels and the projection for the tree being drawn.
    virtual void backendSetViewport(const PixelRect& viewport, const Matrix3D& projection) = 0;
    /// Draws `quadCount` quads. Returns the number of textures uploaded for it.
    virtual int backendDraw(const BatchState& state, const Vertex* vertices, size_t quadCount) = 0;
    /// nullopt turns the scissor test off.
    virtual void backendSetScissor(const std::optional<PixelRect>& rect) = 0;
    /// Stencil: `step` with reference `level` (nesting depth of stencil masks).
    virtual void backendSetStencil(StencilStep step, int level) = 0;
    /// Draws into `target` from now on (nullptr: the frame's framebuffer again). On a render texture
    /// pixel row 0 is the top of the picture (no flip of scissor rectangles), and the viewport and
    /// projection are set right after by backendSetViewport.
    virtual void backendSetRenderTarget(RenderTexture* /*target*/) {}
    /// Filter passes ran GL commands of their own: rebind whatever the backend keeps bound.
    virtual void backendRestoreState() {}
    /// Whether the backend can draw a see-through quad and the opaque picture beneath it in one pass.
    virtual bool backendDrawsLayered() const { return false; }
    /// Draws `quadCount` quads of `top` (source over) on `under` (opaque) in one pass, without
    /// blending: the result is opaque. Returns the number of textures uploaded for it.
    virtual int backendDrawLayered(const BatchState& /*top*/, const BatchState& /*under*/,
                                   const LayeredVertex* /*vertices*/, size_t /*quadCount*/) {
        return 0;
    }

private:
    class FilterHostAdapter;
    /// True while quads go into the kept frame instead of straight to the backend.
    bool deferring() const { return _cullHidden && _renderTarget == nullptr && _inFrame; }
    void setScissorState(const std::optional<PixelRect>& rect);
    void setStencilState(StencilStep step, int level);
    void setViewportState(const PixelRect& viewport, const Matrix3D& projection);
    /// Culls the kept frame and sends it to the backend.
    void sendKeptFrame();
    /// The same in the middle of a frame, which then goes on being kept.
    void sendKeptFrameSoFar();
    void renderFiltered(DisplayObject& object);
    /// Draws an object whose filter is a colour matrix straight through the matrix, layer by
    /// layer, when that shows exactly what the filter's passes would; false (nothing drawn) when not.
    bool renderThroughColorMatrix(DisplayObject& object);
    void clipToViewport(PixelRect& r) const;
    std::optional<PixelRect> scissorFor(DisplayObject& mask, const Matrix& modelview, const Matrix3D* m3d) const;
    void drawMaskShape(DisplayObject& mask, const Matrix& modelview, const Matrix3D* m3d);
    void applyScissor();
    /// Pixels the pending batch covers inside the present clipping.
    double coveredPixels(const Vertex* vertices, size_t quadCount) const;
    static double coveredPixels(const Vertex* vertices, size_t quadCount, const PixelRect& clip,
                                const PixelRect& viewport, const Matrix3D& projection, bool renderTarget);

    struct MaskEntry {
        bool scissor = false;
        DisplayObject* mask = nullptr;
        Matrix modelview;
        const Matrix3D* matrix3D = nullptr;
    };

    RenderState _state;
    std::vector<RenderState> _stateStack;
    std::vector<Vertex> _vertices; // the pending batch
    size_t _pendingQuads = 0;
    BatchState _batch;
    bool _drawingMask = false;
    bool _inFrame = false;
    int _fbWidth = 0, _fbHeight = 0;
    PixelRect _viewport;
    Rectangle _projectionArea;
    std::vector<MaskEntry> _masks;
    std::vector<PixelRect> _scissors;
    int _stencilLevel = 0;
    FrameStats _stats, _lastStats;
    Matrix3D _projection;
    RenderTexture* _renderTarget = nullptr;
    /// Textures made for filter results this frame, kept until their quads are sent.
    std::vector<std::shared_ptr<Texture>> _frameTextures;
    /// The colour matrices drawn with this frame (a deque: batches point into it).
    std::deque<ColorMatrix> _frameMatrices;

    // The kept frame (see setCullsHiddenPixels): commands in order, the quads they draw, and for
    // each quad whether it hides what lies below it.
    struct KeptCommand {
        enum class Kind { Draw, Scissor, Stencil, Viewport, Clear } kind = Kind::Draw;
        BatchState batch;
        size_t first = 0, count = 0; // Draw: quads in _keptVertices / _keptOpaque
        std::optional<PixelRect> scissor;
        StencilStep step = StencilStep::Off;
        int level = 0;
        PixelRect rect; // Viewport or Clear
        Matrix3D projection;
        uint32_t rgb = 0;
    };
    bool _cullHidden = false;
    bool _quadOpaque = false; // whether the quads being added hide what is below (set by drawQuads)
    std::vector<KeptCommand> _kept;
    std::vector<Vertex> _keptVertices;
    std::vector<uint8_t> _keptOpaque;
    std::vector<uint8_t> _pendingOpaque; // for the pending batch's quads
    std::vector<Vertex> _sentVertices;   // the kept frame's quads as sent, in reverse order per draw
    /// Filters whose results the kept frame shows: a filter reuses its render textures, so before
    /// one draws a second time in a frame, what shows its first result must be sent.
    std::vector<const FragmentFilter*> _keptFilters;
};

/// Does everything a painter does except talk to the GPU: for logic tests, benchmarks of the CPU
/// side and the bot without --gl. Counters are as real as the GL painter's.
class NullPainter : public Painter {
protected:
    void backendBeginFrame(int, int, uint32_t) override {}
    void backendEndFrame() override {}
    void backendClear(const PixelRect&, uint32_t) override {}
    void backendSetViewport(const PixelRect&, const Matrix3D&) override {}
    int backendDraw(const BatchState&, const Vertex*, size_t) override { return 0; }
    void backendSetScissor(const std::optional<PixelRect>&) override {}
    void backendSetStencil(StencilStep, int) override {}
};

} // namespace engine
