// capture-check FILE RATE: measures a raw capture of the game's output (32-bit float stereo, as SDL's disk
// audio driver writes it): peak, samples at or beyond full scale, and every dropout, a run of at least
// 1 ms of digital silence with sound on both sides of it (within 50 ms).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: capture-check FILE RATE\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        perror(argv[1]);
        return 2;
    }
    const int rate = atoi(argv[2]);
    std::vector<float> s;
    float buf[65536];
    size_t n;
    while ((n = fread(buf, sizeof(float), 65536, f)) > 0) s.insert(s.end(), buf, buf + n);
    fclose(f);
    const long frames = static_cast<long>(s.size() / 2);
    float peak = 0;
    long clipped = 0, nearFull = 0;
    for (float x : s) {
        const float a = std::fabs(x);
        peak = std::max(peak, a);
        clipped += a >= 1.0f;
        nearFull += a >= 0.99f;
    }
    auto rmsDb = [&](long from, long to) {
        from = std::max(0L, from);
        to = std::min(frames, to);
        double e = 0;
        for (long i = from; i < to; ++i) e += s[2 * i] * s[2 * i] + s[2 * i + 1] * s[2 * i + 1];
        return to > from ? 10 * std::log10(e / (2.0 * (to - from)) + 1e-20) : -200.0;
    };
    const long minRun = rate / 1000, ctx = rate / 20;
    long dropouts = 0, silentFrames = 0, firstSound = -1;
    for (long i = 0; i < frames;) {
        const bool dead = s[2 * i] == 0.0f && s[2 * i + 1] == 0.0f;
        if (!dead) {
            if (firstSound < 0) firstSound = i;
            ++i;
            continue;
        }
        long j = i;
        while (j < frames && s[2 * j] == 0.0f && s[2 * j + 1] == 0.0f) ++j;
        silentFrames += j - i;
        if (j - i >= minRun && i > 0 && j < frames) {
            const double before = rmsDb(i - ctx, i), after = rmsDb(j, j + ctx);
            if (before > -50 && after > -50) {
                if (dropouts < 20)
                    printf("dropout at %9.3f s: %6.1f ms of silence (before %.1f dBFS, after %.1f dBFS)\n",
                           i / double(rate), (j - i) * 1000.0 / rate, before, after);
                ++dropouts;
            }
        }
        i = j;
    }
    printf("capture: %.1f s at %d Hz, first sound at %.3f s, peak %.4f (%.2f dBFS), samples >= 1.0: %ld, >= 0.99: %ld, "
           "silent frames: %ld, dropouts (>= 1 ms silence between sound): %ld, rms %.1f dBFS\n",
           frames / double(rate), rate, firstSound / double(rate), peak, 20 * std::log10(peak + 1e-20), clipped,
           nearFull, silentFrames, dropouts, rmsDb(0, frames));
    // Exit status 1 when the capture has a clipped sample or a dropout.
    return clipped > 0 || dropouts > 0 ? 1 : 0;
}
