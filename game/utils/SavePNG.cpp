#include "utils/SavePNG.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>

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
    const uint32_t crc =
        SavePNG::updateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(out.data()) + chunkStart + 4, length + 4) ^
        0xFFFFFFFFu;
    put32(out, crc);
}

size_t beginChunk(std::string& out, const char type[4]) {
    const size_t start = out.size();
    out.append(4, '\0');
    out.append(type, 4);
    return start;
}

struct Band {
    std::string deflated;
    uint32_t adler = 1;
    size_t rawLength = 0;
};

int zlibFlagByte(int level) {
    // FLEVEL as zlib writes it, then FCHECK so that the header is a multiple of 31.
    const int flevel = level < 0 ? 2 : level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int cmfFlg = (0x78 << 8) | (flevel << 6);
    return (flevel << 6) | (31 - cmfFlg % 31) % 31;
}

// The filtered bytes of rows [y0, y1): for each row its filter byte 0 and its pixels, handed to `f` in
// pieces.
template <class F> void forEachRawPiece(const uint8_t* rgba, size_t rowBytes, int y0, int y1, F&& f) {
    static const uint8_t FILTER_NONE = 0;
    for (int y = y0; y < y1; ++y) {
        f(&FILTER_NONE, size_t(1));
        f(rgba + rowBytes * size_t(y), rowBytes);
    }
}

Band compressBand(const uint8_t* rgba, size_t rowBytes, int y0, int y1, bool last, int level) {
    Band band;
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("SavePNG: zlib could not be initialised");
    if (y0 > 0) {
        // The dictionary: the last 32 KiB of the raw bytes before this band.
        const int rowsNeeded = static_cast<int>(32768 / (rowBytes + 1)) + 1;
        std::string dict;
        forEachRawPiece(rgba, rowBytes, std::max(0, y0 - rowsNeeded), y0,
                        [&](const uint8_t* p, size_t n) { dict.append(reinterpret_cast<const char*>(p), n); });
        if (dict.size() > 32768) dict.erase(0, dict.size() - 32768);
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dict.data()), static_cast<uInt>(dict.size()));
    }
    const size_t raw = (rowBytes + 1) * size_t(y1 - y0);
    band.deflated.resize(deflateBound(&zs, static_cast<uLong>(raw)) + 64);
    zs.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    zs.avail_out = static_cast<uInt>(band.deflated.size());
    uint32_t adler = static_cast<uint32_t>(adler32(0, nullptr, 0));
    forEachRawPiece(rgba, rowBytes, y0, y1, [&](const uint8_t* p, size_t n) {
        adler = static_cast<uint32_t>(adler32(adler, p, static_cast<uInt>(n)));
        zs.next_in = const_cast<Bytef*>(p);
        zs.avail_in = static_cast<uInt>(n);
        deflate(&zs, Z_NO_FLUSH);
    });
    const int rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? rc == Z_STREAM_END : rc == Z_OK || rc == Z_BUF_ERROR;
    band.deflated.resize(zs.total_out);
    deflateEnd(&zs);
    if (!ok || zs.avail_in != 0) throw std::runtime_error("SavePNG: compression failed");
    band.adler = adler;
    band.rawLength = raw;
    return band;
}

std::vector<Band> compressBands(const uint8_t* rgba, size_t rowBytes, int height, int level, int threads) {
    // Bands of at least 512 KiB of raw bytes, one thread each, at most one per core.
    const size_t raw = (rowBytes + 1) * size_t(height);
    const unsigned cores = threads > 0 ? unsigned(threads) : std::max(1u, std::thread::hardware_concurrency());
    const int count = static_cast<int>(std::clamp<size_t>(raw / (512 * 1024), 1, std::min(cores, 16u)));
    std::vector<Band> bands(static_cast<size_t>(count));
    std::vector<std::exception_ptr> errors(static_cast<size_t>(count));
    std::vector<std::thread> workers;
    for (int i = 0; i < count; ++i) {
        const int y0 = height * i / count, y1 = height * (i + 1) / count;
        auto job = [&, i, y0, y1] {
            try {
                bands[size_t(i)] = compressBand(rgba, rowBytes, y0, y1, i == count - 1, level);
            } catch (...) { errors[size_t(i)] = std::current_exception(); }
        };
        if (i == count - 1)
            job();
        else
            workers.emplace_back(job);
    }
    for (auto& w : workers) w.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
    return bands;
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

std::string SavePNG::encode(const uint8_t* a_rgba, int a_width, int a_height, int a_zlibLevel, int a_threads) {
    if (a_width <= 0 || a_height <= 0) throw std::invalid_argument("SavePNG: a PNG needs at least one pixel");
    const size_t rowBytes = size_t(a_width) * 4;
    const size_t rawSize = (rowBytes + 1) * size_t(a_height);

    std::string out;
    out.reserve(rawSize / 3 + 1024);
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

    // The image data is one zlib stream, compressed in row bands on several threads: each band is raw
    // deflate primed with the 32 KiB of rows before it and ends on a byte boundary (sync flush), so the
    // bands join into one valid stream; the adler-32 and the chunk CRC of the bands are combined.
    chunk = beginChunk(out, "IDAT");
    const auto bands = compressBands(a_rgba, rowBytes, a_height, a_zlibLevel, a_threads);
    out += static_cast<char>(0x78); // zlib header: deflate, 32 KiB window
    out += static_cast<char>(zlibFlagByte(a_zlibLevel));
    uint32_t adler = 1;
    for (const Band& b : bands) {
        out += b.deflated;
        adler = static_cast<uint32_t>(adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawLength)));
    }
    put32(out, adler);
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
