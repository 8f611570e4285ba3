#pragma once
// Writes RGBA bitmaps as PNG files (8-bit truecolour with alpha, no filtering, one zlib stream).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// Pixels row by row from the top, four bytes each: red, green, blue, alpha (not premultiplied).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int a_width, int a_height) : width(a_width), height(a_height), rgba(size_t(a_width) * a_height * 4, 0) {}
};

class SavePNG {
public:
    /// Encodes the bitmap and replaces `a_file` with it (atomically). Throws std::runtime_error when
    /// the file cannot be written.
    static void SavePng(const Bitmap& a_bitmap, const std::filesystem::path& a_file, int a_zlibLevel = 6);
    /// The whole PNG file in memory. The rows are compressed in bands on up to `a_threads` threads
    /// (0: one per core); whatever the number, the file decodes to the same picture.
    static std::string encode(const uint8_t* a_rgba, int a_width, int a_height, int a_zlibLevel = 6, int a_threads = 0);
    static std::string encode(const Bitmap& a_bitmap, int a_zlibLevel = 6) {
        return encode(a_bitmap.rgba.data(), a_bitmap.width, a_bitmap.height, a_zlibLevel);
    }

    /// PNG's CRC-32 of `a_length` bytes, continuing from `a_crc` (start with 0xFFFFFFFF, finish with ^).
    static uint32_t updateCrc(uint32_t a_crc, const uint8_t* a_bytes, size_t a_length);
    /// The CRC of a chunk: over its four type letters and its data.
    static uint32_t chunkCrc(const char a_type[4], const uint8_t* a_data, size_t a_length);

    static const std::array<uint32_t, 256>& crcTable();
    static bool crcTableComputed() { return _crcTableComputed; }

private:
    static inline bool _crcTableComputed = false;
};
