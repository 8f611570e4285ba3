/*
 * Loads the table's collision shapes from XML into a map keyed by set name. readShapes walks each
 * set's polygons and circles, and convex judges every vertex list before it is stored. Problems go
 * to ctx.fail, and the code after each check relies on that call not returning.
 */
#include "pachinko/Shapes.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

#include "common/CookContext.h"

namespace artgen::pachinko {

namespace {

// Compares the turn at each corner, wrapping past the last vertex, so either winding is accepted
// but a mix of left and right turns is not. Straight corners give 0 and are skipped; if all are
// straight, sign stays 0 and the result is false.
bool convex(const std::vector<Point>& p) {
    int sign = 0;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Point &a = p[i], &b = p[(i + 1) % n], &c = p[(i + 2) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return sign != 0;
}

} // namespace

std::map<std::string, ShapeSet> readShapes(const CookContext& ctx) {
    const auto path = ctx.source(SHAPES_FILE);
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) ctx.fail("cannot read the shape file " + path.string());
    std::map<std::string, ShapeSet> sets;
    for (auto set : doc.child("shapes").children("set")) {
        ShapeSet& s = sets[set.attribute("name").as_string()];
        for (auto poly : set.children("polygon")) {
            Polygon p;
            p.part = poly.attribute("part").as_string();
            std::istringstream in(poly.attribute("points").as_string());
            std::string pair;
            // Whitespace separates vertices, so "3,4 5,6" gives two, while "3, 4" breaks into "3,"
            // and "4" and is rejected.
            while (in >> pair) {
                Point q;
                if (std::sscanf(pair.c_str(), "%lf,%lf", &q.x, &q.y) != 2)
                    ctx.fail(path.string() + ": bad vertex \"" + pair + "\"");
                p.points.push_back(q);
            }
            if (p.points.size() < 3 || p.points.size() > 6 || !convex(p.points))
                ctx.fail(path.string() + ": a " + p.part + " polygon is not convex with 3 to 6 vertices");
            s.polygons.push_back(std::move(p));
        }
        for (auto c : set.children("circle"))
            s.circles.push_back({c.attribute("part").as_string(), c.attribute("x").as_double(),
                                 c.attribute("y").as_double(), c.attribute("radius").as_double()});
    }
    for (const char* name : {"table", "closed", "clips"})
        if (!sets.count(name)) ctx.fail(path.string() + ": no shape set \"" + std::string(name) + "\"");
    return sets;
}

} // namespace artgen::pachinko
