#pragma once
// One sound as the controller keeps it: the template of a registered id (the settings its next pass
// starts with) or a playing instance (a copy of the template with its channel).
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/SoundOutput.h"

class DynamicSound;

/// A point in design units (where a sound is emitted or heard).
struct SoundPoint {
    double x = 0;
    double y = 0;
};

class SoundDetails {
public:
    std::string id;
    std::shared_ptr<engine::Sound> sound;
    std::shared_ptr<PlaybackChannel> soundChannel;
    bool muted = false;
    double defaultVolume = 1;
    int startTimeMs = 0;
    /// Passes still to play including the current one; −1 (or any negative) = forever.
    int loopsRemaining = 0;
    double volume = 1;
    bool paused = false;
    int pauseTimeMs = 0;
    bool fading = false;
    double fadeTarget = 0;
    double fadeStep = std::numeric_limits<double>::quiet_NaN();
    bool fadeStopSoundWhenDone = false;
    int runningBalanceId = -1;
    std::function<void()> callback;
    bool isDynamicSound = false;
    std::shared_ptr<DynamicSound> dynamicSound;
    std::optional<SoundPoint> position;
    double distanceVolumeMultiplier = 1;
    std::vector<std::string> belongsToGroup;

    /// The level handed to the channel: 0 while muted, else volume × distance factor.
    double channelLevel() const { return muted ? 0.0 : volume * distanceVolumeMultiplier; }
    void mute();
    void unMute();
    /// A copy of every field except the rate-shifting ones (only templates need those).
    std::shared_ptr<SoundDetails> clone() const;
};
