/*
 * Holds a text with its format and box, and works out the layout and drawable vertices only when
 * someone asks. Setters that change the shape mark the block dirty, and the next getter runs
 * `update` once, however many changes came before. That pass resolves the font, lays out the
 * decoded text and groups the glyph quads by page, so each batch needs a single texture.
 */
#include "engine/text/TextBlock.h"

#include "engine/text/FontRegistry.h"

namespace engine::text {

namespace {
long g_totalLayouts = 0;
}

long TextBlock::totalLayoutCount() { return g_totalLayouts; }

TextBlock::TextBlock(float width, float height, std::string text, TextFormat format)
    : _text(std::move(text)), _format(std::move(format)), _boxWidth(width), _boxHeight(height) {
    // Decoded here and in `setText` only, so a new box or format lays out the same code points
    // without decoding again.
    _codes = decodeUtf8(_text);
}

void TextBlock::setText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _codes = decodeUtf8(_text);
    invalidate();
}

void TextBlock::setFormat(const TextFormat& format) {
    if (format == _format) return;
    // The colour only tints the drawn glyphs; it does not move any of them.
    TextFormat sameColor = format;
    sameColor.color = _format.color;
    const bool shapeChanged = !(sameColor == _format);
    _format = format;
    if (shapeChanged) invalidate();
}

void TextBlock::setBoxSize(float width, float height) {
    if (width == _boxWidth && height == _boxHeight) return;
    _boxWidth = width;
    _boxHeight = height;
    invalidate();
}

void TextBlock::setAutoScale(bool value) {
    if (value == _autoScale) return;
    _autoScale = value;
    invalidate();
}

void TextBlock::setAutoSize(AutoSize value) {
    if (value == _autoSize) return;
    _autoSize = value;
    invalidate();
}

void TextBlock::setWordWrap(bool value) {
    if (value == _wordWrap) return;
    _wordWrap = value;
    invalidate();
}

float TextBlock::width() { return layout().width; }
float TextBlock::height() { return layout().height; }
TextRect TextBlock::textBounds() { return layout().textBounds; }
float TextBlock::fontSize() { return layout().fontSize; }

const TextLayoutResult& TextBlock::layout() {
    if (_dirty) update();
    return _layout;
}

const std::shared_ptr<Font>& TextBlock::font() {
    if (_dirty) update();
    return _font;
}

const std::vector<PageBatch>& TextBlock::batches() {
    if (_dirty) update();
    return _batches;
}

void TextBlock::update() {
    _dirty = false;
    ++_layoutCount;
    ++g_totalLayouts;
    // The font is looked up on each update and not in between, so a font registered later shows up
    // only after the next change that invalidates the block.
    _font = FontRegistry::resolve(_format.font, _format.bold);
    _batches.clear();
    if (!_font) {
        // Nothing registered at all: an empty layout of the box's size.
        _layout = TextLayoutResult{};
        _layout.width = _boxWidth;
        _layout.height = _boxHeight;
        _layout.fontSize = _format.size;
        return;
    }
    LayoutBox box;
    box.width = _boxWidth;
    box.height = _boxHeight;
    box.autoScale = _autoScale;
    box.autoSize = _autoSize;
    box.wordWrap = _wordWrap;
    _layout = layoutText(_codes, _format, *_font, box);

    for (const GlyphQuad& q : _layout.quads) {
        PageBatch* batch = nullptr;
        for (PageBatch& b : _batches) {
            // `batch` is used only within this round, because a later `push_back` on `_batches`
            // may move the elements it points to.
            if (b.page == q.page) batch = &b;
        }
        if (!batch) {
            _batches.push_back({q.page, {}});
            batch = &_batches.back();
            // Room for the case where every glyph sits on this page: 10 quads reserve 40 vertices.
            batch->vertices.reserve(_layout.quads.size() * 4);
        }
        const float x1 = q.x + q.width, y1 = q.y + q.height;
        // Corners go top left, top right, bottom left, bottom right, and whatever indexes them
        // depends on that order. A quad at (10, 20) sized 8 by 12 gives (10, 20), (18, 20), (10,
        // 32), (18, 32).
        batch->vertices.push_back({q.x, q.y, q.u0, q.v0});
        batch->vertices.push_back({x1, q.y, q.u1, q.v0});
        batch->vertices.push_back({q.x, y1, q.u0, q.v1});
        batch->vertices.push_back({x1, y1, q.u1, q.v1});
    }
}

} // namespace engine::text
