/*
 * Collects named pictures, searches for the sheet width that gives the smallest area, then draws
 * the sheet and records where each picture landed. add() fills _entries; pack() runs tryPack()
 * once per candidate width, keeps the best layout and builds _sheet and _regions from it. find(),
 * xml() and write() read only those results, so a picture added later stays invisible to them
 * until pack() runs again. Placement rectangles are held in the order of _entries, whatever order
 * the packer took them in.
 */
#include "common/Atlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <set>
#include <sstream>

#include "common/CookContext.h"

namespace artgen {

namespace {

// Smallest power of two not below a_v: 300 gives 512, 256 stays 256, and zero or less gives 1.
int nextPowerOfTwo(int a_v) {
    int p = 1;
    while (p < a_v) p <<= 1;
    return p;
}

// MaxRects with the best-short-side-fit rule: keeps a list of maximal free rectangles.
class MaxRects {
public:
    // The free list starts as one rectangle covering the whole bin. Its rectangles may overlap
    // each other, but none overlaps a placed picture.
    MaxRects(int a_w, int a_h) { _free.push_back({0, 0, a_w, a_h}); }

    bool insert(int a_w, int a_h, Rect& a_out) {
        int bestShort = INT32_MAX, bestLong = INT32_MAX;
        Rect best{};
        bool found = false;
        for (const Rect& f : _free) {
            if (f.width >= a_w && f.height >= a_h) {
                const int dw = f.width - a_w, dh = f.height - a_h;
                // The leftover on the tighter side decides first, the other side breaks ties. A 30
                // x 20 picture in a 32 x 50 space leaves 2 and 30, so s is 2 and l is 30.
                const int s = std::min(dw, dh), l = std::max(dw, dh);
                // Prefer low positions first so the sheet stays short, then the tightest fit.
                if (!found || f.y < best.y || (f.y == best.y && (s < bestShort || (s == bestShort && l < bestLong)))) {
                    best = {f.x, f.y, a_w, a_h};
                    bestShort = s;
                    bestLong = l;
                    found = true;
                }
            }
        }
        if (!found) return false;
        place(best);
        a_out = best;
        return true;
    }

private:
    static bool overlaps(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool contains(const Rect& a, const Rect& b) {
        return b.x >= a.x && b.y >= a.y && b.x + b.width <= a.x + a.width && b.y + b.height <= a.y + a.height;
    }
    // Cuts r out of every free rectangle it touches. Each one is replaced by up to four
    // full-length strips left, right, above and below r. Placing 30 x 20 at the corner of a 100 x
    // 100 space leaves a right strip of 70 x 100 and a bottom strip of 100 x 80; they share an
    // area on purpose, so a later tall or wide picture can use either.
    void place(const Rect& r) {
        std::vector<Rect> next;
        for (const Rect& f : _free) {
            if (!overlaps(f, r)) {
                next.push_back(f);
                continue;
            }
            if (r.x > f.x) next.push_back({f.x, f.y, r.x - f.x, f.height});
            if (r.x + r.width < f.x + f.width)
                next.push_back({r.x + r.width, f.y, f.x + f.width - r.x - r.width, f.height});
            if (r.y > f.y) next.push_back({f.x, f.y, f.width, r.y - f.y});
            if (r.y + r.height < f.y + f.height)
                next.push_back({f.x, r.y + r.height, f.width, f.y + f.height - r.y - r.height});
        }
        // Drop rectangles contained in others.
        std::vector<Rect> pruned;
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Equal rectangles contain each other, so without the index test both would be
                // dropped and the space lost. With it the first copy survives and later ones go.
                if (contains(next[j], next[i]) && !(next[i] == next[j] && j > i)) inside = true;
            }
            if (!inside) pruned.push_back(next[i]);
        }
        _free.swap(pruned);
    }
    std::vector<Rect> _free;
};

} // namespace

void Atlas::add(std::string a_name, Image a_image, bool a_trim) {
    // Names are the lookup key for find() and the last sort key in tryPack(), so a duplicate is
    // refused before anything is stored.
    for (const auto& e : _entries)
        if (e.name == a_name) throw CookError("atlas: the name \"" + a_name + "\" is used twice");
    if (a_image.empty()) throw CookError("atlas: the picture \"" + a_name + "\" is empty");
    Entry e;
    e.name = std::move(a_name);
    if (a_trim) {
        Rect b = a_image.opaqueBounds();
        // A fully transparent picture has no bounds; one pixel is kept so that the entry still has
        // a size to pack.
        if (b.empty()) b = {0, 0, 1, 1};
        if (b.width != a_image.width() || b.height != a_image.height()) {
            e.trimmed = true;
            // The frame must be taken before the crop, while width() and height() are still the
            // original ones. A 10 x 8 picture whose visible part starts at (2, 3) gets the frame
            // {-2, -3, 10, 8}.
            e.frame = {-b.x, -b.y, a_image.width(), a_image.height()};
            a_image = a_image.crop(b);
        }
    }
    e.image = std::move(a_image);
    _entries.push_back(std::move(e));
}

// Tries one sheet width and returns false at the first picture without room, leaving the outputs
// partly filled. On success a_placed[i] belongs to _entries[i] and excludes the padding, as does
// a_usedHeight.
bool Atlas::tryPack(int a_width, int a_maxHeight, std::vector<Rect>& a_placed, int& a_usedHeight) const {
    const int pad = _options.padding;
    std::vector<size_t> order(_entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Big pictures go first, while large spaces remain: longest side, then area, then name. As
    // names are distinct, the order, and so the layout, does not depend on the order of the add()
    // calls.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Image &ia = _entries[a].image, &ib = _entries[b].image;
        const int ka = std::max(ia.width(), ia.height()), kb = std::max(ib.width(), ib.height());
        if (ka != kb) return ka > kb;
        if (ia.width() * ia.height() != ib.width() * ib.height())
            return ia.width() * ia.height() > ib.width() * ib.height();
        return _entries[a].name < _entries[b].name;
    });
    // The bin is the sheet plus one padding on the right and bottom, so pictures may touch the far edges
    // with only their own padding.
    MaxRects bins(a_width + pad, a_maxHeight + pad);
    a_placed.assign(_entries.size(), Rect{});
    a_usedHeight = 0;
    for (size_t i : order) {
        const Image& img = _entries[i].image;
        Rect r;
        // The padding is reserved to the right and below each picture, which also separates it
        // from later neighbours on its left and above.
        if (!bins.insert(img.width() + pad, img.height() + pad, r)) return false;
        a_placed[i] = {r.x, r.y, img.width(), img.height()};
        a_usedHeight = std::max(a_usedHeight, r.y + img.height());
    }
    return true;
}

void Atlas::pack() {
    if (_entries.empty()) throw CookError("atlas: nothing to pack");
    std::vector<int> widths;
    if (_options.fixedWidth > 0) {
        widths.push_back(_options.fixedWidth);
    } else {
        // Candidate widths double from 64, and maxWidth itself closes the list: a limit of 1500
        // gives 64, 128, 256, 512, 1024 and 1500.
        for (int w = 64; w <= _options.maxWidth; w *= 2) widths.push_back(w);
        if (widths.empty() || widths.back() != _options.maxWidth) widths.push_back(_options.maxWidth);
    }
    long bestArea = -1;
    int bestW = 0, bestH = 0;
    std::vector<Rect> bestPlaced;
    for (int w : widths) {
        std::vector<Rect> placed;
        int used = 0;
        if (!tryPack(w, _options.maxHeight, placed, used)) continue;
        int h = used, sw = w;
        if (_options.powerOfTwo) {
            h = nextPowerOfTwo(h);
            sw = nextPowerOfTwo(sw);
        }
        // Checked again after rounding, which can break a limit that the packing kept: a used
        // height of 2100 becomes 4096, too much for a maxHeight of 3000.
        if (h > _options.maxHeight || sw > _options.maxWidth) continue;
        const long area = static_cast<long>(sw) * h;
        // Only a strictly smaller area replaces the best, so on a tie the narrower candidate,
        // tried earlier, stays.
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestW = sw;
            bestH = h;
            bestPlaced = std::move(placed);
        }
    }
    if (bestArea < 0) {
        // The total counts the stored pictures after trimming and without padding, so it can be
        // below the sheet's area and still not fit. The throw comes before _sheet and _regions
        // change, so an earlier result survives.
        long total = 0;
        for (const auto& e : _entries) total += static_cast<long>(e.image.width()) * e.image.height();
        throw CookError("atlas: " + std::to_string(_entries.size()) + " pictures (" + std::to_string(total) +
                        " pixels) do not fit in " + std::to_string(_options.maxWidth) + " x " +
                        std::to_string(_options.maxHeight));
    }

    _sheet = Image(bestW, bestH);
    _regions.clear();
    // Two neighbours each need one pixel of the gap between them, hence the minimum padding of 2.
    const int extrude = _options.padding >= 2 ? 1 : 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        const Rect& r = bestPlaced[i];
        _sheet.copyFrom(e.image, r.x, r.y);
        if (extrude) {
            // Repeat the outermost pixels into the padding so that filtering at the edges never picks up
            // a neighbour or transparent black.
            const int w = e.image.width(), h = e.image.height();
            // The rows run one past the picture at both ends. Clamping maps row -1 to 0 and row h
            // to h - 1, so the corner pixels of the border are copies of the picture's own
            // corners.
            for (int y = -1; y <= h; ++y) {
                const int sy = std::clamp(y, 0, h - 1), dy = r.y + y;
                // A picture at the sheet's edge has no padding on that side, so border pixels
                // outside the sheet are skipped.
                if (dy < 0 || dy >= bestH) continue;
                for (int x : {-1, w}) {
                    const int dx = r.x + x;
                    if (dx < 0 || dx >= bestW) continue;
                    std::memcpy(_sheet.pixel(dx, dy), e.image.pixel(std::clamp(x, 0, w - 1), sy), 4);
                }
                if (y == -1 || y == h) {
                    for (int x = 0; x < w; ++x) {
                        const int dx = r.x + x;
                        if (dx >= bestW) break;
                        std::memcpy(_sheet.pixel(dx, dy), e.image.pixel(x, sy), 4);
                    }
                }
            }
        }
        _regions.push_back({e.name, r, e.trimmed, e.frame});
    }
}

// Returns null for an unknown name. The pointer leads into _regions and is valid only until the
// next pack().
const AtlasRegion* Atlas::find(const std::string& a_name) const {
    for (const auto& r : _regions)
        if (r.name == a_name) return &r;
    return nullptr;
}

std::string Atlas::xml(const std::string& a_imagePath) const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = a_imagePath.c_str();
    for (const auto& r : _regions) {
        auto s = root.append_child("SubTexture");
        s.append_attribute("name") = r.name.c_str();
        s.append_attribute("x") = r.rect.x;
        s.append_attribute("y") = r.rect.y;
        s.append_attribute("width") = r.rect.width;
        s.append_attribute("height") = r.rect.height;
        // The frame attributes are left out for untrimmed pictures, whose frame is just the empty
        // default.
        if (r.trimmed) {
            s.append_attribute("frameX") = r.frame.x;
            s.append_attribute("frameY") = r.frame.y;
            s.append_attribute("frameWidth") = r.frame.width;
            s.append_attribute("frameHeight") = r.frame.height;
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Fails before either file is written when there is no sheet. The XML names the picture without
// its folder: gfx/ui.png becomes ui.png.
void Atlas::write(const CookContext& a_ctx, const std::string& a_pngPath, const std::string& a_xmlPath) const {
    if (_sheet.empty()) a_ctx.fail("atlas " + a_pngPath + " written before it was packed");
    a_ctx.writePng(a_pngPath, _sheet);
    a_ctx.writeText(a_xmlPath, xml(std::filesystem::path(a_pngPath).filename().string()));
}

} // namespace artgen
