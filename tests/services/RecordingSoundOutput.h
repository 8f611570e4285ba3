#pragma once
// A sound output for controller tests: every channel it hands out records its levels and can be moved
// along or ended by the test, as the mixer would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/SoundOutput.h"

class RecordingChannel : public PlaybackChannel {
public:
    double startMs = 0;
    double position = 0;
    double level = 0;
    bool stopped = false;
    std::function<void()> onEnd;

    double positionMs() const override { return position; }
    void setLevel(double a_level) override { level = a_level; }
    void stop() override { stopped = true; }
    void setEndListener(std::function<void()> a_listener) override { onEnd = std::move(a_listener); }

    /// The pass reaches its end by itself.
    void finish() {
        if (stopped) return;
        stopped = true;
        if (auto cb = onEnd) cb();
    }
};

class RecordingSoundOutput : public SoundOutput {
public:
    /// Channels handed out, in order; `maxChannels` live ones at most (0 = unlimited).
    std::vector<std::shared_ptr<RecordingChannel>> channels;
    int maxChannels = 0;

    std::shared_ptr<PlaybackChannel> play(const std::shared_ptr<engine::Sound>&, double a_startMs,
                                          double a_level) override {
        if (maxChannels > 0 && static_cast<int>(live().size()) >= maxChannels) return nullptr;
        auto c = std::make_shared<RecordingChannel>();
        c->startMs = a_startMs;
        c->position = a_startMs;
        c->level = a_level;
        channels.push_back(c);
        return c;
    }

    std::vector<std::shared_ptr<RecordingChannel>> live() const {
        std::vector<std::shared_ptr<RecordingChannel>> out;
        for (const auto& c : channels)
            if (!c->stopped) out.push_back(c);
        return out;
    }
    std::shared_ptr<RecordingChannel> last() const { return channels.empty() ? nullptr : channels.back(); }
};
