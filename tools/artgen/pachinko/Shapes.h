// The pachinko table's collision shapes, read from the repository's data file that the game reads too.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

class CookContext;

namespace pachinko {

constexpr const char* SHAPES_FILE = "data/pachinko_shapes.xml";

struct Point {
    double x = 0, y = 0;
};

struct Polygon {
    std::string part; // which piece of the table it belongs to ("arch", "cauldron", "house", …)
    std::vector<Point> points;
};

struct Circle {
    std::string part;
    double x = 0, y = 0, radius = 0;
};

struct ShapeSet {
    std::vector<Polygon> polygons;
    std::vector<Circle> circles;
};

// Reads every set of the file; fails the cook naming the file when it is missing or malformed, or a
// polygon is not convex with 3 to 6 vertices.
std::map<std::string, ShapeSet> readShapes(const CookContext& ctx);

} // namespace pachinko
} // namespace artgen
