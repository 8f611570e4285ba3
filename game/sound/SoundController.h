#pragma once
// The one place where sounds are registered, started, faded, muted, paused and stopped. Callers name
// sounds by id and groups by name; they never hold channels.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sound/Group.h"
#include "sound/RunningBalanceDetails.h"
#include "sound/SoundDetails.h"
#include "sound/SoundOutput.h"

class SoundController {
public:
    /// The fade timer's interval in milliseconds.
    static constexpr int FADE_INTERVAL_MS = 30;

    /// The shared controller, made on first call (knowing only the group "all").
    static SoundController& getInstance();
    /// Where sounds are played: the audio engine in the game, a recording output in tests. Applies to
    /// passes started afterwards.
    static void setOutput(std::shared_ptr<SoundOutput> a_output);
    static std::shared_ptr<SoundOutput> output();
    /// The pick of playRandomSoundFromGroup: a number from 0 to n − 1 (tests make it predictable).
    static void setRandomIndex(std::function<int(int n)> a_randomIndex);

    bool addGroup(const std::string& a_groupName, int a_totalSlotsAvailable = 0);
    /// Registers `a_sound` under `a_name` (or the sound's own name when `a_name` is empty).
    bool addLibrarySound(const std::shared_ptr<engine::Sound>& a_sound, double a_defaultVolume = 1,
                         const std::vector<std::string>& a_groups = {}, int a_startTimeMs = 0,
                         bool a_isDynamicSound = false, const std::string& a_name = "");

    /// `a_loops` passes (0 = forever); volume −1 = the sound's default.
    bool playSound(const std::string& a_id, int a_loops = 1, double a_volume = -1, int a_fadeInTime = 0,
                   std::function<void()> a_callBack = {}, std::optional<SoundPoint> a_position = std::nullopt);
    void crossFadeSound(const std::string& a_soundToStop, const std::string& a_soundToStart, int a_crossFadeTimeMs,
                        int a_soundToStartLoops = 1, double a_soundToStartVolume = -1);
    bool playRandomSoundFromGroup(const std::string& a_groupName, double a_volume = -1, bool a_uniqueSound = false,
                                  std::optional<SoundPoint> a_position = std::nullopt);

    void stopSound(const std::string& a_id, int a_fadeoutTime = 0);
    void stopGroupSounds(const std::string& a_groupName, int a_fadeoutTime = 0);
    void muteSound(const std::string& a_id);
    void unMuteSound(const std::string& a_id);
    void muteGroupSounds(const std::string& a_groupName);
    void unMuteGroupSounds(const std::string& a_groupName);
    void pauseSound(const std::string& a_id);
    void resumeSound(const std::string& a_id);
    void pauseGroupSounds(const std::string& a_groupName);
    void resumeGroupSounds(const std::string& a_groupName);

    /// True while any instance of the id is in the playing table (paused and fading ones included).
    bool isSoundPlaying(const std::string& a_soundId) const;
    int countInstancesSoundPlaying(const std::string& a_soundId) const;
    bool isFading(const std::string& a_soundId) const;
    bool doesSoundExist(const std::string& a_soundId) const;

    void changeSoundVolume(const std::string& a_id, double a_newVolume = -1, bool setAsDefaultVolume = false,
                           int a_volumeShiftTimeMs = 0);
    void changeSoundVolumeForGroup(const std::string& a_groupName, double a_newVolume = -1,
                                   bool setAsDefaultVolume = false, int a_volumeShiftTimeMs = 0);
    void changeSoundRate(const std::string& a_id, double a_newRate = -1);

    int initRunningBalance(const std::string& a_soundId1, const std::string& a_soundId2,
                           double a_volumeShiftTimeMs = 500, int a_firstTimeFadeInMs = 0);
    void shiftBalance(int a_runningBalanceId, int a_soundIndex);
    void removeRunningBalance(int a_runningBalanceId, int a_fadeoutTime = 0);

    const std::optional<SoundPoint>& micPosition() const { return _micPosition; }
    void setMicPosition(std::optional<SoundPoint> a_position);
    double distanceMin() const { return _distanceMin; }
    void setDistanceMin(double a_value);
    double distanceMax() const { return _distanceMax; }
    void setDistanceMax(double a_value);

    /// Stops everything, drops every table and the shared instance; the next getInstance starts afresh.
    void dispose();

    /// The volume step per tick for a fade from `a_from` to `a_to` over `a_timeMs`.
    static double fadeStep(double a_from, double a_to, int a_timeMs);

    // Read access for tests and debugging.
    const SoundDetails* getTemplate(const std::string& a_id) const;
    const Group* getGroup(const std::string& a_name) const;
    /// The playing instances of an id, oldest first.
    std::vector<std::shared_ptr<SoundDetails>> instancesOf(const std::string& a_id) const;
    bool isTimerRunning() const { return _timerId != 0; }

    ~SoundController();
    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

private:
    SoundController();

    bool startPass(const SoundDetails& a_record);
    void onChannelEnd(PlaybackChannel* a_channel);
    void onChannelPassEnd(PlaybackChannel* a_channel);
    void listen(const std::shared_ptr<PlaybackChannel>& a_channel);
    void removeInstance(const std::shared_ptr<SoundDetails>& a_instance, bool a_stopChannel);
    void releaseSlots(const SoundDetails& a_record);
    bool isInTable(const SoundDetails* a_instance) const;
    void startTimer();
    void stopTimer();
    void tick();
    double distanceFactor(const SoundDetails& a_instance) const;
    void reevaluateDistances();
    void logNotRegistered(const std::string& a_id) const;
    SoundDetails* findTemplate(const std::string& a_id);
    Group* findGroup(const std::string& a_name);
    std::shared_ptr<SoundDetails> firstInstanceOf(const std::string& a_id) const;
    /// A copy of the playing table to walk while the table changes; buffers are reused per nesting
    /// depth, so a walk allocates nothing once they have grown.
    class Snapshot {
    public:
        explicit Snapshot(SoundController& a_owner);
        ~Snapshot();
        const std::vector<std::shared_ptr<SoundDetails>>& items() const { return *_items; }

    private:
        SoundController& _owner;
        std::vector<std::shared_ptr<SoundDetails>>* _items;
    };

    std::vector<std::shared_ptr<SoundDetails>> _templates;
    std::unordered_map<std::string, std::shared_ptr<SoundDetails>> _templateById;
    std::vector<std::shared_ptr<SoundDetails>> _playing;
    std::map<std::string, Group> _groups;
    std::map<int, RunningBalanceDetails> _runningBalances;
    int _nextBalanceId = 0;
    std::optional<SoundPoint> _micPosition;
    double _distanceMin = 640;
    double _distanceMax = 0;
    int _timerId = 0;
    std::vector<std::unique_ptr<std::vector<std::shared_ptr<SoundDetails>>>> _snapshots;
    size_t _snapshotDepth = 0;
};
