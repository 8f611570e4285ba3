#include "engine/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// The longest sound the game holds, in frames (a tune of the package lasts about a minute).
constexpr std::int64_t MAX_SOUND_FRAMES = std::int64_t{20} * 60 * 48000;
// Encoded files beyond this size are not sounds of this game.
constexpr std::size_t MAX_OGG_BYTES = 64u << 20;
// Frames a stream may produce: a fixed allowance plus a share per encoded byte. Vorbis at its lowest
// rates spends a few bytes per hundred frames even on silence; far more frames per byte than this
// means a damaged file repeating empty packets.
constexpr std::int64_t BUDGET_BASE_SECONDS = 30;
constexpr std::int64_t BUDGET_FRAMES_PER_BYTE = 512;
// Damaged stretches skipped in a row before the stream is given up.
constexpr int MAX_HOLES_IN_A_ROW = 64;

const char* describe(int error) {
    switch (error) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Ogg Vorbis";
    case OV_EVERSION: return "unknown Vorbis version";
    case OV_EBADHEADER: return "damaged header";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK:
    case OV_EINVAL: return "damaged stream";
    case OV_HOLE: return "damaged data";
    default: return "damaged file";
    }
}

} // namespace

// The encoded bytes and the read position the decoder's callbacks move.
struct OggDecoder::Source {
    std::vector<unsigned char> bytes;
    std::size_t pos = 0;

    static std::size_t read(void* ptr, std::size_t size, std::size_t count, void* self) {
        auto* s = static_cast<Source*>(self);
        if (size == 0 || count == 0) return 0;
        const std::size_t left = s->bytes.size() - s->pos;
        const std::size_t n = std::min(count, left / size);
        if (n) std::memcpy(ptr, s->bytes.data() + s->pos, n * size);
        s->pos += n * size;
        return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<Source*>(self);
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<ogg_int64_t>(s->pos);
        else if (whence == SEEK_END)
            base = static_cast<ogg_int64_t>(s->bytes.size());
        else if (whence != SEEK_SET)
            return -1;
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
        s->pos = static_cast<std::size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<Source*>(self)->pos); }
};

OggDecoder::OggDecoder() = default;

OggDecoder::~OggDecoder() {
    if (_file) {
        ov_clear(static_cast<OggVorbis_File*>(_file));
        delete static_cast<OggVorbis_File*>(_file);
    }
}

std::unique_ptr<OggDecoder> OggDecoder::open(std::vector<unsigned char> bytes, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::unique_ptr<OggDecoder> {
        if (why) *why = reason;
        return nullptr;
    };
    if (bytes.empty()) return fail("no data");
    if (bytes.size() > MAX_OGG_BYTES) return fail("file too large");

    std::unique_ptr<OggDecoder> d(new OggDecoder());
    d->_source = std::make_unique<Source>();
    d->_source->bytes = std::move(bytes);
    const ov_callbacks callbacks{&Source::read, &Source::seek, nullptr, &Source::tell};
    auto* file = new OggVorbis_File{};
    // A failed open releases what it took by itself; only a successful one needs ov_clear.
    const int error = ov_open_callbacks(d->_source.get(), file, nullptr, 0, callbacks);
    if (error != 0) {
        delete file;
        return fail(describe(error));
    }
    d->_file = file;
    const vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1 || info->rate <= 0 || info->rate > 384000) return fail("no audio channels");
    d->_channels = info->channels;
    d->_rate = static_cast<int>(info->rate);

    const std::int64_t limit = MAX_SOUND_FRAMES;
    const auto size = static_cast<std::int64_t>(d->_source->bytes.size());
    d->_budget = std::min(limit, BUDGET_BASE_SECONDS * d->_rate + size * BUDGET_FRAMES_PER_BYTE);
    // The length comes from the granule positions, which a damaged file may set to anything.
    const ogg_int64_t total = ov_seekable(file) ? ov_pcm_total(file, -1) : OV_EINVAL;
    d->_claimed = total > 0 && total <= d->_budget ? static_cast<std::int64_t>(total) : 0;
    return d;
}

bool OggDecoder::probe(const unsigned char* data, std::size_t size) {
    if (!data || size == 0 || size > MAX_OGG_BYTES) return false;
    Source source;
    source.bytes.assign(data, data + size);
    const ov_callbacks callbacks{&Source::read, &Source::seek, nullptr, &Source::tell};
    OggVorbis_File file{};
    if (ov_test_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    const bool ok = info && info->channels >= 1 && info->rate > 0;
    ov_clear(&file);
    return ok;
}

std::int64_t OggDecoder::read(float* out, std::int64_t frames) {
    if (_ended || !_file || frames <= 0) return 0;
    auto* file = static_cast<OggVorbis_File*>(_file);
    std::int64_t done = 0;
    int holes = 0;
    while (done < frames) {
        if (_produced >= _budget) {
            _damage = "it decodes to more audio than a file of its size can hold";
            _ended = true;
            break;
        }
        const std::int64_t want = std::min({frames - done, _budget - _produced, std::int64_t{4096}});
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(file, &pcm, static_cast<int>(want), &link);
        if (got == 0) {
            _ended = true;
            break;
        }
        if (got == OV_HOLE && ++holes <= MAX_HOLES_IN_A_ROW) continue;
        if (got < 0) {
            _damage = describe(static_cast<int>(got));
            _ended = true;
            break;
        }
        holes = 0;
        const vorbis_info* info = ov_info(file, link);
        if (!info || info->rate != _rate || info->channels < 1 || !pcm) {
            _damage = "its parts change rate or lose their channels";
            _ended = true;
            break;
        }
        const std::int64_t n = std::min<std::int64_t>(got, want);
        const float* left = pcm[0];
        const float* right = info->channels > 1 ? pcm[1] : pcm[0];
        float* o = out + done * 2;
        for (std::int64_t i = 0; i < n; ++i) {
            // Damaged data can decode to anything; keep it a sample.
            const float l = left[i], r = right[i];
            o[2 * i] = l == l ? std::clamp(l, -1.0f, 1.0f) : 0.0f;
            o[2 * i + 1] = r == r ? std::clamp(r, -1.0f, 1.0f) : 0.0f;
        }
        done += n;
        _produced += n;
    }
    return done;
}

bool decodeOggBytes(const unsigned char* data, std::size_t size, std::vector<float>& stereo, int* rate,
                    std::string* why) {
    stereo.clear();
    if (rate) *rate = 0;
    std::vector<unsigned char> bytes;
    if (data && size) bytes.assign(data, data + size);
    auto decoder = OggDecoder::open(std::move(bytes), why);
    if (!decoder) return false;
    if (rate) *rate = decoder->sampleRate();
    std::int64_t n = 0;
    for (;;) {
        stereo.resize(static_cast<std::size_t>(n + 4096) * 2);
        const std::int64_t got = decoder->read(stereo.data() + n * 2, 4096);
        if (got <= 0) break;
        n += got;
    }
    stereo.resize(static_cast<std::size_t>(n) * 2);
    if (why) *why = decoder->damage();
    if (n == 0 && why && why->empty()) *why = "no audio frames";
    return n > 0;
}

} // namespace engine
