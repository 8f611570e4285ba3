// Deterministic PNG files: the same picture always gives the same bytes (fixed filters, fixed zlib
// settings, no time stamps or text chunks).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Image.h"

namespace artgen {

// Encodes a picture; a fully opaque picture is stored as RGB, anything else as RGBA.
std::vector<unsigned char> encodePng(const Image& a_image, int a_zlibLevel = 6);
// Decodes a PNG file into RGBA; throws std::runtime_error naming the file when it cannot be read.
Image readPng(const std::filesystem::path& a_path);

} // namespace artgen
