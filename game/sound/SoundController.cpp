/*
 * Keeps a library of sound templates and a table of playing instances, and drives the channels
 * behind them. Playing a sound writes the request into its template, clones that into an instance,
 * takes a slot in its groups and opens a channel. The channel's listeners later report the end of
 * a pass or of the channel, which returns the slots and either continues the loop or finishes the
 * sound. One shared interval timer moves the volumes for fades, cross-fades and running balances.
 * Groups must exist before the sounds that join them, and disposing destroys the singleton.
 */
#include "sound/SoundController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/Sound.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Timers.h"
#include "sound/DynamicSound.h"
#include "sound/MixerSoundOutput.h"

namespace {
std::unique_ptr<SoundController> s_instance;
// The output and the random source live outside the controller, so they survive dispose and serve
// the next instance.
std::shared_ptr<SoundOutput> s_output;
std::function<int(int)> s_randomIndex;
constexpr double FADE_EPSILON = 1e-9;

std::string soundName(const std::shared_ptr<engine::Sound>& sound) { return sound ? sound->name() : ""; }

// Passes the output joins after the one that starts now: all the rest for a sound that loops for
// ever (−1), else one fewer than those remaining.
int passesAfterThis(int a_loopsRemaining) { return a_loopsRemaining < 0 ? -1 : std::max(0, a_loopsRemaining - 1); }

} // namespace

// Copies the table so that a loop can go on while instances are added or removed. Each nesting
// level has its own reusable vector, held by unique_ptr so that adding a level does not move the
// vectors outer snapshots still point to.
SoundController::Snapshot::Snapshot(SoundController& a_owner) : _owner(a_owner) {
    if (_owner._snapshots.size() <= _owner._snapshotDepth)
        _owner._snapshots.push_back(std::make_unique<std::vector<std::shared_ptr<SoundDetails>>>());
    _items = _owner._snapshots[_owner._snapshotDepth++].get();
    _items->assign(_owner._playing.begin(), _owner._playing.end());
}

SoundController::Snapshot::~Snapshot() {
    // Drops the references to the instances but leaves the vector in place for the next snapshot
    // at this depth. Snapshots must end in the reverse order of their creation, as scoped locals
    // do.
    _items->clear();
    --_owner._snapshotDepth;
}

SoundController& SoundController::getInstance() {
    // Created on first use, and again on the first use after dispose, then with no sounds and only
    // the group "all".
    if (!s_instance) s_instance.reset(new SoundController());
    return *s_instance;
}

// Channels already open are not touched. A null output makes the next call of output() fall back
// to the mixer.
void SoundController::setOutput(std::shared_ptr<SoundOutput> a_output) { s_output = std::move(a_output); }

std::shared_ptr<SoundOutput> SoundController::output() {
    // By default sounds go to the process's mixer (none yet means no channel).
    if (!s_output) s_output = std::make_shared<MixerSoundOutput>();
    return s_output;
}

void SoundController::setRandomIndex(std::function<int(int)> a_randomIndex) {
    s_randomIndex = std::move(a_randomIndex);
}

SoundController::SoundController() {
    Group all;
    all.name = "all";
    // The limit of this group stays 0, so it does not keep a sound from starting.
    _groups.emplace("all", std::move(all));
    _playing.reserve(64);
}

// The timer's callback holds a bare pointer to the controller and must not outlive it.
SoundController::~SoundController() { stopTimer(); }

void SoundController::logNotRegistered(const std::string& a_id) const {
    engine::log("SoundController Error - Sound " + a_id + " is not a registered sound.");
}

SoundDetails* SoundController::findTemplate(const std::string& a_id) {
    auto it = _templateById.find(a_id);
    return it == _templateById.end() ? nullptr : it->second.get();
}

const SoundDetails* SoundController::getTemplate(const std::string& a_id) const {
    auto it = _templateById.find(a_id);
    return it == _templateById.end() ? nullptr : it->second.get();
}

Group* SoundController::findGroup(const std::string& a_name) {
    auto it = _groups.find(a_name);
    return it == _groups.end() ? nullptr : &it->second;
}

const Group* SoundController::getGroup(const std::string& a_name) const {
    auto it = _groups.find(a_name);
    return it == _groups.end() ? nullptr : &it->second;
}

bool SoundController::addGroup(const std::string& a_groupName, int a_totalSlotsAvailable) {
    // An existing group keeps its limit and members.
    if (_groups.count(a_groupName)) return false;
    Group g;
    g.name = a_groupName;
    g.totalSlotsAvailable = a_totalSlotsAvailable;
    _groups.emplace(a_groupName, std::move(g));
    return true;
}

bool SoundController::addLibrarySound(const std::shared_ptr<engine::Sound>& a_sound, double a_defaultVolume,
                                      const std::vector<std::string>& a_groups, int a_startTimeMs,
                                      bool a_isDynamicSound, const std::string& a_name) {
    const std::string id = !a_name.empty() ? a_name : soundName(a_sound);
    if (_templateById.count(id)) return false;
    std::vector<std::string> groups = a_groups;
    // Membership of "all" is added when the caller leaves it out, so that muting, pausing or
    // disposing through that one group reaches the whole library.
    if (std::find(groups.begin(), groups.end(), "all") == groups.end()) groups.push_back("all");

    auto t = std::make_shared<SoundDetails>();
    t->id = id;
    t->sound = a_sound;
    t->defaultVolume = a_defaultVolume;
    t->startTimeMs = a_startTimeMs;
    t->isDynamicSound = a_isDynamicSound;
    if (a_isDynamicSound) {
        // The template plays a generated sound that the resampler fills from the decoded source.
        t->dynamicSound = DynamicSound::forSound(a_sound, id);
        t->sound = t->dynamicSound->outputSound();
    }
    _templateById[id] = t;
    _templates.push_back(t);
    for (const std::string& name : groups) {
        Group* g = findGroup(name);
        // The sound is still registered without the unknown group, and creating that group later
        // does not add it.
        if (!g) {
            engine::log("SoundController Error - Group " + name + " doesn't exist");
            continue;
        }
        g->members.push_back(id);
        t->belongsToGroup.push_back(name);
    }
    return true;
}

// Stores the request in the template and starts a pass from it. Returns false for an unknown
// sound, for one held by a running balance, when a group is full or when the output gives no
// channel.
bool SoundController::playSound(const std::string& a_id, int a_loops, double a_volume, int a_fadeInTime,
                                std::function<void()> a_callBack, std::optional<SoundPoint> a_position) {
    SoundDetails* t = findTemplate(a_id);
    if (!t) {
        logNotRegistered(a_id);
        return false;
    }
    t->position = a_position;
    if (t->runningBalanceId != -1) return false;
    // Zero loops means endless, held as -1; a positive count includes the pass about to start, so
    // 3 means three passes in all.
    t->loopsRemaining = a_loops == 0 ? -1 : a_loops;
    // A volume of -1 selects the template's default.
    const double volume = a_volume == -1 ? t->defaultVolume : a_volume;
    t->callback = std::move(a_callBack);
    if (a_fadeInTime != 0) {
        t->volume = 0;
        t->fading = true;
        t->fadeTarget = volume;
        t->fadeStep = fadeStep(0, volume, a_fadeInTime);
        t->fadeStopSoundWhenDone = false;
        // If the pass then fails to start, the next tick finds nothing to fade and stops the timer
        // again, unless other fades need it.
        startTimer();
    } else {
        t->volume = volume;
        t->fading = false;
    }
    // The event carries the target volume, not the 0 a fade-in begins with, and the loop count as
    // the caller gave it.
    const bool started = startPass(*t);
    if (started && engine::hasEventSink())
        engine::emitEvent({{"ev", "sound"}, {"id", a_id}, {"volume", volume}, {"loops", a_loops}});
    return started;
}

// Starts one pass on a new channel from a template or from an instance whose channel has ended.
// The record itself is not changed; a clone of it goes into the table.
bool SoundController::startPass(const SoundDetails& a_record) {
    // All groups are checked before any is counted, so a refusal leaves no slot taken.
    for (const std::string& name : a_record.belongsToGroup) {
        const Group* g = getGroup(name);
        if (g && !g->hasFreeSlot()) return false;
    }
    for (const std::string& name : a_record.belongsToGroup)
        if (Group* g = findGroup(name)) ++g->currentSlotsInUse;

    std::shared_ptr<SoundDetails> instance = a_record.clone();
    instance->soundChannel.reset();
    instance->paused = false;
    instance->distanceVolumeMultiplier = distanceFactor(*instance);
    auto channel = output()->playRepeated(instance->sound, instance->startTimeMs, instance->channelLevel(),
                                          passesAfterThis(instance->loopsRemaining), instance->startTimeMs);
    if (!channel) {
        engine::log("exceeded max sound channels ( or no soundcard )");
        // The slots were taken before the channel was requested, so they go back here.
        releaseSlots(*instance);
        return false;
    }
    instance->soundChannel = channel;
    // The instance enters the table with its channel set before the listeners are attached,
    // because the handlers look it up there by channel.
    _playing.push_back(instance);
    listen(channel);
    return true;
}

void SoundController::listen(const std::shared_ptr<PlaybackChannel>& a_channel) {
    // The raw pointer serves only as a key for comparison. Capturing the shared pointer would make
    // the channel's own listeners keep it alive.
    PlaybackChannel* key = a_channel.get();
    a_channel->setEndListener([this, key] { onChannelEnd(key); });
    a_channel->setPassEndListener([this, key] { onChannelPassEnd(key); });
}

void SoundController::releaseSlots(const SoundDetails& a_record) {
    for (const std::string& name : a_record.belongsToGroup)
        if (Group* g = findGroup(name); g && g->currentSlotsInUse > 0) --g->currentSlotsInUse;
}

// Loops over a snapshot ask this before they touch an instance, since an earlier step may have
// removed it or a new pass may have replaced it with a clone.
bool SoundController::isInTable(const SoundDetails* a_instance) const {
    for (const auto& p : _playing)
        if (p.get() == a_instance) return true;
    return false;
}

// Takes an instance out of the table and returns its slots; a second call for the same instance
// does nothing. The argument must not refer to the table's own element, because it is still used
// after the erase. Callers pass a local copy or a snapshot's entry.
void SoundController::removeInstance(const std::shared_ptr<SoundDetails>& a_instance, bool a_stopChannel) {
    auto it = std::find(_playing.begin(), _playing.end(), a_instance);
    if (it == _playing.end()) return;
    if (a_instance->soundChannel) {
        // Listeners go first, so that stopping the channel is not reported as a natural end, which
        // would restart a loop or run the callback.
        a_instance->soundChannel->setEndListener(nullptr);
        a_instance->soundChannel->setPassEndListener(nullptr);
        if (a_stopChannel) a_instance->soundChannel->stop();
    }
    _playing.erase(it);
    releaseSlots(*a_instance);
}

// Handles a channel that has run out: the instance leaves the table, and the sound either starts
// its next pass on a new channel or finishes. A channel that is no longer in the table is ignored.
void SoundController::onChannelEnd(PlaybackChannel* a_channel) {
    std::shared_ptr<SoundDetails> instance;
    for (const auto& p : _playing)
        if (p->soundChannel.get() == a_channel) {
            instance = p;
            break;
        }
    if (!instance) return;
    removeInstance(instance, false);
    // An endless sound stays at -1 and so always goes on; a count of 1 drops to 0 and finishes.
    if (instance->loopsRemaining > 0) --instance->loopsRemaining;
    if (instance->loopsRemaining != 0) {
        startPass(*instance);
        return;
    }
    // The instance is already out of the table and its slots are free, so the callback can start
    // the same sound again.
    if (engine::hasEventSink()) engine::emitEvent({{"ev", "sound_end"}, {"id", instance->id}});
    if (instance->callback) {
        auto callback = instance->callback;
        callback();
    }
}

void SoundController::onChannelPassEnd(PlaybackChannel* a_channel) {
    // The output has already begun the next pass on the same channel: the bookkeeping of a pass end
    // and of a new pass happens here, and the new pass takes the channel over.
    std::shared_ptr<SoundDetails> instance;
    for (const auto& p : _playing)
        if (p->soundChannel.get() == a_channel) {
            instance = p;
            break;
        }
    if (!instance) return;
    std::shared_ptr<PlaybackChannel> channel = instance->soundChannel;
    // Frees the sound's own slot before the check below. Without this, a looping sound in a group
    // with one slot would block its own next pass.
    removeInstance(instance, false);
    // With three loops, the end of the first pass leaves 2 and the end of the second leaves 1, and
    // the third pass is the last.
    if (instance->loopsRemaining > 0) --instance->loopsRemaining;
    if (instance->loopsRemaining == 0) {
        // More passes were under way than the sound has left: it ends here, as if by itself.
        channel->stop();
        if (engine::hasEventSink()) engine::emitEvent({{"ev", "sound_end"}, {"id", instance->id}});
        if (auto callback = instance->callback) callback();
        return;
    }
    for (const std::string& name : instance->belongsToGroup) {
        const Group* g = getGroup(name);
        if (g && !g->hasFreeSlot()) {
            channel->stop(); // the next pass cannot start
            return;
        }
    }
    for (const std::string& name : instance->belongsToGroup)
        if (Group* g = findGroup(name)) ++g->currentSlotsInUse;
    // A new pass is a new instance at the end of the table, so pointers to the earlier one now
    // refer to an instance that is no longer playing.
    std::shared_ptr<SoundDetails> next = instance->clone();
    next->paused = false;
    next->distanceVolumeMultiplier = distanceFactor(*next);
    next->soundChannel = channel;
    channel->setLevel(next->channelLevel());
    _playing.push_back(next);
    // Removing the old instance cleared the channel's listeners, so they have to be attached again
    // for the new pass.
    listen(channel);
}

void SoundController::crossFadeSound(const std::string& a_soundToStop, const std::string& a_soundToStart,
                                     int a_crossFadeTimeMs, int a_soundToStartLoops, double a_soundToStartVolume) {
    // Stopping comes first, so that with the same id on both sides only the old instances fade
    // out. While they fade they keep their slots, and a full group can therefore refuse the new
    // sound.
    stopSound(a_soundToStop, a_crossFadeTimeMs);
    playSound(a_soundToStart, a_soundToStartLoops, a_soundToStartVolume, a_crossFadeTimeMs);
}

// Picks a random start in the member list and walks on from there, wrapping round, to the first
// sound that qualifies. Only that one is tried: if it cannot start, the result is false.
bool SoundController::playRandomSoundFromGroup(const std::string& a_groupName, double a_volume, bool a_uniqueSound,
                                               std::optional<SoundPoint> a_position) {
    const Group* g = getGroup(a_groupName);
    if (!g || g->members.empty()) return false;
    const int n = static_cast<int>(g->members.size());
    int start = s_randomIndex ? s_randomIndex(n) : engine::randomInt(n);
    // Brings any index into range, negative ones too: with five members -1 becomes 4 and 7 becomes
    // 2.
    start = ((start % n) + n) % n;
    for (int step = 0; step < n; ++step) {
        const std::string& id = g->members[size_t((start + step) % n)];
        const SoundDetails* t = getTemplate(id);
        // Members of a running balance are passed over, because playSound would refuse them.
        if (!t || t->runningBalanceId != -1) continue;
        if (a_uniqueSound && isSoundPlaying(id)) continue;
        const std::string chosen = id; // the group's list may change while the sound starts
        return playSound(chosen, 1, a_volume, 0, {}, a_position);
    }
    return false;
}

// Stops the instances of a sound that are in the table now, at once for a time of 0 or less,
// otherwise at the end of a fade. Neither way runs the callback or emits the end event.
void SoundController::stopSound(const std::string& a_id, int a_fadeoutTime) {
    Snapshot snap(*this);
    for (const auto& inst : snap.items()) {
        if (inst->id != a_id || !isInTable(inst.get())) continue;
        if (a_fadeoutTime <= 0) {
            removeInstance(inst, true);
        } else {
            inst->fading = true;
            inst->fadeStopSoundWhenDone = true;
            inst->fadeTarget = 0;
            inst->fadeStep = fadeStep(inst->volume, 0, a_fadeoutTime);
            startTimer();
        }
    }
}

void SoundController::stopGroupSounds(const std::string& a_groupName, int a_fadeoutTime) {
    const Group* g = getGroup(a_groupName);
    if (!g) return;
    // A copy, so that the loop does not depend on the group's own list staying unchanged.
    const std::vector<std::string> members = g->members;
    for (const std::string& id : members) stopSound(id, a_fadeoutTime);
}

// Change of volume per tick. A time of ten intervals from 0 to 0.5 gives 0.05; a time shorter than
// one interval counts as one tick and covers the whole distance.
double SoundController::fadeStep(double a_from, double a_to, int a_timeMs) {
    const int ticks = std::max(1, a_timeMs / FADE_INTERVAL_MS);
    return (a_to - a_from) / ticks;
}

void SoundController::startTimer() {
    // All fades share one interval, so a second start while it runs changes nothing.
    if (_timerId != 0) return;
    _timerId = engine::setInterval(FADE_INTERVAL_MS, [this] { tick(); });
}

void SoundController::stopTimer() {
    if (_timerId == 0) return;
    engine::clearTimer(_timerId);
    _timerId = 0;
}

// Moves each fading instance one step towards its target and stops the timer once none is left
// short of it.
void SoundController::tick() {
    bool anyShort = false;
    {
        Snapshot snap(*this);
        for (const auto& inst : snap.items()) {
            // Paused instances hold their fade and do not keep the timer running; resumeSound
            // starts it again for them.
            if (!inst->fading || inst->paused || !isInTable(inst.get())) continue;
            inst->volume += inst->fadeStep;
            // Repeated addition of the step may land a hair short of the target (33 × 1/33 < 1 in
            // double precision); within a billionth counts as reached, so a fade takes its n ticks.
            const bool reached = inst->fadeStep > 0 ? inst->volume >= inst->fadeTarget - FADE_EPSILON
                                                    : inst->volume <= inst->fadeTarget + FADE_EPSILON;
            if (reached) {
                inst->volume = inst->fadeTarget;
                inst->fading = false;
                if (inst->fadeStopSoundWhenDone) {
                    removeInstance(inst, true);
                    continue;
                }
            } else {
                anyShort = true;
            }
            if (inst->soundChannel) inst->soundChannel->setLevel(inst->channelLevel());
        }
    }
    if (!anyShort) stopTimer();
}

void SoundController::muteSound(const std::string& a_id) {
    SoundDetails* t = findTemplate(a_id);
    if (!t) {
        logNotRegistered(a_id);
        return;
    }
    // The template is muted along with the running instances, because playSound clones later ones
    // from it.
    t->mute();
    for (const auto& inst : _playing)
        if (inst->id == a_id) inst->mute();
}

void SoundController::unMuteSound(const std::string& a_id) {
    SoundDetails* t = findTemplate(a_id);
    if (!t) {
        logNotRegistered(a_id);
        return;
    }
    t->unMute();
    for (const auto& inst : _playing)
        if (inst->id == a_id) inst->unMute();
}

void SoundController::muteGroupSounds(const std::string& a_groupName) {
    const Group* g = getGroup(a_groupName);
    if (!g) return;
    for (const std::string& id : std::vector<std::string>(g->members)) muteSound(id);
}

void SoundController::unMuteGroupSounds(const std::string& a_groupName) {
    const Group* g = getGroup(a_groupName);
    if (!g) return;
    for (const std::string& id : std::vector<std::string>(g->members)) unMuteSound(id);
}

// Remembers the position and gives up the channel. The instance stays in the table, so it keeps
// its slots and still counts as playing.
void SoundController::pauseSound(const std::string& a_id) {
    for (const auto& inst : _playing) {
        if (inst->id != a_id || inst->paused || !inst->soundChannel) continue;
        // Whole milliseconds: a position of 1234.7 is kept as 1234.
        inst->pauseTimeMs = static_cast<int>(inst->soundChannel->positionMs());
        // Without this, stopping the channel could be taken for the end of the sound.
        inst->soundChannel->setEndListener(nullptr);
        inst->soundChannel->setPassEndListener(nullptr);
        inst->soundChannel->stop();
        inst->paused = true;
    }
}

void SoundController::resumeSound(const std::string& a_id) {
    Snapshot snap(*this);
    for (const auto& inst : snap.items()) {
        if (inst->id != a_id || !inst->paused || !isInTable(inst.get())) continue;
        // The resumed pass runs to the end of the sound; the passes after it start at the start time.
        auto channel = output()->playRepeated(inst->sound, inst->pauseTimeMs, inst->channelLevel(),
                                              passesAfterThis(inst->loopsRemaining), inst->startTimeMs);
        if (!channel) {
            // It stays paused (and keeps its slots) until a channel is free at the next resume.
            engine::log("exceeded max sound channels ( or no soundcard )");
            continue;
        }
        inst->soundChannel = channel;
        inst->paused = false;
        // The new channel has no listeners yet; without them its end would leave the instance in
        // the table.
        listen(channel);
        if (inst->fading) startTimer();
    }
}

void SoundController::pauseGroupSounds(const std::string& a_groupName) {
    const Group* g = getGroup(a_groupName);
    if (!g) return;
    for (const std::string& id : std::vector<std::string>(g->members)) pauseSound(id);
}

void SoundController::resumeGroupSounds(const std::string& a_groupName) {
    const Group* g = getGroup(a_groupName);
    if (!g) return;
    for (const std::string& id : std::vector<std::string>(g->members)) resumeSound(id);
}

bool SoundController::isSoundPlaying(const std::string& a_soundId) const {
    return countInstancesSoundPlaying(a_soundId) > 0;
}

int SoundController::countInstancesSoundPlaying(const std::string& a_soundId) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; paused instances are included.
    for (const auto& inst : _playing) n += inst->id == a_soundId;
    return n;
}

bool SoundController::isFading(const std::string& a_soundId) const {
    for (const auto& inst : _playing)
        if (inst->id == a_soundId && inst->fading) return true;
    return false;
}

bool SoundController::doesSoundExist(const std::string& a_soundId) const { return _templateById.count(a_soundId) > 0; }

std::vector<std::shared_ptr<SoundDetails>> SoundController::instancesOf(const std::string& a_id) const {
    std::vector<std::shared_ptr<SoundDetails>> out;
    for (const auto& inst : _playing)
        if (inst->id == a_id) out.push_back(inst);
    return out;
}

// Returns the match that entered the table first. As each new pass is appended, that need not be
// the sound that was started first.
std::shared_ptr<SoundDetails> SoundController::firstInstanceOf(const std::string& a_id) const {
    for (const auto& inst : _playing)
        if (inst->id == a_id) return inst;
    return nullptr;
}

// Sets the volume on the template and on its instances, directly or as a fade from each instance's
// present volume. The value -1 means the default; with setAsDefaultVolume the new value also
// serves later plays that ask for -1.
void SoundController::changeSoundVolume(const std::string& a_id, double a_newVolume, bool setAsDefaultVolume,
                                        int a_volumeShiftTimeMs) {
    SoundDetails* t = findTemplate(a_id);
    if (!t) {
        logNotRegistered(a_id);
        return;
    }
    const double volume = a_newVolume == -1 ? t->defaultVolume : a_newVolume;
    t->volume = volume;
    if (setAsDefaultVolume) t->defaultVolume = volume;
    for (const auto& inst : _playing) {
        if (inst->id != a_id) continue;
        if (a_volumeShiftTimeMs <= 0) {
            inst->volume = volume;
            if (inst->soundChannel) inst->soundChannel->setLevel(inst->channelLevel());
        } else {
            inst->fading = true;
            inst->fadeTarget = volume;
            inst->fadeStep = fadeStep(inst->volume, volume, a_volumeShiftTimeMs);
            // Clears a pending stop, so a sound that was fading out stays alive and moves to the
            // new volume instead.
            inst->fadeStopSoundWhenDone = false;
            startTimer();
        }
    }
}

void SoundController::changeSoundVolumeForGroup(const std::string& a_groupName, double a_newVolume,
                                                bool setAsDefaultVolume, int a_volumeShiftTimeMs) {
    const Group* g = getGroup(a_groupName);
    if (!g) return;
    for (const std::string& id : std::vector<std::string>(g->members))
        changeSoundVolume(id, a_newVolume, setAsDefaultVolume, a_volumeShiftTimeMs);
}

// Affects only sounds registered as dynamic; others are left alone without a message. Samples
// already delivered keep the old rate.
void SoundController::changeSoundRate(const std::string& a_id, double a_newRate) {
    SoundDetails* t = findTemplate(a_id);
    if (!t) {
        logNotRegistered(a_id);
        return;
    }
    if (t->isDynamicSound && t->dynamicSound) t->dynamicSound->setRate(a_newRate);
}

int SoundController::initRunningBalance(const std::string& a_soundId1, const std::string& a_soundId2,
                                        double a_volumeShiftTimeMs, int a_firstTimeFadeInMs) {
    // Problems are only logged here; the balance is set up all the same.
    for (const std::string& id : {a_soundId1, a_soundId2}) {
        if (!doesSoundExist(id))
            engine::log("SoundController Error - initRunningBalance, the sound " + id + " is not registered");
        else if (isSoundPlaying(id))
            engine::log("SoundController Error - initRunningBalance, the sound " + id + " is already playing");
    }
    // Both sounds must start before their templates are marked below, since playSound refuses a
    // sound that belongs to a balance. The second loops at volume 0 until the first shift.
    playSound(a_soundId1, 0, -1, a_firstTimeFadeInMs);
    playSound(a_soundId2, 0, 0);
    RunningBalanceDetails b;
    b.id = _nextBalanceId++;
    b.sound1 = a_soundId1;
    b.sound2 = a_soundId2;
    b.volumeShiftTimeMs = a_volumeShiftTimeMs;
    b.currentSound = 1;
    if (SoundDetails* t = findTemplate(a_soundId1)) t->runningBalanceId = b.id;
    if (SoundDetails* t = findTemplate(a_soundId2)) t->runningBalanceId = b.id;
    _runningBalances[b.id] = b;
    return b.id;
}

// Fades one sound of the pair up and the other down. Index 1 raises the first sound, any other
// value the second; asking for the current index does nothing.
void SoundController::shiftBalance(int a_runningBalanceId, int a_soundIndex) {
    auto it = _runningBalances.find(a_runningBalanceId);
    if (it == _runningBalances.end()) {
        engine::log("SoundController Error - shiftBalance, Illegal id for running balance: " +
                    std::to_string(a_runningBalanceId));
        return;
    }
    RunningBalanceDetails& b = it->second;
    if (a_soundIndex == b.currentSound) return;
    auto s1 = firstInstanceOf(b.sound1);
    auto s2 = firstInstanceOf(b.sound2);
    // Both instances are checked before either is changed, so a missing one leaves the balance as
    // it was.
    for (const auto& [inst, id] : {std::pair{s1, b.sound1}, std::pair{s2, b.sound2}}) {
        if (!inst) {
            engine::log("SoundController Error - shiftBalance, sound " + id + " is not registered or is not playing.");
            return;
        }
    }
    // The first sound's default is the full level for both: at 0.8, a shift to index 2 gives
    // targets of 0 and 0.8. The template exists, because an instance of it was found above.
    const double fullVolume = getTemplate(b.sound1)->defaultVolume;
    const double to1 = a_soundIndex == 1 ? fullVolume : 0;
    const double to2 = a_soundIndex == 1 ? 0 : fullVolume;
    const int shift = static_cast<int>(b.volumeShiftTimeMs);
    for (const auto& [inst, to] : {std::pair{s1, to1}, std::pair{s2, to2}}) {
        inst->fading = true;
        inst->fadeTarget = to;
        // Starts from the present volume, so a shift back in the middle of a fade continues
        // without a jump.
        inst->fadeStep = fadeStep(inst->volume, to, shift);
        inst->fadeStopSoundWhenDone = false;
    }
    b.currentSound = a_soundIndex;
    startTimer();
}

// Ends a balance and stops both of its sounds. If either has no instance, it logs this and returns
// with the balance still registered.
void SoundController::removeRunningBalance(int a_runningBalanceId, int a_fadeoutTime) {
    auto it = _runningBalances.find(a_runningBalanceId);
    if (it == _runningBalances.end()) {
        engine::log("SoundController Error - removeRunningBalance, Illegal id for running balance: " +
                    std::to_string(a_runningBalanceId));
        return;
    }
    const RunningBalanceDetails b = it->second;
    for (const std::string& id : {b.sound1, b.sound2}) {
        if (!firstInstanceOf(id)) {
            engine::log("SoundController Error - removeRunningBalance, sound " + id +
                        " is not registered or is not playing.");
            return;
        }
    }
    // Once the marks are cleared, playSound accepts both sounds again, even while the old
    // instances fade out.
    if (SoundDetails* t = findTemplate(b.sound1)) t->runningBalanceId = -1;
    if (SoundDetails* t = findTemplate(b.sound2)) t->runningBalanceId = -1;
    stopSound(b.sound1, a_fadeoutTime);
    stopSound(b.sound2, a_fadeoutTime);
    _runningBalances.erase(a_runningBalanceId);
}

// Volume factor from 1 at the near distance down to 0 at the far one, and 1 when either position
// is unset. With limits of 100 and 300, a distance of 150 gives 1 - 50/200 = 0.75.
double SoundController::distanceFactor(const SoundDetails& a_instance) const {
    if (!a_instance.position || !_micPosition) return 1;
    const double d = std::hypot(a_instance.position->x - _micPosition->x, a_instance.position->y - _micPosition->y);
    // With no range between the two distances the sound is heard up to distanceMin and not beyond.
    if (!(_distanceMax > _distanceMin)) return d <= _distanceMin ? 1 : 0;
    const double t = std::clamp((d - _distanceMin) / (_distanceMax - _distanceMin), 0.0, 1.0);
    return 1 - t;
}

void SoundController::reevaluateDistances() {
    for (const auto& inst : _playing) {
        const double before = inst->distanceVolumeMultiplier;
        inst->distanceVolumeMultiplier = _micPosition ? distanceFactor(*inst) : 1;
        const bool changed = inst->distanceVolumeMultiplier != before;
        // Instances that are fading get their level from the next tick, and paused ones when they
        // resume. Without a microphone position the level is set even if the factor did not
        // change.
        if ((changed || !_micPosition) && !inst->fading && !inst->muted && inst->soundChannel && !inst->paused)
            inst->soundChannel->setLevel(inst->channelLevel());
    }
}

// An empty position turns distance attenuation off and returns the instances to a factor of 1.
void SoundController::setMicPosition(std::optional<SoundPoint> a_position) {
    _micPosition = a_position;
    reevaluateDistances();
}

void SoundController::setDistanceMin(double a_value) {
    _distanceMin = a_value;
    reevaluateDistances();
}

void SoundController::setDistanceMax(double a_value) {
    _distanceMax = a_value;
    reevaluateDistances();
}

void SoundController::dispose() {
    // Has to come before the tables are cleared, because it finds the sounds through the group and
    // its member list. References from getInstance are invalid once this method returns.
    stopGroupSounds("all");
    stopTimer();
    _playing.clear();
    _templates.clear();
    _templateById.clear();
    _groups.clear();
    _runningBalances.clear();
    // Last statement: this destroys the controller itself.
    s_instance.reset();
}
