/*
 * Draws the interface pictures and bakes the bitmap fonts in parallel jobs, then packs everything
 * into one sheet. The jobs refer to local variables of cookGui, so sorting and packing rely on
 * ctx.parallel returning only when all jobs are done.
 */
#include "ui/Gui.h"

#include <mutex>

#include "common/Atlas.h"
#include "fonts/Fonts.h"
#include "ui/Icons.h"

namespace artgen {

void cookGui(const CookContext& ctx) {
    std::vector<ui::NamedImage> pictures;
    std::mutex m;
    auto collect = [&](std::vector<ui::NamedImage> a_images) {
        // The pictures are drawn before collect is entered, so the lock is held only while they
        // are moved into the shared list.
        std::lock_guard lock(m);
        for (auto& i : a_images) pictures.push_back(std::move(i));
    };
    // Sized before the jobs start, so each font job writes its own slot without a lock.
    std::vector<BakedFont> fonts(bitmapFontStyles().size());
    std::vector<Job> jobs = {
        {"gui icons", [&] { collect(ui::drawIcons()); }},
        {"gui effects", [&] { collect(ui::drawEffects()); }},
        {"gui cauldron", [&] { collect(ui::drawCauldron()); }},
        {"gui frames", [&] { collect(ui::drawFrames()); }},
        {"gui bar filler",
         [&] {
             collect({{"bar_filler", ui::drawBarFiller()}});
         }},
        {"gui menu picture",
         [&] {
             Random rnd = ctx.random("gui menu picture");
             collect({{"menu-rotated", ui::drawMenuPicture(ctx, rnd)}});
         }},
    };
    // The index is captured by value because the loop variable is gone when the job runs.
    for (size_t i = 0; i < fonts.size(); ++i)
        jobs.push_back({"bitmap " + bitmapFontStyles()[i].name,
                        [&, i] { fonts[i] = bakeBitmapFont(ctx, bitmapFontStyles()[i]); }});
    ctx.parallel(std::move(jobs));

    // Insertion order decides nothing about placement, but keep it stable for a tidy description.
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Atlas atlas(AtlasOptions{GUI_MAX_WIDTH, GUI_MAX_HEIGHT, 2, GUI_MAX_WIDTH, false});
    for (auto& [name, image] : pictures) atlas.add(name, std::move(image));
    for (auto& f : fonts) {
        atlas.add(f.name + "_0", std::move(f.page));
        ctx.writeText("gui/" + f.name + ".xml", f.xml);
    }
    // Packing comes after the last add and before write and the size in the log.
    atlas.pack();
    atlas.write(ctx, "gui/gui.png", "gui/gui.xml");
    ctx.log("interface sheet " + std::to_string(atlas.sheet().width()) + " x " +
            std::to_string(atlas.sheet().height()) + ", " + std::to_string(atlas.size()) + " pictures");
}

void cookPaper(const CookContext& ctx) {
    ctx.writePng("gui/seamless_paper_texture.png", ui::drawPaper(PAPER_SIZE, hashName("paper")));
}

void cookLoading(const CookContext& ctx) { ctx.writePng("gui/loading.png", ui::drawLoading(ctx)); }

} // namespace artgen
