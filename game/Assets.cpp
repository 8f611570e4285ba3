/*
 * Registers the game's sounds with the SoundController, from tables of groups and effects.
 * initSounds opens every effect on the calling thread, while startSoundEffects and
 * finishSoundEffects split the same work: the first looks up the files and hands the opening to a
 * worker, the second waits and registers the results. The two halves meet in one PendingEffects
 * object, whose lists follow the order of soundEffects(), so index i means the same effect in all
 * of them. A missing file still gets a silent sound under its own id.
 */
#include "Assets.h"

#include "engine/assets/WorkerPool.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "sound/SoundController.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

std::shared_ptr<engine::Sound> loadPackageSound(const std::string& rel, const std::string& name,
                                                engine::Sound::Decode mode = engine::Sound::Decode::Background) {
    const auto path = engine::packagePath(rel);
    if (!path || !engine::packageFileExists(rel)) {
        engine::log("Assets: sound file " + rel + " is missing; " + name + " plays silent");
        return engine::Sound::silent(name);
    }
    // Read and opened here, decoded on the sound workers: the first frame does not wait for it.
    return engine::Sound::loadOgg(path->string(), mode);
}

/// The effects being opened on a worker (see Assets::startSoundEffects).
struct PendingEffects {
    // Guards done and sounds. The files list needs no lock, because it is filled before the job is
    // handed out and only read afterwards.
    std::mutex mutex;
    std::condition_variable opened;
    bool done = false;
    std::vector<std::optional<std::filesystem::path>> files; // per effect; empty when missing
    std::vector<std::shared_ptr<engine::Sound>> sounds;      // per effect once done (or none when dropped)
};

std::shared_ptr<PendingEffects>& pendingEffects() {
    // Null when no start is waiting to be finished.
    static std::shared_ptr<PendingEffects> pending;
    return pending;
}

/// The pachinko's tunes (the "music" group's effects) are decoded only once the table plays them:
/// held decoded from the start they were 10 MB that most of a game never hears.
engine::Sound::Decode decodingOf(const Assets::SoundEntry& a_entry) {
    // The group list decides, not the name: snd_pachinko_music_1 is in "music" and waits for its
    // first play, while snd_coin, in "sfx" and "coins", is decoded in the background.
    const bool tune = std::find(a_entry.groups.begin(), a_entry.groups.end(), "music") != a_entry.groups.end();
    return tune ? engine::Sound::Decode::FirstPlay : engine::Sound::Decode::Background;
}

// Runs on the worker as well as on the finishing thread, so it leaves the report of a missing file
// to registerEffect.
std::shared_ptr<engine::Sound> openEffect(const std::optional<std::filesystem::path>& a_file,
                                          const Assets::SoundEntry& a_entry) {
    return a_file ? engine::Sound::loadOgg(a_file->string(), decodingOf(a_entry)) : engine::Sound::silent(a_entry.id);
}

void registerEffect(const Assets::SoundEntry& a_entry, std::shared_ptr<engine::Sound> a_sound, bool a_missing) {
    const std::string id = a_entry.id;
    const std::string rel = "sounds/" + id + ".ogg";
    if (a_missing) engine::log("Assets: sound file " + rel + " is missing; " + id + " plays silent");
    SoundController::getInstance().addLibrarySound(std::move(a_sound), a_entry.defaultVolume, a_entry.groups, 0, false,
                                                   id);
}

} // namespace

const std::vector<Assets::GroupEntry>& Assets::soundGroups() {
    static const std::vector<GroupEntry> groups = {
        {"sfx", 28}, {"music", 28}, {"coins", 4}, {"balls", 10}, {"bubbles", 3}, {"witch", 3},
    };
    return groups;
}

// The order matters beyond registration: PendingEffects pairs its files and sounds with these
// entries by index.
const std::vector<Assets::SoundEntry>& Assets::soundEffects() {
    static const std::vector<SoundEntry> sounds = {
        {"snd_great", 1, {"sfx"}},
        {"snd_ping", 1, {"sfx"}},
        {"snd_woosh", 1, {"sfx"}},
        {"snd_magic", 1, {"sfx"}},
        {"snd_magic2", 1, {"sfx"}},
        {"snd_wrong", 1, {"sfx"}},
        {"snd_victory", 4, {"sfx"}},
        {"snd_short_fanfare", 4, {"sfx"}},
        {"snd_gameover", 1, {"sfx"}},
        {"snd_chimes", 1, {"sfx"}},
        {"snd_coin", 1, {"sfx", "coins"}},
        {"snd_pachinko_bubbles", 1, {"sfx", "bubbles"}},
        {"snd_pachinko_hit", 1, {"sfx", "balls"}},
        {"snd_pachinko_music_1", 1, {"music"}},
        {"snd_pachinko_music_2", 1, {"music"}},
        {"snd_pachinko_slot", 1, {"sfx"}},
        {"snd_pachinko_witch1", 1, {"sfx", "witch"}},
        {"snd_pachinko_witch2", 1, {"sfx", "witch"}},
        {"snd_pachinko_witch3", 1, {"sfx", "witch"}},
        {"snd_pachinko_launch", 1, {"sfx"}},
        {"snd_drumroll1", 1, {"sfx"}},
        {"snd_drumroll2", 1, {"sfx"}},
    };
    return sounds;
}

void Assets::initSounds() {
    SoundController& sc = SoundController::getInstance();
    for (const GroupEntry& g : soundGroups()) sc.addGroup(g.name, g.slots);
    for (const SoundEntry& s : soundEffects()) {
        const std::string id = s.id;
        sc.addLibrarySound(loadPackageSound("sounds/" + id + ".ogg", id, decodingOf(s)), s.defaultVolume, s.groups, 0,
                           false, id);
    }
}

void Assets::startSoundEffects() {
    SoundController& sc = SoundController::getInstance();
    for (const GroupEntry& g : soundGroups()) sc.addGroup(g.name, g.slots);
    auto pending = std::make_shared<PendingEffects>();
    for (const SoundEntry& s : soundEffects()) {
        const std::string rel = std::string("sounds/") + s.id + ".ogg";
        const auto path = engine::packagePath(rel);
        // A missing file still takes a place in the list, which keeps later entries level with
        // their effects.
        pending->files.push_back(path && engine::packageFileExists(rel) ? path : std::nullopt);
    }
    pendingEffects() = pending;
    // Whoever waits hears of the job when it ends, and also when it is dropped unrun (the workers
    // settling as the game closes): finishSoundEffects then opens the files itself.
    struct Finisher {
        std::shared_ptr<PendingEffects> pending;
        // Runs when the last holder of the Finisher lets go, whether the job ran or not. It takes
        // the same mutex as the job, which is free by then because the job's own lock ends with
        // its body.
        ~Finisher() {
            std::lock_guard lock(pending->mutex);
            pending->done = true;
            pending->opened.notify_all();
        }
    };
    // Built in place by new, since destroying a temporary Finisher would set done too early. The
    // job shares ownership, so done is set once, after the last copy is gone.
    const std::shared_ptr<Finisher> finisher(new Finisher{pending});
    engine::runOnWorker([finisher] {
        PendingEffects& p = *finisher->pending;
        const engine::DeferSoundLog deferLog; // the log is the frame thread's
        // The files are opened into a local list without the lock, which is then held only for the
        // hand-over.
        std::vector<std::shared_ptr<engine::Sound>> sounds;
        for (std::size_t i = 0; i < p.files.size(); ++i) sounds.push_back(openEffect(p.files[i], soundEffects()[i]));
        std::lock_guard lock(p.mutex);
        p.sounds = std::move(sounds);
    });
}

void Assets::finishSoundEffects() {
    // Moving the pointer out leaves the shared one null, so a second call, or one without a start,
    // returns without registering anything twice.
    const std::shared_ptr<PendingEffects> pending = std::move(pendingEffects());
    if (!pending) return;
    {
        std::unique_lock lock(pending->mutex);
        // Testing done covers a worker that ended before this wait began, as well as wake-ups
        // without a notification.
        pending->opened.wait(lock, [&] { return pending->done; });
    }
    const auto& effects = soundEffects();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // A dropped job leaves sounds empty, so every index falls through to openEffect here. The
        // list can be read without the lock, as nothing writes to it once done is set.
        auto sound = i < pending->sounds.size() ? pending->sounds[i] : openEffect(pending->files[i], effects[i]);
        registerEffect(effects[i], std::move(sound), !pending->files[i]);
    }
    engine::flushSoundDecoderLog();
}

// Uses the default Background decoding, unlike the effects in the "music" group, which go through
// decodingOf and wait for their first play.
void Assets::initMusic() {
    SoundController::getInstance().addLibrarySound(loadPackageSound("art/music.ogg", "music"), 1, {"music"}, 0, false,
                                                   "music");
}
