/*
 * Stores pictures as straight-alpha RGBA bytes and does the pixel work on them: trimming, copying,
 * blending, resizing and blurring. Steps that average or mix colours first weight them by alpha
 * and divide it out afterwards, so the hidden colour of transparent pixels never leaks into
 * visible ones. fromSurface and toSurface translate to and from cairo's premultiplied pixels.
 * Canvas owns a cairo surface and its context, and relies on those two conversions to bring
 * pictures in and hand the finished drawing back.
 */
#include "common/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace artgen {

// Negative sizes become 0. The buffer is sized from the clamped members, which works because
// _width and _height are declared before _rgba and so are initialised first.
Image::Image(int a_width, int a_height)
    : _width(std::max(0, a_width)), _height(std::max(0, a_height)),
      _rgba(static_cast<size_t>(_width) * _height * 4, 0) {}

Rect Image::opaqueBounds(uint8_t a_threshold) const {
    // The box starts inside out, so the first matching pixel sets all four sides; x1 still at -1
    // after the scan means that no pixel matched.
    int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
    for (int y = 0; y < _height; ++y) {
        const uint8_t* row = pixel(0, y);
        for (int x = 0; x < _width; ++x) {
            if (row[x * 4 + 3] > a_threshold) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: columns 3 to 5 give a width of 3.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The rectangle may reach outside the picture. The result still has the full requested size, and
// the parts with no source pixel keep the transparent black the constructor gave them.
Image Image::crop(const Rect& a_rect) const {
    Image out(a_rect.width, a_rect.height);
    for (int y = 0; y < a_rect.height; ++y) {
        const int sy = a_rect.y + y;
        if (sy < 0 || sy >= _height) continue;
        for (int x = 0; x < a_rect.width; ++x) {
            const int sx = a_rect.x + x;
            if (sx < 0 || sx >= _width) continue;
            std::memcpy(out.pixel(x, y), pixel(sx, sy), 4);
        }
    }
    return out;
}

void Image::copyFrom(const Image& a_src, int a_x, int a_y) {
    for (int y = 0; y < a_src.height(); ++y) {
        const int dy = a_y + y;
        if (dy < 0 || dy >= _height) continue;
        // Source columns x0 up to but not including x1 land inside this picture. With a_x = -3, a
        // source 10 wide and a target 5 wide, x0 is 3 and x1 is min(10, 8) = 8, so source columns
        // 3 to 7 go to target columns 0 to 4. When nothing overlaps, x1 is not above x0 and the
        // row is skipped.
        const int x0 = std::max(0, -a_x), x1 = std::min(a_src.width(), _width - a_x);
        if (x1 > x0) std::memcpy(pixel(a_x + x0, dy), a_src.pixel(x0, y), static_cast<size_t>(x1 - x0) * 4);
    }
}

void Image::drawOver(const Image& a_src, int a_x, int a_y) {
    for (int y = 0; y < a_src.height(); ++y) {
        const int dy = a_y + y;
        if (dy < 0 || dy >= _height) continue;
        for (int x = 0; x < a_src.width(); ++x) {
            const int dx = a_x + x;
            if (dx < 0 || dx >= _width) continue;
            const uint8_t* s = a_src.pixel(x, y);
            uint8_t* d = pixel(dx, dy);
            // Each colour is weighted by its share of the resulting alpha, then divided by that
            // alpha to make it straight again. White with alpha 128 over opaque black gives oa = 1
            // and v = 255 * 128 / 255 = 128, an opaque mid grey.
            const double sa = s[3] / 255.0, da = d[3] / 255.0;
            const double oa = sa + da * (1 - sa);
            // Both pixels are fully transparent here; leaving early avoids dividing by zero and
            // clears any colour left under the zero alpha.
            if (oa <= 0) {
                std::memset(d, 0, 4);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const double v = (s[c] * sa + d[c] * da * (1 - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.0));
        }
    }
}

Image Image::resized(int a_width, int a_height) const {
    Image out(a_width, a_height);
    // Must come before the scale factors, which divide by the new size. An empty source gives a
    // transparent picture of the requested size.
    if (empty() || out.empty()) return out;
    // Each new pixel covers a box of sx by sy old pixels, and old pixels count by how much of them
    // lies in that box. Going from 5 columns to 2, sx is 2.5: new column 0 takes old columns 0 and
    // 1 whole and half of column 2, and new column 1 takes the other half with columns 3 and 4.
    const double sx = static_cast<double>(_width) / a_width, sy = static_cast<double>(_height) / a_height;
    for (int y = 0; y < a_height; ++y) {
        const double fy0 = y * sy, fy1 = (y + 1) * sy;
        for (int x = 0; x < a_width; ++x) {
            const double fx0 = x * sx, fx1 = (x + 1) * sx;
            double acc[4] = {0, 0, 0, 0}, total = 0;
            // The upper limit is capped at the picture's edge because rounding in fy1 could
            // otherwise push ceil one row too far; the column loop does the same.
            for (int iy = static_cast<int>(fy0); iy < std::min(_height, static_cast<int>(std::ceil(fy1))); ++iy) {
                const double wy = std::min(fy1, iy + 1.0) - std::max(fy0, static_cast<double>(iy));
                for (int ix = static_cast<int>(fx0); ix < std::min(_width, static_cast<int>(std::ceil(fx1))); ++ix) {
                    const double wx = std::min(fx1, ix + 1.0) - std::max(fx0, static_cast<double>(ix));
                    const double w = wx * wy;
                    const uint8_t* p = pixel(ix, iy);
                    const double a = p[3] / 255.0;
                    acc[0] += p[0] * a * w;
                    acc[1] += p[1] * a * w;
                    acc[2] += p[2] * a * w;
                    acc[3] += a * w;
                    total += w;
                }
            }
            uint8_t* d = out.pixel(x, y);
            // Colour is divided by the summed alpha, but alpha by the covered area. If nothing
            // visible was covered, the colour stays at the zero it was created with.
            if (acc[3] > 0) {
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>(std::lround(std::clamp(acc[c] / acc[3], 0.0, 255.0)));
            }
            d[3] = static_cast<uint8_t>(std::lround(std::clamp(acc[3] / total * 255.0, 0.0, 255.0)));
        }
    }
    return out;
}

Image Image::blurred(double a_radius) const {
    if (a_radius <= 0 || empty()) return *this;
    // Three box passes per axis on premultiplied floats.
    const int w = _width, h = _height;
    std::vector<float> buf(static_cast<size_t>(w) * h * 4), tmp(buf.size());
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const float a = _rgba[i * 4 + 3] / 255.0f;
        buf[i * 4 + 0] = _rgba[i * 4 + 0] * a;
        buf[i * 4 + 1] = _rgba[i * 4 + 1] * a;
        buf[i * 4 + 2] = _rgba[i * 4 + 2] * a;
        buf[i * 4 + 3] = a * 255.0f;
    }
    // The box reaches r samples to each side: a radius of 5 gives r = 3 and a window of 7. The
    // minimum of 1 makes even a tiny positive radius blur a little.
    const int r = std::max(1, static_cast<int>(std::lround(a_radius / 1.7)));
    // Slides a window along each row or column, so the cost per pixel does not grow with r.
    // Positions past an end repeat the edge pixel, which keeps a picture that is opaque up to its
    // border from fading there. src and dst must be different buffers, since the window still
    // reads samples behind the one just written.
    auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        const int len = horizontal ? w : h, lines = horizontal ? h : w;
        const size_t step = horizontal ? 4 : static_cast<size_t>(w) * 4;
        for (int l = 0; l < lines; ++l) {
            const size_t base = horizontal ? static_cast<size_t>(l) * w * 4 : static_cast<size_t>(l) * 4;
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                auto at = [&](int i) { return src[base + static_cast<size_t>(std::clamp(i, 0, len - 1)) * step + c]; };
                for (int i = -r; i <= r; ++i) sum += at(i);
                for (int i = 0; i < len; ++i) {
                    dst[base + static_cast<size_t>(i) * step + c] = static_cast<float>(sum / (2 * r + 1));
                    sum += at(i + r + 1) - at(i - r);
                }
            }
        }
    };
    // Each round goes from buf to tmp and back, so the result always ends in buf.
    for (int k = 0; k < 3; ++k) {
        pass(buf, tmp, true);
        pass(tmp, buf, false);
    }
    Image out(w, h);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const float a = buf[i * 4 + 3];
        out._rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 255.0f)));
        // Colour and alpha are both on a 0 to 255 scale here, so multiplying by 255 / a undoes the
        // premultiplying; where alpha is 0 the colour stays 0.
        if (a > 0) {
            for (int c = 0; c < 3; ++c)
                out._rgba[i * 4 + c] =
                    static_cast<uint8_t>(std::lround(std::clamp(buf[i * 4 + c] * 255.0f / a, 0.0f, 255.0f)));
        }
    }
    return out;
}

Image Image::fromSurface(cairo_surface_t* a_surface) {
    // cairo may still hold pending drawing, so it has to be flushed before the pixels are read
    // directly.
    cairo_surface_flush(a_surface);
    const int w = cairo_image_surface_get_width(a_surface), h = cairo_image_surface_get_height(a_surface);
    const int stride = cairo_image_surface_get_stride(a_surface);
    const unsigned char* src = cairo_image_surface_get_data(a_surface);
    if (cairo_image_surface_get_format(a_surface) != CAIRO_FORMAT_ARGB32 || !src)
        throw std::runtime_error("artgen: expected an ARGB32 image surface");
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        uint8_t* d = out.pixel(0, y);
        for (int x = 0; x < w; ++x) {
            // An ARGB32 pixel is a 32-bit number in native byte order with alpha in the top byte,
            // so shifts work on any machine where byte indexing would not.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
            } else {
                // Adding a / 2 rounds to nearest: premultiplied red 64 at alpha 128 becomes (16320
                // + 64) / 128 = 128.
                d[0] = static_cast<uint8_t>((((p >> 16) & 255) * 255 + a / 2) / a);
                d[1] = static_cast<uint8_t>((((p >> 8) & 255) * 255 + a / 2) / a);
                d[2] = static_cast<uint8_t>(((p & 255) * 255 + a / 2) / a);
                d[3] = static_cast<uint8_t>(a);
            }
            d += 4;
        }
    }
    return out;
}

cairo_surface_t* Image::toSurface() const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < _height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride);
        const uint8_t* p = pixel(0, y);
        for (int x = 0; x < _width; ++x) {
            const uint32_t a = p[3];
            // The + 127 rounds to nearest, so red 128 at alpha 128 is stored as 64. Low alpha
            // loses detail: red 200 at alpha 1 is stored as 1 and comes back from fromSurface as
            // 255.
            const uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            p += 4;
        }
    }
    // Tells cairo that the pixels were changed behind its back; drop it and cairo may go on using
    // stale cached contents.
    cairo_surface_mark_dirty(s);
    return s;
}

Canvas::Canvas(int a_width, int a_height)
    : _width(a_width), _height(a_height), _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a_width, a_height)),
      _cr(cairo_create(_surface)) {
    // cairo reports a failed creation through the surface's status rather than a null pointer.
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("artgen: cannot create a " + std::to_string(a_width) + "x" + std::to_string(a_height) +
                                 " canvas");
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

Image Canvas::image() const { return Image::fromSurface(_surface); }

void Canvas::drawImage(const Image& a_image, double a_x, double a_y, double a_w, double a_h, double a_alpha) {
    if (a_image.empty()) return;
    cairo_surface_t* s = a_image.toSurface();
    cairo_save(_cr);
    // Moving before scaling keeps a_x and a_y in canvas units. Scaling needs both a_w and a_h
    // positive; giving just one leaves the natural size.
    cairo_translate(_cr, a_x, a_y);
    if (a_w > 0 && a_h > 0) cairo_scale(_cr, a_w / a_image.width(), a_h / a_image.height());
    cairo_set_source_surface(_cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(_cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(_cr, a_alpha);
    // Restoring also drops the context's hold on the temporary surface, which the next line then
    // releases.
    cairo_restore(_cr);
    cairo_surface_destroy(s);
}

} // namespace artgen
