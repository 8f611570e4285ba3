// RGBA pictures (8 bits per channel, straight alpha, rows top to bottom) and a cairo canvas to paint them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace artgen {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rect&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int a_width, int a_height); // transparent black

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    uint8_t* pixel(int a_x, int a_y) { return &_rgba[(static_cast<size_t>(a_y) * _width + a_x) * 4]; }
    const uint8_t* pixel(int a_x, int a_y) const { return &_rgba[(static_cast<size_t>(a_y) * _width + a_x) * 4]; }
    uint8_t* data() { return _rgba.data(); }
    const uint8_t* data() const { return _rgba.data(); }
    size_t byteSize() const { return _rgba.size(); }

    // The smallest rectangle holding every pixel whose alpha exceeds a_threshold (empty if none).
    Rect opaqueBounds(uint8_t a_threshold = 0) const;
    Image crop(const Rect& a_rect) const;
    // Copies a_src onto this picture at (a_x, a_y), replacing what was there (no blending).
    void copyFrom(const Image& a_src, int a_x, int a_y);
    // Paints a_src over this picture at (a_x, a_y) ("over" blending, straight alpha).
    void drawOver(const Image& a_src, int a_x, int a_y);
    // Area-averaged resize (good for thumbnails and downscaled renders).
    Image resized(int a_width, int a_height) const;
    // Box blur approximating a gaussian of the given radius, applied to all channels (premultiplied).
    Image blurred(double a_radius) const;
    bool operator==(const Image& a_other) const {
        return _width == a_other._width && _height == a_other._height && _rgba == a_other._rgba;
    }

    // Conversions from and to cairo's premultiplied ARGB32.
    static Image fromSurface(cairo_surface_t* a_surface);
    cairo_surface_t* toSurface() const; // caller owns the new surface

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _rgba;
};

// A cairo image surface with its drawing context; the usual way to paint a picture.
class Canvas {
public:
    Canvas(int a_width, int a_height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }
    // Flushes the drawing and returns it as straight-alpha RGBA.
    Image image() const;
    // Paints a picture at (a_x, a_y), optionally scaled to a_w × a_h (−1: natural size).
    void drawImage(const Image& a_image, double a_x, double a_y, double a_w = -1, double a_h = -1,
                   double a_alpha = 1.0);

private:
    int _width, _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

} // namespace artgen
