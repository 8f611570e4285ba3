#include "utils/SavePNG.h"

#include <cstring>
#include <stdexcept>

#include <zlib.h>

#include "engine/runtime/Files.h"

namespace {

void put32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// Appends a chunk whose data already sits at the end of `out` from `dataStart` on, after the room left
// for the length and type.
void finishChunk(std::string& out, size_t chunkStart) {
    const size_t dataStart = chunkStart + 8;
    const uint32_t length = static_cast<uint32_t>(out.size() - dataStart);
    for (int i = 0; i < 4; ++i) out[chunkStart + i] = static_cast<char>(length >> (24 - 8 * i));
    const uint32_t crc = SavePNG::updateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(out.data()) + chunkStart + 4,
                                            length + 4) ^
                         0xFFFFFFFFu;
    put32(out, crc);
}

size_t beginChunk(std::string& out, const char type[4]) {
    const size_t start = out.size();
    out.append(4, '\0');
    out.append(type, 4);
    return start;
}

} // namespace

const std::array<uint32_t, 256>& SavePNG::crcTable() {
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    _crcTableComputed = true;
    return table;
}

uint32_t SavePNG::updateCrc(uint32_t a_crc, const uint8_t* a_bytes, size_t a_length) {
    const auto& table = crcTable();
    uint32_t c = a_crc;
    for (size_t i = 0; i < a_length; ++i) c = table[(c ^ a_bytes[i]) & 0xFF] ^ (c >> 8);
    return c;
}

uint32_t SavePNG::chunkCrc(const char a_type[4], const uint8_t* a_data, size_t a_length) {
    uint32_t c = updateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(a_type), 4);
    return updateCrc(c, a_data, a_length) ^ 0xFFFFFFFFu;
}

std::string SavePNG::encode(const uint8_t* a_rgba, int a_width, int a_height, int a_zlibLevel) {
    if (a_width <= 0 || a_height <= 0) throw std::invalid_argument("SavePNG: a PNG needs at least one pixel");
    const size_t rowBytes = size_t(a_width) * 4;
    const size_t rawSize = (rowBytes + 1) * size_t(a_height);

    std::string out;
    out.reserve(rawSize / 4 + 1024);
    static const char SIGNATURE[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    out.append(SIGNATURE, 8);

    size_t chunk = beginChunk(out, "IHDR");
    put32(out, static_cast<uint32_t>(a_width));
    put32(out, static_cast<uint32_t>(a_height));
    out += '\x08'; // bit depth
    out += '\x06'; // truecolour with alpha
    out += '\0';   // deflate
    out += '\0';   // no filtering
    out += '\0';   // no interlace
    finishChunk(out, chunk);

    // The rows go through one deflate stream straight into the IDAT chunk: each row is its filter byte 0
    // followed by the row's RGBA bytes, so no unfiltered copy of the picture is ever made.
    chunk = beginChunk(out, "IDAT");
    z_stream zs{};
    if (deflateInit2(&zs, a_zlibLevel, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("SavePNG: zlib could not be initialised");
    const size_t bound = deflateBound(&zs, static_cast<uLong>(rawSize));
    const size_t dataStart = out.size();
    out.resize(dataStart + bound);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + dataStart);
    zs.avail_out = static_cast<uInt>(bound);
    static const Bytef FILTER_NONE = 0;
    for (int y = 0; y < a_height; ++y) {
        zs.next_in = const_cast<Bytef*>(&FILTER_NONE);
        zs.avail_in = 1;
        deflate(&zs, Z_NO_FLUSH);
        zs.next_in = const_cast<Bytef*>(a_rgba + rowBytes * size_t(y));
        zs.avail_in = static_cast<uInt>(rowBytes);
        const int flush = y == a_height - 1 ? Z_FINISH : Z_NO_FLUSH;
        const int rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR || (flush == Z_FINISH && rc != Z_STREAM_END)) {
            deflateEnd(&zs);
            throw std::runtime_error("SavePNG: compression failed");
        }
    }
    out.resize(dataStart + zs.total_out);
    deflateEnd(&zs);
    finishChunk(out, chunk);

    chunk = beginChunk(out, "IEND");
    finishChunk(out, chunk);
    return out;
}

void SavePNG::SavePng(const Bitmap& a_bitmap, const std::filesystem::path& a_file, int a_zlibLevel) {
    const std::string bytes = encode(a_bitmap, a_zlibLevel);
    if (!engine::writeFileAtomic(a_file, bytes))
        throw std::runtime_error("SavePNG: could not write " + a_file.string());
}
