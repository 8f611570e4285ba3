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
// Every picture of one atlas (its XML file), cut out of its sheet.
std::vector<PreviewTile> atlasTiles(const std::filesystem::path& a_xml);
// Contact sheets of a package: every atlas, then the extras (fonts, scenes). Returns the exit status.
int writePreview(const std::filesystem::path& a_package, const std::filesystem::path& a_out);
// Writes one picture as a PNG file (previews only: not part of the package).
void writePng(const Image& a_image, const std::filesystem::path& a_file);
// Fonts, textures and composed scenes; returns how many sheets it wrote.
int writeExtraPreviews(const std::filesystem::path& a_package, const std::filesystem::path& a_out);

}  // namespace artgen
