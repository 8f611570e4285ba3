// Every registered sound and tune: present, decodable, loudness-matched and never clipping at the
// volume the game plays it at; the music long enough and seamless at its loop point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PackageFiles.h"

using namespace packagecheck;

namespace {

struct Registered {
    const char* id;
    int volume; // the volume the game plays it at
    bool music;
};

const std::vector<Registered> SOUNDS = {{"snd_great", 1, false},
                                        {"snd_ping", 1, false},
                                        {"snd_woosh", 1, false},
                                        {"snd_magic", 2, false},
                                        {"snd_magic2", 2, false},
                                        {"snd_wrong", 1, false},
                                        {"snd_victory", 4, false},
                                        {"snd_short_fanfare", 4, false},
                                        {"snd_gameover", 1, false},
                                        {"snd_chimes", 1, false},
                                        {"snd_coin", 1, false},
                                        {"snd_pachinko_bubbles", 1, false},
                                        {"snd_pachinko_hit", 1, false},
                                        {"snd_pachinko_music_1", 1, true},
                                        {"snd_pachinko_music_2", 1, true},
                                        {"snd_pachinko_slot", 2, false},
                                        {"snd_pachinko_witch1", 1, false},
                                        {"snd_pachinko_witch2", 1, false},
                                        {"snd_pachinko_witch3", 1, false},
                                        {"snd_pachinko_launch", 1, false},
                                        {"snd_drumroll1", 1, false},
                                        {"snd_drumroll2", 1, false}};

std::string pathOf(const Registered& a_s) { return std::string("sounds/") + a_s.id + ".ogg"; }

double peakOf(const Sound& a_s) {
    int p = 0;
    for (short v : a_s.samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return p / 32768.0;
}

// Loudness of the sounding part: the mean power of the 50 ms windows within 40 dB of the loudest.
double loudnessDb(const Sound& a_s, double a_gain) {
    const size_t win = static_cast<size_t>(a_s.rate / 20) * a_s.channels;
    std::vector<double> e;
    for (size_t i = 0; i < a_s.samples.size(); i += win) {
        double sum = 0;
        size_t n = 0;
        for (size_t j = i; j < std::min(a_s.samples.size(), i + win); ++j, ++n) {
            const double v = a_s.samples[j] / 32768.0 * a_gain;
            sum += v * v;
        }
        if (n) e.push_back(sum / n);
    }
    const double loudest = *std::max_element(e.begin(), e.end());
    double sum = 0;
    int n = 0;
    for (double x : e) {
        if (x > loudest * 1e-4) {
            sum += x;
            ++n;
        }
    }
    return 10 * std::log10(sum / n);
}

} // namespace

TEST(PackageSounds, EveryRegisteredSoundDecodesAndStaysCleanAtItsVolume) {
    std::vector<double> effects;
    for (const auto& s : SOUNDS) {
        const Sound snd = readSound(pathOf(s));
        ASSERT_TRUE(snd.ok()) << pathOf(s) << " does not decode";
        EXPECT_EQ(snd.rate, 44100) << s.id;
        EXPECT_GT(snd.seconds(), 0.05) << s.id;
        EXPECT_LT(snd.seconds(), s.music ? 120.0 : 6.0) << s.id;
        EXPECT_LE(peakOf(snd) * s.volume, 1.0) << s.id << " clips when played at volume " << s.volume;
        if (!s.music) effects.push_back(loudnessDb(snd, s.volume));
    }
    // Loudness-matched: at their playback volumes the effects lie within a few dB of each other.
    std::vector<double> sorted = effects;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0, k = 0; i < SOUNDS.size(); ++i) {
        if (SOUNDS[i].music) continue;
        EXPECT_NEAR(effects[k++], median, 4.0) << SOUNDS[i].id;
    }
}

// At the volume the game plays them at, the sounds played once die away: no note inside is cut off
// while it still rings (a fall of more than 12 dB from one 10 ms stretch to the louder of the next two,
// from above −50 dBFS), and the last 10 ms are below −60 dBFS, so no press ends in a click.
TEST(PackageSounds, EverySoundPlayedOnceEndsInSilenceWithoutACut) {
    for (const auto& s : SOUNDS) {
        if (s.music || std::string(s.id) == "snd_drumroll1") continue; // those loop: their end joins their start
        const Sound snd = readSound(pathOf(s));
        ASSERT_TRUE(snd.ok()) << s.id;
        const size_t win = static_cast<size_t>(snd.rate / 100) * snd.channels;
        std::vector<double> db;
        for (size_t i = 0; i + win <= snd.samples.size(); i += win) {
            double e = 0;
            for (size_t j = i; j < i + win; ++j) {
                const double v = snd.samples[j] / 32768.0 * s.volume;
                e += v * v;
            }
            db.push_back(10 * std::log10(e / win + 1e-20));
        }
        for (size_t k = 1; k + 1 < db.size(); ++k)
            if (db[k - 1] > -50) {
                EXPECT_LT(db[k - 1] - std::max(db[k], db[k + 1]), 12.0)
                    << s.id << " is cut off at " << k * 0.01 << " s";
            }
        double tail = 0;
        for (size_t i = snd.samples.size() - win; i < snd.samples.size(); ++i)
            tail = std::max(tail, std::abs(snd.samples[i] / 32768.0 * s.volume));
        EXPECT_LT(20 * std::log10(tail + 1e-12), -60.0)
            << s.id << " ends at " << 20 * std::log10(tail + 1e-12) << " dBFS";
    }
}

TEST(PackageSounds, TheQuietMastersAreQuieterByTheirPlaybackVolume) {
    // Without the playback gain, a sound played at 4 sits about 12 dB under one played at 1.
    const double ping = loudnessDb(readSound("sounds/snd_ping.ogg"), 1);
    EXPECT_NEAR(ping - loudnessDb(readSound("sounds/snd_victory.ogg"), 1), 12, 4);
    EXPECT_NEAR(ping - loudnessDb(readSound("sounds/snd_magic.ogg"), 1), 6, 4);
}

TEST(PackageSounds, MusicIsLongAndLoopsWithoutASeam) {
    for (const char* path : {"art/music.ogg", "sounds/snd_pachinko_music_1.ogg", "sounds/snd_pachinko_music_2.ogg"}) {
        const Sound m = readSound(path);
        ASSERT_TRUE(m.ok()) << path;
        if (std::string(path) == "art/music.ogg") { EXPECT_GE(m.seconds(), 60.0); }
        EXPECT_LE(peakOf(m), 1.0);
        // Across the loop point the level carries on: the last and first second are about as loud, and
        // the wrap itself is no bigger a jump than the music makes elsewhere.
        const size_t w = static_cast<size_t>(m.rate) * m.channels;
        auto rms = [&](size_t from) {
            double s = 0;
            for (size_t i = from; i < from + w; ++i) s += static_cast<double>(m.samples[i]) * m.samples[i];
            return std::sqrt(s / w);
        };
        const double head = rms(0), tail = rms(m.samples.size() - w);
        EXPECT_GT(head, 300) << path << " starts in silence";
        EXPECT_NEAR(20 * std::log10(tail / head), 0, 6) << path;
        int maxStep = 0;
        for (size_t i = m.channels; i < m.samples.size(); ++i)
            maxStep = std::max(maxStep, std::abs(m.samples[i] - m.samples[i - m.channels]));
        for (int c = 0; c < m.channels; ++c)
            EXPECT_LE(std::abs(m.samples[c] - m.samples[m.samples.size() - m.channels + c]), maxStep) << path;
    }
}
