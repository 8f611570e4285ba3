// The scene part of the package: every scene's atlas, depth map and entry in the scene file, the
// thumbnail sheet and the snowfall.
#include "scenes/Scenes.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "common/Atlas.h"
#include "scenes/Snow.h"
#include "scenes/Themes.h"

namespace artgen {

namespace {

// Thumbnails: a third of the picture's width, so that eight fit a row of the 2048-wide sheet and the
// rows stay under 1024.
constexpr int THUMB_SIZE = 240;

// The level icons frame a thumbnail with a round ring, so the thumbnail is a disc: the middle square
// of the portrait picture, cut round with a one-pixel soft edge. Outside the disc the colour stays
// (only the alpha drops), so filtering at the edge never pulls in black.
Image roundThumbnail(const Image& a_composed) {
    const int side = std::min(a_composed.width(), a_composed.height());
    const Rect square{(a_composed.width() - side) / 2, (a_composed.height() - side) / 2, side, side};
    Image thumb = a_composed.crop(square).resized(THUMB_SIZE, THUMB_SIZE);
    const double c = THUMB_SIZE / 2.0;
    for (int y = 0; y < THUMB_SIZE; ++y)
        for (int x = 0; x < THUMB_SIZE; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
            const double cover = std::clamp(c - r + 0.5, 0.0, 1.0);
            uint8_t* px = thumb.pixel(x, y);
            px[3] = static_cast<uint8_t>(std::lround(px[3] * cover));
        }
    return thumb;
}

std::string number(double a_v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(a_v));
    return buf;
}

} // namespace

void cookScenes(const CookContext& ctx) {
    std::vector<scenes::SceneResult> results(scenes::SCENE_COUNT);
    std::vector<Job> jobs;
    for (int i = 0; i < scenes::SCENE_COUNT; ++i) {
        jobs.push_back({"scene " + std::to_string(i), [&ctx, &results, i] {
                            scenes::SceneResult r = scenes::paintScene(ctx, i);
                            const std::string s = std::to_string(i);
                            Atlas atlas;
                            atlas.add("background_back", r.background);
                            std::set<std::string> names;
                            for (const auto& p : r.pieces)
                                if (names.insert(p.name).second) atlas.add(p.name, p.image);
                            atlas.pack();
                            atlas.write(ctx, "art/scenes/" + s + ".png", "art/scenes/" + s + ".xml");
                            ctx.writePng("art/scenes/" + s + "map.png", r.depth);
                            // The atlas holds the pictures now; keep only what the scene file and the
                            // thumbnail need.
                            r.background = Image();
                            r.depth = Image();
                            for (auto& p : r.pieces) p.image = Image();
                            r.composed = roundThumbnail(r.composed);
                            results[i] = std::move(r);
                        }});
    }
    ctx.parallel(std::move(jobs));

    pugi::xml_document doc;
    auto root = doc.append_child("scenes");
    for (const auto& r : results) {
        auto scene = root.append_child("scene");
        scene.append_attribute("name") = std::to_string(r.index).c_str();
        auto bg = scene.append_child("item");
        bg.append_attribute("name") = "background_back";
        bg.append_attribute("x") = "0";
        bg.append_attribute("y") = "0";
        bg.append_attribute("type") = "background";
        for (const auto& p : r.pieces) {
            auto item = scene.append_child("item");
            item.append_attribute("name") = p.name.c_str();
            item.append_attribute("x") = number(p.x).c_str();
            item.append_attribute("y") = number(p.y).c_str();
            item.append_attribute("type") = p.type.c_str();
        }
    }
    ctx.writeXml("art/scenes/sceneData.xml", doc);

    AtlasOptions options;
    options.fixedWidth = 2048;
    options.maxHeight = 1024;
    Atlas thumbs(options);
    for (auto& r : results) thumbs.add("thumb" + std::to_string(r.index), std::move(r.composed));
    thumbs.pack();
    thumbs.write(ctx, "art/thumbs.png", "art/thumbs.xml");

    ctx.writeText(scenes::SNOW_PATH, scenes::snowConfig());
}

} // namespace artgen
