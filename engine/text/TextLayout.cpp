/*
 * Turns a string of code points into positioned glyph quads in two passes. measure() splits the
 * text into lines and sizes them; when the text may shrink, layoutText() repeats that at smaller
 * sizes until it fits or the size reaches 1. Quads are then placed from the line ranges of the
 * last measuring. Both passes add advances and kerning the same way, so a change to the pen
 * arithmetic in one must be made in the other.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine::text {

namespace {

struct Line {
    std::size_t begin = 0, end = 0; // [begin, end) in the text, without the breaking character
    float width = 0;
};

struct Measure {
    std::vector<Line> lines;
    float maxWidth = 0;
    float blockHeight = 0;
    bool brokeWord = false;
};

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == U'\r'; }

float widthOf(const std::u32string& t, std::size_t b, std::size_t e, Font& font, float size, bool kern) {
    // Trailing blanks take no room at a line's end (they would push centred text off centre).
    while (e > b && isBlank(t[e - 1])) --e;
    float w = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i] == U'\r') continue;
        if (kern && i > b) w += font.kerning(t[i - 1], t[i], size);
        w += font.advance(t[i], size);
    }
    return w;
}

// Walks the text once with a running pen and goes back to the last blank on overflow. With a width
// of 50, 10 per character and no kerning, "aaa bbb" overflows at index 5 (50 + 10 > 50): [0, 3)
// becomes a line, the next starts at 4, and the pen is recounted as 10 for the b already passed.
Measure measure(const std::u32string& t, Font& font, float size, float maxWidth, bool wrap, bool kern, float leading) {
    Measure m;
    const std::size_t n = t.size();
    std::size_t lineStart = 0;
    std::size_t lastBlank = std::string::npos;
    float pen = 0;
    auto push = [&](std::size_t b, std::size_t e) { m.lines.push_back({b, e, widthOf(t, b, e, font, size, kern)}); };
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = t[i];
        if (c == U'\n') {
            push(lineStart, i);
            lineStart = i + 1;
            lastBlank = std::string::npos;
            pen = 0;
            continue;
        }
        if (c == U'\r') continue;
        float adv = font.advance(c, size);
        if (kern && i > lineStart) adv += font.kerning(t[i - 1], c, size);
        // A blank never causes a break, so it may hang past the edge. Requiring i > lineStart
        // leaves at least one character on each line, so the loop advances even at width 0.
        if (wrap && !isBlank(c) && i > lineStart && pen + adv > maxWidth) {
            if (lastBlank != std::string::npos) {
                push(lineStart, lastBlank);
                lineStart = lastBlank + 1;
            } else {
                // A single word wider than the box: break it where it overflows.
                push(lineStart, i);
                lineStart = i;
                m.brokeWord = true;
            }
            // A wrapped line does not begin with the blanks it was broken at.
            while (lineStart < i && isBlank(t[lineStart])) ++lineStart;
            lastBlank = std::string::npos;
            pen = 0;
            for (std::size_t k = lineStart; k < i; ++k) {
                if (kern && k > lineStart) pen += font.kerning(t[k - 1], t[k], size);
                pen += font.advance(t[k], size);
                if (isBlank(t[k])) lastBlank = k;
            }
            // When c now opens the line, its kerning against the character before it no longer
            // counts.
            adv = font.advance(c, size) + (kern && i > lineStart ? font.kerning(t[i - 1], c, size) : 0.0f);
        }
        if (isBlank(c)) lastBlank = i;
        pen += adv;
    }
    // The remainder is a line even when it is empty: "a\n" gives two lines, while an empty text
    // gives none.
    if (n > 0) push(lineStart, n);
    for (const Line& l : m.lines) m.maxWidth = std::max(m.maxWidth, l.width);
    const std::size_t count = m.lines.size();
    if (count > 0) {
        m.blockHeight = static_cast<float>(count) * font.lineHeight(size) + static_cast<float>(count - 1) * leading;
    }
    return m;
}

} // namespace

TextLayoutResult layoutText(const std::u32string& text, const TextFormat& format, Font& font, const LayoutBox& box) {
    TextLayoutResult r;
    const bool followWidth = box.autoSize == AutoSize::Both || box.autoSize == AutoSize::Horizontal;
    const bool followHeight = box.autoSize == AutoSize::Both || box.autoSize == AutoSize::Vertical;
    const bool wrap = box.wordWrap && !followWidth;
    const bool shrink = box.autoScale && box.autoSize == AutoSize::None;
    const float maxWidth = followWidth ? std::numeric_limits<float>::infinity() : std::max(0.0f, box.width);

    float size = std::max(0.0f, format.size);
    Measure m = measure(text, font, size, maxWidth, wrap, format.kerning, format.leading);
    if (shrink) {
        // The pieces of a broken word each pass the width test, so brokeWord has to reject them
        // separately. The small tolerance absorbs float rounding.
        auto fits = [&](const Measure& mm) {
            return !mm.brokeWord && mm.blockHeight <= box.height + 1e-3f && mm.maxWidth <= box.width + 1e-3f;
        };
        // Steps down by 1 and ends at exactly 1 (2.5, 1.5, 1), where the text is kept even if it
        // still does not fit.
        while (!fits(m) && size > 1.0f) {
            size = std::max(1.0f, size - 1.0f);
            m = measure(text, font, size, maxWidth, wrap, format.kerning, format.leading);
        }
    }

    r.fontSize = size;
    r.lineCount = static_cast<int>(m.lines.size());
    r.width = followWidth ? m.maxWidth : box.width;
    r.height = followHeight ? m.blockHeight : box.height;

    float top = 0;
    switch (format.vAlign) {
    case VAlign::Top: top = 0; break;
    // A block taller than the field gives a negative top: 60 in a field of 40 starts at -10 and
    // overhangs both edges equally.
    case VAlign::Center: top = (r.height - m.blockHeight) * 0.5f; break;
    case VAlign::Bottom: top = r.height - m.blockHeight; break;
    }

    const float lineStep = font.lineHeight(size) + format.leading;
    float minX = std::numeric_limits<float>::infinity();
    r.quads.reserve(text.size());
    for (std::size_t li = 0; li < m.lines.size(); ++li) {
        const Line& line = m.lines[li];
        float x = 0;
        switch (format.hAlign) {
        case HAlign::Left: x = 0; break;
        case HAlign::Center: x = (r.width - line.width) * 0.5f; break;
        case HAlign::Right: x = r.width - line.width; break;
        }
        // The widest line has the smallest x in every alignment, so minX and m.maxWidth together
        // span all lines.
        minX = std::min(minX, x);
        const float lineTop = top + static_cast<float>(li) * lineStep;
        float pen = x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (c == U'\r') continue;
            if (format.kerning && i > line.begin) pen += font.kerning(text[i - 1], c, size);
            GlyphQuad q;
            // A character without a picture adds no quad but still moves the pen below.
            if (font.glyphQuad(c, size, pen, lineTop, q)) {
                q.line = static_cast<int>(li);
                r.quads.push_back(q);
            }
            pen += font.advance(c, size);
        }
    }
    // Without lines minX is still infinite, so the bounds become an empty rectangle at the aligned
    // position.
    if (m.lines.empty()) {
        float x = 0;
        if (format.hAlign == HAlign::Center) x = r.width * 0.5f;
        if (format.hAlign == HAlign::Right) x = r.width;
        r.textBounds = {x, top, 0, 0};
    } else {
        r.textBounds = {minX, top, m.maxWidth, m.blockHeight};
    }
    return r;
}

} // namespace engine::text
