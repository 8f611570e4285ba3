#pragma once
// A display object that shows a text in a box, in a vector or bitmap font.
#include "engine/display/DisplayObject.h"
#include "engine/render/Vertex.h"
#include "engine/text/TextBlock.h"

namespace engine {

using text::AutoSize;
using text::HAlign;
using text::TextFormat;
using text::VAlign;

/// A text field of a given width and height. The text wraps inside the width and breaks at "\n";
/// the format picks font, size, colour, boldness, alignment and leading. With autoScale the text
/// shrinks until it fits the box; with autoSize the field takes the size of its text. Laid out
/// again only when something that shapes the text changes; drawn with one batch per font page.
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = {}, TextFormat format = {});
    static std::shared_ptr<TextField> create(float width, float height, std::string text = {}, TextFormat format = {}) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(format));
    }

    const std::string& text() const { return _block.text(); }
    /// Virtual so that fields with a cached look (a filter rendered once) can refresh it.
    virtual void setText(const std::string& text);

    const TextFormat& format() const { return _block.format(); }
    void setFormat(const TextFormat& format);
    // Single properties of the format.
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setColor(std::uint32_t rgb);
    void setBold(bool bold);
    void setHAlign(HAlign align);
    void setVAlign(VAlign align);
    void setLeading(float leading);
    void setKerning(bool kerning);

    bool autoScale() const { return _block.autoScale(); }
    void setAutoScale(bool value);
    AutoSize autoSize() const { return _block.autoSize(); }
    void setAutoSize(AutoSize value);
    bool wordWrap() const { return _block.wordWrap(); }
    void setWordWrap(bool value);

    /// The field's own size (after auto-sizing), unscaled. Setting it changes the box the text is
    /// laid out in; it does not scale the text.
    float fieldWidth() const { return _block.width(); }
    float fieldHeight() const { return _block.height(); }
    void setWidth(float width);
    void setHeight(float height);
    void setSize(float width, float height);

    /// Where the text's lines stand, in the field's coordinates.
    Rectangle textBounds() const;
    /// The size the text is drawn at (smaller than the format's after auto-scaling).
    float drawnFontSize() const { return _block.fontSize(); }
    /// Layouts done so far (one per change that shapes the text).
    int layoutCount() const { return _block.layoutCount(); }
    /// The laid-out text (glyph quads per page), for tests and tools.
    const std::vector<text::PageBatch>& glyphBatches() const { return _block.batches(); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    /// The whole box takes touches, not only the glyphs.
    bool containsShape(Point localPoint) const override;
    void render(Painter& painter) override;

private:
    void changed();

    struct DrawBatch {
        std::shared_ptr<Texture> texture;
        std::vector<VertexData> vertices;
    };
    mutable text::TextBlock _block;
    std::vector<DrawBatch> _draw;
    int _drawnLayout = -1;
    std::uint32_t _drawnColor = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace engine
