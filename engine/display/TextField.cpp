/*
 * Presents a text block, which holds the text, format, box and laid-out glyph quads, as a display
 * object. Setters drop a value equal to the current one; a real change goes into the block and
 * marks the display as changed. Drawing compares the block's layout count, the colour and the page
 * textures with those it last built from, and converts the glyph quads to textured vertices again
 * only when one of them differs. Otherwise the cached vertices go straight to the painter.
 */
#include "engine/display/TextField.h"

#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

namespace engine {

TextField::TextField(float width, float height, std::string text, TextFormat format)
    : _block(width, height, std::move(text), std::move(format)) {}

void TextField::changed() { markDisplayChanged(); }

void TextField::setText(const std::string& text) {
    if (text == _block.text()) return;
    _block.setText(text);
    changed();
}

void TextField::setFormat(const TextFormat& format) {
    if (format == _block.format()) return;
    _block.setFormat(format);
    changed();
}

// Each generated setter edits a copy of the whole format and hands it to setFormat(), so the
// equality check and the redraw mark live in one place.
#define BRINDLEWICKS_FORMAT_SETTER(name, type, field)                                                                  \
    void TextField::name(type value) {                                                                                 \
        TextFormat f = _block.format();                                                                                \
        f.field = value;                                                                                               \
        setFormat(f);                                                                                                  \
    }
BRINDLEWICKS_FORMAT_SETTER(setFontName, const std::string&, font)
BRINDLEWICKS_FORMAT_SETTER(setFontSize, float, size)
BRINDLEWICKS_FORMAT_SETTER(setColor, std::uint32_t, color)
BRINDLEWICKS_FORMAT_SETTER(setBold, bool, bold)
BRINDLEWICKS_FORMAT_SETTER(setHAlign, HAlign, hAlign)
BRINDLEWICKS_FORMAT_SETTER(setVAlign, VAlign, vAlign)
BRINDLEWICKS_FORMAT_SETTER(setLeading, float, leading)
BRINDLEWICKS_FORMAT_SETTER(setKerning, bool, kerning)
#undef BRINDLEWICKS_FORMAT_SETTER

void TextField::setAutoScale(bool value) {
    if (value == _block.autoScale()) return;
    _block.setAutoScale(value);
    changed();
}

void TextField::setAutoSize(AutoSize value) {
    if (value == _block.autoSize()) return;
    _block.setAutoSize(value);
    changed();
}

void TextField::setWordWrap(bool value) {
    if (value == _block.wordWrap()) return;
    _block.setWordWrap(value);
    changed();
}

// The other dimension comes from the requested box, not from fieldHeight(), which auto-sizing may
// have changed and which would otherwise become the new box height.
void TextField::setWidth(float width) { setSize(width, _block.boxHeight()); }
void TextField::setHeight(float height) { setSize(_block.boxWidth(), height); }

void TextField::setSize(float width, float height) {
    if (width == _block.boxWidth() && height == _block.boxHeight()) return;
    _block.setBoxSize(width, height);
    changed();
}

Rectangle TextField::textBounds() const {
    const text::TextRect r = _block.textBounds();
    return {r.x, r.y, r.width, r.height};
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    const Rectangle local(0, 0, _block.width(), _block.height());
    if (targetSpace == this) return local;
    return getTransformationMatrix(targetSpace).transformRect(local);
}

bool TextField::containsShape(Point localPoint) const {
    return Rectangle(0, 0, _block.width(), _block.height()).contains(localPoint);
}

void TextField::render(Painter& painter) {
    const auto& batches = _block.batches();
    const auto& font = _block.font();
    if (!font || batches.empty()) return;

    // Vertices in texture space are rebuilt after a layout, or when a page's texture changed
    // (a vector page grew new glyphs: the coordinates stay, the texture object may be new).
    const std::uint32_t color = 0xFF000000u | (_block.format().color & 0xFFFFFFu);
    // Colour is stored in every vertex, so a new colour needs a rebuild even when the layout is
    // the same. The size test also keeps _draw[i] in range below, as the loop runs only while
    // rebuild is false.
    bool rebuild = _drawnLayout != _block.layoutCount() || _draw.size() != batches.size() || _drawnColor != color;
    for (std::size_t i = 0; i < batches.size() && !rebuild; ++i) {
        text::GlyphPage& page = font->page(static_cast<std::size_t>(batches[i].page));
        if (page.drawTexture() != _draw[i].texture) rebuild = true;
    }
    if (rebuild) {
        _drawnLayout = _block.layoutCount();
        _drawnColor = color;
        _draw.resize(batches.size());
        for (std::size_t i = 0; i < batches.size(); ++i) {
            const text::PageBatch& batch = batches[i];
            text::GlyphPage& page = font->page(static_cast<std::size_t>(batch.page));
            DrawBatch& out = _draw[i];
            out.texture = page.drawTexture();
            out.vertices.clear();
            // The entry stays, empty, so that _draw and batches keep matching indexes; the rebuild
            // check notices when the page gets a texture.
            if (!out.texture) continue;
            // Page pixels → 0…1 of the page's stored content → 0…1 of the root texture (a bitmap
            // page usually sits inside a larger sheet).
            const Texture& tex = *out.texture;
            const float offX = tex.frame() ? tex.frame()->x : 0.0f;
            const float offY = tex.frame() ? tex.frame()->y : 0.0f;
            // Empty content gives a factor of 0 instead of a division by zero.
            const float sx = tex.contentWidth() > 0 ? 1.0f / tex.contentWidth() : 0.0f;
            const float sy = tex.contentHeight() > 0 ? 1.0f / tex.contentHeight() : 0.0f;
            out.vertices.reserve(batch.vertices.size());
            for (const text::TextVertex& v : batch.vertices) {
                // With u = 12, a frame x of -2 and a content width of 200, the value passed to
                // mapUV is (12 - 2) / 200 = 0.05.
                const Point uv = tex.mapUV({(v.u + offX) * sx, (v.v + offY) * sy});
                out.vertices.push_back({v.x, v.y, uv.x, uv.y, color});
            }
        }
    }
    for (const DrawBatch& b : _draw) {
        if (b.texture && !b.vertices.empty()) {
            // The painter takes a count of quads, not of vertices.
            painter.drawQuads(b.vertices.data(), b.vertices.size() / VERTICES_PER_QUAD, b.texture.get());
        }
    }
}

} // namespace engine
