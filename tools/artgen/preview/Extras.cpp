// Contact sheets beyond the atlases: the package's loose pictures.
#include <filesystem>

#include "common/Png.h"
#include "preview/Preview.h"

namespace artgen {

namespace fs = std::filesystem;

int writeExtraPreviews(const fs::path& a_package, const fs::path& a_out) {
    std::vector<PreviewTile> tiles;
    for (const char* rel : {"gui/seamless_paper_texture.png", "gui/loading.png"}) {
        const fs::path p = a_package / rel;
        if (!fs::exists(p)) continue;
        PreviewTile t;
        t.label = rel;
        t.image = readPng(p);
        t.detail = std::to_string(t.image.width()) + " x " + std::to_string(t.image.height());
        tiles.push_back(std::move(t));
    }
    if (tiles.empty()) return 0;
    writeContactSheet("pictures", tiles, a_out / "pictures.png", 400);
    return 1;
}

}  // namespace artgen
