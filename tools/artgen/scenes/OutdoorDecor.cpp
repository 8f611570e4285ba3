/*
 * Paints the pieces of an outdoor scene with cairo: sky, hills, plants, rocks, buildings, lamps
 * and light effects. Functions that take a SceneBuilder paint in colour on b.cr() and mark the
 * object's shape on b.dr() in a flat grey that stands for its depth; those that take a bare
 * cairo_t add colour alone, and snowyBoughs draws on a canvas of its own and returns the image.
 * Nothing is kept between calls except what lies on the contexts, and all variety comes from
 * generators built afresh from the seed. Later paint covers earlier paint, so callers work from
 * back to front and leave grade and vignette until the rest is in place. Shapes are added to the
 * context's current path, so that path should be empty when a function is entered.
 */
#include "scenes/OutdoorDecor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "common/Noise.h"
#include "common/Random.h"
#include "paint/Paint.h"

namespace artgen::scenes::outdoor {

namespace {

// Starts a new sub-path so that no line joins the circle to whatever came before. That lets
// callers gather many circles and fill them at once, so overlaps merge into one shape and a
// translucent colour is laid down only once.
void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Scales a unit circle, so rx and ry must not be zero. The path is not part of what cairo_restore
// brings back: the ellipse stays current, while a later stroke uses an unscaled pen of even
// thickness.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Used for the depth picture, where equal red, green and blue carry a single depth value.
void grey(cairo_t* cr, double d) { cairo_set_source_rgb(cr, d, d, d); }

// The direction (-1 or 1) the light comes from, seen from x.
double towards(double x, double lightX) { return lightX < x ? -1.0 : 1.0; }

} // namespace

// Stop positions are fractions of the height, 0 at y and 1 at y + h. Both ends of the pattern
// share the same x, so colour changes only downwards. The fill obeys the current clip, which is
// how ridge confines it to the hill.
void gradient(cairo_t* cr, double x, double y, double w, double h,
              const std::vector<std::pair<double, Colour>>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern as its source, so this gives up only
    // ours.
    cairo_pattern_destroy(p);
}

// Paints a band of cloud pixel by pixel. Each pixel's density is compared with the density a few
// pixels nearer the light to decide between the lit and the shaded colour, and the density also
// sets its opacity.
void clouds(cairo_t* cr, uint64_t seed, double y, double h, const Colour& lit, const Colour& shade, double cover,
            double lightX, double lightY, double alpha) {
    // The second noise gets a changed seed so that its fine detail does not repeat the pattern of
    // the large banks.
    const Noise n(seed), m(seed ^ 0x3c3c);
    auto density = [&](double px, double py) {
        const double t = (py - y) / h;
        // Rises from 0 at the band's upper edge to 1 in the middle and falls back to 0 at the
        // lower one. The clamp keeps it at 0 for samples that step outside the band, as the look
        // towards the light can.
        const double band = std::sin(std::clamp(t, 0.0, 1.0) * M_PI);
        // Long, soft banks: noise stretched sideways, thinning out towards the band's edges.
        const double v = 0.5 + 0.5 * n.fbm(px / 210.0, py / 48.0, 5) + 0.06 * m.fbm(px / 50.0, py / 22.0, 3);
        // More cover lowers the threshold at which cloud appears. With cover 0.5 the ramp runs
        // from 0.5 to 0.8, so mid-band noise of 0.7 gives about 0.74, while noise of 0.5 or less
        // gives clear sky.
        return smoothstep(1.0 - cover, 1.0 - cover + 0.3, v * (0.6 + 0.4 * band)) * band;
    };
    paint::pixels(cr, 0, static_cast<int>(y), SCENE_W, static_cast<int>(h), [&](int px, int py) {
        const double d = density(px, py);
        if (d <= 0.002) return Colour(0, 0, 0, 0);
        // The floor of 1 avoids dividing by zero at the pixel where the light itself stands.
        const double dx = lightX - px, dy = lightY - py, len = std::max(1.0, std::hypot(dx, dy));
        // Density 7 pixels nearer the light. With d = 0.6 and ahead = 0.4 the pixel is on the lit
        // edge and t is 0.7 + 0.44 - 0.21 = 0.93; with ahead = 0.8 more cloud stands in the way
        // and t drops to 0.05.
        const double ahead = density(px + dx / len * 7, py + dy / len * 7);
        // Lit where the cloud thins towards the light, shaded in its thick middle.
        const double t = std::clamp(0.7 + 2.2 * (d - ahead) - 0.35 * d, 0.0, 1.0);
        const Colour c = shade.mix(lit, t);
        return c.withAlpha(alpha * smoothstep(0.0, 0.6, d));
    });
}

// Fills a hill silhouette down to the bottom of the scene, so whatever is drawn later in front
// simply covers its lower part. The outline depends only on position and seed, so the colour and
// depth pictures get the same skyline.
void ridge(SceneBuilder& b, uint64_t seed, double base, double amp, double freq, const Colour& c, const Colour& haze,
           double hazeAmount, double depth) {
    const Noise n(seed);
    auto path = [&](cairo_t* cr) {
        cairo_move_to(cr, 0, SCENE_H);
        // The second noise coordinate is fixed, which turns the noise into a single line of
        // heights. Noise between -1 and 1 puts the skyline between base and base - amp.
        for (int x = 0; x <= SCENE_W; x += 4) cairo_line_to(cr, x, base - amp * (0.5 + 0.5 * n.fbm(x * freq, 0.37, 4)));
        cairo_line_to(cr, SCENE_W, SCENE_H);
        cairo_close_path(cr);
    };
    cairo_t* cr = b.cr();
    cairo_save(cr);
    path(cr);
    c.use(cr);
    // The path is kept after the fill because the clip below needs it; cairo_clip then clears it,
    // leaving gradient to start with an empty path.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // Lighter along the skyline where the sky's light catches it, misty at the foot.
    gradient(cr, 0, base - amp, SCENE_W, amp * 1.6 + 40,
             {{0, c.lighter(0.12)}, {0.45, c.withAlpha(0)}, {1, haze.withAlpha(hazeAmount)}});
    cairo_restore(cr);
    path(b.dr());
    grey(b.dr(), depth);
    cairo_fill(b.dr());
}

// Draws a belt of trees as one merged silhouette, three times: in the rim colour, again slightly
// shifted in the body colour, and on the depth picture. minH must be above zero, since the step
// from tree to tree is a fraction of the height and the loop would otherwise never end.
void treeLine(SceneBuilder& b, uint64_t seed, double y, double minH, double maxH, const Colour& c, const Colour& rim,
              double lightX, bool firs, double depth, double x0, double x1) {
    auto shapes = [&](cairo_t* cr, double ox, double oy) {
        // Seeded inside the lambda so that each pass repeats the same trees. A generator shared
        // between passes would give the rim, the body and the depth different outlines.
        Random r(seed);
        // Starts 20 before x0 and runs 20 past x1 so that the belt does not thin out at its ends.
        for (double x = x0 - 20; x < x1 + 20;) {
            const double h = r.range(minH, maxH);
            if (firs) {
                const double w = h * r.range(0.42, 0.56);
                cairo_move_to(cr, x + ox - w / 2, y + oy);
                // Climbs the left side in five tiers: out to the bough's tip, then in to 55% of
                // its half-width just below the next tier. The second loop comes down the right
                // side with the same numbers in reverse order, which makes the tree symmetrical.
                for (int k = 0; k < 5; ++k) {
                    const double ky = y + oy - h * k / 5.0, kw = w * (1 - k / 5.0) * 0.5;
                    cairo_line_to(cr, x + ox - kw, ky);
                    cairo_line_to(cr, x + ox - kw * 0.55, ky - h * 0.14);
                }
                cairo_line_to(cr, x + ox, y + oy - h);
                for (int k = 4; k >= 0; --k) {
                    const double ky = y + oy - h * k / 5.0, kw = w * (1 - k / 5.0) * 0.5;
                    cairo_line_to(cr, x + ox + kw * 0.55, ky - h * 0.14);
                    cairo_line_to(cr, x + ox + kw, ky);
                }
                cairo_close_path(cr);
                // Moves on by less than the tree's own width, so neighbours crowd together.
                x += w * r.range(0.45, 0.8);
            } else {
                // The top circle has its centre one radius below h, so it just touches the tree's
                // full height. Circles and rectangle run in the same direction, so cairo's default
                // winding rule fills their overlaps instead of cutting holes.
                const double rr = h * 0.32;
                circle(cr, x + ox, y + oy - h + rr, rr);
                circle(cr, x + ox - rr * 0.6, y + oy - h * 0.55 + rr * 0.4, rr * 0.8);
                circle(cr, x + ox + rr * 0.6, y + oy - h * 0.5 + rr * 0.4, rr * 0.85);
                cairo_rectangle(cr, x + ox - rr * 1.2, y + oy - h * 0.45, rr * 2.4, h * 0.45);
                // The step is at most 1.9 radii while the block at the foot is 2.4 radii wide, so
                // the base of the belt stays closed for trees of like size.
                x += rr * r.range(1.1, 1.9);
            }
        }
    };
    cairo_t* cr = b.cr();
    const double side = lightX < (x0 + x1) / 2 ? -1 : 1;
    shapes(cr, 0, 0);
    rim.use(cr);
    cairo_fill(cr);
    // The body is moved away from the light and a little down. With the light on the left, side is
    // -1 and the shift is 2.5 to the right, which leaves a thin rim showing on the left and along
    // the tops.
    shapes(cr, -side * 2.5, 1.5);
    c.use(cr);
    cairo_fill(cr);
    shapes(b.dr(), 0, 0);
    grey(b.dr(), depth);
    cairo_fill(b.dr());
}

// Builds a broadleaf tree around its middle x: trunk, bark lines and limbs first, then the crown
// in layers from dark to light. A leaf colour with no opacity leaves the tree bare.
void tree(SceneBuilder& b, uint64_t seed, double x, double groundY, double h, const Colour& bark, const Colour& leaf,
          const Colour& lit, double lightX, double depth) {
    Random r(seed);
    cairo_t* cr = b.cr();
    const double s = towards(x, lightX);
    const double trunkW = h * 0.09, crownY = groundY - h * 0.62;
    // Trunk with a flared foot and a few limbs reaching into the crown.
    cairo_move_to(cr, x - trunkW * 1.1, groundY);
    cairo_curve_to(cr, x - trunkW * 0.5, groundY - h * 0.08, x - trunkW * 0.5, crownY + h * 0.2, x - trunkW * 0.35,
                   crownY);
    cairo_line_to(cr, x + trunkW * 0.35, crownY);
    cairo_curve_to(cr, x + trunkW * 0.5, crownY + h * 0.2, x + trunkW * 0.5, groundY - h * 0.08, x + trunkW * 1.1,
                   groundY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - trunkW, 0, x + trunkW, 0);
    // Picks the colours of the trunk's left and right edges. With the light on the left, s is -1,
    // so the left edge is lightened and the right one darkened.
    const Colour a = s < 0 ? bark.lighter(0.18) : bark.lighter(-0.3),
                 z = s < 0 ? bark.lighter(-0.3) : bark.lighter(0.18);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, z.r, z.g, z.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The bark lines wander by a few pixels, so they are clipped to the trunk. The restore
    // afterwards lifts the clip, which would otherwise cut off the limbs.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 9; ++i) {
        const double bx = x + r.range(-trunkW * 0.6, trunkW * 0.6);
        cairo_move_to(cr, bx, groundY);
        cairo_curve_to(cr, bx + r.range(-3, 3), groundY - h * 0.2, bx + r.range(-3, 3), crownY + h * 0.2, bx, crownY);
        bark.lighter(-0.45).withAlpha(0.5).use(cr);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    bark.lighter(-0.1).use(cr);
    for (int i = 0; i < 5; ++i) {
        // Alternates left and right. The limbs start at or a little below crownY, inside the top
        // of the trunk, so their round ends do not show.
        const double side = i % 2 ? 1 : -1, ly = crownY + h * r.range(0.0, 0.15);
        cairo_set_line_width(cr, trunkW * r.range(0.3, 0.5));
        cairo_move_to(cr, x, ly);
        cairo_curve_to(cr, x + side * h * 0.1, ly - h * 0.1, x + side * h * r.range(0.18, 0.3), ly - h * 0.15,
                       x + side * h * r.range(0.25, 0.38), ly - h * r.range(0.2, 0.35));
        cairo_stroke(cr);
    }
    b.depthRect(x - trunkW, crownY, trunkW * 2, groundY - crownY, depth);
    // By now trunk and limbs are drawn and the trunk has its depth, so a bare tree can end here.
    if (leaf.a <= 0) return;
    // The crown: clumps of foliage, shadowed ones first, lit ones on top towards the light.
    struct Clump {
        double x, y, r;
    };
    std::vector<Clump> clumps;
    // The crown's half-width, half-height and middle. Clump centres can reach 0.7 + 0.36 = 1.06 h
    // above the ground and a clump adds up to 0.13 h, so a leafy tree stands somewhat taller than
    // h.
    const double cw = h * 0.42, ch = h * 0.36, ccy = groundY - h * 0.7;
    for (int i = 0; i < 44; ++i) {
        // The square root spreads clumps evenly over the area. A draw of 0.25 becomes a distance
        // of 0.5, so a quarter of them fall within half the radius, which holds a quarter of the
        // area; without it they would bunch in the middle.
        const double a = r.range(0, 2 * M_PI), d = std::sqrt(r.uniform());
        clumps.push_back({x + std::cos(a) * cw * d, ccy + std::sin(a) * ch * d, h * r.range(0.08, 0.13)});
    }
    for (const Clump& k : clumps) circle(cr, k.x, k.y, k.r);
    leaf.lighter(-0.35).use(cr);
    cairo_fill(cr);
    // Each clump is repeated smaller and pushed up and towards the light, so a dark crescent of
    // the layer beneath stays visible on its far, lower side.
    for (const Clump& k : clumps) circle(cr, k.x + s * k.r * 0.25, k.y - k.r * 0.25, k.r * 0.8);
    leaf.use(cr);
    cairo_fill(cr);
    // Highlights go to clumps on the light's side, reaching slightly past the trunk, and not to
    // the low ones. For h = 100 that means at most 8.4 beyond the middle on the far side and less
    // than 10.8 below the crown's centre.
    for (const Clump& k : clumps)
        if ((k.x - x) * s > -cw * 0.2 && k.y < ccy + ch * 0.3)
            circle(cr, k.x + s * k.r * 0.4, k.y - k.r * 0.4, k.r * 0.5);
    leaf.mix(lit, 0.45).use(cr);
    cairo_fill(cr);
    // Leaf texture over the crown: dabs lit on the side of the light, darker low and inside.
    for (int i = 0; i < 420; ++i) {
        const Clump& k = clumps[static_cast<size_t>(r.between(0, static_cast<int>(clumps.size()) - 1))];
        const double a = r.range(0, 2 * M_PI), d = std::sqrt(r.uniform()) * k.r;
        const double lx = k.x + std::cos(a) * d, ly = k.y + std::sin(a) * d;
        // Measures the dab's direction from its clump's centre against one pointing up and towards
        // the light. Since y grows downwards, straight up scores 0.8, sideways to the light 0.6
        // and straight down -0.8; above 0.2 a dab gets the lit colour.
        const double facing = std::cos(a) * s * 0.6 - std::sin(a) * 0.8; // towards the light and up
        // Runs from 0 at the top of the crown to 1 at its foot, and deepens the shade of the unlit
        // dabs.
        const double low = (ly - (ccy - ch)) / (2 * ch);
        ellipse(cr, lx, ly, h * 0.022, h * 0.014);
        (facing > 0.2 ? leaf.mix(lit, 0.3 + 0.3 * r.uniform()) : leaf.lighter(-0.1 - 0.3 * low + r.range(-0.1, 0.1)))
            .use(cr);
        cairo_fill(cr);
    }
    // Single leaves flicking out of the outline.
    for (int i = 0; i < 60; ++i) {
        const double a = r.range(0, 2 * M_PI);
        const double lx = x + std::cos(a) * cw * r.range(0.9, 1.2), ly = ccy + std::sin(a) * ch * r.range(0.9, 1.2);
        ellipse(cr, lx, ly, h * 0.018, h * 0.011);
    }
    // One shade is drawn for all the stray leaves, because they are gathered into a single path
    // and filled together.
    leaf.lighter(r.range(-0.2, 0.1)).use(cr);
    cairo_fill(cr);
    for (const Clump& k : clumps) circle(b.dr(), k.x, k.y, k.r);
    grey(b.dr(), depth);
    cairo_fill(b.dr());
}

// Stacks six overlapping tiers from the bottom up, so each one covers the top of the tier below.
// Every tier is coloured, lit, snowed on if wanted, and copied to the depth picture before the
// next is begun.
void fir(SceneBuilder& b, uint64_t seed, double x, double groundY, double h, const Colour& c, const Colour& lit,
         const Colour& snow, double depth) {
    Random r(seed);
    cairo_t* cr = b.cr();
    cairo_rectangle(cr, x - h * 0.025, groundY - h * 0.12, h * 0.05, h * 0.12);
    Colour::hex(0x3A2618).mix(c, 0.3).use(cr);
    cairo_fill(cr);
    const int tiers = 6;
    for (int k = 0; k < tiers; ++k) {
        const double t = static_cast<double>(k) / tiers;
        // Tiers are 0.3 h tall but only about 0.13 h apart, which hides the joins. The last one
        // has t = 5/6, so its foot is about 0.75 h up, its tip about 1.05 h, and its half-width
        // 0.14 h.
        const double by = groundY - h * 0.08 - h * 0.8 * t, top = by - h * 0.3, w = h * 0.42 * (1 - t * 0.8);
        // Draws nothing from the generator, so its calls for the fill, the clip and the depth
        // picture trace the same outline. The loop makes the ragged hem by switching between 4
        // below and 3 above the tier's foot.
        auto bough = [&](cairo_t* g) {
            cairo_move_to(g, x, top);
            cairo_curve_to(g, x - w * 0.3, top + h * 0.1, x - w * 0.6, by - 4, x - w, by + 3);
            for (int j = 0; j <= 6; ++j) cairo_line_to(g, x - w + 2 * w * j / 6.0, by + (j % 2 ? -3 : 4));
            cairo_curve_to(g, x + w * 0.6, by - 4, x + w * 0.3, top + h * 0.1, x, top);
            cairo_close_path(g);
        };
        bough(cr);
        c.lighter(-0.1 + 0.06 * t).use(cr);
        cairo_fill(cr);
        // The lit half.
        cairo_save(cr);
        bough(cr);
        cairo_clip(cr);
        // No light position is passed in, so the lit half is the right one. The rectangle overruns
        // the bough on purpose, since the clip trims it.
        cairo_rectangle(cr, x, top, w + 4, by - top + 6);
        lit.withAlpha(0.35).use(cr);
        cairo_fill(cr);
        // The snow is still under the bough's clip, so its uneven lower edge cannot spill out. Its
        // two random dips are the only use of the generator, so the seed matters only when there
        // is snow.
        if (snow.a > 0) {
            cairo_move_to(cr, x, top + 2);
            cairo_curve_to(cr, x - w * 0.3, top + h * 0.1, x - w * 0.6, by - 8, x - w * 0.95, by - 2);
            cairo_curve_to(cr, x - w * 0.5, by - 14 - r.range(0, 6), x - w * 0.2, by - 10, x, by - 16);
            cairo_curve_to(cr, x + w * 0.3, by - 10, x + w * 0.6, by - 12 - r.range(0, 6), x + w * 0.95, by - 2);
            cairo_curve_to(cr, x + w * 0.6, by - 8, x + w * 0.3, top + h * 0.1, x, top + 2);
            snow.use(cr);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        bough(b.dr());
        grey(b.dr(), depth);
        cairo_fill(b.dr());
    }
}

// Settles a rough half-oval outline first, then uses it for the colour fill, the clip and the
// depth picture. The soft shadow goes down before the rock so that the rock covers its middle.
void rock(SceneBuilder& b, uint64_t seed, double x, double groundY, double w, double h, const Colour& c, double lightX,
          double depth) {
    Random r(seed);
    const double s = towards(x, lightX);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= 12; ++i) {
        // Angles from pi to two pi have a negative sine, which is upwards here. At i = 6 the point
        // lies straight above x, between 0.85 h and 1.07 h high; the first and last points get a
        // factor of 0 so that they sit exactly on the ground.
        const double a = M_PI + M_PI * i / 12.0;
        const double k = 0.85 + r.range(0, 0.22);
        pts.push_back({x + std::cos(a) * w / 2 * k, groundY + std::sin(a) * h * k * (i == 0 || i == 12 ? 0.0 : 1.0)});
    }
    auto path = [&](cairo_t* g) {
        // The outline starts and ends 2 below the ground line so that no gap shows under the rock.
        cairo_move_to(g, pts[0].first, groundY + 2);
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& [px, py] = pts[i];
            if (i == 0)
                cairo_line_to(g, px, py);
            else {
                const auto& [qx, qy] = pts[i - 1];
                // Control points lie 40% and 60% of the way along each span and are lifted by 0.05
                // h, which rounds the edges between the points.
                cairo_curve_to(g, qx + (px - qx) * 0.4, qy - h * 0.05, px - (px - qx) * 0.4, py - h * 0.05, px, py);
            }
        }
        cairo_line_to(g, pts.back().first, groundY + 2);
        cairo_close_path(g);
    };
    cairo_t* cr = b.cr();
    paint::glow(cr, x, groundY, w * 0.7, Colour(0, 0, 0, 0.35), false);
    path(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(x + s * w * 0.22, groundY - h * 0.75, 0, x, groundY - h * 0.3, w * 0.75);
    const Colour hi = c.lighter(0.3), lo = c.lighter(-0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip(cr);
    // Cracks and a mossy, darker foot.
    cairo_set_line_width(cr, 1.4);
    for (int i = 0; i < 3; ++i) {
        const double cx = x + r.range(-w * 0.3, w * 0.3);
        cairo_move_to(cr, cx, groundY - h * r.range(0.5, 0.9));
        cairo_line_to(cr, cx + r.range(-10, 10), groundY - h * r.range(0.2, 0.45));
        cairo_line_to(cr, cx + r.range(-12, 12), groundY);
        c.lighter(-0.55).withAlpha(0.45).use(cr);
        cairo_stroke(cr);
    }
    // Wider than the rock and 3 deeper than the ground line, so it also covers the strip below
    // ground; the clip cuts it to shape.
    paint::verticalGradient(cr, x - w, groundY - h * 0.25, w * 2, h * 0.25 + 3, Colour(0, 0, 0, 0),
                            Colour(0, 0, 0, 0.35));
    cairo_restore(cr);
    path(b.dr());
    grey(b.dr(), depth);
    cairo_fill(b.dr());
}

// Piles 18 round clumps under a dome and shades them in three layers, as tree does for its crown.
// Blossoms are dotted on top only if their colour has some opacity.
void bush(SceneBuilder& b, uint64_t seed, double x, double groundY, double w, double h, const Colour& c,
          const Colour& blossom, double lightX, double depth) {
    Random r(seed);
    cairo_t* cr = b.cr();
    const double s = towards(x, lightX);
    struct Clump {
        double x, y, r;
    };
    std::vector<Clump> clumps;
    for (int i = 0; i < 18; ++i) {
        const double u = r.range(-1, 1), top = std::sqrt(std::max(0.0, 1 - u * u));
        const double rr = h * r.range(0.22, 0.34);
        // The dome lets clumps climb high in the middle and keeps them low at the sides. For h =
        // 100 and a radius of 25, a centre in the middle lies between 20 and 80 above the ground,
        // so the clump's top can reach 105 and its lowest point dips 5 below ground.
        clumps.push_back({x + u * (w / 2 - rr * 0.6), groundY - rr * 0.8 - r.uniform() * top * (h - rr * 1.6), rr});
    }
    paint::glow(cr, x, groundY, w * 0.6, Colour(0, 0, 0, 0.3), false);
    for (const Clump& k : clumps) circle(cr, k.x, k.y, k.r);
    c.lighter(-0.35).use(cr);
    cairo_fill(cr);
    for (const Clump& k : clumps) circle(cr, k.x + s * k.r * 0.2, k.y - k.r * 0.25, k.r * 0.78);
    c.use(cr);
    cairo_fill(cr);
    for (const Clump& k : clumps)
        if ((k.x - x) * s > -w * 0.1) circle(cr, k.x + s * k.r * 0.35, k.y - k.r * 0.4, k.r * 0.45);
    c.lighter(0.2).use(cr);
    cairo_fill(cr);
    // The number of blossoms follows the bush's size: 110 by 60 gives 30. Each is filled
    // separately because each has its own shade.
    if (blossom.a > 0)
        for (int i = 0; i < static_cast<int>(w * h / 220); ++i) {
            const Clump& k = clumps[static_cast<size_t>(r.between(0, static_cast<int>(clumps.size()) - 1))];
            const double a = r.range(0, 2 * M_PI), d = r.uniform() * k.r * 0.9;
            circle(cr, k.x + std::cos(a) * d, k.y + std::sin(a) * d, r.range(1.6, 3.2));
            blossom.lighter(r.range(-0.15, 0.2)).use(cr);
            cairo_fill(cr);
        }
    for (const Clump& k : clumps) circle(b.dr(), k.x, k.y, k.r);
    grey(b.dr(), depth);
    cairo_fill(b.dr());
}

// Scatters single blades between y0 at the back and y1 at the front. Height and thickness grow
// with t, so nearer blades look larger; the save and restore keep the pen settings from reaching
// later drawing.
void grass(cairo_t* cr, uint64_t seed, double y0, double y1, const Colour& dark, const Colour& light, int count,
           double minH, double maxH, double x0, double x1) {
    Random r(seed);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        // More blades towards the front, where the band is seen from nearer.
        const double t = std::sqrt(r.uniform()), y = y0 + t * (y1 - y0), x = r.range(x0, x1);
        const double hgt = (minH + (maxH - minH) * t) * r.range(0.6, 1.2), lean = r.range(-0.5, 0.5) * hgt;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x, y - hgt * 0.4, x + lean * 0.4, y - hgt * 0.8, x + lean, y - hgt);
        cairo_set_line_width(cr, 0.8 + 1.4 * t);
        dark.mix(light, r.range(0.0, 1.0)).use(cr);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Colours the ground pixel by pixel, blending from far at y0 to near at y1 and varying the
// brightness with noise. y1 must lie below y0, since the blend divides by their distance.
void groundTexture(cairo_t* cr, uint64_t seed, double y0, double y1, const Colour& far, const Colour& near,
                   double grain, double stretch) {
    const Noise n(seed), m(seed ^ 0x99);
    paint::pixels(cr, 0, static_cast<int>(y0), SCENE_W, static_cast<int>(y1 - y0), [&](int x, int y) {
        const double t = (y - y0) / (y1 - y0);
        // Patches grow from 10 pixels at the back to 50 at the front, which makes the ground seem
        // to recede. A stretch above 1 widens them sideways only.
        const double sc = 10 + 40 * t;
        const double v = n.fbm(x / (sc * stretch), y / sc, 4) * grain + m.at(x / 3.0, y / 3.0) * grain * 0.35;
        return far.mix(near, t).lighter(v);
    });
}

// Squashes a round glow into an ellipse lying on the ground. Moving the origin first keeps the
// squash centred on the pool; rx must not be zero.
void lightPool(cairo_t* cr, double x, double y, double rx, double ry, const Colour& c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, ry / rx);
    paint::glow(cr, 0, 0, rx, c, true);
    cairo_restore(cr);
}

// Proportions are set for a lamp 200 high and scaled by k, so a lamp of 100 has everything at half
// size. The pool of light comes first so that the post stands in front of it.
void lampPost(SceneBuilder& b, double x, double groundY, double h, const Colour& iron, const Colour& light,
              double depth) {
    cairo_t* cr = b.cr();
    const double top = groundY - h, k = h / 200.0;
    lightPool(cr, x, groundY, 110 * k, 30 * k, light.withAlpha(0.45));
    cairo_rectangle(cr, x - 3 * k, top + 20 * k, 6 * k, h - 20 * k);
    iron.use(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x - 7 * k, groundY - 10 * k, 14 * k, 10 * k);
    cairo_fill(cr);
    // The lantern head: a glowing glass under a little roof.
    paint::glow(cr, x, top + 8 * k, 90 * k, light.withAlpha(0.5), true);
    cairo_move_to(cr, x - 9 * k, top + 20 * k);
    cairo_line_to(cr, x - 11 * k, top - 2 * k);
    cairo_line_to(cr, x + 11 * k, top - 2 * k);
    cairo_line_to(cr, x + 9 * k, top + 20 * k);
    cairo_close_path(cr);
    light.lighter(0.5).withAlpha(1).use(cr);
    cairo_fill(cr);
    cairo_move_to(cr, x - 15 * k, top - 2 * k);
    cairo_line_to(cr, x, top - 14 * k);
    cairo_line_to(cr, x + 15 * k, top - 2 * k);
    cairo_close_path(cr);
    // The glass changed the source colour, so the iron has to be chosen again for the roof and the
    // bar.
    iron.use(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5 * k);
    cairo_move_to(cr, x, top - 2 * k);
    cairo_line_to(cr, x, top + 20 * k);
    cairo_stroke(cr);
    paint::glow(cr, x, top + 8 * k, 24 * k, Colour(1, 1, 0.9, 0.7), true);
    // One box from the tip of the roof to the ground: h plus the 14 k by which the roof rises
    // above top.
    b.depthRect(x - 12 * k, top - 14 * k, 24 * k, h + 14 * k, depth);
}

// Hangs a wire between two points and spaces bulbs along it, taking the colours in turn. The
// colours must not be empty, because the index is taken modulo their number, and step must be
// above zero.
void bulbs(cairo_t* cr, double x0, double y0, double x1, double y1, double sag, double step,
           const std::vector<Colour>& colours, double size) {
    auto at = [&](double t, double& x, double& y) {
        x = x0 + (x1 - x0) * t;
        // A parabola added to the straight line: nothing at either end, the full sag at the middle
        // and 0.75 of it a quarter of the way along.
        y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
    };
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.1, 0.9);
    cairo_set_line_width(cr, 1.4);
    for (int i = 0; i <= 40; ++i) {
        double x, y;
        at(i / 40.0, x, y);
        i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
    }
    cairo_stroke(cr);
    // Counts gaps along the straight distance, so there is a bulb at both ends. A wire of 300 with
    // a step of 40 gives 7 gaps and 8 bulbs about 43 apart; the floor of 1 keeps the division
    // below valid on short wires.
    const int n = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / step));
    for (int i = 0; i <= n; ++i) {
        double x, y;
        at(static_cast<double>(i) / n, x, y);
        const Colour& c = colours[static_cast<size_t>(i) % colours.size()];
        paint::glow(cr, x, y + size, size * 5, c.withAlpha(0.45), true);
        circle(cr, x, y + size, size * 0.8);
        c.lighter(0.55).use(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Fans thin triangles out from one point around straight down, which is pi / 2 because y grows
// downwards. They are added to the picture, so crossing rays brighten each other.
void rays(cairo_t* cr, uint64_t seed, double x, double y, double spread, double length, int count, const Colour& c) {
    Random r(seed);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < count; ++i) {
        const double a = M_PI / 2 + r.range(-spread, spread), w = r.range(0.02, 0.06);
        const double len = length * r.range(0.7, 1.1);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a - w) * len, y + std::sin(a - w) * len);
        cairo_line_to(cr, x + std::cos(a + w) * len, y + std::sin(a + w) * len);
        cairo_close_path(cr);
        // Fades to nothing at the ray's own length, where the triangle's far corners lie, so the
        // ray has no visible end.
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, len);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
        cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, c.a * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}

// Gives each spark a wide, faint halo in the given colour and a small, nearly white core on top.
void sparks(cairo_t* cr, uint64_t seed, double x0, double y0, double x1, double y1, int count, const Colour& c,
            double size) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        const double x = r.range(x0, x1), y = r.range(y0, y1), s = size * r.range(0.5, 1.3);
        paint::glow(cr, x, y, s * 2.5, c.withAlpha(c.a * 0.5), true);
        paint::glow(cr, x, y, s * 0.6, Colour(1, 1, 0.9, 0.9), true);
    }
}

// Tints all that is already painted, within the current clip, so it belongs after the drawing it
// should affect. An amount of 0 changes nothing.
void grade(cairo_t* cr, const Colour& c, double amount) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOFT_LIGHT);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, amount);
    cairo_paint(cr);
    cairo_restore(cr);
}

void vignette(cairo_t* cr, const Colour& tint, double strength) {
    paint::vignette(cr, SCENE_W, SCENE_H, strength, tint);
}

// Here x is the left wall, not the middle as it is for trees and rocks. The chimney is drawn
// before the roof so that the slope hides its foot.
void house(SceneBuilder& b, uint64_t seed, double x, double groundY, double w, double h, const Colour& wall,
           const Colour& roof, const Colour& window, double depth, bool chimney) {
    Random r(seed);
    cairo_t* cr = b.cr();
    const double roofH = w * 0.45, top = groundY - h;
    if (chimney) {
        // Drawn from the generator only when there is a chimney, so switching it on or off can
        // also change which windows are left out for the same seed.
        const double cx = x + w * r.range(0.55, 0.75);
        cairo_rectangle(cr, cx, top - roofH * 0.8, w * 0.1, roofH * 0.8);
        wall.lighter(-0.2).use(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x, top, w, h);
    wall.use(cr);
    cairo_fill(cr);
    paint::verticalGradient(cr, x, top, w, h, Colour(0, 0, 0, 0.25), Colour(0, 0, 0, 0));
    cairo_move_to(cr, x - w * 0.08, top + 2);
    cairo_line_to(cr, x + w / 2, top - roofH);
    cairo_line_to(cr, x + w * 1.08, top + 2);
    cairo_close_path(cr);
    roof.use(cr);
    cairo_fill(cr);
    const int cols = std::max(1, static_cast<int>(w / 34));
    for (int i = 0; i < cols; ++i) {
        if (r.chance(0.25)) continue;
        // Centres a 12-wide window in its column. A house 120 wide has 3 columns, with window
        // middles at 20, 60 and 100 from the left wall.
        const double wx = x + w * (i + 0.5) / cols - 6, wy = top + h * 0.28;
        paint::glow(cr, wx + 6, wy + 8, 30, window.withAlpha(0.35), true);
        cairo_rectangle(cr, wx, wy, 12, 16);
        window.use(cr);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_rectangle(cr, wx + 5.5, wy, 1, 16);
        cairo_rectangle(cr, wx, wy + 7.5, 12, 1);
        cairo_fill(cr);
    }
    b.depthRect(x - w * 0.08, top - roofH, w * 1.16, h + roofH, depth);
}

} // namespace artgen::scenes::outdoor

namespace artgen::scenes::outdoor {

// Lays a log from x0 to x1 resting on groundY. Wood grain, shading and moss are all painted inside
// one rounded clip; the sawn end comes after the clip is lifted because it bulges slightly past
// the trunk.
void fallenLog(SceneBuilder& b, uint64_t seed, double x0, double x1, double groundY, double radius, const Colour& bark,
               const Colour& moss, double lightX, double depth) {
    cairo_t* cr = b.cr();
    const double cy = groundY - radius, len = x1 - x0;
    // Its shadow on the ground, then the trunk: bark with furrows along it, rounder by a gradient.
    ellipse(cr, (x0 + x1) / 2, groundY - 2, len * 0.56, radius * 0.35);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    paint::roundedRect(cr, x0, cy - radius, len, radius * 2, radius * 0.9);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The clip is already set, so the outline is dropped here to keep it out of the shapes that
    // follow.
    cairo_new_path(cr);
    paint::wood(cr, static_cast<int>(x0), static_cast<int>(cy - radius), static_cast<int>(len),
                static_cast<int>(radius * 2) + 1, bark, seed, false, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - radius, 0, cy + radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.22);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Moss over its top, thickest where the light falls.
    const Noise mn(seed ^ 0x9E3779B97F4A7C15ull);
    paint::pixels(cr, static_cast<int>(x0), static_cast<int>(cy - radius), static_cast<int>(len),
                  static_cast<int>(radius * 1.2), [&](int px, int py) {
                      const double v =
                          mn.fbm(px / 14.0, py / 9.0, 3) - (py - (cy - radius)) / (radius * 1.2) * 0.9 + 0.35;
                      return moss.lighter(mn.at(px / 3.0, py / 3.0) * 0.2).withAlpha(smoothstep(0.0, 0.25, v) * 0.9);
                  });
    cairo_restore(cr);
    // The sawn end towards the light, with its rings.
    const double ex = lightX < (x0 + x1) / 2 ? x0 + radius * 0.35 : x1 - radius * 0.35;
    ellipse(cr, ex, cy, radius * 0.38, radius * 0.96);
    bark.lighter(-0.2).use(cr);
    cairo_fill(cr);
    ellipse(cr, ex, cy, radius * 0.32, radius * 0.86);
    bark.mix(Colour(0.85, 0.7, 0.5), 0.6).use(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    // Gives four rings, at 0.2, 0.38, 0.56 and 0.74 of the cut face.
    for (double k = 0.2; k < 0.9; k += 0.18) {
        ellipse(cr, ex, cy, radius * 0.32 * k, radius * 0.86 * k);
        bark.withAlpha(0.45).use(cr);
        cairo_stroke(cr);
    }
    paint::roundedRect(b.dr(), x0, cy - radius, len, radius * 2, radius * 0.9);
    grey(b.dr(), depth);
    cairo_fill(b.dr());
}

} // namespace artgen::scenes::outdoor

namespace artgen::scenes::outdoor {

// Draws two fir boughs reaching in from the left and the right near the top of the picture. For
// each one the wood comes first, then the needles, while the places where snow can lie are
// collected and covered last, so snow lies over that bough's needles.
Image snowyBoughs(uint64_t seed, const Colour& needles, const Colour& snow) {
    Canvas c(SCENE_W, SCENE_H);
    cairo_t* cr = c.cr();
    Random r(seed);
    struct Bough {
        double x0, y0, x1, y1;
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Bough& bo : {Bough{-20, 26, 290, 104}, Bough{748, 4, 440, 74}}) {
        const double dx = bo.x1 - bo.x0, dy = bo.y1 - bo.y0, len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len;
        std::vector<std::pair<double, double>> tops; // where snow settles
        // The bough itself, thinning towards its tip.
        for (int i = 0; i < 24; ++i) {
            // A cairo stroke has one width, so the bough is drawn in 24 short pieces that narrow
            // from 11 to about 3.3. The sine term makes it sag by 10 at the middle and by nothing
            // at the ends.
            const double t0 = i / 24.0, t1 = (i + 1) / 24.0;
            cairo_move_to(cr, bo.x0 + dx * t0, bo.y0 + dy * t0 + 10 * std::sin(t0 * M_PI));
            cairo_line_to(cr, bo.x0 + dx * t1, bo.y0 + dy * t1 + 10 * std::sin(t1 * M_PI));
            cairo_set_line_width(cr, 11 - 8 * t0);
            needles.mix(Colour(0.25, 0.18, 0.14), 0.7).use(cr);
            cairo_stroke(cr);
        }
        // Twigs either side, each dense with needles, drooping a little.
        for (double t = 0.04; t < 1.0; t += 0.045) {
            const double px = bo.x0 + dx * t, py = bo.y0 + dy * t + 10 * std::sin(t * M_PI);
            for (int side = -1; side <= 1; side += 2) {
                const double L = (84 - 50 * t) * r.range(0.75, 1.1);
                // Mixes the bough's own direction with its perpendicular on the chosen side and
                // adds a constant downward pull. For a level bough running right, the lower twig
                // heads down by 0.95 and the upper one rises by only 0.45 before the length is
                // evened out.
                double vx = ux * 0.75 - side * uy * 0.7, vy = uy * 0.75 + side * ux * 0.7 + 0.25;
                const double vl = std::hypot(vx, vy);
                vx /= vl, vy /= vl;
                for (int k = 0; k <= 14; ++k) {
                    const double s = k / 14.0, qx = px + vx * L * s, qy = py + vy * L * s + 6 * s * s;
                    const double nl = 13 * (1 - s * 0.55);
                    for (int n = -1; n <= 1; n += 2) {
                        const double a = std::atan2(vy, vx) + n * 0.9 + r.range(-0.15, 0.15);
                        cairo_move_to(cr, qx, qy);
                        cairo_line_to(cr, qx + std::cos(a) * nl, qy + std::sin(a) * nl + 2);
                        cairo_set_line_width(cr, 2.2);
                        needles.lighter(r.range(-0.25, 0.12) - 0.15 * s).use(cr);
                        cairo_stroke(cr);
                    }
                    // Snow can settle at three places on a twig, k = 2, 7 and 12, each by chance,
                    // and slightly above the twig so that it rests on the needles.
                    if (k % 5 == 2 && r.chance(0.6)) tops.push_back({qx, qy - 3});
                }
            }
            tops.push_back({px, py - 6});
        }
        // Snow lying on top: soft white heaps, shaded blue underneath.
        for (const auto& [sx, sy] : tops) {
            const double rx = r.range(5, 10), ry = rx * 0.42;
            ellipse(cr, sx, sy + 2, rx, ry);
            snow.mix(Colour(0.55, 0.6, 0.85), 0.45).withAlpha(0.8).use(cr);
            cairo_fill(cr);
            ellipse(cr, sx - 1, sy, rx * 0.9, ry * 0.85);
            snow.use(cr);
            cairo_fill(cr);
        }
    }
    return c.image();
}

} // namespace artgen::scenes::outdoor

namespace artgen::scenes::outdoor {

namespace {

struct Limb {
    double x, y, angle, length, width;
    int level;
};

} // namespace

// Grows a leafless tree from a list of limbs still to be drawn. Each limb is taken off, stroked in
// short tapering pieces on both pictures, and then puts its own forks on the list, until the limbs
// are too thin or too far from the trunk.
void bareTree(SceneBuilder& b, uint64_t seed, double x, double groundY, double h, const Colour& bark, const Colour& rim,
              double lightX, double depth) {
    cairo_t* cr = b.cr();
    Random r(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Limb by limb from the trunk outwards: each forks into two or three thinner, shorter ones that
    // bend a little as they go, down to twigs.
    std::vector<Limb> todo{{x, groundY, -M_PI / 2 + r.range(-0.06, 0.06), h * 0.34, h * 0.075, 0}};
    const double s = lightX < x ? -1.0 : 1.0;
    while (!todo.empty()) {
        // Copied rather than referenced, because the entry is removed at once and the new forks
        // may move the list's storage.
        const Limb l = todo.back();
        todo.pop_back();
        const double bend = r.range(-0.25, 0.25);
        // The control point of a curve, half a limb away and turned by the bend. The end point
        // ignores the bend, so forks start exactly where the drawn limb stops.
        const double mx = l.x + std::cos(l.angle + bend) * l.length * 0.5,
                     my = l.y + std::sin(l.angle + bend) * l.length * 0.5;
        const double ex = l.x + std::cos(l.angle) * l.length, ey = l.y + std::sin(l.angle) * l.length;
        const int steps = 6;
        for (int k = 0; k < steps; ++k) {
            const double t0 = k / double(steps), t1 = (k + 1) / double(steps);
            auto at = [&](double t, double& px, double& py) {
                px = (1 - t) * (1 - t) * l.x + 2 * (1 - t) * t * mx + t * t * ex;
                py = (1 - t) * (1 - t) * l.y + 2 * (1 - t) * t * my + t * t * ey;
            };
            double ax, ay, bx, by;
            at(t0, ax, ay);
            at(t1, bx, by);
            // The last piece is still 0.71 of the limb's width, and forks get at most 0.7 of it,
            // so a fork is not thicker than the tip it grows from.
            const double w = l.width * (1 - 0.35 * t0);
            cairo_move_to(cr, ax, ay);
            cairo_line_to(cr, bx, by);
            cairo_set_line_width(cr, std::max(0.8, w));
            bark.use(cr);
            cairo_stroke(cr);
            if (w > 5) {
                // The highlight is translucent, so round ends would overlap at each join and show
                // as brighter dots. Flat ends avoid that, and the round cap is put back for the
                // bark.
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                cairo_move_to(cr, ax + s * w * 0.3, ay);
                cairo_line_to(cr, bx + s * w * 0.3, by);
                cairo_set_line_width(cr, w * 0.22);
                rim.withAlpha(0.4).use(cr);
                cairo_stroke(cr);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            }
            cairo_move_to(cr, ax, ay);
            cairo_line_to(cr, bx, by);
            // The same minimum width as in colour, so that even the finest twigs appear in the
            // depth picture.
            cairo_set_line_width(b.dr(), std::max(0.8, w));
            cairo_set_source_rgb(b.dr(), depth, depth, depth);
            cairo_move_to(b.dr(), ax, ay);
            cairo_line_to(b.dr(), bx, by);
            cairo_stroke(b.dr());
            cairo_new_path(cr);
        }
        // Guarantees an end. Level 6 is drawn but does not fork, so with three forks everywhere
        // there would be at most 1093 limbs.
        if (l.level >= 6 || l.width < 1.0) continue;
        const int forks = l.level == 0 ? 3 : (r.chance(0.35) ? 3 : 2);
        for (int f = 0; f < forks; ++f) {
            // Centres the forks on the parent's direction: three get -1, 0 and 1 times the random
            // angle, two get -0.5 and 0.5, each with a little jitter.
            const double spread = (f - (forks - 1) / 2.0) * r.range(0.45, 0.75) + r.range(-0.12, 0.12);
            // Limbs reach out more than up, and the outer ones droop a little.
            double a = l.angle + spread;
            // Turns limbs right of vertical further right and the others further left. The turn
            // grows by 0.06 per level, so it is nothing at the trunk and 0.3 at level 5.
            a += (a > -M_PI / 2 ? 0.06 : -0.06) * l.level;
            todo.push_back({ex, ey, a, l.length * r.range(0.62, 0.8), l.width * r.range(0.55, 0.7), l.level + 1});
        }
    }
    // The flare where the trunk meets the ground.
    cairo_move_to(cr, x - h * 0.09, groundY);
    // The flare narrows to 0.03 h either side at 0.1 h up, which is less than the trunk's
    // half-width there, so its top edge vanishes into the bark.
    cairo_curve_to(cr, x - h * 0.04, groundY - h * 0.02, x - h * 0.035, groundY - h * 0.06, x - h * 0.03,
                   groundY - h * 0.1);
    cairo_line_to(cr, x + h * 0.03, groundY - h * 0.1);
    cairo_curve_to(cr, x + h * 0.035, groundY - h * 0.06, x + h * 0.04, groundY - h * 0.02, x + h * 0.09, groundY);
    cairo_close_path(cr);
    bark.use(cr);
    cairo_fill(cr);
}

} // namespace artgen::scenes::outdoor
