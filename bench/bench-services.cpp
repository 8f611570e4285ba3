// Figures of the core services: the PNG encoder against libpng on the merged atlas, and the cost of
// one store write with its flush to disk. Prints name=value lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "AtlasMerger.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "sound/DynamicSound.h"
#include "utils/LocalCookie.h"
#include "utils/SavePNG.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The merged atlas from the cooked package when its sheets are there; otherwise a stand-in of the same
// size and kind: 2048 × 3072, packed pictures with soft shading and hard edges, transparent gaps.
engine::DecodedImage atlasPicture(std::string& source) {
    const auto thumbs = engine::readPackageFile("art/thumbs.png");
    const auto gui = engine::readPackageFile("gui/gui.png");
    if (thumbs && gui) {
        auto t = engine::decodeImage(*thumbs);
        auto g = engine::decodeImage(*gui);
        if (t && g) {
            source = "package";
            return AtlasMerger::mergeImages(*t, *g);
        }
    }
    source = "synthetic";
    engine::DecodedImage img;
    img.width = 2048;
    img.height = 3072;
    img.rgba.assign(size_t(img.width) * img.height * 4, 0);
    uint32_t seed = 1;
    auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int block = 0; block < 900; ++block) {
        const int w = 20 + int(rnd() % 180), h = 20 + int(rnd() % 180);
        const int x0 = int(rnd() % (img.width - w)), y0 = int(rnd() % (img.height - h));
        const uint8_t r = uint8_t(rnd()), g = uint8_t(rnd()), b = uint8_t(rnd());
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
                const int shade = (x - x0 + y - y0) / 3 + int(rnd() % 6);
                p[0] = uint8_t(std::min(255, r / 2 + shade));
                p[1] = uint8_t(std::min(255, g / 2 + shade));
                p[2] = uint8_t(std::min(255, b / 2 + shade));
                p[3] = 255;
            }
    }
    return img;
}

std::string encodeLibpng(const engine::DecodedImage& img, int level) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_compression_level(png, level);
    png_set_filter(png, 0, PNG_FILTER_NONE); // the same rows as ours: no filtering
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, const_cast<png_bytep>(img.rgba.data() + size_t(y) * img.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

int main() {
    engine::setLogToStderr(false);
    std::string source;
    const engine::DecodedImage atlas = atlasPicture(source);
    const int level = 6;

    // Our encoder on one core and on all of them (it compresses row bands on threads), against libpng,
    // which encodes on one core; the best of three runs of each.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    double oneCore = 1e30, allCores = 1e30, theirs = 1e30;
    size_t oneCoreBytes = 0, allCoresBytes = 0, theirsBytes = 0;
    for (int i = 0; i < 3; ++i) {
        auto t = Clock::now();
        oneCoreBytes = SavePNG::encode(atlas.rgba.data(), atlas.width, atlas.height, level, 1).size();
        oneCore = std::min(oneCore, msSince(t));
        t = Clock::now();
        allCoresBytes = SavePNG::encode(atlas.rgba.data(), atlas.width, atlas.height, level, cores).size();
        allCores = std::min(allCores, msSince(t));
        t = Clock::now();
        theirsBytes = encodeLibpng(atlas, level).size();
        theirs = std::min(theirs, msSince(t));
    }
    std::printf("png_atlas_source=%s\n", source.c_str());
    std::printf("png_atlas_size=%dx%d\n", atlas.width, atlas.height);
    std::printf("png_encode_one_core_ms=%.1f\n", oneCore);
    std::printf("png_encode_all_cores_ms=%.1f\n", allCores);
    std::printf("png_encode_all_cores_threads=%d\n", cores);
    std::printf("png_encode_libpng_one_core_ms=%.1f\n", theirs);
    std::printf("png_encode_one_core_bytes=%zu\n", oneCoreBytes);
    std::printf("png_encode_all_cores_bytes=%zu\n", allCoresBytes);
    std::printf("png_encode_libpng_bytes=%zu\n", theirsBytes);
    // Above 1: ours is faster.
    std::printf("png_encode_one_core_speed_vs_libpng=%.3f\n", theirs / oneCore);
    std::printf("png_encode_all_cores_speed_vs_libpng=%.3f\n", theirs / allCores);

    // Store writes land in a scratch folder on the build's disk, never in the player's own store.
    const fs::path scratch = fs::current_path() / ("bench-store-" + std::to_string(::getpid()));
    engine::setStorageDir(scratch);
    LocalCookie::init("bench.store");
    LocalCookie::write("completed_levels", std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    LocalCookie::write("unlockedRounds", std::vector<int>{0, 2, 3});
    LocalCookie::write("guid", "6f1c2a3e-8d4b-4c2f-9a7e-1b2c3d4e5f60");
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        const auto t = Clock::now();
        LocalCookie::write("coins", 1000 + i);
        times.push_back(msSince(t));
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double v : times) sum += v;
    std::printf("store_write_ms=%.3f\n", sum / double(times.size()));
    std::printf("store_write_p95_ms=%.3f\n", times[times.size() * 95 / 100]);
    std::error_code ec;
    fs::remove_all(scratch, ec);

    // The resampler: seconds of audio produced per second of work, at slowed, plain and sped-up rates
    // (the figure is the slowest of them).
    std::vector<float> tune(size_t(44100) * 60 * 2);
    for (size_t i = 0; i < tune.size(); ++i) tune[i] = float((i * 2654435761u) % 2000) / 1000.0f - 1.0f;
    auto tuneSound = engine::Sound::fromFrames("tune", std::move(tune), 44100);
    double worst = 1e30;
    for (double rate : {0.5, 1.0, 1.37, 2.0}) {
        auto resampler = DynamicSound::forSound(tuneSound, "shifted");
        resampler->setRate(rate);
        std::vector<float> block;
        block.reserve(2 * DynamicSound::BLOCK_SIZE);
        int64_t frames = 0;
        float sink = 0;
        const auto t = Clock::now();
        for (int i = 0; i < 2000; ++i) {
            block.clear();
            resampler->onSampleData(block);
            frames += int64_t(block.size() / 2);
            sink += block.empty() ? 0 : block[block.size() / 2];
        }
        const double seconds = msSince(t) / 1000.0;
        const double factor = (double(frames) / 44100.0) / seconds;
        worst = std::min(worst, factor);
        std::printf("resampler_realtime_factor_rate_%g=%.0f\n", rate, factor);
        if (sink == 12345.f) std::printf("#\n"); // keeps the work from being optimised away
    }
    std::printf("resampler_realtime_factor=%.0f\n", worst);
    return 0;
}
