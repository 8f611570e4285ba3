// Contact-sheet helpers: a grid of labelled pictures written as one PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Image.h"

namespace artgen {

struct PreviewTile {
    std::string label;
    std::string detail;
    Image image;
};

void writeContactSheet(const std::string& a_title, const std::vector<PreviewTile>& a_tiles,
                       const std::filesystem::path& a_file, int a_cell);
// The same with cells of a_cellW × a_cellH, at most a_columns to a row.
void writeContactSheet(const std::string& a_title, const std::vector<PreviewTile>& a_tiles,
                       const std::filesystem::path& a_file, int a_cellW, int a_cellH, int a_columns);
// Every picture of one atlas (its XML file), cut out of its sheet.
std::vector<PreviewTile> atlasTiles(const std::filesystem::path& a_xml);
// Contact sheets of a package: every atlas, then the extras (fonts, scenes), then, when a_shots names a
// folder of screenshots with its list shots.txt ("sheet|file|label|detail" lines), one sheet per
// sheet name of that list. Returns the exit status.
int writePreview(const std::filesystem::path& a_package, const std::filesystem::path& a_out,
                 const std::filesystem::path& a_shots = {});
// The screenshot sheets alone; returns how many it wrote.
int writeShotSheets(const std::filesystem::path& a_package, const std::filesystem::path& a_shots,
                    const std::filesystem::path& a_out);
// Writes one picture as a PNG file (previews only: not part of the package).
void writePng(const Image& a_image, const std::filesystem::path& a_file);
// Fonts, textures and composed scenes; returns how many sheets it wrote.
int writeExtraPreviews(const std::filesystem::path& a_package, const std::filesystem::path& a_out);

} // namespace artgen
