#pragma once
// The state of a text field that does not depend on drawing: the text, its format and box, and the
// cached layout and glyph vertices, rebuilt only when one of them changes.
#include "engine/text/TextLayout.h"

namespace engine::text {

/// Corner of a glyph quad: position in the field's units, texture position in page pixels.
struct TextVertex {
    float x, y, u, v;
};

/// The glyph quads of one page (four vertices a glyph: top-left, top-right, bottom-left,
/// bottom-right), drawn with one texture.
struct PageBatch {
    int page = 0;
    std::vector<TextVertex> vertices;
};

class TextBlock {
public:
    TextBlock(float width = 0, float height = 0, std::string text = {}, TextFormat format = {});

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format);

    /// The box the text is laid out in (before auto-sizing).
    float boxWidth() const { return _boxWidth; }
    float boxHeight() const { return _boxHeight; }
    void setBoxSize(float width, float height);

    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool value);
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize value);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool value);

    /// The field's size, after auto-sizing.
    float width();
    float height();
    /// Where the lines stand inside the field.
    TextRect textBounds();
    /// The size the text is drawn at (smaller than the format's after auto-scaling).
    float fontSize();

    const TextLayoutResult& layout();
    /// The face the text is drawn in (the default face when the format names an unknown one).
    const std::shared_ptr<Font>& font();
    const std::vector<PageBatch>& batches();

    /// How many times this block has been laid out (layout happens only after a change).
    int layoutCount() const { return _layoutCount; }
    /// Layouts done by all blocks since start (lets a frame check that nothing was re-laid out).
    static long totalLayoutCount();

private:
    void invalidate() { _dirty = true; }
    void update();

    std::string _text;
    std::u32string _codes;
    TextFormat _format;
    float _boxWidth = 0, _boxHeight = 0;
    bool _autoScale = false;
    AutoSize _autoSize = AutoSize::None;
    bool _wordWrap = true;

    bool _dirty = true;
    int _layoutCount = 0;
    std::shared_ptr<Font> _font;
    TextLayoutResult _layout;
    std::vector<PageBatch> _batches;
};

} // namespace engine::text
